#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

// A saved file that takes its target's place only once it is whole, so that a full disk or an
// interrupted save leaves the old file as it was. On Linux it is written as an unnamed file in
// the target's folder (O_TMPFILE), which a crash or SIGKILL takes away with the process; once
// whole and synced it gets a short temporary name and is at once renamed onto the target.
// Elsewhere, and on a file system without unnamed files, it is written under that short name
// from the start. A symbolic link is written through (the file it leads to is replaced; the link
// stays). A target that exists and is no regular file (a device, a pipe) is written in place, as
// a plain write would; a file whose folder may not be written is refused, never overwritten in
// place, since a failure part way would leave neither the old report nor the new one.
class CReplacingFile {
public:
    // `target` is UTF-8. Check IsOpen(); Error() says why it is not.
    explicit CReplacingFile(const std::string& target);
    // A file not committed is removed, and its target stays as it was.
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // Appends the bytes; false once anything has failed.
    bool Write(std::string_view bytes);

    // Syncs, closes and renames onto the target; false when the target did not get the file.
    bool Commit();

    const std::error_code& Error() const { return m_error; }

    // The sentence that tells why the file could not be opened, naming it as `shownPath`:
    // "Cannot replace PATH: its folder is not writable", or "Cannot create the file PATH: "
    // and the system's reason.
    std::string OpenFailure(const std::string& shownPath) const;

    // For a signal handler that ends the program at once: removes the temporary file of the
    // save under way, so that it is not left behind. Async-signal-safe; does nothing on Windows,
    // where an open file cannot be removed.
    static void RemoveUnfinished() noexcept;

    // Makes the files opened from now on take the short temporary name from the start, as they
    // do where the system has no unnamed files; for the tests of that path on Linux.
    static void UseNamedTemporaryFiles(bool named) noexcept;

private:
    void Open(const std::filesystem::path& target);
    // False with Error() set when the folder refuses it; false alone where the system or the
    // file system has no unnamed files.
    bool OpenUnnamedBeside(const std::filesystem::path& target);
    bool OpenTemporaryBeside(const std::filesystem::path& target);
    bool NameAndRename();
    void Discard();

    std::filesystem::path m_target;     // the link's end when the target is a link
    std::filesystem::path m_temporary;  // the short name, while the file has one
    bool m_bUnnamed = false;            // written as an unnamed file, named only in Commit
    int m_fd = -1;
    std::error_code m_error;
};

// The reason a save is refused where it could only overwrite the old file in place.
enum class ReplaceError { kFolderNotWritable = 1 };
const std::error_category& ReplaceErrorCategory() noexcept;
std::error_code make_error_code(ReplaceError error) noexcept;
namespace std {
template <>
struct is_error_code_enum<ReplaceError> : true_type {};
}  // namespace std
