/*
 * Draws random folder trees with ignore rules, and lists what is left of a tree once the rules
 * apply, by the engine and by git, so that the two can be compared. A case is plain data first:
 * the generator fills it from one stream of choices, and the same choices give the same case.
 * ListBothWays then writes it to disk twice, runs the engine's ignore stack over one copy and git
 * ls-files over the other, and returns both lists sorted. The listing by the engine also works
 * alone on a folder that is already there. Running git needs POSIX, so that part is left out on
 * Windows.
 */
#include "IgnoreTrees.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <system_error>

#include "core/engine/NativeFile.h"
#include "core/ignore/IgnoreStack.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

// Names that the pieces of the patterns below meet often: cases, dots, the bytes the rules
// treat specially, a space at either end, a byte above ASCII.
const char* const kNames[] = {
    "a",     "b",   "ab",   "abc", "A",        "B",       "x.c", "y.o", "Z.O", "lib.a", "build",
    "Build", "doc", "docs", "foo", "bar",      "foo.txt", "#c",  "!n",  " s",  "s ",    "t\\",
    "[x]",   "a*b", "q?",   "d.d", "\xC3\xA9", "\xFF",    "-",   "]",   "aa",  "ba",    "o",
};

// Pieces of patterns: names as they are or escaped, wildcards, classes of every kind git reads,
// and some it refuses.
const char* const kPieces[] = {
    "*",
    "*",
    "?",
    "*.c",
    "*.o",
    "a*",
    "*a",
    "[ab]",
    "[!a]",
    "[^a]",
    "[a-c]",
    "[A-Z]",
    "[[:alpha:]]",
    "[[:upper:]]",
    "[[:digit:]]",
    "[]]",
    "[!]]",
    "[a-]",
    "[\\]]",
    "\\*",
    "\\?",
    "\\[x]",
    "\\!n",
    "\\#c",
    "\\ s",
    "t\\\\",
    "[",
    "[[:bogus:]]",
    "[[:space:][:punct:]]",
    "\\A",
    "\\a",
    "b*o",
    "[-a]",
    "[a-c-e]",
    "?*",
    "*?",
    "**",
    "***",
    "a**",
    "**a",
};

// The number drawn is used as an index without a check, so size has to be the list's own element
// count.
std::string Pick(CChoices& choices, const char* const* list, std::size_t size) {
    return list[choices.Pick(static_cast<unsigned>(size))];
}

std::string PickName(CChoices& choices) { return Pick(choices, kNames, std::size(kNames)); }

// Counts the bytes before the first wildcard, bracket or backslash: "ab*c" gives 2, and a text
// with none of them its whole length.
std::size_t LiteralLength(const std::string& text) {
    std::size_t n = 0;
    while (n < text.size() && std::string("*?[\\").find(text[n]) == std::string::npos) ++n;
    return n;
}

// What old git matched wrongly: a pattern with a slash whose first wildcard is a "**" standing
// as a whole name once the literal part before it is gone.
bool HasPrefixStarStar(std::string line) {
    if (!line.empty() && line[0] == '!') line.erase(0, 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && line.back() == '/') line.pop_back();
    if (line.find('/') == std::string::npos) return false;
    // Only after that search, since a leading slash counts as one: "/a**" becomes "a**" and gives
    // true.
    if (line[0] == '/') line.erase(0, 1);
    const std::size_t k = LiteralLength(line);
    if (k == 0 || k + 1 >= line.size() || line[k] != '*' || line[k + 1] != '*') return false;
    return line[k - 1] != '/';
}

// Draws one line of a rule file. Of the 100 values of kind, 0 to 4 give a comment, 5 to 7 an empty
// line, 8 and 9 a lone space, and the rest a pattern of one to three segments.
std::string PatternLine(CChoices& choices) {
    std::string line;
    const unsigned kind = choices.Pick(100);
    if (kind < 5) return "#" + PickName(choices);
    if (kind < 8) return std::string();
    if (kind < 10) return " ";
    if (choices.Percent(25)) line += '!';
    if (choices.Percent(3)) line += "\\!";
    if (choices.Percent(20)) line += '/';
    const unsigned segments = 1 + choices.Pick(3);
    for (unsigned s = 0; s < segments; ++s) {
        if (s > 0) line += '/';
        if (choices.Percent(15)) {
            line += "**";
            continue;
        }
        // Pieces are joined with nothing between them, so "a*" and "[ab]" become the one segment
        // "a*[ab]".
        const unsigned pieces = 1 + choices.Pick(2);
        for (unsigned p = 0; p < pieces; ++p)
            line += choices.Percent(50) ? PickName(choices)
                                        : Pick(choices, kPieces, std::size(kPieces));
    }
    if (choices.Percent(20)) line += '/';
    // Five of the twelve values add a tail. Git drops plain spaces at the end but keeps one behind
    // a backslash, and a '\r' makes a CRLF ending once the newline follows.
    switch (choices.Pick(12)) {
        case 0:
            line += ' ';
            break;
        case 1:
            line += "  ";
            break;
        case 2:
            line += "\\ ";
            break;
        case 3:
            line += "\\  ";
            break;
        case 4:
            line += '\r';
            break;
        default:
            break;
    }
    return line;
}

