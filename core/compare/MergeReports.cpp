/*
 * Joins saved reports into one row store and one set of totals. Each report is first checked
 * against the first one by RefuseMix, which throws before anything is merged. Then the rows are
 * copied with their folders rewritten by MergedFolder from the path as typed to the absolute one,
 * and the counted folders are gathered into a single options record. That record is handed to the
 * store last, once it is complete.
 */
#include "core/compare/MergeReports.h"

#include "core/fs/Paths.h"
#include "core/run/CountedFile.h"

namespace {

bool IsSeparator(char c) { return c == '/' || IsPathSeparator(c); }

const char* ModeText(const SavedReport& report) {
    if (!report.hasMode) return "in a mode it does not record (an older report)";
    return report.rows.Mode() == CountMode::kClassic ? "as Tallix always has (--classic)"
                                                     : "by every language's rules";
}

// The mode is compared before the options, so a difference in mode is the one reported. Two
// reports that both lack a mode pass that test.
void RefuseMix(const SavedReport& first, const SavedReport& other) {
    if (first.hasMode != other.hasMode || (first.hasMode && first.rows.Mode() != other.rows.Mode()))
        throw CReportError("cannot merge " + first.source + " and " + other.source + ": " +
                           first.source + " was counted " + ModeText(first) + ", " + other.source +
                           " " + ModeText(other));
    const RunOptions* a = first.rows.Options();
    const RunOptions* b = other.rows.Options();
    // True when exactly one of the two has options; past the next check both pointers are set.
    if (!a != !b) {
        const SavedReport& without = a ? other : first;
        throw CReportError("cannot merge " + first.source + " and " + other.source + ": " +
                           without.source +
                           " does not record the options it was counted with (an older "
                           "report); count it again");
    }
    if (!a) return;
    if (const auto difference = FirstOptionDifference(*a, *b))
        throw CReportError("cannot merge " + first.source + " and " + other.source +
                           ": they differ in " + difference->option + ", '" +
                           ShortOptionValue(difference->first) + "' and '" +
                           ShortOptionValue(difference->second) + "'");
}

// The folder of a row below its counted folder as typed, rewritten below the absolute one.
std::string MergedFolder(std::string_view folder, const RunOptions& options) {
    // The first counted folder that matches wins, and a folder below none of them is returned as
    // it came. With path "src/" and absolute "/w/src", the row folder "src/lib" becomes
    // "/w/src/lib" where the separator is a slash.
    for (const CountedFolder& counted : options.folders) {
        std::string_view root = counted.path;
        while (!root.empty() && IsSeparator(root.back())) root.remove_suffix(1);
        if (folder.substr(0, root.size()) != root) continue;
        if (folder.size() == root.size()) return counted.absolute;
        // Keeps "src" from claiming "src2", which merely starts with the same letters.
        if (!IsSeparator(folder[root.size()])) continue;
        std::string merged = counted.absolute;
        if (merged.empty() || !IsSeparator(merged.back())) merged += kPathSeparator;
        merged.append(folder.substr(root.size() + 1));
        return merged;
    }
    return std::string(folder);
}

}  // namespace

MergedReports MergeReports(const std::vector<SavedReport>& reports) {
    MergedReports merged;
    if (reports.empty()) return merged;
    // Comparing with the first report is enough, since those that agree with it in mode and
    // options agree with each other. It also ensures that either all reports have options or none
    // has, which the use of options in the loop below depends on.
    for (std::size_t i = 1; i < reports.size(); ++i) RefuseMix(reports.front(), reports[i]);

    merged.rows.SetMode(reports.front().rows.Mode());
    std::optional<RunOptions> options;
    if (const RunOptions* first = reports.front().rows.Options()) {
        options = *first;
        options->folders.clear();
    }
    CountedFile file;
    for (const SavedReport& report : reports) {
        const RunOptions* own = report.rows.Options();
        if (own) {
            // The absolute folder is stored as the typed path too, because the merged rows now
            // begin with it; later matching of rows to counted folders goes by that path.
            for (const CountedFolder& folder : own->folders)
                options->folders.push_back({folder.absolute, folder.absolute});
        }
        for (std::size_t row = 0; row < report.rows.RowCount(); ++row) {
            const RowView view = report.rows.Row(row);
            file.fullPath = own ? MergedFolder(view.folder, *own) : std::string(view.folder);
            if (file.fullPath.empty() || !IsSeparator(file.fullPath.back()))
                file.fullPath += kPathSeparator;
            // Marks where the name starts in fullPath, so it must be taken after the separator is
            // added and before the name is.
            file.nameStart = file.fullPath.size();
            file.fullPath += view.name;
            file.typeName = std::string(view.type);
            file.stats = view.stats;
            merged.rows.Add(file);
        }
        const RunTotals& t = report.totals;
        merged.totals.nFiles += t.nFiles;
        merged.totals.nBytes += t.nBytes;
        merged.totals.nTotal += t.nTotal;
        merged.totals.nCode += t.nCode;
        merged.totals.nComment += t.nComment;
        merged.totals.nBlank += t.nBlank;
    }
    merged.rows.SetOptions(std::move(options));
    return merged;
}
