// The open-file and save-file pickers, each through a replaceable handler so that tests
// choose files without a person.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

struct FileFilter {
    QString strDisplay;  // shown as it stands
    QString strPattern;  // "*.c;*.cpp", separated by ';'
};

struct FileDialogRequest {
    QWidget* pOwner = nullptr;
    QString strTitle;
    std::vector<FileFilter> filters;
    int nFilterIndex = 1;  // the filter selected at the start, counted from 1
    QString strInitialFolder;
    QString strInitialName;
    QString strDefaultExt;           // appended to a name typed without extension (save)
    bool bMultiSelect = false;       // open: more than one file may be chosen
    bool bMustExist = true;          // open: only existing folders and files
    bool bConfirmOverwrite = false;  // save: ask before an existing file is replaced
};

struct FileDialogResult {
    bool bOk = false;
    QStringList paths;     // full paths, in the order of the selection
    int nFilterIndex = 0;  // the filter in use when the picker ended, counted from 1
};

using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest&)>;

// Each returns the handler it replaces; an empty handler restores the real picker.
FileDialogHandler SetOpenFileHandler(FileDialogHandler handler);
FileDialogHandler SetSaveFileHandler(FileDialogHandler handler);

FileDialogResult ShowOpenFileDialog(const FileDialogRequest& request);
FileDialogResult ShowSaveFileDialog(const FileDialogRequest& request);
