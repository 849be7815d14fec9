// tallix-cli and the history of runs: each run written, --no-history, the runs printed as a table
// and as JSON, removed by number and by folder, two tallix-cli writing at once, and a history
// that cannot be written, which never changes the run's report or status. A build without the
// history says so for each of its options.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "CliRunner.h"
#include "TempFolder.h"
#include "cli/Options.h"

namespace fs = std::filesystem;

namespace {

#if defined(TALLIX_HISTORY)

// The lines of text, without the line of headings.
std::vector<std::string> BodyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 < text.size()) {
        const std::size_t end = text.find('\n', start + 1);
        lines.push_back(text.substr(start + 1, end - start - 1));
        start = end;
    }
    return lines;
}

// Words split at runs of spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

class HistoryCli : public ::testing::Test {
protected:
    HistoryCli() {
        m_dir.Write("tree/main.c", "// one\nint main(void) { return 0; }\n\n");
        m_history = m_dir.PathOf("history.sqlite");
    }
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--history-file", m_history});
        return RunCli(m_dir.Path(), args);
    }
    // The runs of tree as --history prints them, each as its words.
    std::vector<std::vector<std::string>> Runs() {
        const CliResult result = Run({"--history", "tree"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::vector<std::string>> runs;
        for (const std::string& line : BodyLines(result.out)) runs.push_back(Words(line));
        return runs;
    }

    CTempFolder m_dir;
    std::string m_history;
};

TEST_F(HistoryCli, RunsAreWrittenAndPrintedOldestFirst) {
    ASSERT_EQ(Run({"tree"}).exitCode, 0);
    m_dir.Write("tree/more.c", "int a;\nint b;\n");
    const CliResult second = Run({"--pattern", "*.c", "tree"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    ASSERT_EQ(Run({"--no-history", "tree"}).exitCode, 0);

    const CliResult table = Run({"--history", "tree"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
              "Run  Date              Pattern           Files  Code  Comment  Blank");
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);  // --no-history added none
    // Run, date, time, pattern, files, code, comment, blank.
    EXPECT_EQ(runs[0], (std::vector<std::string>{runs[0][0], runs[0][1], runs[0][2], "(every",
                                                 "language)", "1", "1", "1", "1"}));
    EXPECT_EQ(runs[1], (std::vector<std::string>{runs[1][0], runs[1][1], runs[1][2], "*.c", "2",
                                                 "3", "1", "1"}));
    EXPECT_LT(std::stoll(runs[0][0]), std::stoll(runs[1][0]));
    // The folder by another spelling, from another place.
    const CliResult elsewhere =
        RunCli(m_dir.Path() / "tree", {"--history-file", m_history, "--history", "../tree/"});
    EXPECT_EQ(elsewhere.out, table.out);

    const CliResult json = Run({"--history", "tree", "--format", "json"});
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out.rfind("{\n  \"folder\": ", 0), 0u);
    EXPECT_NE(json.out.find("\"pattern\": \"*.c\""), std::string::npos);
    EXPECT_NE(
        json.out.find("{\"type\": \"C source file\", \"files\": 2, \"total\": 5, \"code\": 3"),
        std::string::npos)
        << json.out;
}

TEST_F(HistoryCli, RunsAreForgottenByNumberAndByFolder) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Run({"tree"}).exitCode, 0);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    const CliResult forget = Run({"--forget-run", runs[0][0] + "," + runs[2][0]});
    EXPECT_EQ(forget.exitCode, 0) << forget.err;
    EXPECT_EQ(forget.out, "Removed 2 runs from the history.\n");
    const auto left = Runs();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0], runs[1][0]);
    // A number no run has is the user's mistake.
    const CliResult again = Run({"--forget-run", runs[0][0]});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_EQ(again.err, "tallix-cli: 1 run number was not in the history\n");

    const CliResult folder = Run({"--forget", "tree"});
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_NE(folder.out.find("Removed 1 run of "), std::string::npos) << folder.out;
    EXPECT_TRUE(Runs().empty());
    const CliResult none = Run({"--history", "tree"});
    EXPECT_NE(none.err.find("no runs of "), std::string::npos);
}

TEST_F(HistoryCli, TwoRunsAtOnceAreBothKept) {
    for (int i = 0; i < 40; ++i) m_dir.Write(Numbered("tree/f", i, ".c"), "int x;\n");
    // Each also writes the default history of the tests' data folder, shared with every other
    // test that runs meanwhile.
    std::vector<std::unique_ptr<CCliProcess>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::make_unique<CCliProcess>(
            m_dir.Path(), std::vector<std::string>{"--history-file", m_history, "tree"}));
    for (auto& run : runs) {
        const CliResult result = run->Wait();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
    }
    const auto kept = Runs();
    ASSERT_EQ(kept.size(), 4u);
    for (const auto& run : kept) EXPECT_EQ(run.at(5), "41");  // files
}

