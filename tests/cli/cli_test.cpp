// End-to-end runs of tallix-cli on small trees made here: the saved files and standard output
// byte for byte, the refusals and their exit codes, progress on a terminal, and Ctrl-C.
#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "Portable.h"
#include "PythonReadBack.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One file per folder, so that the order of the rows does not depend on the order in which
// the file system lists a folder. notes.txt is outside the default pattern.
void MakeFixtureTree(const fs::path& tree) {
    WriteBytes(
        tree / "main.c",
        "// header comment\n#include <stdio.h>\n\nint main(void) { return 0; } /* mixed */\n");
    WriteBytes(tree / "notes.txt", "not counted\n");
    WriteBytes(tree / "sub" / "util.h", "/* block\r\n   comment */\r\n#define X 1\r\n");
    WriteBytes(tree / "sub" / "deeper" / "query.sql", "-- list users\nSELECT name FROM users;\n");
}

// Method 1 (the default): the mixed line of main.c is code and comment.
const std::string kTextReport = Native(
    "File Name           Path Name                         Total Lines     Code Lines  Comment "
    "Lines    Blank Lines  Type                          \r\n"
    "main.c              tree                                        4              2          "
    "    2              1  C source file                 \r\n"
    "util.h              tree/sub                                    3              1          "
    "    2              0  C header file                 \r\n"
    "query.sql           tree/sub/deeper                             2              0          "
    "    1              0  SQL script                    \r\n"
    "\r\n"
    "Total\r\n"
    "Total files: 3\r\n"
    "Total Size: 155.00\r\n"
    "Total Lines: 9 (100%)\r\n"
    "Code Lines: 3 (33.3%)\r\n"
    "Comment Lines: 5 (55.6%)\r\n"
    "Blank Lines: 1 (11.1%)\r\n");

// Method 0: the mixed line of main.c is code only.
const std::string kCsvMethod0 = Native(
    "File Name,Path Name,Total Lines,Code Lines,Comment Lines,Blank Lines,Type\r\n"
    "main.c,tree,4,2,1,1,C source file\r\n"
    "util.h,tree/sub,3,1,2,0,C header file\r\n"
    "query.sql,tree/sub/deeper,2,0,1,0,SQL script\r\n"
    "\r\n"
    "Total\r\n"
    "Total files,3\r\n"
    "Total Size,155.00\r\n"
    "Total Lines,9 (100%)\r\n"
    "Code Lines,3 (33.3%)\r\n"
    "Comment Lines,4 (44.4%)\r\n"
    "Blank Lines,1 (11.1%)\r\n");

#ifndef _WIN32
// What a terminal received, up to the moment its last writer closed it.
std::string ReadAll(int master) {
    std::string screen;
    char buffer[4096];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) screen.append(buffer, got);
    return screen;
}
#endif

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { MakeFixtureTree(m_dir.Path() / "tree"); }
    // Every run logs into the test's folder, never beside the binary.
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--log", (m_dir.Path() / "log.txt").string()});
        return args;
    }
    CliResult Run(const std::vector<std::string>& args) const {
        return RunCli(m_dir.Path(), Args(args));
    }
    CTempFolder m_dir;
};

