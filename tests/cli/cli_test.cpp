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

// A second tree, whose files come in another order by each count than by counting.
void MakeSecondTree(const fs::path& tree) {
    WriteBytes(tree / "Zeta.cpp", "int a;\nint b;\nint c;\n\n");
    WriteBytes(tree / "lib" / "alpha.c", "// one\n// two\n// three\nx;\n");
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
    void SetUp() override {
        MakeFixtureTree(m_dir.Path() / "tree");
        MakeSecondTree(m_dir.Path() / "more");
    }
    // Every run logs into the test's folder, never beside the binary, and counts as Tallix
    // always has, which the expected reports below are written in; the counting of every
    // language has tests of its own.
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--log", (m_dir.Path() / "log.txt").string()});
        args.insert(args.begin(), "--classic");
        return args;
    }
    CliResult Run(const std::vector<std::string>& args) const {
        return RunCli(m_dir.Path(), Args(args));
    }
    CTempFolder m_dir;
};

// What a command line prints on standard output, whole: the tables by type and by file, their
// orders, the reports, several folders, short options and "--".
TEST_F(CliTest, CommandLinesAndTheirOutput) {
    WriteBytes(m_dir.Path() / "-dash" / "x.c", "x;\n");
    const std::string treeTypes =
        "Type           Files  Lines  Code  Comment  Blank  Code%\n"
        "C source file      1      4     2        2      1   22.2\n"
        "C header file      1      3     1        2      0   11.1\n"
        "SQL script         1      2     0        1      0    0.0\n"
        "Total              3      9     3        5      1   33.3\n";
    const std::string treeFiles =
        "Path                  Lines  Code  Comment  Blank  Type\n" +
        Native(
            "main.c                    4     2        2      1  C source file\n"
            "sub/util.h                3     1        2      0  C header file\n"
            "sub/deeper/query.sql      2     0        1      0  SQL script\n") +
        "Total                     9     3        5      1\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"tree"}, treeTypes},
        {{"-j", "1", "./tree/"}, treeTypes},
        {{"--files", "tree"}, treeFiles},
        {{"--files", "-j2", Native("./tree/")}, treeFiles},
        // Both trees in one run: the rows in the order of the folders, one set of totals; a
        // folder met again is counted once.
        {{"tree", "more", "tree/sub"},
         "Type             Files  Lines  Code  Comment  Blank  Code%\n"
         "C source file        2      8     3        5      1   17.6\n"
         "C++ source file      1      4     3        0      1   17.6\n"
         "C header file        1      3     1        2      0    5.9\n"
         "SQL script           1      2     0        1      0    0.0\n"
         "Total                5     17     7        8      2   41.2\n"},
        {{"--sort", "comment", "tree", "more"},
         "Type             Files  Lines  Code  Comment  Blank  Code%\n"
         "C source file        2      8     3        5      1   17.6\n"
         "C header file        1      3     1        2      0    5.9\n"
         "SQL script           1      2     0        1      0    0.0\n"
         "C++ source file      1      4     3        0      1   17.6\n"
         "Total                5     17     7        8      2   41.2\n"},
        {{"--sort=name", "tree", "more"},
         "Type             Files  Lines  Code  Comment  Blank  Code%\n"
         "C header file        1      3     1        2      0    5.9\n"
         "C source file        2      8     3        5      1   17.6\n"
         "C++ source file      1      4     3        0      1   17.6\n"
         "SQL script           1      2     0        1      0    0.0\n"
         "Total                5     17     7        8      2   41.2\n"},
        {{"--files", "--sort", "code", "tree", "more"},
         "Path                       Lines  Code  Comment  Blank  Type\n" +
             Native("more/Zeta.cpp                  4     3        0      1  C++ source file\n"
                    "tree/main.c                    4     2        2      1  C source file\n"
                    "tree/sub/util.h                3     1        2      0  C header file\n"
                    "more/lib/alpha.c               4     1        3      0  C source file\n"
                    "tree/sub/deeper/query.sql      2     0        1      0  SQL script\n") +
             "Total                         17     7        8      2\n"},
        {{"--files", "--sort", "name", "more", "tree"},
         "Path                       Lines  Code  Comment  Blank  Type\n" +
             Native("more/Zeta.cpp                  4     3        0      1  C++ source file\n"
                    "more/lib/alpha.c               4     1        3      0  C source file\n"
                    "tree/main.c                    4     2        2      1  C source file\n"
                    "tree/sub/util.h                3     1        2      0  C header file\n"
                    "tree/sub/deeper/query.sql      2     0        1      0  SQL script\n") +
             "Total                         17     7        8      2\n"},
        {{"--format", "txt", "tree"}, kTextReport},
        {{"-o", "-", "tree"}, kTextReport},
        {{"--method", "0", "--format=csv", "tree"}, kCsvMethod0},
        {{"--summary", "--format", "txt", "tree"}, kTextReport + "\n" + treeTypes},
        {{"--summary", "--files", "tree"}, treeFiles + "\n" + treeTypes},
        {{"--summary", "tree"}, treeTypes},
        {{"--save", "r.csv", "--summary", "tree"}, treeTypes},
        {{"--save", "r.csv", "tree"}, ""},
        {{"--files", "--", "-dash"},
         "Path   Lines  Code  Comment  Blank  Type\n"
         "x.c        1     1        0      0  C source file\n"
         "Total      1     1        0      0\n"},
        {{"-V"}, std::string("tallix-cli (Tallix) ") + TALLIX_VERSION + "\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += " " + arg;
        SCOPED_TRACE(line);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
    }
    const CliResult help = Run({"-h"});
    EXPECT_EQ(help.out, Run({"--help"}).out);
    EXPECT_EQ(help.out.rfind("Usage: tallix-cli ", 0), 0u);
}

