#include "core/run/RunRequest.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/engine/NativeFile.h"
#include "core/text/StringTable.h"

namespace {

RunRefusal Refused(RunRefusal::Reason reason, StringId nText) {
    return {reason, GetStringResourceUtf8(nText)};
}

}  // namespace

RunRefusal RunRequest::TypedRefusal() const {
    if (pattern.find("**") != std::string::npos || folder.find("**") != std::string::npos)
        return Refused(RunRefusal::kConfirmName, IDS_CONFIRM_NAME);
    if (pattern.empty()) return Refused(RunRefusal::kInputPattern, IDS_INPUT_PATTERN);
    if (folder.empty()) return Refused(RunRefusal::kInputPath, IDS_INPUT_PATH);
    return {};
}

RunRefusal RunRequest::Refusal() const {
    if (RunRefusal typed = TypedRefusal()) return typed;
    // The walk passes over a folder it cannot list. It is probed in the form the walk lists it,
    // so that a folder deeper than 260 characters passes.
    std::error_code ec;
    std::filesystem::directory_iterator probe(OpenablePath(folder), ec);
    if (!ec) return {};
    return {RunRefusal::kCannotList, "cannot list '" + folder + "': " + ec.message()};
}

const char* CompletionText(bool stoppedByUser) {
    return GetStringResourceUtf8(stoppedByUser ? IDS_STOPPED : IDS_COUNTING_OVER);
}
