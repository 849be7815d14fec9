// Push buttons that paint themselves: an icon left of a wrapped, centred caption, flat while
// idle, a hot look while the pointer is over them, an enter or click sound and a hover cursor
// of their own. A click still reaches the dialog as the ordinary clicked() signal.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QString>

class QPainter;

class CIconButton : public QPushButton {
    Q_OBJECT

public:
    // Result codes of the setters.
    static constexpr int kDone = 0;
    static constexpr int kLoadFailed = 1;  // the hover cursor could not be loaded
    static constexpr int kBadSlot = 3;     // colour slot greater than 5
    static constexpr int kBadShift = 5;    // shift outside -255..255
    static constexpr int kBadStyle = 6;    // press style other than 0 and 1

    // LoadIcons' idle identifier for "a grey copy of the active icon".
    static constexpr int kGreyIdleIcon = -2;

    // The colour slots and what reads them.
    enum ColorSlot {
        kHotBackground = 0,    // background while hot or pressed
        kHotText = 1,          // caption while hot or pressed
        kIdleBackground = 2,   // background while neither hot, pressed nor focused
        kIdleText = 3,         // caption while neither hot nor pressed
        kFocusBackground = 4,  // background while focused, neither hot nor pressed
        kSpareText = 5,        // kept; nothing paints with it
        kColorSlots = 6
    };

    explicit CIconButton(QWidget* parent = nullptr);
    explicit CIconButton(const QString& text, QWidget* parent = nullptr);
    ~CIconButton() override;

    // Icons by resource number (":/icons/<id>.svg"). idleId 0 is no idle icon, kGreyIdleIcon
    // a grey copy of the active one. An unknown activeId leaves the button without icons.
    int LoadIcons(int activeId, int idleId);
    // Takes the icons at their given size (empty: the icon's own largest size, else 32x32);
    // a null active icon leaves the button without icons.
    int AttachIcons(const QIcon& active, const QIcon& idle, QSize activeSize = {},
                    QSize idleSize = {});

    // Style 0 moves image and caption by (1, 1) while pressed, style 1 by (0, 2).
    int SetPressStyle(int style, bool repaint);
    int ResetColors(bool repaint);
    // Lightens (positive) or darkens one slot; the three channels move together and stop
    // where the first of them reaches 0 or 255.
    int ShiftColor(int slot, int shift, bool repaint);
    QColor GetColor(int slot) const;

    // Cursor resource shown over the button; 0 removes it (no repaint then).
    int LoadHoverCursor(int cursorId, bool repaint);
    bool HasHoverCursor() const { return m_bHasHoverCursor; }

    // WAVE resource played when the pointer enters the button (onClick false) or on a click;
    // soundId 0 clears the slot.
    int SetSound(int soundId, bool onClick, bool async);

    bool IsHot() const { return m_bHot; }
    // Where the icon was last painted, in button coordinates (empty without an icon).
    QRect LastIconRect() const { return m_rcLastIcon; }
    // Where the caption was last painted, in button coordinates.
    QRect LastCaptionRect() const { return m_rcLastCaption; }

protected:
    // Painting steps, in the order a paint runs them.
    virtual void PaintBackground(QPainter& dc, const QRect& rect);
    virtual void PaintBorder(QPainter& dc, const QRect& rect);
    virtual void PaintIcon(QPainter& dc, bool hasCaption, const QRect& item, QRect& caption,
                           bool pressed, bool disabled);
    virtual void PaintCaption(QPainter& dc, const QString& text, const QRect& item, QRect& caption,
                              bool pressed, bool disabled);
    // While the button holds the focus.
    virtual void PaintFocusMark(QPainter& dc, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Ends the hot look if the button is hot.
    void EndHotLook();
    void Repaint() { update(); }

    bool m_bHot = false;
    bool m_bPressed = false;
    bool m_bFocused = false;

private:
    struct IconSlot {
        QIcon icon;
        int nWidth = 0;
        int nHeight = 0;
        bool IsSet() const { return !icon.isNull(); }
    };
    struct SoundSlot {
        int nSoundId = 0;  // 0: no sound
        bool bAsync = true;
    };

    void Init();
    QColor SystemFace() const;
    QColor SystemText() const;
    void OnClicked();
    void PlaySlot(const SoundSlot& slot) const;
    QRect PlaceImage(int width, int height, bool hasCaption, const QRect& item, QRect& caption,
                     bool pressed) const;

    // The button is always flat: edges only while hot or pressed, the style's focus mark while
    // it holds the focus, and the hot look shows whether or not the application is active.
    int m_nMarginX = 3;  // between the left edge and the icon, and between icon and caption
    int m_nPressShiftX = 1;
    int m_nPressShiftY = 1;
    QColor m_crColors[kColorSlots];
    // The palette colours the slots were last reset from, so that only a real change of the
    // system colours resets them.
    QColor m_crSysFace;
    QColor m_crSysText;
    bool m_bHasHoverCursor = false;
    IconSlot m_icons[2];
    int m_nActiveId = 0;  // the resources of LoadIcons, loaded again when the palette changes
    int m_nIdleId = 0;
    SoundSlot m_sounds[2];  // 0 on entering, 1 on a click
    QRect m_rcLastIcon;
    QRect m_rcLastCaption;
};

// The main dialog's buttons: the hot look is a face-coloured rectangle with a one-pixel black
// outline, optionally with rounded corners, and no 3-D border.
class CRoundIconButton : public CIconButton {
    Q_OBJECT

public:
    using CIconButton::CIconButton;

    int SetRoundFrame(bool round, bool repaint);
    bool IsRoundFrame() const { return m_bRoundFrame; }

protected:
    void PaintBackground(QPainter& dc, const QRect& rect) override;
    void PaintBorder(QPainter& dc, const QRect& rect) override;

private:
    bool m_bRoundFrame = false;
};
