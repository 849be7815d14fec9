/*
 * Shows a plain-text label as a link and opens its target when clicked. A click runs from the
 * mouse handlers to OnLabelClicked and on to OpenTarget, which tries the desktop's own opener
 * first and then a browser command built from the desktop entry registered for HTML. The result
 * comes back as one code, either above kOpenSucceeded or turned into an error text. The hover flag
 * m_bOver goes together with the mouse grab, so code that clears one must release the other.
 * PreSubclassWindow has to run before the label fits itself to its text.
 */
#include "controls/LinkLabel.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The value of key in group of a desktop entry or mimeapps.list file; empty when missing.
QString ReadKey(const QString& path, const QString& group, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            // The whole line is compared, so keys in a "[Desktop Action ...]" group are not taken
            // for those of "[Desktop Entry]".
            inGroup = line == '[' + group + ']';
        } else if (inGroup) {
            // Only the first '=' splits the line, so "Exec=app --url=%u" yields "app --url=%u".
            // The first matching key in the group wins.
            const qsizetype eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// The general escapes of desktop-entry string values; any other backslash stays for the
// quoting rules of the Exec key.
QString UnescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        // A backslash at the very end has a null next character, which is not in the set, so it is
        // kept.
        if (value[i] != '\\' || !QStringLiteral("sntr\\").contains(next)) {
            out += value[i];
            continue;
        }
        // Skipping the second character stops it from starting an escape of its own: two
        // backslashes followed by "s" become one backslash and "s", not a backslash and a space.
        ++i;
        out += next == 's'   ? QChar(' ')
               : next == 'n' ? QChar('\n')
               : next == 't' ? QChar('\t')
               : next == 'r' ? QChar('\r')
                             : next;
    }
    return out;
}

QStringList DataDirs() {
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QString FindDesktopFile(const QString& desktopId) {
    // An id names a file in an applications folder, never a path to one elsewhere.
    if (desktopId.contains('/')) return {};
    // The first folder that has the file wins, so an entry in the user's own data folder hides a
    // system one with the same id.
    for (const QString& dir : DataDirs()) {
        const QString path = dir + QStringLiteral("/applications/") + desktopId;
        if (QFile::exists(path)) return path;
    }
    return {};
}

// The mimeapps.list files in the order of precedence, desktop-specific ones first in each
// folder.
QStringList MimeAppsLists() {
    // The names are lowered because the files are named that way: "ubuntu:GNOME" looks for
    // ubuntu-mimeapps.list, then gnome-mimeapps.list, then the plain mimeapps.list of the same
    // folder.
    QStringList desktops;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString& dir : DataDirs()) dirs << dir + QStringLiteral("/applications");
    QStringList files;
    for (const QString& dir : dirs) {
        for (const QString& d : desktops) files << dir + '/' + d + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    }
    // These come after every mimeapps.list, so they decide only when none of those leads to a
    // command. Files that do not exist may stay in the list, as ReadKey returns empty for them.
    for (const QString& dir : DataDirs())
        files << dir + QStringLiteral("/applications/defaults.list");
    return files;
}

QString DesktopEntryExec(const QString& desktopId) {
    const QString path = FindDesktopFile(desktopId);
    return path.isEmpty() ? QString()
                          : ReadKey(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
}

}  // namespace

// Returns the raw Exec value, placeholders included, for BuildBrowserCommand to take apart. An id
// whose entry is missing or has no Exec is passed over for the next id, then the next list;
// xdg-mime is asked only when all lists fail.
QString FindHtmlBrowserCommand() {
    const QString mime = QStringLiteral("text/html");
    for (const QString& list : MimeAppsLists()) {
        const QString value = ReadKey(list, QStringLiteral("Default Applications"), mime);
        for (const QString& id : value.split(';', Qt::SkipEmptyParts)) {
            const QString exec = DesktopEntryExec(id.trimmed());
            if (!exec.isEmpty()) return exec;
        }
    }
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty()) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
        // Blocks the caller for up to three seconds. A query that fails to start, times out or
        // exits with an error counts as no answer.
        if (query.waitForFinished(3000) && query.exitCode() == 0) {
            const QString id = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
            if (!id.isEmpty()) return DesktopEntryExec(id);
        }
    }
    return {};
}

// Gives the program, its arguments and the target last: "firefox --new-window %u" becomes firefox,
// --new-window, target. The target is added after the splitting, so spaces or quotes in it cannot
// break it into several arguments.
QStringList BuildBrowserCommand(const QString& execLine, const QString& target) {
    QString line = UnescapeValue(execLine);
    // Everything from the first file or URL placeholder on is dropped; a quote opened just
    // before it goes with it.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != '%') continue;
        const QChar code = line[i + 1];
        if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
            // With app "%u" the cut falls before the quote. Left in place, the open quote would
            // add an empty argument ahead of the target.
            line.truncate(i > 0 && line[i - 1] == '"' ? i - 1 : i);
            break;
        }
        ++i;  // "%%" and the other codes are not placeholders of the target
    }

    QStringList args;
    QString arg;
    bool quoted = false;
    // Kept apart from arg being empty, so that a quoted empty string still counts as an argument
    // while a run of spaces adds none.
    bool inArg = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size()) {
                // Inside quotes a backslash makes the next character literal, even a quote.
                // Outside them it is an ordinary character.
                arg += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                arg += c;
            }
        } else if (c == '"') {
            quoted = inArg = true;
        } else if (c.isSpace()) {
            if (inArg) args << arg;
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg) args << arg;

    QStringList command;
    for (QString& a : args) {
        // Field codes that expand to the entry's icon, name or location carry nothing here.
        if (a.size() == 2 && a[0] == '%' && a[1] != '%') continue;
        command << a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    // An Exec of only "%u" leaves nothing to start. Returning here keeps the target itself from
    // becoming the program.
    if (command.isEmpty()) return {};
    command << target;
    return command;
}

