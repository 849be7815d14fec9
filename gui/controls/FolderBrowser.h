// A modal folder picker: a tree of the file system's folders, the title "Current Selected:"
// and a status line with the (shortened) path of the current selection.
#pragma once

#include "gui/ui/Hook.h"

#include <QPointer>
#include <QString>

class QDialog;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

class CFolderBrowser {
public:
    // Flag values as callers pass them; only folders of the file system can be returned
    // whatever the flags say, since the tree shows nothing else.
    static constexpr unsigned kReturnOnlyFsDirs = 1;
    static constexpr unsigned kStatusText = 4;

    static constexpr int kStatusLimit = 35;

    CFolderBrowser(const QString& initialFolder, unsigned flags, QWidget* parent);
    virtual ~CFolderBrowser();

    CFolderBrowser(const CFolderBrowser&) = delete;
    CFolderBrowser& operator=(const CFolderBrowser&) = delete;

    // IDOK (1) with GetFolder the chosen folder, or IDCANCEL (2).
    virtual int DoModal();
    QString GetFolder() const { return m_strSelectedFolder; }

    // Selects the folder in the tree (an empty path clears the selection); the status line
    // follows.
    void SetSelection(const QString& path);
    void SetStatusText(const QString& text);

    // The dialog while DoModal runs, otherwise null.
    QDialog* GetDialog() const { return m_pDialog; }

    static QString ShortenForStatus(const QString& path);

    // Called once the dialog's event loop runs, in place of a person: it may drive the
    // dialog's widgets (GetDialog) or call SetSelection, and must end the dialog. Tests use
    // it so that DoModal never waits for input.
    static CHook<void(CFolderBrowser&)>& ModalDriverHook();

protected:
    virtual void OnInitialized();
    virtual void OnSelChanged(const QString& path);

private:
    void BuildDialog();
    void OnCurrentChanged();
    void RevealSelection();

    QString m_strInitialFolder;
    QString m_strSelectedFolder;
    bool m_bRevealPending = false;  // keep the selection in view while the tree fills in
    bool m_bSelecting = false;      // the selection is being changed by SetSelection
    QPointer<QWidget> m_pParent;

    QPointer<QDialog> m_pDialog;
    QFileSystemModel* m_pModel = nullptr;
    QTreeView* m_pTree = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pOk = nullptr;
};
