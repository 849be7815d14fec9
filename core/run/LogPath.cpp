#include "core/run/LogPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <fstream>
#endif

#include "core/engine/NativeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogName = "log.txt";
constexpr const char* kAppName = "Tallix";  // the window's application name

// An environment variable as a path; empty when it is not set.
fs::path EnvPath(const char* name) {
#if defined(_WIN32)
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    return value ? fs::path(value) : fs::path();
}

fs::path DataFolder() {
#if defined(_WIN32)
    const fs::path appData = EnvPath("APPDATA");
    return appData.empty() ? fs::path() : appData / kAppName;
#elif defined(__APPLE__)
    const fs::path home = EnvPath("HOME");
    return home.empty() ? fs::path() : home / "Library" / "Application Support" / kAppName;
#else
    const fs::path xdg = EnvPath("XDG_DATA_HOME");
    if (xdg.is_absolute()) return xdg / kAppName;
    const fs::path home = EnvPath("HOME");
    return home.empty() ? fs::path() : home / ".local" / "share" / kAppName;
#endif
}

#if defined(_WIN32)
// Permission bits do not tell whether this process may write (owner, ACLs, read-only media),
// so try it: append to an existing log without changing it, or create a probe and remove it.
bool CanWriteLogIn(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    const fs::path log = folder / kLogName;
    const bool existed = fs::exists(log, ec);
    bool writable = false;
    {
        std::ofstream probe(log, std::ios::binary | std::ios::app);
        writable = probe.is_open();
    }
    if (writable && !existed) fs::remove(log, ec);
    return writable;
}
#endif

}  // namespace

std::string UserDataFolder() { return Utf8FromPath(DataFolder()); }

std::string DefaultLogPath(const std::string& executableDir) {
    const fs::path besideProgram = PathFromUtf8(executableDir) / kLogName;
#if defined(_WIN32)
    if (CanWriteLogIn(PathFromUtf8(executableDir))) return Utf8FromPath(besideProgram);
#endif
    const fs::path data = DataFolder();
    if (data.empty()) return Utf8FromPath(besideProgram);
    std::error_code ec;
    fs::create_directories(data, ec);  // a log entry that cannot be written is dropped anyway
    return Utf8FromPath(data / kLogName);
}
