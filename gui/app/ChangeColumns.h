// A comparison with an earlier run as the results list and the summary show it: the change of
// each stored row of this run, the files that are gone (kept here, outside the row store, so that
// Save, the totals and the summary of the run stay the run's), and the columns that show them.
#pragma once

#include "core/compare/RunChanges.h"
#include "core/run/RowStore.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The columns a comparison adds after the run's own seven.
inline constexpr int kTotalChangeColumn = kColumnCount;
inline constexpr int kCodeChangeColumn = kColumnCount + 1;
inline constexpr int kCommentChangeColumn = kColumnCount + 2;
inline constexpr int kBlankChangeColumn = kColumnCount + 3;
inline constexpr int kFileChangeColumn = kColumnCount + 4;
inline constexpr int kChangeColumnEnd = kColumnCount + 5;
inline constexpr int kChangeColumnCount = kChangeColumnEnd - kColumnCount;

inline bool IsChangeColumn(int nColumn) {
    return nColumn >= kColumnCount && nColumn < kChangeColumnEnd;
}
QString ChangeColumnHeading(int nColumn);

// A file's change in a count column's class of lines (total, code, comment, blank).
std::int64_t ChangeOf(const FileChangeRow& row, int nColumn);
// The cell of a change column: "+3", "-2", "0", or the change's name.
QString ChangeCellText(const FileChangeRow& row, int nColumn);

class CListComparison {
public:
    // File by file: before is the earlier run's rows, after this run's in the order counted.
    CListComparison(const IRowSource& before, const IRowSource& after, QString against);
    // By type and in total only (the history keeps no rows).
    CListComparison(RunChanges changes, QString against);

    const RunChanges& Changes() const { return m_changes; }
    bool ByFile() const { return m_changes.byFile; }
    // What the run was compared with, for the status line: "report old.json".
    const QString& Against() const { return m_against; }

    // The change of a stored row of the run; nullptr where the comparison knows none.
    const FileChangeRow* OfRow(std::size_t nStored) const {
        return nStored < m_changeOfRow.size() && m_changeOfRow[nStored] >= 0
                   ? &m_changes.files[static_cast<std::size_t>(m_changeOfRow[nStored])]
                   : nullptr;
    }
    bool IsChanged(std::size_t nStored) const {
        const FileChangeRow* pRow = OfRow(nStored);
        return pRow && pRow->change != FileChange::Unchanged;
    }

    // The files of the earlier run that this one no longer has, as rows of their own: the
    // name, the folder they were in below this run's counted folder, their type then, no lines.
    std::size_t RemovedCount() const { return m_removed.size(); }
    RowView RemovedRow(std::size_t i) const;
    const FileChangeRow& RemovedChange(std::size_t i) const {
        return m_changes.files[m_removed[i].nFile];
    }

    // "3 added, 1 removed, 2 changed, 40 unchanged; code +25" for the status line.
    QString Describe() const;

private:
    struct Removed {
        std::size_t nFile = 0;
        std::string name;
        std::string folder;
    };
    RunChanges m_changes;
    QString m_against;
    std::vector<std::int32_t> m_changeOfRow;  // by stored row: the place in m_changes.files
    std::vector<Removed> m_removed;
};