// Gives up to six lines. Only a text that starts its file may have a byte order mark: the rules of
// a .ignore are appended to a .gitignore for git, where the mark would stand in the middle.
std::string RulesText(CChoices& choices, bool avoidPrefixStarStar, bool mayHaveBom) {
    std::string text;
    if (mayHaveBom && choices.Percent(5)) text += "\xEF\xBB\xBF";
    const unsigned lines = choices.Pick(7);
    for (unsigned i = 0; i < lines; ++i) {
        std::string line = PatternLine(choices);
        // A line left out is not drawn again, so the text just gets shorter.
        if (avoidPrefixStarStar && HasPrefixStarStar(line)) continue;
        text += line;
        // The last line may stay without its newline, which the readers of the rules have to cope
        // with.
        if (i + 1 < lines || choices.Percent(70)) text += '\n';
    }
    return text;
}

// Fills one folder and calls itself for those in it, down to depth 3, where a folder still gets
// files but no more folders. Paths are relative to the root, with '/' between names.
void GenerateFolder(CChoices& choices, CIgnoreCase& c, const std::string& folder, int depth,
                    bool withDotIgnore, bool avoidPrefixStarStar) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // The names used in this folder. A name drawn twice is dropped, so no path is both a file and
    // a folder, and a folder may hold fewer entries than were drawn.
    std::set<std::string> taken{".git"};
    // A folder with a .ignore has a .gitignore too, which git's copy of the tree needs for it.
    const bool dotIgnore = withDotIgnore && choices.Percent(25);
    if (dotIgnore || choices.Percent(60)) {
        taken.insert(".gitignore");
        c.files.emplace_back(prefix + ".gitignore", RulesText(choices, avoidPrefixStarStar, true));
    }
    if (dotIgnore) {
        taken.insert(".ignore");
        // Kept apart from the files as well, because ListBothWays needs the folder and the rules
        // to add them to git's .gitignore. The folder is stored with its final slash, or empty for
        // the root.
        c.ignores.emplace_back(prefix, RulesText(choices, avoidPrefixStarStar, false));
        c.files.emplace_back(prefix + ".ignore", c.ignores.back().second);
    }
    const unsigned files = choices.Pick(5);
    for (unsigned i = 0; i < files; ++i) {
        const std::string name = PickName(choices);
        if (taken.insert(name).second) c.files.emplace_back(prefix + name, "x\n");
    }
    if (depth >= 3) return;
    const unsigned folders = choices.Pick(depth == 0 ? 4 : 3);
    for (unsigned i = 0; i < folders; ++i) {
        const std::string name = PickName(choices);
        if (!taken.insert(name).second) continue;
        // Listed by itself because a folder that gets no files would otherwise never be created.
        c.folders.push_back(prefix + name);
        GenerateFolder(choices, c, prefix + name, depth + 1, withDotIgnore, avoidPrefixStarStar);
    }
}

}  // namespace

CIgnoreCase GenerateIgnoreCase(CChoices& choices, bool withDotIgnore, bool avoidPrefixStarStar) {
    CIgnoreCase c;
    GenerateFolder(choices, c, std::string(), 0, withDotIgnore, avoidPrefixStarStar);
    if (choices.Percent(40)) {
        c.hasInfoExclude = true;
        c.infoExclude = RulesText(choices, avoidPrefixStarStar, true);
    }
    // The five values have to cover GlobalExcludes exactly, since the number is cast without a
    // check.
    c.global = static_cast<GlobalExcludes>(choices.Pick(5));
    if (c.global != GlobalExcludes::kNone)
        c.globalRules = RulesText(choices, avoidPrefixStarStar, true);
    c.ignoreCase = choices.Percent(20);
    return c;
}

