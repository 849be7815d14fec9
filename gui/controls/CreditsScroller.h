// A static panel whose credit lines scroll upward one pixel row per tick in an endless loop.
// Each line's last byte picks its colour, font and pitch; a line ending in '^' names a bitmap.
#pragma once

#include "gui/res/ResourceIds.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPixmap>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CCreditsScroller : public QFrame {
    Q_OBJECT
public:
    static constexpr int kScrollPeriodMs = 40;
    static constexpr QRgb kColorKey = 0xC0C0C0;  // light grey, left out of keyed bitmaps

    explicit CCreditsScroller(QWidget* parent = nullptr);
    ~CCreditsScroller() override;

    // Replaces all lines by the pieces of `text` between separator bytes. A text ending in the
    // separator yields a final empty line.
    bool LoadCredits(std::string_view text, char separator);
    // 0 background, 1 lines ending in '\t', 2 in '\n', 3 in '\r', 4 plain lines.
    void SetColorEntry(int index, QColor color);
    void SetBitmapTransparency(bool transparent);
    // Starts from the first line with a fresh canvas; false (and no timer) without lines.
    bool BeginScrolling();
    // One scroll tick for timer IDT_SCROLL; other identifiers are ignored.
    void OnTimer(unsigned timerId);

    // Where a bitmap line's name is looked up among the compiled-in resources.
    static QString BitmapResourcePath(const QString& name);

    // Read-only state, so that owners and tests can follow the scroll.
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::string& CurrentLine() const { return m_strLine; }
    int ShownRows() const { return m_nShown; }
    int Pitch() const { return m_nPitch; }
    bool IsInBitmap() const { return m_bInBitmap; }
    bool IsFirstPass() const { return m_bFirstPass; }
    int ColumnWidth() const { return m_cxColumn; }
    unsigned ScrollTimer() const { return m_nScrollTimer; }
    // The off-screen canvas (null before the first tick or static paint).
    const QPixmap& Canvas() const { return m_bmpCanvas; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class LineStyle { Empty, Marked, Bitmap, Plain };
    struct Styling {
        LineStyle style = LineStyle::Empty;
        QString text;  // what is drawn: the line less its marker
        QColor color;
        QFont font;
    };

    // The canvas' client rectangle: origin at the top left of the panel inside its frame.
    QRect ClientRect() const;
    QRect ColumnRect(const QRect& client) const;
    void WidenColumn(int width, const QRect& client, QRect& column);
    Styling StyleLine(const std::string& line, bool staticPage);
    bool LoadLineBitmap(const std::string& line, QImage& bitmap) const;

    void AdvanceFrame(const QRect& client, QRect column, bool measure);
    void DrawLineBitmap(QPainter& target, const QImage& source, const QRect& rect) const;
    void PresentCanvas();
    void RenderStaticPage(const QRect& client);
    // A canvas of client's size with a device pixel for every pixel of the screen, so that text
    // stays sharp on a dense screen; a whole ratio keeps every scroll step on whole pixels.
    QPixmap NewCanvas(const QRect& client) const;

    std::array<QColor, 5> m_colors;
    static constexpr std::array<int, 4> m_pitches{21, 19, 17, 15};
    static constexpr std::array<char, 4> m_markers{'\t', '\n', '\r', '^'};
    std::vector<std::string> m_lines;
    std::string m_strLine;
    int m_nTick = 1;
    std::size_t m_posNext = 0;
    int m_nShown = 0;
    static constexpr int m_nStep = -1;
    int m_nPitch = 15;
    QImage m_bmpLine;
    QPixmap m_bmpCanvas;
    int m_cxLineBmp = 0;
    int m_cyLineBmp = 0;
    int m_xLineBmp = 0;
    int m_yLineBmp = 0;
    bool m_bInBitmap = false;
    bool m_bFirstPass = true;
    bool m_bTransparent = false;
    int m_cxColumn = 0;
    unsigned m_nScrollTimer = 0;
    QBasicTimer m_timer;
};
