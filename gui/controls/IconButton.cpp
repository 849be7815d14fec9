#include "gui/controls/IconButton.h"

#include "gui/ui/Resources.h"
#include "gui/ui/Sound.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

constexpr double kSmallestCaptionPt = 6.0;

QSize IconOwnSize(const QIcon& icon) {
    QSize size;
    for (const QSize& available : icon.availableSizes()) {
        if (available.width() > size.width()) size = available;
    }
    return size.isValid() ? size : QSize(32, 32);
}

// Every pixel that is not black becomes its luminance; black stays black, transparency stays.
QIcon GreyCopy(const QIcon& icon, QSize size) {
    QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if ((pixel & 0xFFFFFF) == 0) continue;
            const int grey =
                int(0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel));
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) { Init(); }

CIconButton::CIconButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    Init();
}

CIconButton::~CIconButton() = default;

void CIconButton::Init() {
    setMouseTracking(true);
    ResetColors(false);
    SetPressStyle(0, false);
    // Connected first, so the button has taken the focus and started its sound before the
    // dialog's own handler runs.
    connect(this, &QAbstractButton::clicked, this, &CIconButton::OnClicked);
}

int CIconButton::LoadIcons(int activeId, int idleId) {
    const QIcon active = LoadIconResource(activeId);
    const QSize activeSize = IconResourceSize(activeId);
    QIcon idle;
    QSize idleSize;
    if (idleId == kGreyIdleIcon && !active.isNull()) {
        idleSize = activeSize;
        idle = GreyCopy(active, idleSize);
    } else if (idleId != 0) {
        idle = LoadIconResource(idleId);
        idleSize = IconResourceSize(idleId);
    }
    const int result = AttachIcons(active, idle, activeSize, idleSize);
    m_nActiveId = activeId;
    m_nIdleId = idleId;
    return result;
}

int CIconButton::AttachIcons(const QIcon& active, const QIcon& idle, QSize activeSize,
                             QSize idleSize) {
    m_nActiveId = 0;
    m_nIdleId = 0;
    m_icons[0] = {};
    m_icons[1] = {};
    if (!active.isNull()) {
        const QSize size = activeSize.isEmpty() ? IconOwnSize(active) : activeSize;
        m_icons[0] = {active, size.width(), size.height()};
        if (!idle.isNull()) {
            const QSize second = idleSize.isEmpty() ? IconOwnSize(idle) : idleSize;
            m_icons[1] = {idle, second.width(), second.height()};
        }
    }
    Repaint();
    return kDone;
}

int CIconButton::SetPressStyle(int style, bool repaint) {
    switch (style) {
        case 0:
            m_nPressShiftX = 1;
            m_nPressShiftY = 1;
            break;
        case 1:
            m_nPressShiftX = 0;
            m_nPressShiftY = 2;
            break;
        default:
            return kBadStyle;
    }
    if (repaint) Repaint();
    return kDone;
}

int CIconButton::ResetColors(bool repaint) {
    m_crSysFace = SystemFace();
    m_crSysText = SystemText();
    for (int slot = 0; slot < kColorSlots; ++slot) {
        m_crColors[slot] = slot % 2 == 0 ? m_crSysFace : m_crSysText;
    }
    if (repaint) Repaint();
    return kDone;
}

// The face is the colour the dialog behind the button is painted in, so that an idle flat
// button does not stand out from it (Qt's Button role is the face of raised buttons).
QColor CIconButton::SystemFace() const { return palette().color(QPalette::Window); }

QColor CIconButton::SystemText() const { return palette().color(QPalette::WindowText); }

int CIconButton::ShiftColor(int slot, int shift, bool repaint) {
    if (slot < 0 || slot >= kColorSlots) return kBadSlot;
    if (shift < -255 || shift > 255) return kBadShift;
    const QColor color = m_crColors[slot];
    const int channels[] = {color.red(), color.green(), color.blue()};
    int applied = shift;
    for (int channel : channels) {
        if (shift > 0) {
            applied = std::min(applied, std::min(shift, 255 - channel));
        } else {
            applied = std::max(applied, std::max(shift, -channel));
        }
    }
    m_crColors[slot] = QColor(channels[0] + applied, channels[1] + applied, channels[2] + applied);
    if (repaint) Repaint();
    return kDone;
}

