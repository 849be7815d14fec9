/*
 * Checks how two counted runs are compared and how saved reports are merged. The runs are row
 * stores built in memory from short lists of files, so no folder is walked and no source file is
 * read. CompareRows has to pair files by their path below the counted folder, while
 * CompareSummaries has only figures by type to work from. The merge tests wrap the same kind of
 * store as a saved report, then check that files and totals add up, or that reports counted under
 * different options are refused with a message that says why.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/compare/MergeReports.h"
#include "core/compare/RunChanges.h"
#include "core/fs/Paths.h"
#include "core/run/RowStore.h"

namespace {

struct File {
    std::string path;  // below the counted folder
    FileStats stats;
    // Left out of most lists below, so a file is a C source unless its test gives another type.
    std::string type = "C source file";
};

// The total is derived from the three kinds of line, so it cannot disagree with them: Lines(5, 1,
// 1) gives {10, 7, 5, 1, 1}. The first member is the same 10 for every file, which leaves only the
// line counts and the type to tell two files apart.
FileStats Lines(std::int64_t code, std::int64_t comment, std::int64_t blank) {
    return FileStats{10, code + comment + blank, code, comment, blank};
}

// The rows of a run of `root` (as typed, and its absolute form), recording its options.
CRowStore RowsOf(const std::string& root, const std::string& absolute,
                 const std::vector<File>& files, bool recordOptions = true) {
    CRowStore rows;
    if (recordOptions) {
        // The rows below carry the folder as typed only, so its absolute form can be learnt from
        // these options alone. Without them the store stands for a report that does not say what
        // was counted.
        RunOptions options;
        options.pattern = "*.c;*.h";
        options.folders = {{root, absolute}};
        rows.SetOptions(options);
    }
    // The root must not be empty, since the loop looks at its last character.
    for (const File& file : files) {
        // Joined as the walk joins them: "tree/" and "tree" give "tree/a.c".
        const std::string full = (root.back() == '/' ? root : root + "/") + file.path;
        // The second value is where the file name starts within the full path. For
        // "old/tree/sub/old-name.c" the last slash is at 12, so the name starts at 13 and the rest
        // is the folder.
        rows.Add({full, full.rfind('/') + 1, file.type, file.stats});
    }
    return rows;
}

// The map points into changes.files and copies nothing, so changes must outlive it and stay
// unaltered. Two rows with the same path would fold into one entry, which the size check in the
// test then shows.
std::map<std::string, const FileChangeRow*> ByPath(const RunChanges& changes) {
    std::map<std::string, const FileChangeRow*> files;
    for (const FileChangeRow& file : changes.files) files[file.path] = &file;
    return files;
}

}  // namespace

// The tree as it was, counted where it lay then, and as it is, counted elsewhere: each file's
// change and the changes by type and in total.
TEST(RunChanges, EachTreeChangeIsTheFileChangeItMakes) {
    // The two roots differ in name, place and trailing slash, so files can pair up only by what
    // follows the root: "old/tree/keep.c" with "tree/keep.c".
    const CRowStore before = RowsOf("old/tree", "/home/old/tree",
                                    {{"keep.c", Lines(5, 1, 1)},
                                     {"grow.c", Lines(5, 1, 1)},
                                     {"shrink.c", Lines(5, 1, 1)},
                                     {"gone.h", Lines(2, 0, 0), "C header file"},
                                     {"sub/old-name.c", Lines(3, 0, 1)},
                                     {"retyped.inc", Lines(4, 0, 0), "C header file"}});
    const CRowStore after = RowsOf("tree/", "/srv/tree",
                                   {{"keep.c", Lines(5, 1, 1)},
                                    {"grow.c", Lines(9, 2, 1)},
                                    {"shrink.c", Lines(1, 1, 0)},
                                    {"sub/new-name.c", Lines(3, 0, 1)},
                                    {"retyped.inc", Lines(4, 0, 0)},
                                    {"Added.c", Lines(7, 0, 0)}});
    const RunChanges changes = CompareRows(before, after);
    ASSERT_TRUE(changes.byFile);

    // Figures are after minus before, and a file absent on one side counts as zero there. So
    // grow.c, from 5 code lines to 9, gives 4, and gone.h, which had 2, gives -2. A renamed file
    // is not recognised as such: it shows as one removal and one addition.
    const struct {
        const char* path;
        FileChange change;
        std::int64_t code, comment, blank;  // after minus before
    } expected[] = {
        {"keep.c", FileChange::Unchanged, 0, 0, 0},
        {"grow.c", FileChange::Changed, 4, 1, 0},
        {"shrink.c", FileChange::Changed, -4, 0, -1},
        {"gone.h", FileChange::Removed, -2, 0, 0},
        {"sub/old-name.c", FileChange::Removed, -3, 0, -1},
        {"sub/new-name.c", FileChange::Added, 3, 0, 1},
        {"retyped.inc", FileChange::Changed, 0, 0, 0},  // same lines, another type
        {"Added.c", FileChange::Added, 7, 0, 0},
    };
    const auto files = ByPath(changes);
    // Checked before the loop, so that a row the table does not expect fails the test too; the
    // loop alone would only find missing ones.
    ASSERT_EQ(files.size(), std::size(expected));
    for (const auto& want : expected) {
        ASSERT_TRUE(files.count(want.path)) << want.path;
        const FileChangeRow& file = *files.at(want.path);
        EXPECT_EQ(file.change, want.change) << want.path;
        EXPECT_EQ(file.after.nCode - file.before.nCode, want.code) << want.path;
        EXPECT_EQ(file.after.nComment - file.before.nComment, want.comment) << want.path;
        EXPECT_EQ(file.after.nBlank - file.before.nBlank, want.blank) << want.path;
    }
    // The four counts cover each of the eight paths once: 2 + 2 + 3 + 1.
    EXPECT_EQ(changes.added, 2);
    EXPECT_EQ(changes.removed, 2);
    EXPECT_EQ(changes.changed, 3);
    EXPECT_EQ(changes.unchanged, 1);
    // By path, case ignored, so that a listing reads as a tree.
    EXPECT_EQ(changes.files.front().path, "Added.c");
    EXPECT_EQ(changes.files.back().path, "sub/old-name.c");

    // The C sources gained two files; the headers lost both of theirs, and are still listed.
    ASSERT_EQ(changes.types.size(), 2u);
    EXPECT_EQ(changes.types[0].type, "C source file");
    EXPECT_EQ(changes.types[0].after.nFiles - changes.types[0].before.nFiles, 2);
    // One term for each file: grow.c +4, shrink.c -4, old-name.c -3, new-name.c +3, retyped.inc +4
    // and Added.c +7, which makes 11. The retyped file counts in full, because its 4 lines
    // belonged to the headers before.
    EXPECT_EQ(changes.types[0].after.nCode - changes.types[0].before.nCode, 4 - 4 - 3 + 3 + 4 + 7);
    EXPECT_EQ(changes.types[1].type, "C header file");
    EXPECT_EQ(changes.types[1].after.nFiles, 0);
    EXPECT_EQ(changes.types[1].before.nFiles, 2);
    // Six files on each side: the two added make up for the two removed.
    EXPECT_EQ(changes.total.after.nFiles - changes.total.before.nFiles, 0);
    // The retyped file has no term here, since moving between types leaves the total as it was. In
    // its place come the 2 lines lost with gone.h, and the sum is 5.
    EXPECT_EQ(changes.total.after.nCode - changes.total.before.nCode, 4 - 4 - 2 - 3 + 3 + 7);
}

// A report of an older build names no counted folder: the deepest folder holding every file
// stands in for it.
TEST(RunChanges, AReportWithoutOptionsIsTakenBelowItsCommonFolder) {
    // The deepest folder common to both files is /a/proj/src, not the /a/proj they were built
    // from. Taken below it they are x.c and deep/y.c, the very paths of the newer run. Taken below
    // /a/proj they would be src/x.c and src/deep/y.c, and nothing would match.
    const CRowStore before =
        RowsOf("/a/proj", "/a/proj",
               {{"src/x.c", Lines(1, 0, 0)}, {"src/deep/y.c", Lines(1, 0, 0)}}, false);
    const CRowStore after = RowsOf("/b/proj/src", "/b/proj/src",
                                   {{"x.c", Lines(2, 0, 0)}, {"deep/y.c", Lines(1, 0, 0)}});
    const RunChanges changes = CompareRows(before, after);
    EXPECT_EQ(changes.changed, 1);
    EXPECT_EQ(changes.unchanged, 1);
    EXPECT_EQ(changes.added + changes.removed, 0);
}

// Several folders are matched one by one in the order they were named, whatever their names.
TEST(RunChanges, SeveralFoldersAreMatchedInTheirOrder) {
    // Both folders hold an a.c, so a path below the folder is not enough to tell the files apart;
    // the folder's place in the list has to decide. Only the first file's code count varies, the
    // second always has 1 line.
    auto twoFolders = [](const std::string& first, const std::string& second, std::int64_t code) {
        CRowStore rows;
        RunOptions options;
        options.folders = {{first, "/" + first}, {second, "/" + second}};
        rows.SetOptions(options);
        rows.Add({first + "/a.c", first.size() + 1, "C source file", Lines(code, 0, 0)});
        rows.Add({second + "/a.c", second.size() + 1, "C source file", Lines(1, 0, 0)});
        return rows;
    };
    const RunChanges changes =
        CompareRows(twoFolders("v1", "lib1", 1), twoFolders("v2", "lib2", 5));
    ASSERT_EQ(changes.files.size(), 2u);
    // The paths shown are those of the newer run, folder included. v2 comes before lib2 because
    // the folders keep their order; sorting by whole path would turn them round.
    EXPECT_EQ(changes.files[0].path, "v2/a.c");
    EXPECT_EQ(changes.files[0].change, FileChange::Changed);
    EXPECT_EQ(changes.files[1].path, "lib2/a.c");
    EXPECT_EQ(changes.files[1].change, FileChange::Unchanged);
}

// What the history keeps of a run: its summary, compared type by type, no file known.
TEST(RunChanges, SummariesAloneGiveTheChangesByType) {
    TypeSummary before;
    // The figures after the type are files, total lines, code, comment and blank, so 30 is 20 + 5
    // + 5.
    before.rows = {{"C source file", 2, 30, 20, 5, 5}, {"Perl script", 1, 10, 8, 1, 1}};
    before.total = {"Total", 3, 40, 28, 6, 6};
    TypeSummary after;
    after.rows = {{"Rust source file", 1, 5, 4, 0, 1}, {"C source file", 3, 45, 30, 8, 7}};
    after.total = {"Total", 4, 50, 34, 8, 8};
    const RunChanges changes = CompareSummaries(before, after);
    EXPECT_FALSE(changes.byFile);
    EXPECT_TRUE(changes.files.empty());
    ASSERT_EQ(changes.types.size(), 3u);
    // Types come in the order of the newer summary, and a type found only in the older one follows
    // at the end. The side that lacks a type holds zeros, so a difference can be taken without
    // asking whether the type was there.
    EXPECT_EQ(changes.types[0].type, "Rust source file");
    EXPECT_EQ(changes.types[0].before.nFiles, 0);
    EXPECT_EQ(changes.types[1].after.nCode - changes.types[1].before.nCode, 10);
    EXPECT_EQ(changes.types[2].type, "Perl script");
    EXPECT_EQ(changes.types[2].after.nTotal, 0);
    EXPECT_EQ(changes.total.after.nTotal - changes.total.before.nTotal, 10);
}

// Only a gain needs its sign added; zero stays bare, as it has no direction.
TEST(RunChanges, SignedTextShowsTheDirection) {
    EXPECT_EQ(SignedText(3), "+3");
    EXPECT_EQ(SignedText(-2), "-2");
    EXPECT_EQ(SignedText(0), "0");
}

namespace {

// Takes the store by value, because it sets the mode on it and then moves it into the report. The
// totals must be added up before that move, as the rows cannot be relied on afterwards.
SavedReport Report(const std::string& source, CRowStore rows,
                   CountMode mode = CountMode::kLanguages) {
    SavedReport report;
    report.source = source;
    report.hasMode = true;
    rows.SetMode(mode);
    for (std::size_t row = 0; row < rows.RowCount(); ++row) report.totals.Add(rows.Row(row).stats);
    report.rows = std::move(rows);
    return report;
}

}  // namespace

// The merged report holds every file of each, below the absolute folder its run counted, and
// totals that are the sums of the reports'.
TEST(MergeReports, HoldsEveryFileBelowItsFolderAndTheSumOfTheTotals) {
    std::vector<SavedReport> reports;
    // The root "." says nothing about where the files lay, so the folder expected below can only
    // come from the recorded absolute path. Both reports have an x.c, and the folder is what keeps
    // the two rows apart.
    reports.push_back(Report("a.json", RowsOf(".", "/scratch/a", {{"x.c", Lines(3, 1, 1)}})));
    reports.push_back(
        Report("b.json",
               RowsOf("b", "/scratch/b", {{"x.c", Lines(2, 0, 0)}, {"sub/y.h", Lines(9, 9, 9)}})));
    RunTotals sum;
    for (const SavedReport& report : reports) {
        sum.nFiles += report.totals.nFiles;
        sum.nBytes += report.totals.nBytes;
        sum.nTotal += report.totals.nTotal;
        sum.nCode += report.totals.nCode;
        sum.nComment += report.totals.nComment;
        sum.nBlank += report.totals.nBlank;
    }
    const MergedReports merged = MergeReports(reports);
    EXPECT_EQ(merged.totals, sum);
    ASSERT_EQ(merged.rows.RowCount(), 3u);
    EXPECT_EQ(merged.rows.Row(0).folder, "/scratch/a");
    EXPECT_EQ(merged.rows.Row(1).folder, "/scratch/b");
    // Joined by the platform's separator, as the walk joins a folder and its subfolder.
    EXPECT_EQ(merged.rows.Row(2).folder, std::string("/scratch/b") + kPathSeparator + "sub");
    ASSERT_NE(merged.rows.Options(), nullptr);
    EXPECT_EQ(merged.rows.Options()->pattern, "*.c;*.h");
    // The merged options list the folders of both reports in the order of the reports, while the
    // pattern, alike in both, is kept once.
    ASSERT_EQ(merged.rows.Options()->folders.size(), 2u);
    EXPECT_EQ(merged.rows.Options()->folders[1].path, "/scratch/b");
}

// Lines counted otherwise do not add up: such mixes are refused, naming both files and what
// differs.
TEST(MergeReports, RefusesReportsCountedOtherwise) {
    auto base = [] { return RowsOf("t", "/t", {{"x.c", Lines(1, 0, 0)}}); };
    // Changes one option of an otherwise equal store, so that each case can be refused for that
    // one reason only. It reads the options through the pointer, so the base store must have
    // recorded some.
    auto with = [&](auto change) {
        CRowStore rows = base();
        RunOptions options = *rows.Options();
        change(options);
        rows.SetOptions(options);
        return rows;
    };
    // The message is the part that follows the common opening. Values are shown as the command
    // line has them, so useIgnoreFiles = false reads as --no-ignore 'yes', with the sense turned
    // round.
    const struct {
        CRowStore second;
        CountMode mode;
        std::string message;
    } cases[] = {
        {base(), CountMode::kClassic,
         "a.json was counted by every language's rules, b.json as "
         "Tallix always has (--classic)"},
        {with([](RunOptions& o) { o.pattern = "*.c"; }), CountMode::kLanguages,
         "they differ in --pattern, '*.c;*.h' and '*.c'"},
        {with([](RunOptions& o) { o.method = MixedLineMethod::kCode; }), CountMode::kLanguages,
         "they differ in --method, '1' and '0'"},
        {with([](RunOptions& o) { o.useIgnoreFiles = false; }), CountMode::kLanguages,
         "they differ in --no-ignore, 'no' and 'yes'"},
        {with([](RunOptions& o) { o.includeSubfolders = false; }), CountMode::kLanguages,
         "they differ in --no-subfolders"},
        {RowsOf("t", "/t", {{"x.c", Lines(1, 0, 0)}}, false), CountMode::kLanguages,
         "b.json does not record the options"},
    };
    for (const auto& [second, mode, message] : cases) {
        std::vector<SavedReport> reports;
        reports.push_back(Report("a.json", base()));
        CRowStore copy;
        // The store is rebuilt from the constant case, as Report needs one of its own to alter and
        // move. Absent options must stay absent, or the last case would no longer test a report
        // without them.
        copy.SetOptions(second.Options() ? std::optional<RunOptions>(*second.Options())
                                         : std::nullopt);
        for (std::size_t row = 0; row < second.RowCount(); ++row) {
            const RowView view = second.Row(row);
            // Puts the path together again from its two halves: folder "t" and name "x.c" give
            // "t/x.c", with the name at 2.
            const std::string full = std::string(view.folder) + "/" + std::string(view.name);
            copy.Add({full, view.folder.size() + 1, std::string(view.type), view.stats});
        }
        reports.push_back(Report("b.json", std::move(copy), mode));
        try {
            MergeReports(reports);
            // Reached only if the merge did not throw. ADD_FAILURE records this and lets the
            // remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "merged: " << message;
        } catch (const CReportError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with the opening.
            EXPECT_EQ(what.rfind("cannot merge a.json and b.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}
