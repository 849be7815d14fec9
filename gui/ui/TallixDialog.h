// The base of every Tallix dialog: a window built from a DialogTemplate in dialog units,
// controls addressed by number, data exchange, timers by number, button clicks routed to
// handlers, and a system menu (a context menu of the window where the desktop shows none).
#pragma once

#include "gui/ui/DialogIds.h"
#include "gui/ui/DialogTemplate.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class CDataExchange;
class QTimer;

class CTallixDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTallixDialog(const DialogTemplate& dialogTemplate, QWidget* pParent = nullptr);
    ~CTallixDialog() override;

    // Builds the window (once), runs OnInitDialog and shows it without waiting: tests and
    // modeless use. DoModal does the same and then waits for EndDialog.
    bool Create();
    int DoModal();
    void EndDialog(int nResult);

    // Moves data between the controls and the members through DoDataExchange: from the
    // controls into the members when bSaveAndValidate is true, the other way otherwise.
    bool UpdateData(bool bSaveAndValidate = true);

    QWidget* GetDlgItem(int nId) const;
    template <class T>
    T* GetDlgItemAs(int nId) const {
        return dynamic_cast<T*>(GetDlgItem(nId));
    }
    void SetDlgItemText(int nId, const QString& text);
    QString GetDlgItemText(int nId) const;

    // Puts control in the place of the template's control nId: same geometry, tab position,
    // stacking and the template's text and items; the template's widget is deleted, control
    // becomes a child of the dialog and answers to nId from now on. A control that is
    // already bound to nId is left alone.
    void SubclassDlgItem(int nId, QWidget& control);

    // Starts (or restarts) timer nId; OnTimer(nId) runs on every tick. Returns nId, or 0 when
    // nId is 0.
    unsigned SetTimer(unsigned nId, int nElapseMs);
    bool KillTimer(unsigned nId);
    bool IsTimerRunning(unsigned nId) const;

    // Buttons (template or bound) report clicks here; the handler of nId runs on a click.
    // Without a handler, IDOK runs OnOK and IDCANCEL runs OnCancel.
    void MapClick(int nId, std::function<void()> handler);
    void ClickButton(int nId);  // what a click on control nId does

    // The system menu: Minimize and Close, then the items appended here. The items go into
    // the window manager's own menu where the platform allows it (Windows), otherwise the
    // whole menu is the window's context menu. Append before the dialog is first shown.
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(unsigned nCommand, const QString& text);
    // The appended items, for tests: command 0 stands for a separator.
    const std::vector<std::pair<unsigned, QString>>& GetSystemMenuItems() const {
        return m_systemMenuItems;
    }
    void SendSysCommand(unsigned nCommand, qintptr lParam = 0) { OnSysCommand(nCommand, lParam); }

    // Dialog units to pixels with the dialog's font.
    QRect MapDialogRect(const QRect& dluRect) const;
    int GetAvgCharWidth() const { return m_nAvgCharWidth; }
    int GetCharHeight() const { return m_nCharHeight; }

    // Files and folders dropped on the dialog from a file manager go to OnDropFiles, dropped on
    // its edit boxes too, which would otherwise take their address as text. Call once the
    // controls exist (in OnInitDialog).
    void DragAcceptFiles();

    // Remembers the window's size, position and maximised state in the profile entry
    // section/key: restored when the dialog is created, written when it ends. A resizable
    // dialog calls this before Create().
    void RememberPlacement(const QString& section, const QString& key);

    // The template's font face with an installed, metric-compatible fallback.
    static QFont MakeDialogFont(const char* pszFace, int nPointSize);

    // A caption as a screen reader says it: without its mnemonic, whether written "&Save" or
    // "Save(&S)", and without a closing colon.
    static QString SpokenCaption(const QString& caption);

protected:
    // Runs UpdateData(false) and returns true (the first control then gets the focus).
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    // OnOK saves the controls into the members and ends with IDOK; OnCancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(unsigned nId);
    // Minimize and Close are handled here; other commands are ignored.
    virtual void OnSysCommand(unsigned nId, qintptr lParam);
    // Runs as the dialog ends: stops every timer. Overrides must call the base.
    virtual bool DestroyWindow();
    // The local paths of what was dropped, in the order of the drop; never empty.
    virtual void OnDropFiles(const QStringList& paths);

    void accept() override;
    void reject() override;
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    bool nativeEvent(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

private:
    QWidget* CreateControl(const ControlTemplate& control);
    void ConnectClicks(int nId, QWidget* pWidget);
    void RebuildTabOrder();
    // Names every control that has no accessible name yet by its caption, or by the text of the
    // label before it in the template; frames and separators stay unnamed.
    void NameControls();
    // Places every control by its anchors for the dialog's present size.
    void ApplyAnchors();
    void RestorePlacement();
    void SavePlacement();
    // Keeps the frame inside the available area of the window's screen: moved, and a resizable
    // dialog shrunk when it is larger (never below what fits, however large its template).
    void FitIntoScreen();
    // The window manager's frame round the dialog; estimated until the dialog has been framed.
    QMargins FrameMargins(bool* pbKnown = nullptr) const;
    // Fits once more when the real frame is known.
    void FitOnceFramed();
    QRect AvailableArea() const;
    // Takes a drag or drop of local files; false leaves the event to whoever else wants it.
    bool HandleFileDrag(QEvent* pEvent);

    DialogTemplate m_template;
    bool m_bCreated = false;
    bool m_bEnded = false;
    bool m_bCentred = false;
    bool m_bNativeSystemMenu = false;
    bool m_bPlaced = false;  // fitted into the screen at its first showing
    int m_nAvgCharWidth = 0;
    int m_nCharHeight = 0;
    int m_nDefaultId = 0;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_tabOrder;  // every control in template order
    // A resizable dialog's controls at the template's size, in template order.
    QSize m_templateSize;
    std::vector<QRect> m_templateRects;
    QString m_placementSection;
    QString m_placementKey;
    std::map<unsigned, QTimer*> m_timers;
    std::map<int, std::function<void()>> m_clickHandlers;
    std::vector<std::pair<unsigned, QString>> m_systemMenuItems;
};