QColor CIconButton::GetColor(int slot) const {
    return slot >= 0 && slot < kColorSlots ? m_crColors[slot] : QColor();
}

int CIconButton::LoadHoverCursor(int cursorId, bool repaint) {
    m_bHasHoverCursor = false;
    unsetCursor();
    if (cursorId == 0) return kDone;
    const QCursor cursor = LoadCursorResource(cursorId);
    const bool loaded = !cursor.pixmap().isNull();
    if (loaded) {
        setCursor(cursor);
        m_bHasHoverCursor = true;
    }
    if (repaint) Repaint();
    return loaded ? kDone : kLoadFailed;
}

int CIconButton::SetSound(int soundId, bool onClick, bool async) {
    m_sounds[onClick ? 1 : 0] = {soundId, async};
    return kDone;
}

void CIconButton::PlaySlot(const SoundSlot& slot) const {
    if (slot.nSoundId != 0) PlaySoundResource(slot.nSoundId, slot.bAsync);
}

void CIconButton::OnClicked() {
    setFocus(Qt::MouseFocusReason);
    PlaySlot(m_sounds[1]);
}

void CIconButton::EndHotLook() {
    if (!m_bHot) return;
    m_bHot = false;
    Repaint();
}

void CIconButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // Dragging onto the button with the left button held does not make it hot; the hot look
    // waits for the next move after the release.
    if ((event->buttons() & Qt::LeftButton) && !m_bHot) return;
    if (!rect().contains(event->position().toPoint())) {
        EndHotLook();
        return;
    }
    if (m_bHot) return;
    m_bHot = true;
    Repaint();
    PlaySlot(m_sounds[0]);
}

void CIconButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    EndHotLook();
}

void CIconButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    EndHotLook();
}

void CIconButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            // The slots follow the system colours; a lightening set by the owner is not
            // reapplied.
            if (SystemFace() != m_crSysFace || SystemText() != m_crSysText) {
                ResetColors(true);
                // The artwork's strokes follow the palette (see LoadIconResource).
                if (m_nActiveId != 0) LoadIcons(m_nActiveId, m_nIdleId);
            }
            break;
        case QEvent::EnabledChange:
            if (!isEnabled()) {
                if (hasFocus()) focusNextChild();
                EndHotLook();
            }
            break;
        case QEvent::ActivationChange:
            if (!isActiveWindow()) EndHotLook();
            break;
        default:
            break;
    }
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    m_bPressed = isDown();
    m_bFocused = hasFocus();
    const bool disabled = !isEnabled();

    const QRect item = rect();
    PaintBackground(dc, item);
    if (m_bPressed || m_bHot) PaintBorder(dc, item);

    QRect caption = item;
    const QString captionText = text();
    m_rcLastIcon = QRect();
    m_rcLastCaption = QRect();
    if (m_icons[0].IsSet()) {
        PaintIcon(dc, !captionText.isEmpty(), item, caption, m_bPressed, disabled);
    }
    if (!captionText.isEmpty()) {
        PaintCaption(dc, captionText, item, caption, m_bPressed, disabled);
    }
    if (m_bFocused) PaintFocusMark(dc, item);
}

void CIconButton::PaintFocusMark(QPainter& dc, const QRect& rect) {
    // The style's own mark, inside the hot look's outline. Styles that keep it for a focus
    // moved by the keyboard are told so: a click leaves the focus here too, and Space or Enter
    // then presses this button, so it must show.
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_KeyboardFocusChange;
    option.rect = rect.adjusted(2, 2, -2, -2);
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &dc, this);
}

void CIconButton::PaintBackground(QPainter& dc, const QRect& rect) {
    int slot = kIdleBackground;
    if (m_bHot || m_bPressed) {
        slot = kHotBackground;
    } else if (m_bFocused) {
        slot = kFocusBackground;
    }
    // An idle button in the face colour lets its parent show through: the face stands for
    // whatever the dialog paints behind the button, a group frame's shade included, so the
    // flat button stays invisible until the pointer comes.
    if (slot != kHotBackground && m_crColors[slot] == m_crSysFace) return;
    dc.fillRect(rect, m_crColors[slot]);
}

