/*
 * Binds the About box's controls to its members and keeps its icon moving. DoDataExchange attaches
 * the two links and the icon frame; OnInitDialog then sets the link targets, hands the credits to
 * the scroller and starts a timer. Each tick of that timer reaches OnTimer, which picks the next
 * icon from a counter shared by all boxes.
 */
#include "gui/about/AboutDlg.h"

#include "gui/ui/DataExchange.h"
#include "gui/ui/Resources.h"
#include "gui/ui/StaticIcon.h"
#include "gui/res/About.h"
#include "gui/res/ResourceIds.h"
#include "gui/res/AboutDialogTemplate.h"

namespace {

// n ideographic spaces: they push the closing lines right of the centre.
std::string IdeographicSpaces(int n) {
    // n counts characters, not bytes; zero or less gives an empty string.
    std::string spaces;
    for (int i = 0; i < n; ++i) spaces += "\u3000";
    return spaces;
}

}  // namespace

int CAboutDlg::s_nFrame = 0;

// Built on the first call and kept for the rest of the process, so the reference stays valid. The
// byte before each '|' is the line's style mark: '^' after the bitmap name, '\t' or '\r' after
// text.
const std::string& GetCreditsText() {
    static const std::string text = [] {
        const std::string logo = std::string(kLogoBitmapName) + "^";
        std::string t;
        t += logo + "|";
        t += "Tallix 1.1\t|";
        t += std::string(kRightsNotice) + "\r|";
        t += "Designer\t|";
        t += std::string(kAuthorName) + "\r|";
        t += std::string("E-mail: ") + kAuthorEmail + "\r|";
        t += "|";
        t += std::string("Homepage: ") + kHomepage + "\r|";
        t += "|";
        t += logo + "|";
        t += IdeographicSpaces(12) + kAuthorNickname + IdeographicSpaces(5) + "\r|";
        t += IdeographicSpaces(12) + "Jan, 2004" + IdeographicSpaces(3) + "\r";
        // The first bar ends the date line; the others leave empty pieces after it.
        t += "|||";
        return t;
    }();
    return text;
}

CAboutDlg::CAboutDlg(QWidget* pParent) : CTallixDialog(GetAboutDialogTemplate(), pParent) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange& dx) {
    CTallixDialog::DoDataExchange(dx);
    // Each link takes its dialog text as its target when it is bound.
    DDX_Control(dx, IDC_EMAIL, m_linkMail);
    m_linkMail.PreSubclassWindow();
    DDX_Control(dx, IDC_HOMEPAGE, m_linkHome);
    m_linkHome.PreSubclassWindow();
    DDX_Control(dx, IDC_ABOUT_ICON, m_iconFrame);
}

bool CAboutDlg::OnInitDialog() {
    CTallixDialog::OnInitDialog();
    m_linkMail.SetTarget(QStringLiteral("mailto:") + QString::fromUtf8(kAuthorEmail));
    m_linkHome.SetTarget(QString::fromUtf8(kHomepage));

    SubclassDlgItem(IDC_CREDITS, m_scroller);
    // The separator must be the one GetCreditsText puts between its pieces.
    m_scroller.LoadCredits(GetCreditsText(), '|');
    m_scroller.SetColorEntry(0, QColor(0, 0, 255));
    m_scroller.SetBitmapTransparency(true);
    m_scroller.BeginScrolling();

    m_nFrameTimer = SetTimer(IDT_ABOUT_FRAME, kFramePeriodMs);
    return true;
}

void CAboutDlg::OnTimer(unsigned nId) {
    // Before a timer is set m_nFrameTimer is 0, and the second test keeps an id of 0 from matching
    // it.
    if (nId != m_nFrameTimer || m_nFrameTimer == 0) return;
    // The counter itself never wraps here, only the index does: with 4 frames, a count of 9 shows
    // frame 1.
    const int frame = s_nFrame % static_cast<int>(IDI_BUSY_FRAMES.size());
    ++s_nFrame;
    m_nShownIcon = IDI_BUSY_FRAMES[static_cast<std::size_t>(frame)];
    // The icons are loaded once and shared, so frames do not pile up while the box is open.
    const QIcon icon = LoadIconResource(m_nShownIcon);
    // An icon that did not load is reported as 0, not as shown.
    if (icon.isNull()) m_nShownIcon = 0;
    SetStaticIcon(m_iconFrame, icon, 32);
}
