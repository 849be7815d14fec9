/*
 * Shows the open and save pickers. Each Show function gives the request to its installed handler
 * or, when that is empty, to a QFileDialog set up from the same request. The two handlers are kept
 * apart in function-local statics, so replacing one leaves the other as it was.
 */
#include "platform/ui/FileDialogs.h"

#include <QFileDialog>

namespace {

FileDialogHandler& OpenHandler() {
    static FileDialogHandler handler;
    return handler;
}

FileDialogHandler& SaveHandler() {
    static FileDialogHandler handler;
    return handler;
}

// Qt reads a filter's patterns from its last parentheses, separated by blanks; the display
// texts keep their own parentheses, so the patterns follow them in a pair of their own.
QString QtFilter(const FileFilter& filter) {
    QStringList patterns;
    for (const QString& pattern : filter.strPattern.split(';', Qt::SkipEmptyParts)) {
        patterns << pattern.trimmed();
    }
    // Display text "C (*.c)" with pattern "*.c;*.cpp" becomes "C (*.c) (*.c *.cpp)".
    return filter.strDisplay + " (" + patterns.join(' ') + ")";
}

// Blocks until the user ends the dialog. After a cancel the result keeps its defaults: bOk false,
// no paths, filter index 0.
FileDialogResult RunRealDialog(const FileDialogRequest& request, bool bSave) {
    QFileDialog dialog(request.pOwner, request.strTitle, request.strInitialFolder);
    dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (bSave) {
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.bConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        // bMultiSelect is tested first, so with it set bMustExist makes no difference.
        dialog.setFileMode(request.bMultiSelect ? QFileDialog::ExistingFiles
                           : request.bMustExist ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << QtFilter(filter);
    dialog.setNameFilters(filters);
    // An index outside 1 to the number of filters is ignored, which also covers an empty list.
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[request.nFilterIndex - 1]);
    }
    QString defaultExt = request.strDefaultExt;
    // The suffix is wanted without its wildcard: "*.txt" becomes "txt".
    defaultExt.remove(QLatin1String("*."));
    if (!defaultExt.isEmpty()) dialog.setDefaultSuffix(defaultExt);
    if (!request.strInitialName.isEmpty()) dialog.selectFile(request.strInitialName);

    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted) return result;
    result.bOk = true;
    result.paths = dialog.selectedFiles();
    // indexOf counts from 0 and gives -1 for no match, so the first filter is reported as 1 and an
    // unknown one as 0.
    result.nFilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return result;
}

}  // namespace

FileDialogHandler SetOpenFileHandler(FileDialogHandler handler) {
    return std::exchange(OpenHandler(), std::move(handler));
}

FileDialogHandler SetSaveFileHandler(FileDialogHandler handler) {
    return std::exchange(SaveHandler(), std::move(handler));
}

FileDialogResult ShowOpenFileDialog(const FileDialogRequest& request) {
    return OpenHandler() ? OpenHandler()(request) : RunRealDialog(request, false);
}

FileDialogResult ShowSaveFileDialog(const FileDialogRequest& request) {
    return SaveHandler() ? SaveHandler()(request) : RunRealDialog(request, true);
}
