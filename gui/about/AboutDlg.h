// The modal About box (template 100): product, rights and author, the e-mail and homepage
// links, an animated icon and the scrolling credits.
#pragma once

#include "gui/controls/CreditsScroller.h"
#include "gui/controls/LinkLabel.h"
#include "gui/ui/TallixDialog.h"
#include "gui/res/ResourceIds.h"

#include <QLabel>

#include <array>
#include <string>

// The credits, one line per '|'-separated piece; each line's last byte styles it.
const std::string& GetCreditsText();

class CAboutDlg : public CTallixDialog {
    Q_OBJECT
public:
    static constexpr int kFramePeriodMs = 200;

    explicit CAboutDlg(QWidget* pParent = nullptr);
    ~CAboutDlg() override;

    // Advances the icon animation on timer IDT_ABOUT_FRAME; other timers are ignored.
    void OnTimer(unsigned nId) override;

    // The shared frame counter: how many frames all About boxes of this run have shown.
    static int GetFrameCounter() { return s_nFrame; }
    // The icon resource shown by control IDC_ABOUT_ICON now; 0 before the first frame.
    int GetShownFrameIcon() const { return m_nShownIcon; }

    const CCreditsScroller& GetScroller() const { return m_scroller; }
    const CLinkLabel& GetMailLink() const { return m_linkMail; }
    const CLinkLabel& GetHomeLink() const { return m_linkHome; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    unsigned m_nFrameTimer = 0;
    CCreditsScroller m_scroller;
    CLinkLabel m_linkMail;
    CLinkLabel m_linkHome;
    QLabel m_iconFrame;
    int m_nShownIcon = 0;

    // Shared by every opening, never reset: a new box goes on where the last one stopped.
    static int s_nFrame;
};
