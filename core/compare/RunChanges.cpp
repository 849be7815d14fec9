/*
 * Compares two runs, by type from their summaries and, when the rows are at hand, file by file.
 * KeyedPaths gives each row a key relative to the folder its run counted, so the same tree counted
 * from two places still matches. CompareRows looks the later run's keys up among the earlier
 * run's, marks what it has matched, and takes what is left over as removed. The files are then
 * sorted by key, and the keys are dropped.
 */
#include "core/compare/RunChanges.h"

#include <algorithm>
#include <unordered_map>

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"

namespace {

// A separator the folders of this platform's rows may hold.
bool IsSeparator(char c) { return c == '/' || IsPathSeparator(c); }

std::string_view WithoutTrailingSeparators(std::string_view folder) {
    while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
    return folder;
}

// Whether folder is root or lies below it; rest is what follows root's separator then.
bool LiesIn(std::string_view folder, std::string_view root, std::string_view& rest) {
    // The root is expected without trailing separators. The text must match exactly, letter case
    // included, and end at a separator: "src" holds "src/a" but not "src2".
    if (folder.size() < root.size() || folder.substr(0, root.size()) != root) return false;
    if (folder.size() == root.size()) {
        rest = {};
        return true;
    }
    if (!IsSeparator(folder[root.size()])) return false;
    rest = folder.substr(root.size() + 1);
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);  // "tree//sub"
    return true;
}

// The deepest folder that holds every row's folder.
std::string CommonFolder(const IRowSource& rows) {
    if (rows.RowCount() == 0) return {};
    // A view into the first row's folder that is only ever shortened, so that text must stay valid
    // while the other rows are read.
    std::string_view common = rows.Row(0).folder;
    std::string_view rest;
    for (std::size_t row = 1; row < rows.RowCount(); ++row) {
        const std::string_view folder = rows.Row(row).folder;
        while (!LiesIn(folder, common, rest)) {
            std::size_t cut = common.size();
            while (cut > 0 && !IsSeparator(common[cut - 1])) --cut;
            // Cuts off the last part together with its separator. For "src/a/x" and "src/ab" the
            // common folder shrinks to "src/a" and then to "src". It ends up empty when nothing is
            // shared, and the break then stops a loop that could not shorten it further.
            common = common.substr(0, cut == 0 ? 0 : cut - 1);
            if (common.empty()) break;
        }
    }
    return std::string(common);
}

struct KeyedPath {
    std::string key;    // what matches a row with the other run's
    std::string shown;  // the path a user is shown
};

// Returns one entry per row at the row's own index; CompareRows relies on this to get from a path
// back to its row. The roots are the counted folders as typed or, without any recorded, the one
// folder common to the rows.
std::vector<KeyedPath> KeyedPaths(const IRowSource& rows) {
    std::vector<std::string> roots;
    std::vector<std::string> typed;
    if (const RunOptions* options = rows.Options(); options && !options->folders.empty()) {
        for (const CountedFolder& folder : options->folders) {
            roots.emplace_back(WithoutTrailingSeparators(folder.path));
            typed.push_back(folder.path);
        }
    } else {
        roots.push_back(CommonFolder(rows));
        typed.push_back(roots.back());
    }
    const bool several = roots.size() > 1;
    std::vector<KeyedPath> paths;
    paths.reserve(rows.RowCount());
    std::string relative;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const RowView view = rows.Row(row);
        std::string_view rest;
        std::size_t root = 0;
        while (root < roots.size() && !LiesIn(view.folder, roots[root], rest)) ++root;
        KeyedPath& path = paths.emplace_back();
        if (root == roots.size()) {
            // Not below any folder counted: matched by its whole path.
            rest = view.folder;
            path.key = "\x01";
        } else if (several) {
            // With several roots the key starts with the root's position, not its name, so equal
            // relative paths below different roots stay apart. The second root "lib/" and its file
            // "a.c" give a key of "1", the byte 1 and "a.c", shown as "lib/a.c".
            path.key = std::to_string(root) + '\x01';
            path.shown = std::string(WithoutTrailingSeparators(typed[root])) + '/';
        }
        relative.clear();
        // Both kinds of separator become a slash, so rows written with different separators can
        // still match.
        for (const char c : rest) relative += IsSeparator(c) ? '/' : c;
        if (!relative.empty()) relative += '/';
        relative += view.name;
        path.key += relative;
        path.shown += relative;
    }
    return paths;
}

// Orders without regard to ASCII letter case, then by length, then by exact bytes, so only
// identical strings tie. The unsigned casts put bytes above 127 after ASCII whether or not char is
// signed.
bool LessByPath(const std::string& a, const std::string& b) {
    const std::size_t length = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const char x = ToLowerAscii(a[i]);
        const char y = ToLowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool SameCounts(const FileStats& a, const FileStats& b) {
    return a.nTotal == b.nTotal && a.nCode == b.nCode && a.nComment == b.nComment &&
           a.nBlank == b.nBlank;
}

}  // namespace