TEST_F(HistoryCli, HistoryThatCannotBeWrittenLeavesTheRunAsItIs) {
    const CliResult plain = Run({"--no-history", "--files", "tree"});
    ASSERT_EQ(plain.exitCode, 0);
    struct Case {
        const char* name;
        std::string bytes;  // empty: a folder in the file's place; "|": a named pipe
    };
    const Case cases[] = {{"notes", "my notes, not a database\n"}, {"folder", ""}, {"pipe", "|"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir.Path() / c.name;
        if (c.bytes.empty()) {
            fs::create_directories(path / "inside");
        } else if (c.bytes == "|") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            WriteBytes(path, c.bytes);
        }
        const CliResult result =
            RunCli(m_dir.Path(), {"--history-file", path.string(), "--files", "tree"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, plain.out);
        EXPECT_EQ(result.err.rfind("tallix-cli: the history was not written: ", 0), 0u)
            << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
        if (!c.bytes.empty() && c.bytes != "|") {
            EXPECT_EQ(ReadBytes(path), c.bytes);
        }
        // Nor is anything made beside it.
        EXPECT_FALSE(fs::exists(path.string() + "-journal"));
        EXPECT_FALSE(fs::exists(path.string() + "-wal"));
        // Reading it fails, with the reason, and changes nothing either.
        const CliResult read =
            RunCli(m_dir.Path(), {"--history-file", path.string(), "--history", "tree"});
        EXPECT_EQ(read.exitCode, 1);
        EXPECT_EQ(read.err.rfind("tallix-cli: cannot read the history: ", 0), 0u) << read.err;
    }
}

// The last run of the folder is the one compared with, by type only, and the run compared is
// written to the history in its turn.
TEST_F(HistoryCli, CompareLastTakesTheFoldersLastRun) {
    const CliResult none = Run({"--compare-last", "tree"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("cannot compare with the last run of "), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");

    ASSERT_EQ(Run({"tree"}).exitCode, 0);
    m_dir.Write("tree/main.c", "// one\nint main(void) { return 0; }\nint two;\n\n");
    m_dir.Write("tree/tool.py", "x = 1  # set\n");
    const CliResult grown = Run({"--compare-last", "tree"});
    EXPECT_EQ(grown.exitCode, 0) << grown.err;
    EXPECT_EQ(grown.out,
              "Type           Files  +/-  Lines  +/-  Code  +/-  Comment  +/-  Blank  +/-\n"
              "C source file      1    0      4   +1     2   +1        1    0      1    0\n"
              "Python script      1   +1      1   +1     1   +1        1   +1      0    0\n"
              "Total              2   +1      5   +2     3   +2        2   +1      1    0\n");
    // Now against the run that compared: nothing changed since.
    const CliResult json = Run({"--compare-last", "--format", "json", "tree"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"byFile\": false"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"delta\": {\"files\": 0, \"total\": 0, \"code\": 0"),
              std::string::npos)
        << json.out;
    EXPECT_EQ(Runs().size(), 3u);
}

#if defined(__linux__)
// A device is no database: nothing is written to it, and no journal is made beside it (as root,
// in the system's own /dev).
TEST_F(HistoryCli, ADeviceAsTheHistoryIsLeftAlone) {
    const fs::path journal = "/dev/null-journal";
    if (fs::exists(journal)) GTEST_SKIP() << journal << " is there already";
    const CliResult result = RunCli(m_dir.Path(), {"--history-file", "/dev/null", "tree"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err,
              "tallix-cli: the history was not written: cannot open /dev/null: it is no "
              "regular file\n");
    std::error_code ignored;
    EXPECT_FALSE(fs::remove(journal, ignored)) << "a journal was left beside /dev/null";
}
#endif

TEST(HistoryOptions, CommandsGoAloneAndCountNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--history", "a", "b"}, "the history's options count nothing: leave out 'b'"},
        {{"--history", "a", "--forget-run", "3"}, "go one at a time"},
        {{"--history", "a", "--format", "csv"}, "--format json"},
        {{"--forget-run", "3,x"}, "invalid --forget-run '3,x'"},
        {{"--forget-run", "0"}, "invalid --forget-run '0'"},
        {{"--forget-run", "3,"}, "invalid --forget-run '3,'"},
        {{"--history", ""}, "expected a folder"},
        {{"--compare-last", "--files"}, "the history keeps no files"},
        {{"--compare-last", "--compare", "old.json"}, "cannot go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_NE(ParseOptions(c.args).error.find(c.error), std::string::npos)
            << ParseOptions(c.args).error;
    }
    const ParseResult parsed = ParseOptions({"--forget-run", "3,17", "--history-file", "h"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.forgetRuns, (std::vector<std::int64_t>{3, 17}));
    EXPECT_EQ(parsed.options.historyPath, "h");
    EXPECT_TRUE(parsed.options.writeHistory);
    EXPECT_FALSE(ParseOptions({"--no-history", "."}).options.writeHistory);
}

#else

const std::vector<std::string> kHistoryOptions[] = {
    {"--no-history"},     {"--history", "tree"},          {"--forget-run", "1"},
    {"--forget", "tree"}, {"--history-file", "h.sqlite"}, {"--compare-last"},
};

TEST(HistoryOptions, BuildWithoutHistorySaysSoInOneLine) {
    CTempFolder dir;
    dir.Write("tree/main.c", "int x;\n");
    for (const std::vector<std::string>& option : kHistoryOptions) {
        SCOPED_TRACE(option[0]);
        std::vector<std::string> args = option;
        if (option[0] != "--history" && option[0] != "--forget" && option[0] != "--forget-run")
            args.push_back("tree");
        const CliResult result = RunCli(dir.Path(), args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tallix-cli: this build of tallix-cli keeps no history of runs\n");
    }
}

#endif

}  // namespace