// Every report on standard output is the file that --save writes, byte for byte, in any order.
TEST_F(CliTest, ReportsOnStandardOutputAreTheSavedFiles) {
    for (const char* format : {"txt", "csv", "json"}) {
        for (const char* sort : {"code", "name"}) {
            SCOPED_TRACE(std::string(format) + " by " + sort);
            const std::string file = std::string("saved.") + format;
            const CliResult saved = Run({"--sort", sort, "--save", file, "tree", "more"});
            ASSERT_EQ(saved.exitCode, 0) << saved.err;
            const CliResult printed = Run({"--sort", sort, "--format", format, "tree", "more"});
            ASSERT_EQ(printed.exitCode, 0) << printed.err;
            EXPECT_EQ(printed.out, ReadBytes(m_dir.Path() / file));
        }
    }
    // Sorted rows in a report, as the window saves the order its list shows.
    const CliResult csv = Run({"--sort", "comment", "--format", "csv", "tree", "more"});
    EXPECT_NE(csv.out.find(Native("Type\r\nalpha.c,more/lib,4,1,3,0,C source file\r\nmain.c,")),
              std::string::npos)
        << csv.out;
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

TEST_F(CliTest, SummaryStandsAloneWhenTheReportIsSaved) {
    const CliResult result = Run({"--summary", "--save", "counts.json", "tree"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "Type           Files  Lines  Code  Comment  Blank  Code%");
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
    CliResult result = Run({"--by-folder", "--format", "txt", "tree"});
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
        // Without the ignore rules, which pass over .git whatever the folders to skip say.
        args.insert(args.end(), {"--no-ignore", "--save", "skip.csv", "tree"});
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

// Inside a git work tree its .gitignore files decide with the .ignore files; --no-ignore reads
// none; an ignore file that cannot be read is told in one line and the run goes on.
TEST_F(CliTest, PassesOverWhatIgnoreFilesLeaveOut) {
    const fs::path tree = m_dir.Path() / "repo";
    // A repository as git init leaves it.
    WriteBytes(tree / ".git" / "HEAD", "ref: refs/heads/main\n");
    fs::create_directories(tree / ".git" / "objects");
    fs::create_directories(tree / ".git" / "refs");
    WriteBytes(tree / ".gitignore", "build/\n*.gen.c\n!keep.gen.c\n");
    WriteBytes(tree / "src" / ".ignore", "vendor\n");
    for (const char* file : {"main.c", "keep.gen.c", "x.gen.c", "build/out.c", "src/a.c",
                             "src/vendor/lib.c", ".git/hook.c"})
        WriteBytes(tree / file, "x;\n");
    const auto counted = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--pattern", "*.c", "--save", "ignore.csv", "repo"});
        const CliResult result = Run(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string csv = ReadBytes(m_dir.Path() / "ignore.csv");
        const std::size_t at = csv.find("Total files,");
        return at == std::string::npos ? std::string() : csv.substr(at, csv.find('\r', at) - at);
    };
    EXPECT_EQ(counted({}), "Total files,3");  // main.c, keep.gen.c, src/a.c
    EXPECT_EQ(counted({"--no-ignore", "--skip-folders", ""}), "Total files,7");  // and .git's
#ifndef _WIN32
    fs::create_directories(tree / "odd");
    ASSERT_EQ(mkfifo((tree / "odd" / ".gitignore").c_str(), 0600), 0);
    const CliResult result = Run({"--pattern", "*.c", "--save", "odd.csv", "repo"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("tallix-cli: cannot read ignore file "), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(".gitignore"), std::string::npos) << result.err;
#endif
}

// By default every language counts by its own rules, found by whole name, extension or #! line,
// and a binary file counts no lines; --classic counts as Tallix always has. Counted by hand.
TEST_F(CliTest, EveryLanguageByItsOwnRulesAndTheClassicCounting) {
    const fs::path tree = m_dir.Path() / "poly";
    WriteBytes(tree / "a.py",
               "#!/usr/bin/env python3\n\"\"\"Doc line.\"\"\"\nimport os  # comment\n\nx = 1\n");
    WriteBytes(tree / "run", "#!/bin/sh\n# c\necho hi\n");
    WriteBytes(tree / "main.cc", "int x; // c\n/* b */\n");
    WriteBytes(tree / "Makefile", "# c\nall:\n");
    WriteBytes(tree / "m.bas", "Dim a ' c\n' d\n");
    WriteBytes(tree / "q.sql", "select 1; -- c\n-- d\n");
    WriteBytes(tree / "logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
    WriteBytes(tree / "g.go", "package main\n// c\nvar s = `a // b`\n");
    const auto files = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--log", (m_dir.Path() / "log.txt").string(), "--pattern", "*",
                                 "--files", "--sort", "name", "poly"});
        const CliResult result = RunCli(m_dir.Path(), args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    EXPECT_EQ(files({}),
              "Path      Lines  Code  Comment  Blank  Type\n"
              "a.py          5     3        2      1  Python script\n"
              "g.go          3     2        1      0  Go source file\n"
              "logo.png      0     0        0      0  PNG file\n"
              "m.bas         2     1        2      0  Visual Basic module\n"
              "main.cc       2     1        2      0  C++ source file\n"
              "Makefile      2     1        1      0  Makefile\n"
              "q.sql         2     1        2      0  SQL script\n"
              "run           3     2        1      0  Shell script\n"
              "Total        19    11       11      1\n");
    EXPECT_EQ(files({"--classic"}),
              "Path      Lines  Code  Comment  Blank  Type\n"
              "a.py          5     0        0      1  Python script\n"
              "g.go          3     0        0      0  Go source file\n"
              "logo.png      0     0        0      0  PNG file\n"
              "m.bas         2     0        1      0  Visual Basic module\n"
              "main.cc       2     0        0      0  C++ source file\n"
              "Makefile      2     0        0      0  File\n"
              "q.sql         2     0        1      0  SQL script\n"
              "run           3     0        0      0  File\n"
              "Total        19     0        2      1\n");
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
        std::string err;  // the whole of standard error
    };
    const Case cases[] = {
        // The window's refusals, in its order: "**" anywhere first, then the empty pattern.
        {{"--pattern", "*.c", "tr**ee"}, "tallix-cli: Please confirm the file name!\n"},
        {{"--pattern", "**.c", ""}, "tallix-cli: Please confirm the file name!\n"},
        {{"--pattern", "", ""}, "tallix-cli: Please input file name or extension to count!\n"},
        {{"--pattern", "*.c", ""}, "tallix-cli: Please input the path!\n"},
        {{}, "tallix-cli: Please input the path!\n"},
        {{"--save", "report.doc", "tree"}, "tallix-cli: wrong extension!\n"},
        {{"--save", "report", "tree"}, "tallix-cli: wrong extension!\n"},
        {{"missing"}, "tallix-cli: cannot list 'missing': No such file or directory\n"},
        {{"tree", "missing"}, "tallix-cli: cannot list 'missing': No such file or directory\n"},
        {{"tree/main.c"}, "tallix-cli: cannot list 'tree/main.c': Not a directory\n"},
        {{"-dash"}, "tallix-cli: unrecognized option '-dash' (tallix-cli --help lists them)\n"},
        {{"--bogus", "tree"},
         "tallix-cli: unrecognized option '--bogus' (tallix-cli --help lists them)\n"},
        {{"--method", "3", "tree"}, "tallix-cli: invalid --method '3' (expected 0, 1 or 2)\n"},
        {{"--format", "xls", "tree"},
         "tallix-cli: invalid --format 'xls' (the workbook goes only to a file: --save "
         "FILE.xls)\n"},
        {{"--sort", "size", "tree"},
         "tallix-cli: invalid --sort 'size' (expected code, comment, blank, lines, files, "
         "name)\n"},
        {{"--files", "--format", "csv", "tree"},
         "tallix-cli: --files and the report on standard output (--format, --save -) cannot go "
         "together\n"},
        {{"tree", "--save"}, "tallix-cli: option '--save' requires an argument\n"},
        {{"--no-subfolders=1", "tree"},
         "tallix-cli: option '--no-subfolders' doesn't allow an argument\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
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
    struct Case {
        std::vector<std::string> args;
        std::string what;
    };
    const Case cases[] = {{{"tree"}, "the table"},
                          {{"--files", "tree"}, "the table"},
                          {{"--format", "json", "tree"}, "the report"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliResult toStdout = CCliProcess(m_dir.Path(), Args(c.args), -1, full).Wait();
        EXPECT_EQ(toStdout.exitCode, 1);
        EXPECT_EQ(toStdout.err, "tallix-cli: cannot write " + c.what +
                                    " to standard output: No space left on device\n");
    }
    close(full);
#endif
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

// Stderr on a terminal: the progress line is drawn in place, fitted to the terminal's width, and
// erased at the end; stderr anywhere else gets none of it.
TEST_F(CliTest, ShowsProgressOnATerminalOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows console cannot be handed to a child and read back as a terminal";
#else
    struct Case {
        unsigned short columns;
        std::string firstLine;  // one column short of the width, so the cursor never wraps
    };
    const Case cases[] = {
        {100, "\r0 files, 0 lines  tree/main.c\x1b[K"},
        {25, "\r0 files, 0 lines  t....c\x1b[K"},
        {12, "\r0 files\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        int master = -1;
        int slave = -1;
        winsize size{};
        size.ws_col = c.columns;
        size.ws_row = 24;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        CCliProcess process(m_dir.Path(), Args({"--files", "tree"}), slave);
        close(slave);
        const std::string screen = ReadAll(master);
        close(master);
        const CliResult result = process.Wait();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(screen.substr(0, c.firstLine.size()), c.firstLine) << screen;
        EXPECT_TRUE(screen.ends_with("\r\x1b[K")) << screen;
        EXPECT_EQ(result.out.substr(0, 5), "Path ");
    }
    // The same run with stderr in a file, as CliResult has it, and in a pipe.
    const CliResult toFile = Run({"--files", "tree"});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.err, "");
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    CCliProcess piped(m_dir.Path(), Args({"tree"}), pipeEnds[1]);
    close(pipeEnds[1]);
    const std::string fromPipe = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    EXPECT_EQ(piped.Wait().exitCode, 0);
    EXPECT_EQ(fromPipe, "");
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
    CCliProcess process(m_dir.Path(), Args({"--format", "txt", "odd"}), slave);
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

    EXPECT_NE(screen.find("0 files, 0 lines  odd/" + shown), std::string::npos) << screen;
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
        EXPECT_NE(screen.find("\r0 files, 0 lines  big/first.c"), std::string::npos) << screen;
        EXPECT_NE(screen.find("\r\x1b[Ktallix-cli: Stopped by the user\r\n"), std::string::npos)
            << screen;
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
        CCliProcess process(m_dir.Path(), Args({"--format", "txt", "many"}), -1, report[1]);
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