// Success is reported as kOpenSucceeded + 1 because callers test for a result above
// kOpenSucceeded. Any other return value is a code for OpenErrorMessage.
int OpenTarget(const QString& target) {
    if (ShellOpenUrl(target)) return kOpenSucceeded + 1;
    const QString exec = FindHtmlBrowserCommand();
    if (exec.isEmpty()) return kOpenNoAssociation;
    QStringList command = BuildBrowserCommand(exec, target);
    if (command.isEmpty()) return kOpenFileNotFound;
    const QString program = command.takeFirst();
    return StartProgram(program, command) ? kOpenSucceeded + 1 : kOpenFileNotFound;
}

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
    // Text that looks like markup is shown as it stands, not rendered as rich text.
    setTextFormat(Qt::PlainText);
    ApplyColor();
}

CLinkLabel::~CLinkLabel() {
    if (m_bOver && mouseGrabber() == this) releaseMouse();
}

// Takes effect once. The attached flag is set first because FitToText does nothing without it, and
// text and font are settled before the fit because both are measured there. Text and target stand
// in for each other when one is empty.
void CLinkLabel::PreSubclassWindow() {
    if (m_bAttached) return;
    m_bAttached = true;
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

// Before attaching, the target is only stored, and PreSubclassWindow picks it up later. The
// visible text is not changed here.
void CLinkLabel::SetTarget(const QString& target) {
    m_strTarget = target;
    if (!m_bAttached) return;
    FitToText();
    setToolTip(m_strTarget);
}

void CLinkLabel::FitToText() {
    if (!m_bAttached || !m_bFitToText) return;
    const QRect r = geometry();
    // Right and bottom lie one past the last pixel, unlike QRect::right() and bottom(), so the
    // plain differences below are the true width and height.
    int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const QFontMetrics metrics(m_fontLink);
    const QMargins margins = contentsMargins();
    const int cx = metrics.horizontalAdvance(text()) + margins.left() + margins.right();
    const int cy = metrics.height() + margins.top() + margins.bottom();
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignVCenter) {
        // Half of the spare height comes off each side: 40 high with text of 16 gives d = 12 and
        // leaves 16. When the text is taller than the label, d is negative and the label grows
        // around its centre.
        const int d = (bottom - top - cy) / 2;
        top += d;
        bottom -= d;
    } else {
        bottom = top + cy;
    }
    if (align & Qt::AlignHCenter) {
        const int d = (right - left - cx) / 2;
        left += d;
        right -= d;
    } else if (align & Qt::AlignRight) {
        // The right edge stays put: a label from 10 to 110 with text 60 wide then starts at 50.
        left = right - cx;
    } else {
        right = left + cx;
    }
    setGeometry(left, top, right - left, bottom - top);
}

void CLinkLabel::LoadHandCursor() {
    if (m_hHandCursor) return;
    m_hHandCursor = QCursor(Qt::PointingHandCursor);
    setCursor(*m_hHandCursor);
}

void CLinkLabel::MarkVisited(bool visited) {
    m_bVisited = visited;
    ApplyColor();
}

// Hover wins over visited, so a visited link still reacts to the mouse.
QColor CLinkLabel::CurrentColor() const {
    return m_bOver ? m_crHover : m_bVisited ? m_crVisited : m_crLink;
}

// Has to follow each change of m_bOver or m_bVisited, since the palette holds a copy of the
// colour.
void CLinkLabel::ApplyColor() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, CurrentColor());
    setPalette(pal);
    update();
}

void CLinkLabel::SetOver(bool over) {
    m_bOver = over;
    ApplyColor();
    repaint();
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    // During a grab, moves from outside the label arrive here too, so the position has to be
    // tested. Checking m_bOver as well makes each crossing grab or release just once.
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
    const bool click = m_bPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the click is handled, so that one press gives at most one click. Press and
    // release must both fall inside the label, which lets a user drag off it to cancel.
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

// A label that is no longer visible must not keep the mouse from other widgets. SetOver is not
// used, as its immediate repaint is of no use here.
void CLinkLabel::hideEvent(QHideEvent* event) {
    if (m_bOver) {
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
    const int result = OpenTarget(m_strTarget);
    // A failed attempt also clears an earlier visited mark, so the link goes back to its unvisited
    // colour.
    m_bVisited = result > kOpenSucceeded;
    if (m_bVisited) {
        MarkVisited(true);
    } else {
        ApplyColor();
        QApplication::beep();
        ShowOpenError(result);
    }
}

void CLinkLabel::ShowOpenError(int code) {
    TallixMessageBox(this, QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorMessage(code),
                     MB_OK);
}
