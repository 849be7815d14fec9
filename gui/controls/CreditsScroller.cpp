/*
 * Rolls lines of credits through a panel, drawing them on an off-screen canvas that paintEvent
 * copies to the widget. LoadCredits splits the text and has to come before BeginScrolling, which
 * refuses to start without lines. From then on each timer tick goes through OnTimer, which takes
 * the next line when it is due, AdvanceFrame, which moves the canvas and draws the part of the
 * line that has come in, and PresentCanvas. The last character of a line selects its look in
 * StyleLine. Until scrolling starts, paintEvent shows the lines as a static page instead.
 */
#include "gui/controls/CreditsScroller.h"

#include "gui/ui/TallixDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>

#include <cmath>
#include <cstdlib>

namespace {

// SimSun where it is installed, otherwise a face that has the CJK glyphs of the credits.
QFont CreditsFont() { return CTallixDialog::MakeDialogFont("SimSun", 10); }

// The 10-point font of marked lines at the canvas' resolution, rounded as the integer scaling
// of the classic raster API rounds.
QFont MarkedLineFont(int dpiY) {
    // One font is kept, for the resolution asked for last, since StyleLine asks for it again on
    // every frame of a marked line.
    static int cachedDpi = 0;
    static QFont cached;
    if (dpiY != cachedDpi) {
        cachedDpi = dpiY;
        cached = CreditsFont();
        cached.setStyleHint(QFont::SansSerif);
        // Adding 36, half of 72, rounds to the nearest pixel: 96 dpi gives 996 / 72 = 13, and 120
        // dpi gives 1236 / 72 = 17.
        cached.setPixelSize(static_cast<int>((10LL * dpiY + 36) / 72));
        cached.setWeight(QFont::Normal);
    }
    return cached;
}

// The thin font of plain lines: the largest whose whole cell (ascent plus descent) fits in
// the plain pitch.
QFont PlainScrollingFont() {
    static const QFont cached = [] {
        constexpr int kCellHeight = 15;
        QFont font = CreditsFont();
        font.setWeight(QFont::Thin);
        auto cell = [&font](int pixels) {
            font.setPixelSize(pixels);
            return QFontMetrics(font).height();
        };
        // The first guess scales by the cell measured at 15 pixels: a cell of 18 gives 225 / 18 =
        // 12. The two loops then correct it down and up, as cell heights do not grow evenly with
        // the pixel size.
        int pixels = std::max(1, kCellHeight * kCellHeight / std::max(1, cell(kCellHeight)));
        while (pixels > 1 && cell(pixels) > kCellHeight) --pixels;
        while (cell(pixels + 1) <= kCellHeight) ++pixels;
        // The last probe left the font one pixel too large, so the size found has to be set again.
        font.setPixelSize(pixels);
        return font;
    }();
    return cached;
}

// Exclusive right and bottom edges, as the arithmetic of the scroll is written with them.
int RightOf(const QRect& r) { return r.x() + r.width(); }
int BottomOf(const QRect& r) { return r.y() + r.height(); }

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

}  // namespace

// The order of the colours matters to StyleLine: entry 0 is the background, 1 to 3 go with the
// first three markers and 4 with plain lines.
CCreditsScroller::CCreditsScroller(QWidget* parent)
    : QFrame(parent),
      m_colors{QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 255, 255),
               QColor(0, 0, 255)} {
    // Every pixel of the panel comes from the canvas: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

CCreditsScroller::~CCreditsScroller() {
    m_timer.stop();
    m_lines.clear();
}

// Empty pieces are kept as blank lines: "a", two separators and "b" give three lines. Even an
// empty text gives one empty line, so after a load the list has at least one entry.
bool CCreditsScroller::LoadCredits(std::string_view text, char separator) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    lines.emplace_back(text.substr(start));
    m_lines = std::move(lines);
    m_posNext = 0;
    m_nTick = 1;
    m_nShown = 0;
    return true;
}

