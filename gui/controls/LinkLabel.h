// A static text that works as a hyperlink: underlined, coloured by state, a hand cursor and a
// tooltip with its target, opened with the desktop's program for it when clicked.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    ~CLinkLabel() override;

    // Prepares the label once it stands in the place of its dialog control, with that
    // control's text, font, alignment and geometry: target or text from each other, the
    // underlined font, the fitted size, the cursor and the tooltip. Runs once.
    void PreSubclassWindow();
    // Changes what a click opens (and the tooltip); the visible text stays.
    void SetTarget(const QString& target);
    QString GetTarget() const { return m_strTarget; }
    // Resizes the label to the extent of its text, keeping its alignment's anchor in place.
    void FitToText();
    void MarkVisited(bool visited);
    // Opens the target; on failure beeps and explains why in a message box.
    void OnLabelClicked();
    void ShowOpenError(int code);

    bool IsOver() const { return m_bOver; }
    bool IsVisited() const { return m_bVisited; }
    // The text colour of the current state: hover over visited over a link not yet followed.
    QColor CurrentColor() const;

    static constexpr QRgb kLinkColor = 0x0000EE;
    static constexpr QRgb kVisitedColor = 0x551A8B;
    static constexpr QRgb kHoverColor = 0xFF5C00;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void LoadHandCursor();
    void ApplyColor();
    void SetOver(bool over);

    QColor m_crLink{kLinkColor};
    QColor m_crVisited{kVisitedColor};
    QColor m_crHover{kHoverColor};
    bool m_bOver = false;
    bool m_bVisited = false;
    bool m_bUnderline = true;
    bool m_bFitToText = true;
    QString m_strTarget;
    QFont m_fontLink;
    std::optional<QCursor> m_hHandCursor;
    bool m_bAttached = false;
    bool m_bPressed = false;
};

enum class OpenResult {
    kOpened,
    kNoAssociation,      // the desktop could not open the target and names no browser
    kProgramNotStarted,  // the desktop's browser program could not be started
};

// Opens target with the desktop's program for it; when the desktop cannot, starts the
// desktop's program for HTML files with the target as its last argument.
OpenResult OpenTarget(const QString& target);

// The classic shell code of a failed OpenTarget, which OpenErrorMessage explains.
int OpenErrorCode(OpenResult result);

// The message shown for a failure code, under "Unable to open hyperlink:".
QString OpenErrorMessage(int code);
