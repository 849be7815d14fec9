#include "core/ignore/WorkTree.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/engine/NativeFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string EnvText(const char* name) {
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
    return value ? Utf8FromWide(value) : std::string();
#else
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
#endif
}

bool Exists(const std::string& path, fs::file_type type) {
    std::error_code ec;
    const fs::file_status status = fs::status(OpenablePath(path), ec);
    return !ec && status.type() == type;
}

// The first line of a small file, without its line end; nothing where it cannot be read.
std::optional<std::string> FirstLine(const std::string& path) {
    std::string text;
    std::string reason;
    if (ReadRuleFile(path, false, text, reason) != RuleFileRead::kRead) return std::nullopt;
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// A path written in a git file, taken from the folder that file is in where it is relative.
std::string Resolve(const std::string& base, const std::string& written) {
    const fs::path path = PathFromUtf8(written);
    return Utf8FromPath(path.is_absolute() ? path : (PathFromUtf8(base) / path).lexically_normal());
}

// A repository as git knows one: HEAD, and objects and refs of its own or of the repository
// it shares them with (commondir, in a linked worktree).
std::optional<CWorkTree> RepositoryAt(const std::string& root, const std::string& gitDir) {
    // Joined with the platform's separator: behind Windows' \\?\ prefix a '/' is no separator.
    if (!Exists(PathInFolder(gitDir, "HEAD"), fs::file_type::regular)) return std::nullopt;
    CWorkTree tree{root, gitDir, gitDir};
    if (const auto common = FirstLine(PathInFolder(gitDir, "commondir"));
        common && !common->empty()) {
        tree.commonDir = Resolve(gitDir, *common);
    } else if (!Exists(PathInFolder(gitDir, "objects"), fs::file_type::directory) ||
               !Exists(PathInFolder(gitDir, "refs"), fs::file_type::directory)) {
        return std::nullopt;
    }
    return tree;
}

#ifndef _WIN32
bool DeviceOf(const fs::path& folder, dev_t& device) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    device = st.st_dev;
    return true;
}
#endif

}  // namespace

CIgnoreEnvironment CIgnoreEnvironment::FromProcess() {
    CIgnoreEnvironment env;
    env.home = EnvText("HOME");
#ifdef _WIN32
    if (env.home.empty()) env.home = EnvText("USERPROFILE");
#endif
    env.xdgConfigHome = EnvText("XDG_CONFIG_HOME");
    return env;
}

std::optional<CWorkTree> WorkTreeAt(const std::string& folder) {
    const std::string dotGit = Utf8FromPath(PathFromUtf8(folder) / ".git");
    std::error_code ec;
    const fs::file_status status = fs::status(OpenablePath(dotGit), ec);
    if (ec) return std::nullopt;
    if (status.type() == fs::file_type::directory) return RepositoryAt(folder, dotGit);
    if (status.type() != fs::file_type::regular) return std::nullopt;
    const auto line = FirstLine(dotGit);
    constexpr std::string_view kGitDir = "gitdir: ";
    if (!line || line->compare(0, kGitDir.size(), kGitDir) != 0) return std::nullopt;
    return RepositoryAt(folder, Resolve(folder, line->substr(kGitDir.size())));
}

std::optional<CWorkTree> FindWorkTree(const std::string& folder, std::string& inside) {
    std::error_code ec;
#ifdef _WIN32
    // Without the \\?\ prefix that makes a path openable: the paths are only joined here.
    fs::path at = fs::absolute(PathFromUtf8(folder), ec).lexically_normal();
    if (ec) return std::nullopt;
#else
    // Up from the folder's real path, links resolved, as git goes up from its working folder.
    fs::path at = fs::canonical(PathFromUtf8(folder), ec);
    if (ec) return std::nullopt;
    dev_t device = 0;
    if (!DeviceOf(at, device)) return std::nullopt;
#endif
    std::string below;
    for (;;) {
        if (auto tree = WorkTreeAt(Utf8FromPath(at))) {
            inside = below;
            return tree;
        }
        const fs::path parent = at.parent_path();
        if (parent == at || at.filename().empty()) return std::nullopt;
#ifndef _WIN32
        dev_t parentDevice = 0;
        if (!DeviceOf(parent, parentDevice) || parentDevice != device) return std::nullopt;
#endif
        below = Utf8FromPath(at.filename()) + "/" + below;
        at = parent;
    }
}

CGitIgnoreSettings ReadIgnoreSettings(const CWorkTree& tree, const CIgnoreEnvironment& env,
                                      const IgnoreProblemSink& problems) {
    std::string files[3];
    if (!env.xdgConfigHome.empty()) {
        files[0] = Utf8FromPath(PathFromUtf8(env.xdgConfigHome) / "git" / "config");
    } else if (!env.home.empty()) {
        files[0] = Utf8FromPath(PathFromUtf8(env.home) / ".config" / "git" / "config");
    }
    if (!env.home.empty()) files[1] = Utf8FromPath(PathFromUtf8(env.home) / ".gitconfig");
    files[2] = Utf8FromPath(PathFromUtf8(tree.commonDir) / "config");

    CGitIgnoreSettings settings;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        std::string text;
        std::string reason;
        const RuleFileRead read = ReadRuleFile(file, false, text, reason);
        if (read == RuleFileRead::kRead && !ReadGitIgnoreSettings(text, settings))
            reason = "not a valid git configuration file";
        else if (read != RuleFileRead::kFailed)
            continue;
        if (problems) problems({file, reason});
    }
    return settings;
}

std::string GlobalExcludesPath(const CGitIgnoreSettings& settings, const CIgnoreEnvironment& env,
                               const std::string& root) {
    if (settings.excludesFile) {
        const std::string& written = *settings.excludesFile;
        if (written.empty()) return std::string();
        if (written == "~" || written.compare(0, 2, "~/") == 0) {
            if (env.home.empty()) return std::string();
            return Utf8FromPath(PathFromUtf8(env.home) /
                                PathFromUtf8(written.substr(written.size() < 2 ? 1 : 2)));
        }
        return Resolve(root, written);
    }
    if (!env.xdgConfigHome.empty())
        return Utf8FromPath(PathFromUtf8(env.xdgConfigHome) / "git" / "ignore");
    if (!env.home.empty())
        return Utf8FromPath(PathFromUtf8(env.home) / ".config" / "git" / "ignore");
    return std::string();
}