// The index is to be 0 to 4. A new background shows only where the canvas is painted afterwards,
// because the canvas is filled as a whole just once, when it is made.
void CCreditsScroller::SetColorEntry(int index, QColor color) {
    m_colors[static_cast<std::size_t>(index)] = color;
}

void CCreditsScroller::SetBitmapTransparency(bool transparent) { m_bTransparent = transparent; }

bool CCreditsScroller::BeginScrolling() {
    if (m_lines.empty()) return false;
    // Dropping the canvas removes a static page drawn earlier; the first tick makes a blank one in
    // the client's present size.
    m_bmpCanvas = QPixmap();
    m_timer.start(kScrollPeriodMs, Qt::PreciseTimer, this);
    m_nScrollTimer = IDT_SCROLL;
    m_posNext = 0;
    m_nTick = 1;
    m_nShown = 0;
    return true;
}

QString CCreditsScroller::BitmapResourcePath(const QString& name) {
    return QStringLiteral(":/logo/%1.bmp").arg(name);
}

void CCreditsScroller::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId()) {
        OnTimer(IDT_SCROLL);
        return;
    }
    QFrame::timerEvent(event);
}

// A line is due when the tick count reaches a multiple of the pitch: with a pitch of 15, that is
// every 15th tick. While a bitmap is coming in the count stands still, so no line is taken until
// AdvanceFrame has shown all of it.
void CCreditsScroller::OnTimer(unsigned timerId) {
    if (timerId != IDT_SCROLL) return;
    bool measure = false;
    if (!m_bInBitmap) {
        const int r = m_nTick % m_nPitch;
        ++m_nTick;
        if (r == 0 && !m_lines.empty()) {
            m_nTick = 1;
            m_strLine = m_lines[m_posNext];
            ++m_posNext;
            // Read before the flag is cleared below, so that the last line of the first pass is
            // measured too. Later passes repeat the same lines and need no measuring.
            measure = m_bFirstPass;
            if (m_posNext >= m_lines.size()) {
                m_bFirstPass = false;
                m_posNext = 0;
            }
            m_nShown = 0;
        }
    }
    const QRect client = ClientRect();
    AdvanceFrame(client, ColumnRect(client), measure);
    PresentCanvas();
}

// The origin is 0, 0 because these are canvas coordinates; paintEvent adds the offset of the frame
// when it copies the canvas.
QRect CCreditsScroller::ClientRect() const { return QRect(QPoint(0, 0), contentsRect().size()); }

QRect CCreditsScroller::ColumnRect(const QRect& client) const {
    return QRect((client.width() - m_cxColumn) / 2, client.y(), m_cxColumn, client.height());
}

// Lets the column grow to the widest line measured, up to the client's width, and keeps it
// centred: 120 in a client of 300 starts at 90. setLeft holds the right edge and so changes the
// width, which is why setWidth has to follow it.
void CCreditsScroller::WidenColumn(int width, const QRect& client, QRect& column) {
    if (width <= m_cxColumn) return;
    m_cxColumn = std::min(width, client.width());
    column.setLeft((client.width() - m_cxColumn) / 2);
    column.setWidth(m_cxColumn);
}

// The last character is the marker and not part of the name. The line must not be empty, which
// holds for lines that StyleLine has found to be bitmaps.
bool CCreditsScroller::LoadLineBitmap(const std::string& line, QImage& bitmap) const {
    const QString name = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size() - 1));
    bitmap = QImage(BitmapResourcePath(name));
    return !bitmap.isNull();
}

// Besides returning the look, this sets m_nPitch, and with it the ticks until the next line. Empty
// lines and bitmaps leave the pitch alone, so a blank line takes as long as the line before it.
CCreditsScroller::Styling CCreditsScroller::StyleLine(const std::string& line, bool staticPage) {
    Styling s;
    if (line.empty()) return s;
    const char last = line.back();
    const int dpiY = m_bmpCanvas.isNull() ? logicalDpiY() : m_bmpCanvas.logicalDpiY();
    for (std::size_t i = 0; i < 3; ++i) {
        if (last == m_markers[i]) {
            s.style = LineStyle::Marked;
            m_nPitch = m_pitches[i];
            s.font = MarkedLineFont(dpiY);
            s.color = m_colors[i + 1];
            s.text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size() - 1));
            return s;
        }
    }
    if (last == m_markers[3]) {
        s.style = LineStyle::Bitmap;
        return s;
    }
    s.style = LineStyle::Plain;
    m_nPitch = m_pitches[3];
    // The static page has no pitch to fit into, so plain lines get the larger choice of the marked
    // lines' font there.
    s.font = staticPage ? MarkedLineFont(dpiY) : PlainScrollingFont();
    s.color = m_colors[4];
    s.text = QString::fromStdString(line);
    return s;
}

