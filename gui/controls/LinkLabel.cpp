/*
 * Turns a plain text label into a clickable link and opens its target, first through the desktop
 * and then by starting the program for HTML directly. PreSubclassWindow does the one-time setup;
 * until then SetTarget only stores the target and FitToText does nothing. The mouse handlers share
 * m_bOver, which selects the hover colour and also stands for the mouse grab, so code that clears
 * it must release the mouse too. A left click ends in OnLabelClicked, whose result either marks
 * the link visited or passes through OpenErrorCode and OpenErrorMessage into a message box.
 */
#include "gui/controls/LinkLabel.h"

#include "gui/ui/MessageBox.h"
#include "gui/ui/Shell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

OpenResult OpenTarget(const QString& target) {
    if (ShellOpenUrl(target)) return OpenResult::kOpened;
    const QString exec = FindDefaultApplication(QStringLiteral("text/html"));
    if (exec.isEmpty()) return OpenResult::kNoAssociation;
    QStringList command = ParseExecLine(exec);
    if (command.isEmpty()) return OpenResult::kProgramNotStarted;
    // The first part of the command is the program and the rest stay its arguments, with target
    // added last: a program with one option is started with that option, then target.
    const QString program = command.takeFirst();
    return StartProgram(program, command << target) ? OpenResult::kOpened
                                                    : OpenResult::kProgramNotStarted;
}

// Meant for failures only: kOpened would give 2 as well, like everything except kNoAssociation.
int OpenErrorCode(OpenResult result) {
    constexpr int kNoAssociationCode = 31;
    constexpr int kFileNotFoundCode = 2;
    return result == OpenResult::kNoAssociation ? kNoAssociationCode : kFileNotFoundCode;
}

// OpenErrorCode yields only 2 and 31; other codes can arrive through the public ShowOpenError. A
// code without a case appears in the text, so 7 gives "Unknown Error (7) occurred."
QString OpenErrorMessage(int code) {
    switch (code) {
        case 0:
            return QStringLiteral("The operating system is out\nof memory or resources.");
        case 2:
            return QStringLiteral("The specified file was not found.");
        case 3:
            return QStringLiteral("The specified path was not found.");
        case 5:
            return QStringLiteral("The operating system denied\naccess to the specified file.");
        case 8:
            return QStringLiteral("There was not enough memory to complete the operation.");
        case 11:
            return QStringLiteral(
                "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
        case 26:
            return QStringLiteral("A sharing violation occurred. ");
        case 27:
            return QStringLiteral("The filename association is\nincomplete or invalid.");
        case 28:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because the request timed out.");
        case 29:
            return QStringLiteral("The DDE transaction failed.");
        case 30:
            return QStringLiteral(
                "The DDE transaction could not\nbe completed because other DDE "
                "transactions\nwere being processed.");
        case 31:
            return QStringLiteral(
                "There is no application associated\nwith the given filename extension.");
        case 32:
            return QStringLiteral("The specified dynamic-link library was not found.");
        default:
            return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    }
}

CLinkLabel::CLinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    ApplyColor();
}

CLinkLabel::~CLinkLabel() {
    // Another widget may have taken the grab since, so m_bOver alone does not justify a release.
    if (m_bOver && mouseGrabber() == this) releaseMouse();
}

void CLinkLabel::PreSubclassWindow() {
    if (m_bAttached) return;
    // Must be set before the FitToText call below, which returns at once while it is false.
    m_bAttached = true;
    // A label with only a text links to that text, and one with only a target shows the target.
    if (m_strTarget.isEmpty()) m_strTarget = text();
    if (text().isEmpty()) setText(m_strTarget);
    m_fontLink = font();
    m_fontLink.setUnderline(m_bUnderline);
    setFont(m_fontLink);
    FitToText();
    LoadHandCursor();
    setToolTip(m_strTarget);
    // Moves are followed without a button held, so that the hover look follows the mouse.
    setMouseTracking(true);
    ApplyColor();
}

void CLinkLabel::SetTarget(const QString& target) {
    m_strTarget = target;
    if (!m_bAttached) return;
    FitToText();
    setToolTip(m_strTarget);
}

