// The open-file and save-file pickers, each through a hook so that tests choose files without
// a person.
#pragma once

#include "gui/ui/Hook.h"

#include <QString>
#include <QStringList>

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

// Each answers in place of its real picker.
CHook<FileDialogResult(const FileDialogRequest&)>& OpenFileHook();
CHook<FileDialogResult(const FileDialogRequest&)>& SaveFileHook();

FileDialogResult ShowOpenFileDialog(const FileDialogRequest& request);
FileDialogResult ShowSaveFileDialog(const FileDialogRequest& request);