void CCreditsScroller::AdvanceFrame(const QRect& client, QRect column, bool measure) {
    const QColor background = m_colors[0];
    if (m_bmpCanvas.isNull()) {
        m_bmpCanvas = NewCanvas(client);
        m_bmpCanvas.fill(background);
    }

    // Only the column moves; the exposed strip at its bottom is all that needs filling. A
    // pixmap scrolls in device pixels.
    QRect update;
    if (column.width() > 0) {
        // Logical sizes are multiplied by k for the scroll and the exposed strip divided by it
        // again: at a ratio of 2, a step of 1 moves 2 device rows, which come back as 1 logical
        // row.
        const int k = qRound(m_bmpCanvas.devicePixelRatio());
        QRegion exposed;
        m_bmpCanvas.scroll(0, m_nStep * k, QRect(column.topLeft() * k, column.size() * k),
                           &exposed);
        const QRect strip = exposed.boundingRect();
        update = QRect(strip.topLeft() / k, strip.size() / k);
    } else {
        // Without a column nothing has moved, so the bottom strip is cleared over the client's
        // full width.
        update = QRect(client.x(), BottomOf(client) - std::abs(m_nStep), client.width(),
                       std::abs(m_nStep));
    }
    m_nShown += std::abs(m_nStep);

    Styling s = StyleLine(m_strLine, false);
    // StyleLine reports a bitmap on each of its frames; m_bInBitmap keeps the image from being
    // loaded again while it comes in.
    if (s.style == LineStyle::Bitmap && !m_bInBitmap) {
        if (LoadLineBitmap(m_strLine, m_bmpLine)) {
            m_cxLineBmp = m_bmpLine.width();
            m_cyLineBmp = m_bmpLine.height();
            m_xLineBmp = RightOf(column) - column.width() / 2 - m_cxLineBmp / 2;
            m_yLineBmp = BottomOf(column);
            m_bInBitmap = true;
        } else {
            // An unknown bitmap shows its raw name in the canvas' plain defaults.
            s.text = QString::fromStdString(m_strLine);
            s.font = QApplication::font();
            s.color = Qt::black;
        }
    }

    QPainter painter(&m_bmpCanvas);
    painter.fillRect(update, background);
    if (!m_bInBitmap) {
        if (measure) {
            painter.setFont(s.font);
            // The column widens before the rectangle is taken from it, so a wide line is not
            // clipped on its first frame.
            WidenColumn(painter.fontMetrics().horizontalAdvance(s.text), client, column);
        }
        // The rectangle grows upwards from the bottom by one step a frame: with the bottom at 200
        // and 4 rows shown it starts at 196. The text hangs from its top, so it rises together
        // with the scrolled pixels.
        const QRect rect(column.x(), BottomOf(column) - m_nShown, column.width(), m_nShown);
        // The line's earlier rows lie exactly under its new position; clearing them first
        // keeps anti-aliased glyph edges from darkening as they are drawn over themselves.
        painter.fillRect(rect, background);
        if (!s.text.isEmpty()) {
            painter.setClipRect(rect);
            painter.setFont(s.font);
            painter.setPen(s.color);
            painter.drawText(rect, kTextFlags, s.text);
        }
    } else {
        if (measure) WidenColumn(m_cxLineBmp, client, column);
        // The top m_nShown rows are drawn against the column's bottom: after 10 rows of a bitmap
        // 40 high, its rows 0 to 9.
        DrawLineBitmap(painter, m_bmpLine,
                       QRect(m_xLineBmp, m_yLineBmp - m_nShown, m_cxLineBmp, m_nShown));
        if (m_nShown >= m_cyLineBmp) {
            m_bmpLine = QImage();
            m_bInBitmap = false;
            m_nShown = 0;
            // Were the name to stay, the next frame would find a bitmap line again and load it
            // once more. With the line empty and the count back at 1, a blank gap follows before
            // the next line is due.
            m_strLine.clear();
            m_nTick = 1;
        }
    }
}

