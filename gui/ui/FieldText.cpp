#include "gui/ui/FieldText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace {

constexpr double kStepPt = 0.25;
constexpr double kSmallestPt = 4.0;

// The width QLabel leaves for its text: inside the frame and margins, less the indent that a
// framed label keeps on its aligned side (half an 'x' unless an indent is set).
int TextRoom(const QLabel& field, const QFont& font) {
    int nIndent = field.indent();
    if (nIndent < 0) {
        nIndent = field.frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance('x') / 2 : 0;
    }
    return field.contentsRect().width() - 2 * field.margin() - nIndent;
}

bool Fits(const QLabel& field, const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text) <= TextRoom(field, font);
}

void FitFont(QLabel& field) {
    const QString text = field.text();
    const QFont base = field.parentWidget() ? field.parentWidget()->font() : field.font();
    QFont font = base;
    if (!Fits(field, font, text) && base.pointSizeF() > 0) {
        // Start from the proportional guess, then step down past rounding and hinting.
        const double dWidth = QFontMetrics(base).horizontalAdvance(text);
        const double dRoom = std::max(1, TextRoom(field, base));
        double dSize = std::floor(base.pointSizeF() * dRoom / dWidth / kStepPt) * kStepPt;
        for (dSize = std::max(dSize, kSmallestPt);; dSize -= kStepPt) {
            font.setPointSizeF(dSize);
            if (dSize <= kSmallestPt || Fits(field, font, text)) break;
        }
    }
    if (field.font() != font) field.setFont(font);
}

// Fits the field's font again when the field changes its width, as a growing window widens it.
class CRefitOnResize : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Resize) FitFont(*static_cast<QLabel*>(pWatched));
        return false;
    }
};

}  // namespace

void SetFieldText(QLabel& field, const QString& text) {
    field.setText(text);
    field.setToolTip(text);
    // A field's name is its label's; a screen reader reads the value from here.
    field.setAccessibleDescription(text);
    if (!field.findChild<CRefitOnResize*>(QString(), Qt::FindDirectChildrenOnly)) {
        field.installEventFilter(new CRefitOnResize(&field));
    }
    FitFont(field);
}
