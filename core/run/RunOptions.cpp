/*
 * Turns a run's request into a record that can be kept and compared, and words the differences
 * between two such records. RunOptionsOf copies the options and pairs each folder as typed with
 * its AbsoluteFolder form. FirstOptionDifference gives both sides as full text, and
 * ShortOptionValue cuts such a text separately when it is too long for a message.
 */
#include "core/run/RunOptions.h"

#include <filesystem>
#include <system_error>

#include "core/engine/NativeFile.h"
#include "core/run/RunRequest.h"

std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(folder), error);
    if (error) return folder;
    path = path.lexically_normal();
    // "tree/" and "tree" are one folder; the root keeps its separator.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return Utf8FromPath(path);
}

// The request's counting mode is not copied; CRowStore keeps it in a field beside these options.
RunOptions RunOptionsOf(const RunRequest& request) {
    RunOptions options;
    options.pattern = request.pattern;
    options.skipFolders = request.skipFolders;
    options.excludeFiles = request.excludeFiles;
    options.useIgnoreFiles = request.useIgnoreFiles;
    options.followLinks = request.followLinks;
    options.includeSubfolders = request.includeSubfolders;
    options.method = request.method;
    for (const std::string& folder : request.folders)
        options.folders.push_back({folder, AbsoluteFolder(folder)});
    return options;
}

namespace {

std::string YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

// Stops at the first mismatch: if both pattern and method differ, only "--pattern" is returned. An
// empty result does not mean a == b, since the folders may still differ.
std::optional<OptionDifference> FirstOptionDifference(const RunOptions& a, const RunOptions& b) {
    if (a.pattern != b.pattern) return OptionDifference{"--pattern", a.pattern, b.pattern};
    // The option is named for the negative, so the values are inverted: a run that includes
    // subfolders shows "no".
    if (a.includeSubfolders != b.includeSubfolders)
        return OptionDifference{"--no-subfolders", YesNo(!a.includeSubfolders),
                                YesNo(!b.includeSubfolders)};
    if (a.followLinks != b.followLinks)
        return OptionDifference{"--follow-links", YesNo(a.followLinks), YesNo(b.followLinks)};
    if (a.skipFolders != b.skipFolders)
        return OptionDifference{"--skip-folders", a.skipFolders, b.skipFolders};
    if (a.excludeFiles != b.excludeFiles)
        return OptionDifference{"--exclude", a.excludeFiles, b.excludeFiles};
    if (a.useIgnoreFiles != b.useIgnoreFiles)
        return OptionDifference{"--no-ignore", YesNo(!a.useIgnoreFiles), YesNo(!b.useIgnoreFiles)};
    if (a.method != b.method)
        return OptionDifference{"--method", std::to_string(NumberOf(a.method)),
                                std::to_string(NumberOf(b.method))};
    return std::nullopt;
}

std::string ShortOptionValue(const std::string& value) {
    constexpr std::size_t kShown = 40;
    // The margin of 10 avoids cutting a value only slightly over the limit: 50 bytes pass whole,
    // 51 are cut.
    if (value.size() <= kShown + 10) return value;
    // If byte 40 continues a UTF-8 character, the cut moves back to that character's first byte,
    // so none is split.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return value.substr(0, cut) + "... (" + std::to_string(value.size()) + " characters)";
}
