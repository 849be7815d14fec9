// The colours of the Summary dialog, shared by its two views: the line classes of the bars, a
// colour for each file type (the swatches of the table by type and the rectangles of the map of
// the code), and the legend that names them.
#pragma once

#include "core/export/TypeSummary.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The colours of the bars' parts and of their legend.
inline const QColor kSummaryCodeColor{0x35, 0x74, 0xc9};
inline const QColor kSummaryCommentColor{0x4c, 0xa8, 0x5e};
inline const QColor kSummaryBlankColor{0xc4, 0xc4, 0xc4};

// A colour for each file type: the types with most code take the distinct colours in turn, the
// rest share one grey. Any type name is taken as it comes, so the colours follow the run, not a
// list of names known beforehand.
class CTypeColors {
public:
    static constexpr int kDistinct = 12;

    // From the summary's rows in its own order, most code first.
    void Assign(const TypeSummary& summary);
    QColor Of(std::string_view type) const;
    static QColor OtherColor();

    // The legend's entries: each type with a colour of its own, then "Other types" when some
    // share the grey.
    std::vector<std::pair<QColor, QString>> LegendEntries() const;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> m_index;
    std::vector<std::string> m_named;  // the types with a colour of their own, in turn
    bool m_bOthers = false;
};

// Swatches with their names side by side, wrapped onto more lines where the width asks.
class CSwatchLegend : public QWidget {
public:
    explicit CSwatchLegend(QWidget* pParent = nullptr);
    void SetEntries(std::vector<std::pair<QColor, QString>> entries);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override;

    // The height the entries take in a legend `nWidth` wide, with `font`.
    static int HeightFor(const QFont& font, int nWidth,
                         const std::vector<std::pair<QColor, QString>>& entries);
    // Paints the entries into `area` with `font`, as the widget does; returns the height used.
    static int Paint(QPainter& painter, const QRect& area, const QFont& font,
                     const QColor& textColor, const QColor& frameColor,
                     const std::vector<std::pair<QColor, QString>>& entries);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::vector<std::pair<QColor, QString>> m_entries;
};