void CLinkLabel::FitToText() {
    if (!m_bAttached || !m_bFitToText) return;
    const QRect r = geometry();
    // Here right and bottom lie one past the last pixel, unlike QRect::right() and bottom(), so
    // plain differences give the width and height.
    int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const QFontMetrics metrics(m_fontLink);
    const QMargins margins = contentsMargins();
    const int cx = metrics.horizontalAdvance(text()) + margins.left() + margins.right();
    const int cy = metrics.height() + margins.top() + margins.bottom();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter) {
        const int d = (bottom - top - cy) / 2;
        top += d;
        bottom -= d;
    } else {
        bottom = top + cy;
    }
    if (align & Qt::AlignHCenter) {
        // Both sides move by the same amount, which keeps the centre: a label at x 10, 100 wide,
        // with a 60 wide text gets d = 20 and spans 30 to 90. A text wider than the label makes d
        // negative, and the label grows on both sides.
        const int d = (right - left - cx) / 2;
        left += d;
        right -= d;
    } else if (align & Qt::AlignRight) {
        left = right - cx;
    } else {
        right = left + cx;
    }
    setGeometry(left, top, right - left, bottom - top);
}

void CLinkLabel::LoadHandCursor() {
    // The optional doubles as the flag that the cursor has already been set.
    if (m_hHandCursor) return;
    m_hHandCursor = QCursor(Qt::PointingHandCursor);
    setCursor(*m_hHandCursor);
}

void CLinkLabel::MarkVisited(bool visited) {
    m_bVisited = visited;
    ApplyColor();
}

QColor CLinkLabel::CurrentColor() const {
    return m_bOver ? m_crHover : m_bVisited ? m_crVisited : m_crLink;
}

void CLinkLabel::ApplyColor() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, CurrentColor());
    setPalette(pal);
    update();
}

void CLinkLabel::SetOver(bool over) {
    m_bOver = over;
    ApplyColor();
    // ApplyColor only schedules a paint; this draws the new colour at once.
    repaint();
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    // The position is relative to the label, and during the grab moves from outside arrive too, so
    // this test is what notices the pointer leaving.
    const bool inside = rect().contains(event->position().toPoint());
    if (m_bOver && !inside) {
        SetOver(false);
        releaseMouse();
    } else if (!m_bOver && inside) {
        SetOver(true);
        // Holding the mouse lets the move that leaves the label arrive here, however fast.
        grabMouse();
    }
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    m_bPressed = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A click needs both the press and the release of the left button inside the label; dragging
    // in or out does not count.
    const bool click = m_bPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before OnLabelClicked, so no press is still pending while a message box is up.
    m_bPressed = false;
    if (click) OnLabelClicked();
}

void CLinkLabel::leaveEvent(QEvent* event) {
    // Where the desktop does not let a program hold the mouse (Wayland), leaving the window
    // is seen only as this event.
    if (m_bOver) {
        SetOver(false);
        releaseMouse();
    }
    QLabel::leaveEvent(event);
}

void CLinkLabel::hideEvent(QHideEvent* event) {
    if (m_bOver) {
        // Set directly instead of through SetOver, which would repaint at once a label that is
        // being hidden.
        m_bOver = false;
        releaseMouse();
        ApplyColor();
    }
    QLabel::hideEvent(event);
}

void CLinkLabel::OnLabelClicked() {
    // The browser or a message box comes next: the mouse must not stay held by the label.
    // The next move over the label turns the hover look on again.
    if (m_bOver) {
        m_bOver = false;
        releaseMouse();
        ApplyColor();
    }
    const OpenResult result = OpenTarget(m_strTarget);
    // A failed attempt also takes the visited state away from a link opened earlier.
    m_bVisited = result == OpenResult::kOpened;
    if (m_bVisited) {
        MarkVisited(true);
    } else {
        ApplyColor();
        QApplication::beep();
        ShowOpenError(OpenErrorCode(result));
    }
}

void CLinkLabel::ShowOpenError(int code) {
    TallixMessageBox(this, QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorMessage(code),
                     MB_OK);
}
