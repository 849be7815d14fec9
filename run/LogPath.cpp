#include "run/LogPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogName = "log.txt";

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Permission bits do not tell whether this process may write (owner, ACLs, read-only mounts),
// so try it: append to an existing log without changing it, or create a probe and remove it.
bool CanWriteLogIn(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    const fs::path log = folder / kLogName;
    if (fs::exists(log, ec)) {
        std::ofstream probe(log, std::ios::binary | std::ios::app);
        return probe.is_open();
    }
    bool writable = false;
    {
        std::ofstream probe(log, std::ios::binary | std::ios::app);
        writable = probe.is_open();
    }
    if (writable) fs::remove(log, ec);
    return writable;
}

}  // namespace

std::string UserDataFolder() {
#if defined(_WIN32)
    const std::string appData = EnvText("APPDATA");
    if (appData.empty()) return {};
    return (fs::path(appData) / "Tallix").string();
#elif defined(__APPLE__)
    const std::string home = EnvText("HOME");
    if (home.empty()) return {};
    return (fs::path(home) / "Library" / "Application Support" / "Tallix").string();
#else
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const std::string xdg = EnvText("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "tallix").string();
    const std::string home = EnvText("HOME");
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "tallix").string();
#endif
}

std::string DefaultLogPath(const std::string& executableDir) {
    if (CanWriteLogIn(fs::path(executableDir))) {
        return (fs::path(executableDir) / kLogName).string();
    }
    const std::string data = UserDataFolder();
    if (data.empty()) return (fs::path(executableDir) / kLogName).string();
    std::error_code ec;
    fs::create_directories(data, ec);  // a log entry that cannot be written is dropped anyway
    return (fs::path(data) / kLogName).string();
}
