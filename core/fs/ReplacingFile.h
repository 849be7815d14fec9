#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A saved file that takes its target's place only once it is whole: it is written under a
// short temporary name beside the target, synced and renamed onto it, so that a full disk or
// an interrupted save leaves the old file as it was. A symbolic link is written through (the
// file it leads to is replaced; the link stays). Two targets are written in place, as a plain
// write would: one that exists and is no regular file (a device, a pipe), and one in a folder
// where no new file may be made but the target itself may be written.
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

    // For a signal handler that ends the program at once: removes the temporary file of the
    // save under way, so that it is not left behind. Async-signal-safe; does nothing on Windows,
    // where an open file cannot be removed.
    static void RemoveUnfinished() noexcept;

private:
    void Open(const std::filesystem::path& target);
    bool OpenTemporaryBeside(const std::filesystem::path& target);
    void Discard();

    std::filesystem::path m_target;     // the link's end when the target is a link
    std::filesystem::path m_temporary;  // empty while written in place
    int m_fd = -1;
    std::error_code m_error;
};