void CCreditsScroller::DrawLineBitmap(QPainter& target, const QImage& source,
                                      const QRect& rect) const {
    const QRect from(0, 0, rect.width(), rect.height());
    if (!m_bTransparent) {
        target.drawImage(rect.topLeft(), source, from);
        return;
    }
    QPixmap keyed = QPixmap::fromImage(source.copy(from));
    // Pixels of the key colour are masked out, so the canvas shows through them.
    keyed.setMask(keyed.createMaskFromColor(QColor(kColorKey), Qt::MaskInColor));
    target.drawPixmap(rect.topLeft(), keyed);
}

QPixmap CCreditsScroller::NewCanvas(const QRect& client) const {
    // A fractional ratio is rounded up, 1.25 to 2, so that AdvanceFrame can convert between
    // logical and device pixels with whole numbers.
    const int k = std::max(1, static_cast<int>(std::ceil(devicePixelRatioF())));
    QPixmap canvas(client.size() * k);
    canvas.setDevicePixelRatio(k);
    return canvas;
}

void CCreditsScroller::PresentCanvas() { update(contentsRect()); }

void CCreditsScroller::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frameWidth() > 0) drawFrame(&painter);
    const QRect target = contentsRect();
    // Drawn on the first paint and then kept, since the canvas is no longer null on the next one.
    if (m_nScrollTimer == 0 && m_bmpCanvas.isNull()) RenderStaticPage(ClientRect());
    if (!m_bmpCanvas.isNull()) {
        painter.drawPixmap(target.topLeft(), m_bmpCanvas);
    } else {
        // Scrolling, before the first tick has made the canvas: the page is still empty.
        painter.fillRect(target, m_colors[0]);
    }
}

void CCreditsScroller::RenderStaticPage(const QRect& client) {
    if (!m_bmpCanvas.isNull()) return;
    m_bmpCanvas = NewCanvas(client);
    m_bmpCanvas.fill(m_colors[0]);
    QPainter painter(&m_bmpCanvas);
    painter.setFont(QApplication::font());
    painter.setPen(Qt::black);
    int y = 0;
    for (const std::string& line : m_lines) {
        if (y > BottomOf(client)) break;
        Styling s = StyleLine(line, true);
        if (s.style == LineStyle::Bitmap) {
            QImage bitmap;
            if (LoadLineBitmap(line, bitmap)) {
                const int x = RightOf(client) - client.width() / 2 - bitmap.width() / 2;
                DrawLineBitmap(painter, bitmap, QRect(x, y, bitmap.width(), bitmap.height()));
                y += bitmap.height();
                continue;
            }
            s.text = QString::fromStdString(line);
            s.font = QApplication::font();
            s.color = Qt::black;
        }
        if (s.style != LineStyle::Empty) {
            painter.setFont(s.font);
            painter.setPen(s.color);
        }
        // An empty line sets no font, so its height follows the line drawn before it, or the
        // application's font at the top of the page.
        const QFontMetrics metrics = painter.fontMetrics();
        if (s.text.isEmpty()) {
            // An empty text has no size to go by, so a "W" stands in for the height. A line that
            // holds nothing but a text marker comes here too.
            y += metrics.size(Qt::TextSingleLine, QStringLiteral("W")).height();
            continue;
        }
        const QRect rect(client.x(), y, client.width(), metrics.height());
        painter.drawText(rect, kTextFlags, s.text);
        y += metrics.size(Qt::TextSingleLine, s.text).height();
    }
}
