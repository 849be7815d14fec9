/*
 * Gives file types their colours by rank and draws the legends that explain colours. Assign fixes
 * the ranking from a summary, and Of and LegendEntries answer from it, so it has to run first and
 * again when the summary changes. The legend's size hint, its height for a width and its painting
 * go through the same layout function, which keeps the space asked for and the space painted in
 * step as long as font and entries are the same.
 */
#include "gui/app/SummaryColors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Distinct in hue and lightness, and the first ones far from the blue and green of the code and
// comment bars, which stand for classes of lines, not types.
const QColor kTypePalette[CTypeColors::kDistinct] = {
    QColor(0xe0, 0x7b, 0x39), QColor(0x7e, 0x5c, 0xb8), QColor(0x2a, 0x9d, 0x98),
    QColor(0xcc, 0x4b, 0x4b), QColor(0xc9, 0xa2, 0x27), QColor(0xcf, 0x6a, 0xa4),
    QColor(0x7c, 0x8a, 0x35), QColor(0x9c, 0x5a, 0x36), QColor(0x5f, 0x8f, 0xd6),
    QColor(0x95, 0x4b, 0x86), QColor(0x3f, 0x6e, 0x9e), QColor(0x5e, 0xa6, 0x6b)};

// Where each entry goes in a legend `width` wide: calls place(swatch, text rect, entry) and
// returns the height of the lines used.
template <class Place>
int LayOutEntries(const QFontMetrics& metrics, int nWidth,
                  const std::vector<std::pair<QColor, QString>>& entries, Place&& place) {
    // The swatch is a little smaller than the text but at least 6 pixels, so that it stays visible
    // with a tiny font.
    const int nSwatch = std::max(6, metrics.height() - 4);
    const int nGap = metrics.averageCharWidth();
    const int nLine = metrics.height() + 4;
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int nText = metrics.horizontalAdvance(entries[i].second);
        const int nEntry = nSwatch + nGap + nText;
        // Wraps only when something already stands on the line: an entry wider than the legend
        // keeps a line to itself and runs over the edge instead of leaving an empty line above it.
        // With a width of 100 and x at 60, an entry of 40 still fits, one of 41 wraps.
        if (x > 0 && x + nEntry > nWidth) {
            x = 0;
            y += nLine;
        }
        place(QRect(x, y + (nLine - nSwatch) / 2, nSwatch, nSwatch),
              QRect(x + nSwatch + nGap, y, nText, nLine), i);
        x += nEntry + 3 * nGap;
    }
    return entries.empty() ? 0 : y + nLine;
}

}  // namespace

// Rows past the first twelve get no index, only the flag that makes the legend mention them.
// Positions in m_named equal the stored indexes, which LegendEntries relies on to pick the same
// palette colour as Of.
void CTypeColors::Assign(const TypeSummary& summary) {
    m_index.clear();
    m_named.clear();
    m_bOthers = false;
    for (const SummaryRow& row : summary.rows) {
        if (m_named.size() < static_cast<std::size_t>(kDistinct)) {
            m_index.emplace(row.strType, static_cast<int>(m_named.size()));
            m_named.push_back(row.strType);
        } else {
            m_bOthers = true;
        }
    }
}

// A type that Assign has not seen gets the shared grey too, so the lookup cannot fail.
QColor CTypeColors::Of(std::string_view type) const {
    const auto found = m_index.find(type);
    return found == m_index.end() ? OtherColor() : kTypePalette[found->second];
}

QColor CTypeColors::OtherColor() { return QColor(0x9a, 0x9a, 0x9a); }

std::vector<std::pair<QColor, QString>> CTypeColors::LegendEntries() const {
    std::vector<std::pair<QColor, QString>> entries;
    for (std::size_t i = 0; i < m_named.size(); ++i)
        entries.emplace_back(kTypePalette[i], QString::fromStdString(m_named[i]));
    if (m_bOthers) entries.emplace_back(OtherColor(), QStringLiteral("Other types"));
    return entries;
}

CSwatchLegend::CSwatchLegend(QWidget* pParent) : QWidget(pParent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CSwatchLegend::SetEntries(std::vector<std::pair<QColor, QString>> entries) {
    if (entries == m_entries) return;
    m_entries = std::move(entries);
    updateGeometry();
    update();
}

QSize CSwatchLegend::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    int nWidth = 0;
    // With INT_MAX as the width nothing wraps, so the last text's right edge is the width of the
    // whole legend. QRect::right() is left + width - 1, hence the + 1.
    LayOutEntries(metrics, INT_MAX, m_entries,
                  [&](const QRect&, const QRect& text, std::size_t) { nWidth = text.right() + 1; });
    // An empty legend lays out to height 0; the hint still asks for one line.
    return {nWidth, std::max(heightForWidth(nWidth), metrics.height() + 4)};
}

int CSwatchLegend::heightForWidth(int nWidth) const {
    return LayOutEntries(fontMetrics(), nWidth, m_entries,
                         [](const QRect&, const QRect&, std::size_t) {});
}

int CSwatchLegend::HeightFor(const QFont& font, int nWidth,
                             const std::vector<std::pair<QColor, QString>>& entries) {
    return LayOutEntries(QFontMetrics(font), nWidth, entries,
                         [](const QRect&, const QRect&, std::size_t) {});
}

int CSwatchLegend::Paint(QPainter& painter, const QRect& area, const QFont& font,
                         const QColor& textColor, const QColor& frameColor,
                         const std::vector<std::pair<QColor, QString>>& entries) {
    painter.save();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int nHeight =
        LayOutEntries(metrics, area.width(), entries, [&](QRect swatch, QRect text, std::size_t i) {
            // The layout counts from 0,0, so its rectangles are moved to where the area begins.
            swatch.translate(area.topLeft());
            text.translate(area.topLeft());
            painter.fillRect(swatch, entries[i].first);
            painter.setPen(frameColor);
            // drawRect with a one-pixel pen reaches a pixel past the rectangle's width and height;
            // the adjustment keeps the frame on the filled swatch.
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            painter.setPen(textColor);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, entries[i].second);
        });
    painter.restore();
    return nHeight;
}

void CSwatchLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, rect(), font(), palette().color(QPalette::WindowText),
          palette().color(QPalette::Mid), m_entries);
}
