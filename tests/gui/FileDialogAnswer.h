// Answers a file picker in place of a person for as long as it lives, and records what the
// picker was asked.
#pragma once

#include "gui/ui/FileDialogs.h"

#include <QStringList>

#include <utility>
#include <vector>

class CFileDialogAnswer {
public:
    // Chooses paths (cancels when there are none) with filter nFilterIndex, 0 for the one the
    // picker was opened with.
    CFileDialogAnswer(CHook<FileDialogResult(const FileDialogRequest&)>& picker, QStringList paths,
                      int nFilterIndex = 0)
        : m_answer(picker, [this, paths = std::move(paths),
                            nFilterIndex](const FileDialogRequest& request) {
              requests.push_back(request);
              FileDialogResult result;
              result.bOk = !paths.isEmpty();
              result.paths = paths;
              result.nFilterIndex = nFilterIndex != 0 ? nFilterIndex : request.nFilterIndex;
              return result;
          }) {}

    std::vector<FileDialogRequest> requests;

private:
    CHookOverride<FileDialogResult(const FileDialogRequest&)> m_answer;
};
