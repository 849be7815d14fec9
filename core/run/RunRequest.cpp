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
    bool stars = pattern.find("**") != std::string::npos;
    for (const std::string& folder : folders) stars |= folder.find("**") != std::string::npos;
    if (stars) return Refused(RunRefusal::kConfirmName, IDS_CONFIRM_NAME);
    if (pattern.empty()) return Refused(RunRefusal::kInputPattern, IDS_INPUT_PATTERN);
    if (folders.empty()) return Refused(RunRefusal::kInputPath, IDS_INPUT_PATH);
    for (const std::string& folder : folders) {
        if (folder.empty()) return Refused(RunRefusal::kInputPath, IDS_INPUT_PATH);
    }
    return {};
}

RunRefusal RunRequest::Refusal() const {
    if (RunRefusal typed = TypedRefusal()) return typed;
    // The walk passes over a folder it cannot list. It is probed in the form the walk lists it,
    // so that a folder deeper than 260 characters passes.
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::filesystem::directory_iterator probe(OpenablePath(folder), ec);
        if (ec) return {RunRefusal::kCannotList, "cannot list '" + folder + "': " + ec.message()};
    }
    return {};
}

const char* CompletionText(bool stoppedByUser) {
    return GetStringResourceUtf8(stoppedByUser ? IDS_STOPPED : IDS_COUNTING_OVER);
}
