// tallix-cli --compare and --merge end to end: saved reports of real runs read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"
#include "core/export/JsonReport.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture and so its own temporary folder: it writes sources there, runs
// the tool on relative names such as "tree", and reads back output or saved reports. A report
// saved by one run is the input of a later one, so the order of runs within a test matters, while
// nothing passes from test to test.
class CompareCliTest : public ::testing::Test {
protected:
    // Takes the arguments by value because it puts the log option in front of them; the caller's
    // list stays as it was. The log goes into the temporary folder too, beside the reports.
    CliResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--log", m_dir.PathOf("log.txt")});
        return RunCli(m_dir.Path(), args);
    }
    CTempFolder m_dir;
};

}  // namespace

// A tree saved, changed in each way, and compared with the saved report: the changed files and
// the changes by type and in total, as the table and the document of changes give them.
TEST_F(CompareCliTest, ATreeChangedInEachWayAgainstItsSavedReport) {
    // Before the changes the tree holds 9 lines, 7 of them code: keep.c 1, grow.c 1, shrink.c 4,
    // gone.h 1 and sub/old.c 2.
    m_dir.Write("tree/keep.c", "int a;\n");
    m_dir.Write("tree/grow.c", "int a;\n");
    m_dir.Write("tree/shrink.c", "int a;\n// gone\n\nint b;\n");
    m_dir.Write("tree/gone.h", "int x;\n");
    m_dir.Write("tree/sub/old.c", "int a;\nint b;\n");
    // This must run before the edits below, as old.json is the state they are measured against.
    // The assertion stops the test here, since no comparison means anything without that report.
    ASSERT_EQ(Run({"--save", "old.json", "tree"}).exitCode, 0);

    m_dir.Write("tree/grow.c", "int a;\n/* more */\nint b;\n\n");
    m_dir.Write("tree/shrink.c", "int a;\n");
    fs::remove(m_dir.PathOf("tree/gone.h"));
    // The content stays the same and only the name changes. Files are matched by path, so this
    // counts as one removed and one added, not as a change.
    fs::rename(m_dir.PathOf("tree/sub/old.c"), m_dir.PathOf("tree/sub/new.c"));
    m_dir.Write("tree/added.c", "int z;\n");

    const CliResult files = Run({"--compare", "old.json", "--files", "tree"});
    ASSERT_EQ(files.exitCode, 0) << files.err;
    EXPECT_EQ(files.err, "");
    // The whole text is matched, so column widths and row order count as well. keep.c has no row
    // as it did not change, yet it is in the totals: the rows' lines are 1+0+4+1+2+0 = 8, and its
    // one line makes 9. The additions +1+3+2 cancel the losses -1-3-2, which gives the total of 0.
    EXPECT_EQ(files.out,
              "Change   Path       Lines  +/-  Code  +/-  Comment  +/-  Blank  +/-  Type\n"
              "added    added.c        1   +1     1   +1        0    0      0    0  C source file\n"
              "removed  gone.h         0   -1     0   -1        0    0      0    0  C header file\n"
              "changed  grow.c         4   +3     2   +1        1   +1      1   +1  C source file\n"
              "changed  shrink.c       1   -3     1   -1        0   -1      0   -1  C source file\n"
              "added    sub/new.c      2   +2     2   +2        0    0      0    0  C source file\n"
              "removed  sub/old.c      0   -2     0   -2        0    0      0    0  C source file\n"
              "Total                   9    0     7    0        1    0      1    0\n"
              "\n"
              "Type           Files  +/-  Lines  +/-  Code  +/-  Comment  +/-  Blank  +/-\n"
              "C source file      5   +1      9   +1     7   +1        1    0      1    0\n"
              "C header file      0   -1      0   -1     0   -1        0    0      0    0\n"
              "Total              5    0      9    0     7    0        1    0      1    0\n"
              "Files: 2 added, 2 removed, 2 changed, 1 unchanged\n");

    // The document of changes, and the run's own report saved beside it for the next time.
    const CliResult json =
        Run({"--compare", "old.json", "--format", "json", "--save", "new.json", "tree"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"format\": \"tallix-changes\""), std::string::npos);
    EXPECT_NE(json.out.find("\"counts\": {\"added\": 2, \"removed\": 2, \"changed\": 2, "
                            "\"unchanged\": 1}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("{\"path\": \"grow.c\", \"change\": \"changed\""), std::string::npos);
    // new.json was saved by a run that was itself comparing. Finding all 5 files unchanged shows
    // that it holds that run's counts and not those of old.json.
    const CliResult again = Run({"--compare", "new.json", "tree"});
    EXPECT_NE(again.out.find("Files: 0 added, 0 removed, 0 changed, 5 unchanged"),
              std::string::npos)
        << again.out;
}

// The earlier report counted otherwise is said in one line; one that cannot be read is refused
// before anything is counted.
TEST_F(CompareCliTest, ReportsCountedOtherwiseOrDamaged) {
    m_dir.Write("tree/a.c", "int a;\n");
    ASSERT_EQ(Run({"--save", "old.json", "tree"}).exitCode, 0);
    const CliResult other = Run({"--compare", "old.json", "--method", "0", "tree"});
    EXPECT_EQ(other.exitCode, 0);
    // The first run gave no method, so '1' here is the default as saved in the report. The
    // difference is only a notice on the error stream: the exit code stays 0.
    EXPECT_EQ(other.err,
              "tallix-cli: old.json was counted with --method '1', this run with '0': the "
              "changes include what that changes\n");

    m_dir.Write("bad.json", "{\"format\": \"tallix-results\",\n \"version\": 1,,}");
    const CliResult bad = Run({"--compare", "bad.json", "tree"});
    EXPECT_EQ(bad.exitCode, 2);
    // On the second line the space is column 1, "version" with its quotes takes 2 to 10, the colon
    // is 11, the digit 13 and the first comma 14, so the second comma is at 15.
    EXPECT_EQ(bad.err,
              "tallix-cli: bad.json: line 2, column 15: expected a member's name in "
              "quotes, found ','\n");
    EXPECT_EQ(bad.out, "");
}

// The merged report's totals are the sums of the reports', its paths below each run's folder;
// reports counted otherwise are refused, naming both.
TEST_F(CompareCliTest, MergeSumsTheReportsAndRefusesMixes) {
    m_dir.Write("one/a.c", "int a;\n// c\n\n");
    m_dir.Write("two/sub/b.c", "int b;\nint c;\n");
    m_dir.Write("two/d.h", "int d;\n");
    ASSERT_EQ(Run({"--save", "one.json", "one"}).exitCode, 0);
    ASSERT_EQ(Run({"--save", "two.json", "two"}).exitCode, 0);
    ASSERT_EQ(Run({"--merge", "one.json", "two.json", "--save", "all.json"}).exitCode, 0);
    const SavedReport one = ReadJsonReportFile(m_dir.PathOf("one.json"));
    const SavedReport two = ReadJsonReportFile(m_dir.PathOf("two.json"));
    const SavedReport all = ReadJsonReportFile(m_dir.PathOf("all.json"));
    // Sums are compared with the parts, whatever the counts are; the printed table further down
    // pins the actual numbers.
    EXPECT_EQ(all.totals.nFiles, one.totals.nFiles + two.totals.nFiles);
    EXPECT_EQ(all.totals.nBytes, one.totals.nBytes + two.totals.nBytes);
    EXPECT_EQ(all.totals.nTotal, one.totals.nTotal + two.totals.nTotal);
    EXPECT_EQ(all.totals.nCode, one.totals.nCode + two.totals.nCode);
    EXPECT_EQ(all.totals.nComment, one.totals.nComment + two.totals.nComment);
    EXPECT_EQ(all.totals.nBlank, one.totals.nBlank + two.totals.nBlank);
    // Checked with an assertion because Row(1) below needs the row to exist.
    ASSERT_EQ(all.rows.RowCount(), 3u);
    const std::string twoFolder = fs::weakly_canonical(m_dir.Path() / "two").string();
    // one.json gives a single row, so row 1 is the first from two.json. Only the start of its
    // folder is compared, as the file may lie in a subfolder such as sub.
    EXPECT_EQ(all.rows.Row(1).folder.substr(0, twoFolder.size()), twoFolder);
    ASSERT_NE(all.rows.Options(), nullptr);
    EXPECT_EQ(all.rows.Options()->folders.size(), 2u);

    const CliResult table = Run({"--merge", "one.json", "two.json"});
    EXPECT_EQ(table.exitCode, 0);
    // Three files with 3+2+1 = 6 lines, of which 1+2+1 = 4 are code, and 4 of 6 is 66.7 percent.
    EXPECT_NE(table.out.find("\nTotal              3      6     4        1      1   66.7\n"),
              std::string::npos)
        << table.out;

    // Both reports count the same folder as two.json, which merged without trouble, and each
    // differs from it in one option, so that option alone causes the refusal.
    ASSERT_EQ(Run({"--classic", "--save", "classic.json", "two"}).exitCode, 0);
    ASSERT_EQ(Run({"--exclude", "*.h", "--save", "fewer.json", "two"}).exitCode, 0);
    const std::pair<std::string, std::string> refused[] = {
        {"classic.json",
         "tallix-cli: cannot merge one.json and classic.json: one.json was "
         "counted by every language's rules, classic.json as Tallix always has "
         "(--classic)\n"},
        {"fewer.json",
         "tallix-cli: cannot merge one.json and fewer.json: they differ in "
         "--exclude, '' and '*.h'\n"},
    };
    for (const auto& [other, message] : refused) {
        const CliResult result = Run({"--merge", "one.json", other});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, message);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(Run({"--merge", "one.json", "--pattern", "*.c"}).err,
              "tallix-cli: --merge reads saved reports and counts nothing: --pattern does not "
              "apply\n");
}

// A sorted report still says which mode counted it.
TEST_F(CompareCliTest, ASortedJsonReportKeepsItsMode) {
    m_dir.Write("tree/a.c", "int a;\n");
    // With one file there is nothing to reorder; what matters is that the report written after
    // sorting still carries the mode.
    const CliResult result = Run({"--classic", "--sort", "code", "--format", "json", "tree"});
    EXPECT_NE(result.out.find("\"mode\": \"classic\""), std::string::npos) << result.out;
}