const char* FileChangeName(FileChange change) {
    switch (change) {
        case FileChange::Added:
            return "added";
        case FileChange::Removed:
            return "removed";
        case FileChange::Changed:
            return "changed";
        case FileChange::Unchanged:
            return "unchanged";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

std::vector<std::string> RelativePaths(const IRowSource& rows) {
    std::vector<std::string> paths;
    for (KeyedPath& path : KeyedPaths(rows)) paths.push_back(std::move(path.shown));
    return paths;
}

// Types of the later run come first, in its order, followed by those found only in the earlier
// one. A type missing on one side gets its name there and keeps the counts a new SummaryRow starts
// with.
RunChanges CompareSummaries(const TypeSummary& before, const TypeSummary& after) {
    RunChanges changes;
    std::unordered_map<std::string, std::size_t> earlier;
    for (std::size_t i = 0; i < before.rows.size(); ++i) earlier.emplace(before.rows[i].strType, i);
    std::vector<bool> matched(before.rows.size(), false);
    for (const SummaryRow& row : after.rows) {
        TypeChange& change = changes.types.emplace_back();
        change.type = row.strType;
        change.after = row;
        change.before.strType = row.strType;
        if (const auto found = earlier.find(row.strType); found != earlier.end()) {
            change.before = before.rows[found->second];
            matched[found->second] = true;
        }
    }
    for (std::size_t i = 0; i < before.rows.size(); ++i) {
        if (matched[i]) continue;
        TypeChange& change = changes.types.emplace_back();
        change.type = before.rows[i].strType;
        change.before = before.rows[i];
        change.after.strType = change.type;
    }
    changes.total = {"Total", before.total, after.total};
    return changes;
}

RunChanges CompareRows(const IRowSource& before, const IRowSource& after) {
    RunChanges changes = CompareSummaries(SummarizeByType(before), SummarizeByType(after));
    changes.byFile = true;
    std::vector<KeyedPath> beforePaths = KeyedPaths(before);
    std::vector<KeyedPath> afterPaths = KeyedPaths(after);
    std::unordered_map<std::string, std::size_t> earlier;
    earlier.reserve(beforePaths.size());
    // The key is altered in place, so a second "a.c" becomes "a.c" plus the byte 2 and can be
    // looked up under that key.
    for (std::size_t i = 0; i < beforePaths.size(); ++i) {
        // A path twice (a report put together by hand) stays two files.
        while (!earlier.emplace(beforePaths[i].key, i).second) beforePaths[i].key += '\x02';
    }
    std::vector<bool> matched(beforePaths.size(), false);
    std::vector<std::pair<std::string, FileChangeRow>> files;
    files.reserve(beforePaths.size() + afterPaths.size());
    for (std::size_t i = 0; i < afterPaths.size(); ++i) {
        const RowView now = after.Row(i);
        FileChangeRow row;
        row.path = afterPaths[i].shown;
        row.type = std::string(now.type);
        row.after = now.stats;
        auto found = earlier.find(afterPaths[i].key);
        // Repeats the same lengthening for the later run, so the second "a.c" here pairs with the
        // second one there. A third finds no partner and counts as added.
        while (found != earlier.end() && matched[found->second]) {
            afterPaths[i].key += '\x02';
            found = earlier.find(afterPaths[i].key);
        }
        if (found == earlier.end()) {
            row.change = FileChange::Added;
            ++changes.added;
        } else {
            matched[found->second] = true;
            const RowView then = before.Row(found->second);
            row.before = then.stats;
            // A file whose type differs is changed even if its four line counts are equal. Equal
            // counts and type make it unchanged, whatever its text, since only these are compared.
            const bool same = SameCounts(then.stats, now.stats) && then.type == now.type;
            row.change = same ? FileChange::Unchanged : FileChange::Changed;
            ++(same ? changes.unchanged : changes.changed);
        }
        files.emplace_back(std::move(afterPaths[i].key), std::move(row));
    }
    // Runs after the later rows have all been matched; an earlier row still unmarked has no
    // counterpart.
    for (std::size_t i = 0; i < beforePaths.size(); ++i) {
        if (matched[i]) continue;
        const RowView then = before.Row(i);
        FileChangeRow row;
        row.path = beforePaths[i].shown;
        row.type = std::string(then.type);
        row.before = then.stats;
        row.change = FileChange::Removed;
        ++changes.removed;
        files.emplace_back(std::move(beforePaths[i].key), std::move(row));
    }
    // Sorting goes by key rather than by the path shown, so with several roots the files stay
    // grouped by root.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return LessByPath(a.first, b.first); });
    changes.files.reserve(files.size());
    for (auto& file : files) changes.files.push_back(std::move(file.second));
    return changes;
}

// Only a rise needs a sign added: 3 gives "+3", -2 gives "-2" and 0 stays "0".
std::string SignedText(std::int64_t change) {
    if (change > 0) return "+" + std::to_string(change);
    return std::to_string(change);
}