TEST_F(CliTest, WritesTheTextReportToStandardOutput) {
    const CliResult result = Run({"tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kTextReport);
    EXPECT_EQ(result.err, "");
}

TEST_F(CliTest, SavesByExtensionInAnyLetterCase) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        const std::string& expected;
    };
    const Case cases[] = {
        {{"--save", "report.txt", "tree"}, "report.txt", kTextReport},
        {{"--save=REPORT.TXT", "tree"}, "REPORT.TXT", kTextReport},
        {{"--method", "0", "--save", "report.Csv", "tree"}, "report.Csv", kCsvMethod0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(ReadBytes(m_dir.Path() / c.file), c.expected);
    }
    // The workbook's own bytes are the writer's business; here only that it is the one chosen.
    const CliResult result = Run({"--save", "report.XLS", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(m_dir.Path() / "report.XLS").substr(0, 8),
              std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

// A device or a pipe cannot be replaced: it is written as it is, here through /dev/stdout.
TEST_F(CliTest, SavesThroughALinkToAPipe) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev/stdout to link to";
#else
    fs::create_symlink("/dev/stdout", m_dir.Path() / "piped.txt");
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    CCliProcess process(m_dir.Path(), Args({"--save", "piped.txt", "tree"}), -1, report[1]);
    close(report[1]);
    const std::string out = ReadAll(report[0]);
    close(report[0]);
    const CliResult result = process.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(out, kTextReport);
    EXPECT_TRUE(fs::is_symlink(m_dir.Path() / "piped.txt"));
#endif
}

TEST_F(CliTest, SummaryFollowsTheReportOrStandsAloneWhenTheReportIsSaved) {
    const std::string summary =
        "Type           Files  Total Lines  Code Lines  Comment Lines  Blank Lines  Code %  "
        "Comment %  Blank %\n"
        "C source file      1            4           2              2            1    22.2  "
        "     22.2     11.1\n"
        "C header file      1            3           1              2            0    11.1  "
        "     22.2      0.0\n"
        "SQL script         1            2           0              1            0     0.0  "
        "     11.1      0.0\n"
        "Total              3            9           3              5            1    33.3  "
        "     55.6     11.1\n";
    CliResult result = Run({"--summary", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kTextReport + "\n" + summary);

    result = Run({"--summary", "--save", "counts.json", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, summary);
    const std::string json = ReadBytes(m_dir.Path() / "counts.json");
    EXPECT_EQ(json.substr(0, 48), "{\n  \"format\": \"tallix-results\",\n  \"version\": 1,\n");
    EXPECT_NE(json.find("\"name\": \"query.sql\", \"folder\": "), std::string::npos) << json;
}

TEST_F(CliTest, ByFolderPrintsTheFoldersToTheDepthAndTheJsonHoldsEveryFolder) {
    const std::string headings =
        "Folder      Files  Total Lines  Code Lines  Comment Lines  Blank Lines  Code %  "
        "Comment %  Blank %\n";
    const std::string sub =
        "sub             2            5           1              3            0    11.1  "
        "     33.3      0.0\n";
    const std::string deeper = Native("sub/deeper") +
                               "      1            2           0              1            0  "
                               "   0.0       11.1      0.0\n";
    const std::string total =
        "Total           3            9           3              5            1    33.3  "
        "     55.6     11.1\n";
    // The narrower table of depth 1 pads its first column to "Folder".
    const auto narrow = [](std::string line) { return line.erase(6, 4); };
    CliResult result = Run({"--by-folder", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kTextReport + "\n" + narrow(headings) + narrow(sub) + narrow(total));

    result = Run({"--by-folder", "2", "--save", "counts.json", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, headings + sub + deeper + total);
    result = Run({"--by-folder=0", "--summary", "--save", "counts.json", "tree/"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(result.out.find("\n\nFolder")),
              "\n\n" + narrow(headings) + narrow(total));

    // Every folder, each with its subfolders' files and lines, as Python reads the document.
    std::string skip;
    const auto read = ReadBackWithPythonScript(
        "core/export/read_json.py", (m_dir.Path() / "counts.json").string(), "document", skip);
    if (!read) GTEST_SKIP() << skip;
    ASSERT_EQ(read->nExitCode, 0) << read->output;
    const std::size_t begin = read->output.find("\"folders\": [");
    ASSERT_NE(begin, std::string::npos) << read->output;
    EXPECT_EQ(read->output.substr(begin, read->output.find("]", begin) + 1 - begin),
              "\"folders\": ["
              "{\"blank\": 1, \"blankShare\": 11.1, \"bytes\": 155, \"code\": 3, \"codeShare\": "
              "33.3, \"comment\": 5, \"commentShare\": 55.6, \"files\": 3, \"path\": \"tree\", "
              "\"total\": 9}, "
              "{\"blank\": 0, \"blankShare\": 0.0, \"bytes\": 76, \"code\": 1, \"codeShare\": "
              "11.1, \"comment\": 3, \"commentShare\": 33.3, \"files\": 2, \"path\": "
              "\"tree/sub\", \"total\": 5}, "
              "{\"blank\": 0, \"blankShare\": 0.0, \"bytes\": 38, \"code\": 0, \"codeShare\": "
              "0.0, \"comment\": 1, \"commentShare\": 11.1, \"files\": 1, \"path\": "
              "\"tree/sub/deeper\", \"total\": 2}]");

    for (const char* bad : {"--by-folder=x", "--by-folder=", "--by-folder=100001"}) {
        result = Run({bad, "tree"});
        EXPECT_EQ(result.exitCode, 2) << bad;
        EXPECT_NE(result.err.find("invalid --by-folder"), std::string::npos) << result.err;
    }
}

TEST_F(CliTest, SkipsFoldersByNameAndTheEmptyListSkipsNone) {
    WriteBytes(m_dir.Path() / "tree" / ".git" / "hook.c", "x;\n");
    WriteBytes(m_dir.Path() / "tree" / "sub" / "Build-Debug" / "gen.c", "x;\n");
    const auto files = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--save", "skip.csv", "tree"});
        const CliResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string csv = ReadBytes(m_dir.Path() / "skip.csv");
        const std::size_t at = csv.find("Total files,");
        return at == std::string::npos ? std::string() : csv.substr(at, csv.find('\r', at) - at);
    };
    EXPECT_EQ(files({}), "Total files,4");  // .git is skipped by default
    EXPECT_EQ(files({"--skip-folders", ""}), "Total files,5");
    EXPECT_EQ(files({"--skip-folders=build-*;.GIT"}), "Total files,3");
    EXPECT_EQ(files({"--skip-folders", "deeper"}), "Total files,4");
}

TEST_F(CliTest, NoSubfoldersAndPatternChooseTheFiles) {
    CliResult result = Run({"--no-subfolders", "--save", "top.csv", "tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string top = ReadBytes(m_dir.Path() / "top.csv");
    EXPECT_EQ(top.substr(0, top.find("\r\n\r\n")),
              "File Name,Path Name,Total Lines,Code Lines,Comment Lines,Blank Lines,Type\r\n"
              "main.c,tree,4,2,2,1,C source file");

    // Separators and letter case as the window takes them; notes.txt is plain text.
    result = Run({"--pattern", " *.TXT ,*.h", "--save", "picked.csv", "tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string picked = ReadBytes(m_dir.Path() / "picked.csv");
    EXPECT_NE(picked.find("\r\nnotes.txt,tree,1,0,0,0,Text document\r\n"), std::string::npos);
    EXPECT_NE(picked.find(Native("\r\nutil.h,tree/sub,3,1,2,0,C header file\r\n")),
              std::string::npos);
    EXPECT_NE(picked.find("\r\nTotal files,2\r\n"), std::string::npos);
    EXPECT_EQ(picked.find("main.c"), std::string::npos);
}

TEST_F(CliTest, RefusesBadInputWithExitCode2) {
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the whole of standard error, or its first line for usage errors
    };
    const std::string usage = "Usage: tallix-cli [--pattern TEXT]";
    const Case cases[] = {
        // The window's refusals, in its order: "**" anywhere first, then the empty pattern.
        {{"--pattern", "*.c", "tr**ee"}, "Please confirm the file name!\n"},
        {{"--pattern", "**.c", ""}, "Please confirm the file name!\n"},
        {{"--pattern", "", ""}, "Please input file name or extension to count!\n"},
        {{"--pattern", "*.c", ""}, "Please input the path!\n"},
        {{}, "Please input the path!\n"},
        {{"--save", "report.doc", "tree"}, "wrong extension!\n"},
        {{"--save", "report", "tree"}, "wrong extension!\n"},
        {{"missing"}, "tallix-cli: cannot list 'missing': No such file or directory\n"},
        {{"tree/main.c"}, "tallix-cli: cannot list 'tree/main.c': Not a directory\n"},
        {{"--bogus", "tree"}, "tallix-cli: unrecognized option '--bogus'\n" + usage},
        {{"-x", "tree"}, "tallix-cli: unrecognized option '-x'\n" + usage},
        {{"--method", "3", "tree"},
         "tallix-cli: invalid --method '3' (expected 0, 1 or 2)\n" + usage},
        {{"tree", "--save"}, "tallix-cli: option '--save' requires an argument\n" + usage},
        {{"tree", "other"}, "tallix-cli: extra operand 'other'\n" + usage},
        {{"--no-subfolders=1", "tree"},
         "tallix-cli: option '--no-subfolders' doesn't allow an argument\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        if (c.err.find(usage) == std::string::npos) {
            EXPECT_EQ(result.err, c.err);
        }
    }
    // Nothing was written for the refused runs, the report file of the wrong extension least.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "report.doc"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "report"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "log.txt"));
}

TEST_F(CliTest, ReportThatCannotBeWrittenExitsWith1) {
    const CliResult result = Run({"--save", "no-such-folder/report.txt", "tree"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("tallix-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("no-such-folder/report.txt"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_FALSE(fs::exists(m_dir.Path() / "no-such-folder"));
}

TEST_F(CliTest, StandardOutputThatCannotBeWrittenExitsWith1) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full, as /dev/full is";
#else
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const CliResult toStdout = CCliProcess(m_dir.Path(), Args({"tree"}), -1, full).Wait();
    close(full);
    EXPECT_EQ(toStdout.exitCode, 1);
    EXPECT_EQ(toStdout.err,
              "tallix-cli: cannot write the report to standard output: No space left on device\n");
#endif
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
    CliResult result = Run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("Usage: tallix-cli [--pattern TEXT] [--no-subfolders]", 0), 0u);
    EXPECT_NE(result.out.find("--pattern TEXT"), std::string::npos);
    EXPECT_EQ(result.err, "");

    result = Run({"--version", "tree"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, std::string("tallix-cli (Tallix) ") + TALLIX_VERSION + "\n");
}

TEST_F(CliTest, LogsUnterminatedStringsToTheLogPath) {
    WriteBytes(m_dir.Path() / "tree" / "open.c", "s = \"abc\ndef\";\n");
    const CliResult result = Run({"--pattern", "open.c", "--save", "r.csv", "tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(m_dir.Path() / "log.txt"),
              Native("File\tLine\tWrong\r\ntree/open.c\t1\ta string return without \\\r\n"));
}

// Names in any script arrive whole, from the command line to the files and messages.
TEST_F(CliTest, TakesNamesInAnyScriptForFolderLogAndReport) {
    const fs::path tree = m_dir.Path() / PathFromUtf8("Café") / PathFromUtf8("中文");
    WriteBytes(tree / PathFromUtf8("注释 😀.c"), "int a; // note\r\nchar* s = \"open\n");
    const std::string folder = Native("Café/中文");
    const CliResult result =
        RunCli(m_dir.Path(), {"--log", "journal-é.log", "--save", "报告.csv", folder});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string csv = ReadBytes(m_dir.Path() / PathFromUtf8("报告.csv"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n\r\n")),
              "File Name,Path Name,Total Lines,Code Lines,Comment Lines,Blank Lines,Type\r\n"
              "注释 😀.c," +
                  folder + ",2,2,1,0,C source file");
    EXPECT_EQ(ReadBytes(m_dir.Path() / PathFromUtf8("journal-é.log")),
              "File\tLine\tWrong\r\n" + Native("Café/中文/注释 😀.c") +
                  "\t2\ta string return without \\\r\n");

    const CliResult missing = RunCli(m_dir.Path(), {"Café/缺失"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "tallix-cli: cannot list 'Café/缺失': No such file or directory\n");
}

// Stderr on a terminal: the progress line is drawn in place and ends in the completion text.
TEST_F(CliTest, ShowsProgressOnATerminal) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows console cannot be handed to a child and read back as a terminal";
#else
    struct Case {
        unsigned short columns;
        std::string firstLine;  // one column short of the width, so the cursor never wraps
    };
    const Case cases[] = {
        {100, "\rCounting:tree/main.c  (0 files)\x1b[K"},
        {30, "\rCounting:tr...in.c  (0 files)\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        int master = -1;
        int slave = -1;
        winsize size{};
        size.ws_col = c.columns;
        size.ws_row = 24;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        CCliProcess process(m_dir.Path(), Args({"--save", "r.txt", "tree"}), slave);
        close(slave);
        const std::string screen = ReadAll(master);
        close(master);
        const CliResult result = process.Wait();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(screen.substr(0, c.firstLine.size()), c.firstLine) << screen;
        EXPECT_NE(screen.find("\rCounting over!"), std::string::npos) << screen;
        EXPECT_EQ(ReadBytes(m_dir.Path() / "r.txt"), kTextReport);
    }
#endif
}

// A name with a line end, a tab and terminal commands in it: the report on standard output, the
// log and the progress line show each control character as '?'; the CSV file keeps the name.
TEST_F(CliTest, ControlCharactersOfNamesForgeNoLineAndReachNoTerminal) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names hold no control characters, and the test reads a "
                    "pseudo-terminal";
#else
    const std::string name = "x\x1b]0;title\x07\r\nTotal files: 999\t\x1b[2J.c";
    const std::string shown = "x?]0;title???Total files: 999??[2J.c";
    WriteBytes(m_dir.Path() / "odd" / name, "s = \"open\n");

    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    CCliProcess process(m_dir.Path(), Args({"odd"}), slave);
    close(slave);
    const std::string screen = ReadAll(master);
    close(master);
    const CliResult result = process.Wait();
    ASSERT_EQ(result.exitCode, 0) << result.err;

    EXPECT_EQ(result.out.substr(144, 20), shown.substr(0, 17) + "...");
    EXPECT_EQ(result.out.find_first_of("\x1b\x07\t"), std::string::npos) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2 + 8);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\r'), 2 + 8);
    EXPECT_NE(result.out.find("\r\nTotal files: 1\r\n"), std::string::npos);

    EXPECT_NE(screen.find("Counting:odd/" + shown), std::string::npos) << screen;
    std::string commands = screen;  // the terminal gets no escape but the line's own erase
    for (std::size_t at; (at = commands.find("\x1b[K")) != std::string::npos;)
        commands.erase(at, 3);
    EXPECT_EQ(commands.find_first_of("\x1b\x07"), std::string::npos) << screen;

    EXPECT_EQ(ReadBytes(m_dir.Path() / "log.txt"),
              "File\tLine\tWrong\r\nodd/" + shown + "\t1\ta string return without \\\r\n");

    ASSERT_EQ(Run({"--save", "odd.csv", "odd"}).exitCode, 0);
    const std::string csv = ReadBytes(m_dir.Path() / "odd.csv");
    EXPECT_NE(csv.find("\r\n\"" + name + "\",odd,1,1,0,0,C source file\r\n"), std::string::npos)
        << csv;
#endif
}

#ifndef _WIN32
// True once the process is blocked writing to the file descriptor (2: standard error).
bool IsWritingTo(pid_t pid, int fd) {
    std::istringstream syscall(ReadBytes("/proc/" + std::to_string(pid) + "/syscall"));
    std::string number;
    std::string argument;
    syscall >> number >> argument;
    return (number == std::to_string(SYS_write) || number == std::to_string(SYS_writev)) &&
           argument == "0x" + std::to_string(fd);
}

bool IsWritingToStderr(pid_t pid) { return IsWritingTo(pid, 2); }

// Waits for the condition, for at most 20 s; false when it never held.
template <class Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True while a signal sent to the process waits to be handled.
bool HasPendingInterrupt(pid_t pid) {
    std::istringstream status(ReadBytes("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("ShdPnd:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) & 2) != 0;
    return false;
}
#endif

// Ctrl-C during a run: the file shown in the progress line is counted and reported, nothing
// after it, the report is still saved and the exit code is 130. To make that deterministic the
// terminal's output is suspended (as Ctrl-S does), which holds the run inside its first
// progress line until the interrupt has arrived.
TEST_F(CliTest, InterruptStopsAfterTheCurrentFileAndStillSaves) {
#ifdef _WIN32
    GTEST_SKIP() << "Ctrl-C reaches a Windows program only through a console it shares with the "
                    "sender, and a test cannot hold the run in its progress line there";
#else
    const fs::path tree = m_dir.Path() / "big";
    WriteBytes(tree / "first.c", "int a;\n// comment\n");
    for (int i = 0; i < 50; ++i) WriteBytes(tree / "later" / (std::to_string(i) + ".c"), "x;\n");

    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        int master = -1;
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(tcflow(slave, TCOOFF), 0);
        CCliProcess process(m_dir.Path(), Args({"--jobs", jobs, "--save", "stopped.csv", "big"}),
                            slave);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!IsWritingToStderr(process.Pid()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(IsWritingToStderr(process.Pid())) << "the run never showed its progress";
        // Pending from here on, the signal is handled before the blocked write can return.
        ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
        ASSERT_EQ(tcflow(slave, TCOON), 0);
        close(slave);
        const std::string screen = ReadAll(master);
        close(master);

        const CliResult result = process.Wait();
        EXPECT_EQ(result.exitCode, 130) << screen;
        EXPECT_NE(screen.find("Counting:big/first.c  (0 files)"), std::string::npos) << screen;
        EXPECT_NE(screen.find("\rStopped by the user"), std::string::npos) << screen;
        EXPECT_EQ(ReadBytes(m_dir.Path() / "stopped.csv"),
                  "File Name,Path Name,Total Lines,Code Lines,Comment Lines,Blank Lines,Type\r\n"
                  "first.c,big,2,1,1,0,C source file\r\n"
                  "\r\n"
                  "Total\r\n"
                  "Total files,1\r\n"
                  "Total Size,18.00\r\n"
                  "Total Lines,2 (100%)\r\n"
                  "Code Lines,1 (50.0%)\r\n"
                  "Comment Lines,1 (50.0%)\r\n"
                  "Blank Lines,0 (0.0%)\r\n");
    }
#endif
}

// Ctrl-C after the run, while the report is written: the first one lets the report be written
// whole (and the exit status says it was pressed); a second one ends the program at once. The
// report goes into a small pipe that is not read, which holds tallix-cli inside its writing.
TEST_F(CliTest, InterruptWhileTheReportIsWrittenLetsItFinishUnlessRepeated) {
#ifdef _WIN32
    GTEST_SKIP() << "Ctrl-C reaches a Windows program only through a console it shares with the "
                    "sender";
#else
    const fs::path tree = m_dir.Path() / "many";
    for (int i = 0; i < 300; ++i) WriteBytes(tree / Numbered("f", i, ".c"), "int x;\n");

    for (const int interrupts : {1, 2}) {
        SCOPED_TRACE(std::to_string(interrupts) + " interrupts");
        int report[2];
        ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
        ASSERT_GT(fcntl(report[1], F_SETPIPE_SZ, 4096), 0);
        CCliProcess process(m_dir.Path(), Args({"many"}), -1, report[1]);
        close(report[1]);
        ASSERT_TRUE(WaitFor([&] { return IsWritingTo(process.Pid(), 1); }))
            << "the report was never held up in its pipe";
        for (int i = 0; i < interrupts; ++i) {
            ASSERT_EQ(kill(process.Pid(), SIGINT), 0);
            // Two signals pending at once would be taken as one.
            ASSERT_TRUE(WaitFor([&] { return !HasPendingInterrupt(process.Pid()); }));
        }
        const std::string out = ReadAll(report[0]);
        close(report[0]);
        const CliResult result = process.Wait();

        EXPECT_EQ(result.exitCode, 130);
        const std::size_t rowLines = 301 * 144;  // the header and a row for every file
        if (interrupts == 1) {
            ASSERT_GT(out.size(), rowLines);
            EXPECT_EQ(out.substr(rowLines),
                      "\r\nTotal\r\nTotal files: 300\r\nTotal Size: 2.05KB\r\n"
                      "Total Lines: 300 (100%)\r\nCode Lines: 300 (100.0%)\r\n"
                      "Comment Lines: 0 (0.0%)\r\nBlank Lines: 0 (0.0%)\r\n");
        } else {
            EXPECT_LT(out.size(), rowLines) << "the second Ctrl-C let the report finish";
        }
    }
#endif
}

}  // namespace