// Text for a failure message: the rules in force first, then all paths.
std::string DescribeIgnoreCase(const CIgnoreCase& c) {
    std::string text = c.ignoreCase ? "core.ignoreCase true\n" : "";
    for (const auto& [path, bytes] : c.files) {
        if (path.size() >= 7 && (path.ends_with(".gitignore") || path.ends_with(".ignore")))
            text += "--- " + path + "\n" + bytes + "\n";
    }
    if (c.hasInfoExclude) text += "--- .git/info/exclude\n" + c.infoExclude + "\n";
    if (c.global != GlobalExcludes::kNone)
        text += "--- global (" + std::to_string(static_cast<int>(c.global)) + ")\n" +
                c.globalRules + "\n";
    text += "--- files:";
    // The brackets make a space at either end of a name visible, as in " s" and "s ".
    for (const auto& [path, bytes] : c.files) text += " [" + path + "]";
    return text;
}

namespace {

// Adds the files below path that the rules leave to out. The frame holds the rules in force in
// this folder, and relative is the folder's path from the root, empty or ending in '/'.
void WalkFolder(const CIgnoreStack& stack, const IgnoreFrame& frame, const std::string& path,
                const std::string& relative, std::vector<std::string>& out) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(OpenablePath(path), ec)) {
        const std::string name = Utf8FromPath(entry.path().filename());
        // Git lists nothing named .git, at any depth.
        if (name == ".git") continue;
        // A link is a file to git, wherever it leads.
        const bool isFolder = entry.symlink_status().type() == fs::file_type::directory;
        // An ignored folder is not entered, so a "!" rule deeper down cannot bring back a file in
        // it, which is git's rule too.
        if (frame->IsIgnored(name, isFolder)) continue;
        if (!isFolder) {
            out.push_back(relative + name);
            continue;
        }
        const std::string below = Utf8FromPath(entry.path());
        // The walk's way: the rule files a folder's listing holds are the ones read.
        CRuleFileNames listed;
        for (const fs::directory_entry& inside : fs::directory_iterator(entry.path(), ec))
            listed.Note(Utf8FromPath(inside.path().filename()));
#ifdef _WIN32
        WalkFolder(stack, stack.Push(frame, name, nullptr, below, &listed), below,
                   relative + name + "/", out);
#else
        // The walk's way: each folder opened, and its rule files read within it.
        const int fd = open(below.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        // From here to the end of the block, open names this object and hides the system call,
        // which therefore comes first. The object lives until the walk below it has returned.
        const CNativeFolder open(fd);
        WalkFolder(stack, stack.Push(frame, name, &open, below, &listed), below,
                   relative + name + "/", out);
#endif
    }
}

}  // namespace

// Returns paths relative to root in byte order, which ListBothWays relies on to compare them with
// git's. The problems found in rule files are added to problems unless it is null.
std::vector<std::string> ListWithIgnoreRules(const std::string& root, const CIgnoreEnvironment& env,
                                             std::vector<std::string>* problems) {
    const CIgnoreStack stack(
        [problems](const CIgnoreProblem& p) {
            if (problems) problems->push_back(DescribeIgnoreProblem(p));
        },
        env);
    std::vector<std::string> files;
    WalkFolder(stack, stack.Start(root), root, std::string(), files);
    std::sort(files.begin(), files.end());
    return files;
}

#ifndef _WIN32

