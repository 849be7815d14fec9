#include "gui/ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Qt reads a filter's patterns from its last parentheses, separated by blanks. A display text
// that ends in exactly its patterns is shown as it stands; the others keep their own
// parentheses, so the patterns follow them in a pair of their own.
QString QtFilter(const FileFilter& filter) {
    QStringList patterns;
    for (const QString& pattern : filter.strPattern.split(';', Qt::SkipEmptyParts)) {
        patterns << pattern.trimmed();
    }
    const QString ownPair = '(' + patterns.join(' ') + ')';
    if (filter.strDisplay.endsWith(ownPair)) return filter.strDisplay;
    return filter.strDisplay + ' ' + ownPair;
}

// The extension a filter's first pattern gives a name: "xls" for "*.xls", none for "*.*".
QString FilterExtension(const FileFilter& filter) {
    const QString first = filter.strPattern.section(';', 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString extension = first.mid(2);
    return extension.contains('*') || extension.contains('?') ? QString() : extension;
}

// Both pickers. Saving, the type chosen last gives its extension to a name that has none of
// the types' extensions ("report" saved as an Excel file is report.xls); a name ending in one
// of them keeps it, whatever type is chosen.
class CFilePicker : public QFileDialog {
public:
    CFilePicker(const FileDialogRequest& request, const QStringList& qtFilters, bool bSave)
        : QFileDialog(request.pOwner, request.strTitle, request.strInitialFolder),
          m_request(request),
          m_qtFilters(qtFilters) {
        setAcceptMode(bSave ? AcceptSave : AcceptOpen);
        setNameFilters(qtFilters);
        if (request.nFilterIndex >= 1 && request.nFilterIndex <= qtFilters.size()) {
            selectNameFilter(qtFilters[request.nFilterIndex - 1]);
        }
        if (bSave) {
            // Qt appends the default suffix to a name without any, in its own dialog and in
            // the platform's.
            FollowChosenType();
            connect(this, &QFileDialog::filterSelected, this, [this] { FollowChosenType(); });
        } else {
            setDefaultSuffix(QString(request.strDefaultExt).remove(QLatin1String("*.")));
        }
    }

protected:
    void accept() override {
        if (acceptMode() != AcceptSave) {
            QFileDialog::accept();
            return;
        }
        FollowChosenType();
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.front()).isDir() &&
            !HasTypeExtension(files.front()) && !defaultSuffix().isEmpty()) {
            const QString named = files.front() + '.' + defaultSuffix();
            // selectFile leaves the name box as it is while it has the focus, as it has when
            // Enter is pressed in it; the box takes a full path as well as a name.
            if (auto* pName = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                pName->setText(named);
            } else {
                selectFile(named);
            }
        }
        QFileDialog::accept();  // asks before replacing a file by its final name
    }

private:
    void FollowChosenType() {
        const int nIndex = static_cast<int>(m_qtFilters.indexOf(selectedNameFilter()));
        QString extension = nIndex >= 0 ? FilterExtension(m_request.filters[nIndex]) : QString();
        if (extension.isEmpty()) extension = QString(m_request.strDefaultExt).remove("*.");
        setDefaultSuffix(extension);
    }

    bool HasTypeExtension(const QString& path) const {
        const QString suffix = QFileInfo(path).suffix();
        for (const FileFilter& filter : m_request.filters) {
            const QString extension = FilterExtension(filter);
            if (!extension.isEmpty() && suffix.compare(extension, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    const FileDialogRequest& m_request;
    QStringList m_qtFilters;
};

FileDialogResult RunRealDialog(const FileDialogRequest& request, bool bSave) {
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << QtFilter(filter);
    CFilePicker dialog(request, filters, bSave);
    if (bSave) {
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.bConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setFileMode(request.bMultiSelect ? QFileDialog::ExistingFiles
                           : request.bMustExist ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    }
    if (!request.strInitialName.isEmpty()) dialog.selectFile(request.strInitialName);

    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted) return result;
    result.bOk = true;
    result.paths = dialog.selectedFiles();
    result.nFilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return result;
}

}  // namespace

CHook<FileDialogResult(const FileDialogRequest&)>& OpenFileHook() {
    static CHook<FileDialogResult(const FileDialogRequest&)> hook;
    return hook;
}

CHook<FileDialogResult(const FileDialogRequest&)>& SaveFileHook() {
    static CHook<FileDialogResult(const FileDialogRequest&)> hook;
    return hook;
}

FileDialogResult ShowOpenFileDialog(const FileDialogRequest& request) {
    return OpenFileHook() ? OpenFileHook()(request) : RunRealDialog(request, false);
}

FileDialogResult ShowSaveFileDialog(const FileDialogRequest& request) {
    return SaveFileHook() ? SaveFileHook()(request) : RunRealDialog(request, true);
}
