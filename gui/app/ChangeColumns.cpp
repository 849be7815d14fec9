/*
 * Matches the rows of a run with the outcome of a comparison and turns the differences into cell
 * and status texts. The file-by-file constructor lets CompareRows do the comparing, then fills two
 * indexes, one from stored rows and one for removed files. Both hold positions in m_changes.files,
 * so that vector must keep its order for as long as the object lives.
 */
#include "gui/app/ChangeColumns.h"

#include <QDir>

#include <unordered_map>

QString ChangeColumnHeading(int nColumn) {
    switch (nColumn) {
        case kTotalChangeColumn:
            return QStringLiteral("+/− Total");
        case kCodeChangeColumn:
            return QStringLiteral("+/− Code");
        case kCommentChangeColumn:
            return QStringLiteral("+/− Comment");
        case kBlankChangeColumn:
            return QStringLiteral("+/− Blank");
        case kFileChangeColumn:
            return QStringLiteral("Change");
        default:
            return {};
    }
}

// Takes a change column or the run's own count column of the same class, and subtracts before from
// after: 100 code lines then and 120 now give 20, the reverse -20. Columns that hold no count give
// 0.
std::int64_t ChangeOf(const FileChangeRow& row, int nColumn) {
    switch (nColumn) {
        case kTotalChangeColumn:
        case kTotalColumn:
            return row.after.nTotal - row.before.nTotal;
        case kCodeChangeColumn:
        case kCodeColumn:
            return row.after.nCode - row.before.nCode;
        case kCommentChangeColumn:
        case kCommentColumn:
            return row.after.nComment - row.before.nComment;
        case kBlankChangeColumn:
        case kBlankColumn:
            return row.after.nBlank - row.before.nBlank;
        default:
            return 0;
    }
}

QString ChangeCellText(const FileChangeRow& row, int nColumn) {
    // Tested first because IsChangeColumn holds for this column too; further down it would reach
    // ChangeOf and show a zero instead of the change's name.
    if (nColumn == kFileChangeColumn) return QString::fromLatin1(FileChangeName(row.change));
    if (!IsChangeColumn(nColumn)) return {};
    return QString::fromStdString(SignedText(ChangeOf(row, nColumn)));
}

CListComparison::CListComparison(const IRowSource& before, const IRowSource& after, QString against)
    : m_changes(CompareRows(before, after)), m_against(std::move(against)) {
    // The files are listed by path; the run's rows are matched with them by the same paths, in
    // counting order where a path comes twice.
    const std::vector<std::string> paths = RelativePaths(after);
    // The keys are views, so the paths in m_changes.files must stay untouched while this map is in
    // use.
    std::unordered_map<std::string_view, std::vector<std::int32_t>> byPath;
    byPath.reserve(m_changes.files.size());
    // Filled from the end so that back() is the earliest place still free. A path at places 4 and
    // 9 is stored as 9, 4: its first row takes 4, its second 9, and pop_back keeps a place from
    // being given twice.
    for (std::size_t i = m_changes.files.size(); i-- > 0;) {
        const FileChangeRow& file = m_changes.files[i];
        if (file.change == FileChange::Removed) continue;
        byPath[file.path].push_back(static_cast<std::int32_t>(i));
    }
    // -1 stays where no file matches, and OfRow answers nullptr for it.
    m_changeOfRow.assign(paths.size(), -1);
    for (std::size_t nRow = 0; nRow < paths.size(); ++nRow) {
        auto found = byPath.find(paths[nRow]);
        if (found == byPath.end() || found->second.empty()) continue;
        m_changeOfRow[nRow] = found->second.back();
        found->second.pop_back();
    }
    // Where the run counted one folder, a removed file is shown in the folder it was in there.
    std::string root;
    // With several folders the root stays empty, as a relative path alone does not tell which of
    // them the file was in; the row then shows only the relative folder.
    if (const RunOptions* pOptions = after.Options(); pOptions && pOptions->folders.size() == 1) {
        root = pOptions->folders.front().path;
        while (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
    }
    // The path is split at its last slash: root "/src/" and path "a/b.c" give the name "b.c" and
    // the folder "/src/a", before the separators are made native.
    for (std::size_t i = 0; i < m_changes.files.size(); ++i) {
        const FileChangeRow& file = m_changes.files[i];
        if (file.change != FileChange::Removed) continue;
        Removed& removed = m_removed.emplace_back();
        removed.nFile = i;
        const std::size_t nSlash = file.path.rfind('/');
        removed.name = nSlash == std::string::npos ? file.path : file.path.substr(nSlash + 1);
        std::string folder = root;
        if (nSlash != std::string::npos) {
            if (!folder.empty()) folder += '/';
            folder += file.path.substr(0, nSlash);
        }
        removed.folder = QDir::toNativeSeparators(QString::fromStdString(folder)).toStdString();
    }
}

// Neither index is filled here, so OfRow gives nullptr for every row and RemovedCount is 0.
CListComparison::CListComparison(RunChanges changes, QString against)
    : m_changes(std::move(changes)), m_against(std::move(against)) {}

// i must be below RemovedCount(); it is not checked. The type is read through nFile, and the line
// counts are left at their defaults.
RowView CListComparison::RemovedRow(std::size_t i) const {
    const Removed& removed = m_removed[i];
    RowView row;
    row.name = removed.name;
    row.folder = removed.folder;
    row.type = m_changes.files[removed.nFile].type;
    return row;
}

QString CListComparison::Describe() const {
    const TypeChange& total = m_changes.total;
    QString text;
    if (m_changes.byFile) {
        text = QStringLiteral("%1 added, %2 removed, %3 changed, %4 unchanged; ")
                   .arg(m_changes.added)
                   .arg(m_changes.removed)
                   .arg(m_changes.changed)
                   .arg(m_changes.unchanged);
    } else {
        // Without files to tell apart, only the change in their number can be given: 12 before and
        // 15 after read "files +3; ".
        text =
            QStringLiteral("files %1; ")
                .arg(QString::fromStdString(SignedText(total.after.nFiles - total.before.nFiles)));
    }
    text +=
        QStringLiteral("code %1, comment %2, blank %3")
            .arg(QString::fromStdString(SignedText(total.after.nCode - total.before.nCode)))
            .arg(QString::fromStdString(SignedText(total.after.nComment - total.before.nComment)))
            .arg(QString::fromStdString(SignedText(total.after.nBlank - total.before.nBlank)));
    return text;
}