namespace {

// Creates the parent folders and replaces a file that exists. A failed opening leaves the stream
// failed, so the one check at the end covers it too.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as empty, without an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A repository with nothing in it, as git init leaves one but without the hooks it copies.
void MakeRepository(const fs::path& root, bool ignoreCase) {
    // Git accepts a .git folder as a repository only with objects, refs and a HEAD; the branch
    // HEAD names need not exist yet.
    fs::create_directories(root / ".git" / "objects");
    fs::create_directories(root / ".git" / "refs" / "heads");
    Write(root / ".git" / "HEAD", "ref: refs/heads/main\n");
    Write(root / ".git" / "config", std::string("[core]\n\trepositoryformatversion = 0\n") +
                                        (ignoreCase ? "\tignorecase = true\n" : ""));
}

struct CGitRun {
    // The exit code, or -1 when git did not exit by itself, as after a signal.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs git with exactly the environment given (and PATH), never through a shell.
CGitRun RunGit(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const fs::path& errFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("git"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    if (const char* path = std::getenv("PATH")) envText.push_back(std::string("PATH=") + path);
    // Pointers into envText are taken only after its last push_back, which could move the strings.
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of git; the copy made as its descriptor 1 does not
    // inherit the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // Errors go to a file, not a second pipe: git could fill that one and block while only the
    // first is being read.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "git", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without this the read below would never see the end, as a writer would still be open here.
    close(pipeFds[1]);
    CGitRun run;
    if (spawned != 0) {
        close(pipeFds[0]);
        // posix_spawnp returns its error number, so the message comes from that and not from
        // errno.
        throw std::runtime_error("cannot run git: " + std::generic_category().message(spawned));
    }
    char buffer[65536];
    // Read to the end before waiting, or git would block on a full pipe and never exit.
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(errFile);
    return run;
}

// Each item ends with a NUL, so "a\0b\0" gives two items and no empty third; a last item without
// its NUL is kept.
std::vector<std::string> SplitNul(const std::string& text) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\0', at);
        items.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return items;
}

}  // namespace

bool GitBeforePrefixFix() {
    // The process id keeps test processes running side by side from sharing the file.
    const fs::path err =
        fs::temp_directory_path() / ("tallix-git-version-" + std::to_string(getpid()));
    const CGitRun run = RunGit({"--version"}, {}, err);
    fs::remove(err);
    if (run.status != 0) throw std::runtime_error("git --version failed: " + run.err);
    // "git version 2.39.5"
    int major = 0, minor = 0;
    if (std::sscanf(run.out.c_str(), "git version %d.%d", &major, &minor) != 2)
        throw std::runtime_error("unexpected git --version: " + run.out);
    // True below 2.52: version 2.39.5 reads as 2 and 39 and gives true, 2.52 and 3.0 give false.
    return major < 2 || (major == 2 && minor < 52);
}

// Scratch should start out empty, since nothing is cleared and git would list a leftover file. The
// homes, the global rules and git's error output lie beside the two trees, so they appear in
// neither list.
CIgnoreListings ListBothWays(const CIgnoreCase& c, const fs::path& scratch) {
    const fs::path mine = scratch / "engine";
    const fs::path theirs = scratch / "git";
    const fs::path home = scratch / "home";
    const fs::path xdg = scratch / "xdg";
    fs::create_directories(home);
    for (const fs::path& root : {mine, theirs}) {
        MakeRepository(root, c.ignoreCase);
        for (const std::string& folder : c.folders) fs::create_directories(root / folder);
        for (const auto& [path, bytes] : c.files) Write(root / path, bytes);
        if (c.hasInfoExclude) Write(root / ".git" / "info" / "exclude", c.infoExclude);
    }
    // Git knows no .ignore: its rules go after the .gitignore's of the same folder.
    for (const auto& [folder, rules] : c.ignores) {
        const fs::path gitignore = theirs / folder / ".gitignore";
        // The newline ends a last line that has none, which would otherwise merge with the first
        // rule added. Later rules win in git, so those of the .ignore override the .gitignore's.
        Write(gitignore, ReadAll(gitignore) + "\n" + rules);
    }

    CIgnoreEnvironment env;
    env.home = home.string();
    env.xdgConfigHome = xdg.string();
    switch (c.global) {
        case GlobalExcludes::kNone:
            break;
        case GlobalExcludes::kXdgDefault:
            Write(xdg / "git" / "ignore", c.globalRules);
            break;
        case GlobalExcludes::kHomeDefault:
            // Git's variable is then not set below, so it falls back to .config in the home
            // folder.
            env.xdgConfigHome.clear();
            Write(home / ".config" / "git" / "ignore", c.globalRules);
            break;
        case GlobalExcludes::kConfigTilde:
            Write(home / ".gitconfig", "[core]\n\texcludesFile = ~/rules/global\n");
            Write(home / "rules" / "global", c.globalRules);
            break;
        case GlobalExcludes::kXdgConfigPath:
            // Git's syntax ignores the case of section and key and allows quotes and a comment
            // after the value; the engine has to read it the same way.
            Write(xdg / "git" / "config", "[Core]\n  ExcludesFile = \"" +
                                              (scratch / "elsewhere").string() + "\"  # mine\n");
            Write(scratch / "elsewhere", c.globalRules);
            break;
    }

    // Built from the same env the engine gets, with the machine's system configuration shut out,
    // so both sides see the same global rules.
    std::vector<std::string> gitEnv = {"HOME=" + env.home, "GIT_CONFIG_NOSYSTEM=1", "LC_ALL=C"};
    if (!env.xdgConfigHome.empty()) gitEnv.push_back("XDG_CONFIG_HOME=" + env.xdgConfigHome);
    // Nothing was ever added to the index, so the untracked files are all those not ignored. With
    // -z names come as raw bytes, where git would otherwise quote one like "\xFF".
    const CGitRun run =
        RunGit({"-C", theirs.string(), "ls-files", "--others", "--exclude-standard", "-z"}, gitEnv,
               scratch / "git-stderr");
    if (run.status != 0) throw std::runtime_error("git ls-files failed: " + run.err);

    CIgnoreListings listings;
    listings.git = SplitNul(run.out);
    std::sort(listings.git.begin(), listings.git.end());
    listings.engine = ListWithIgnoreRules(mine.string(), env);
    return listings;
}

#endif