void CIconButton::PaintBorder(QPainter& dc, const QRect& rect) {
    // Sunken while pressed, raised while hot.
    QColor topLeft = palette().color(QPalette::Light);
    QColor bottomRight = palette().color(QPalette::Dark);
    if (m_bPressed) std::swap(topLeft, bottomRight);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(topLeft);
    dc.drawLine(rect.topLeft(), rect.topRight());
    dc.drawLine(rect.topLeft(), rect.bottomLeft());
    dc.setPen(bottomRight);
    dc.drawLine(rect.bottomLeft(), rect.bottomRight());
    dc.drawLine(rect.topRight(), rect.bottomRight());
    dc.restore();
}

QRect CIconButton::PlaceImage(int width, int height, bool hasCaption, const QRect& item,
                              QRect& caption, bool pressed) const {
    QRect image(item.topLeft(), QSize(width, height));
    if (hasCaption) {
        image.moveLeft(item.left() + m_nMarginX);
        caption.setLeft(caption.left() + m_nMarginX + width);
    } else {
        image.moveLeft(item.left() + (item.width() - width) / 2);
    }
    image.moveTop(item.top() + (item.height() - height) / 2);
    if (pressed) image.translate(m_nPressShiftX, m_nPressShiftY);
    return image;
}

void CIconButton::PaintIcon(QPainter& dc, bool hasCaption, const QRect& item, QRect& caption,
                            bool pressed, bool disabled) {
    const IconSlot& slot = (pressed || m_bHot || !m_icons[1].IsSet()) ? m_icons[0] : m_icons[1];
    const QRect image = PlaceImage(slot.nWidth, slot.nHeight, hasCaption, item, caption, pressed);
    slot.icon.paint(&dc, image, Qt::AlignCenter, disabled ? QIcon::Disabled : QIcon::Normal);
    m_rcLastIcon = image;
}

void CIconButton::PaintCaption(QPainter& dc, const QString& text, const QRect&, QRect& caption,
                               bool pressed, bool disabled) {
    if (pressed) caption.translate(m_nPressShiftX, m_nPressShiftY);
    constexpr int kFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;
    dc.save();
    // Measure the wrapped text, then centre that block in the space right of the icon. A word
    // too long for the space is drawn in a smaller font rather than cut.
    QFont font = dc.font();
    QRect measured = dc.boundingRect(caption, kFlags, text);
    while (measured.width() > caption.width() && font.pointSizeF() > kSmallestCaptionPt) {
        font.setPointSizeF(std::max(kSmallestCaptionPt, font.pointSizeF() - 0.5));
        dc.setFont(font);
        measured = dc.boundingRect(caption, kFlags, text);
    }
    const QRect centred(caption.left() + (caption.width() - measured.width()) / 2,
                        caption.top() + (caption.height() - measured.height()) / 2,
                        measured.width(), measured.height());
    if (disabled) {
        dc.setPen(palette().color(QPalette::Light));
        dc.drawText(centred.translated(1, 1), kFlags, text);
        dc.setPen(palette().color(QPalette::Dark));
    } else {
        dc.setPen(m_crColors[m_bHot || pressed ? kHotText : kIdleText]);
    }
    dc.drawText(centred, kFlags, text);
    dc.restore();
    m_rcLastCaption = centred;
}

int CRoundIconButton::SetRoundFrame(bool round, bool repaint) {
    m_bRoundFrame = round;
    if (repaint) Repaint();
    return kDone;
}

void CRoundIconButton::PaintBackground(QPainter& dc, const QRect& rect) {
    if (!m_bHot && !m_bPressed) {
        CIconButton::PaintBackground(dc, rect);
        return;
    }
    dc.save();
    dc.setBrush(GetColor(kHotBackground));
    dc.setPen(QPen(Qt::black, 1));
    if (m_bRoundFrame) {
        // Half-pixel inset keeps the antialiased one-pixel outline on whole pixels.
        dc.setRenderHint(QPainter::Antialiasing);
        dc.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else {
        dc.setRenderHint(QPainter::Antialiasing, false);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    dc.restore();
}

void CRoundIconButton::PaintBorder(QPainter&, const QRect&) {}
