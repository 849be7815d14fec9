/*
 * Feeds a table view from the row store of one counting run, translating rows as shown into stored
 * rows. AppendRow stores a row without telling the view, and PublishRows announces the batch. The
 * store keeps counting order throughout; sort, filter and comparison rewrite m_order and
 * m_removedShown instead. With neither sort nor filter m_order is empty and a shown row is its own
 * stored row, so a change of either has to rebuild it. Filter and comparison changes reset the
 * model, while a sort changes the layout and carries persistent indexes over. Files gone since the
 * earlier run follow as extra model rows.
 */
#include "gui/app/ResultRows.h"

#include "core/export/RowSource.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <numeric>

#include "core/text/PrintableText.h"

CResultRows::CResultRows(QObject* pParent) : QAbstractTableModel(pParent) {}

// A reset, because the number of columns may change, and with it whether the change columns can
// follow (see ShownColumnCount).
void CResultRows::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

namespace {

// The text columns whose longest texts the rows keep, by their place in m_longestRow.
int TextSlot(int nColumn) {
    // The slots follow the order of lengths in AppendRow; change one and the other must change
    // too.
    return nColumn == kNameColumn     ? 0
           : nColumn == kFolderColumn ? 1
           : nColumn == kTypeColumn   ? 2
                                      : -1;
}

}  // namespace

std::int64_t CResultRows::LongestTextRow(int nColumn) const {
    const int nSlot = TextSlot(nColumn);
    return nSlot < 0 ? -1 : m_longestRow[nSlot];
}

// Leaves m_nPublished alone, so the view hears nothing until PublishRows. The running maxima are
// kept here, so that fitting the columns needs no pass over the rows.
void CResultRows::AppendRow(const CountedFile& file, const QIcon& icon) {
    // Taken before m_store.Add, when the count is still the number the new row will get.
    const auto nRow = static_cast<std::int64_t>(m_store.RowCount());
    const std::size_t lengths[3] = {file.Name().size(), file.Folder().size(), file.typeName.size()};
    for (int i = 0; i < 3; ++i) {
        // The first row takes the slot even if its text is empty, since -1 means no row yet. Among
        // equal lengths the earliest row stays.
        if (m_longestRow[i] < 0 || lengths[i] > m_longestLength[i]) {
            m_longestRow[i] = nRow;
            m_longestLength[i] = lengths[i];
        }
    }
    // In column order from kTotalColumn, because LargestCount indexes m_largestCount by nColumn -
    // kTotalColumn.
    const std::int64_t counts[] = {file.stats.nTotal, file.stats.nCode, file.stats.nComment,
                                   file.stats.nBlank};
    for (int i = 0; i < 4; ++i) m_largestCount[i] = std::max(m_largestCount[i], counts[i]);
    m_store.Add(file);
    // Rows with the same icon share one image. Icons with cache keys A, B, A leave two images and
    // m_imageOfRow 0, 1, 0: try_emplace offers the next free place but keeps an existing entry.
    auto [it, bNew] =
        m_imageIndex.try_emplace(icon.cacheKey(), static_cast<std::uint32_t>(m_images.size()));
    if (bNew) m_images.push_back(icon);
    m_imageOfRow.push_back(it->second);
}

// Announces the rows stored since the last call as one insertion, placed after the run's rows
// shown and before the removed ones. With 100 rows published and 130 stored, an unordered list
// inserts rows 100 to 129.
void CResultRows::PublishRows() {
    const int nTotal = static_cast<int>(m_store.RowCount());
    if (nTotal == m_nPublished) return;
    if (!IsOrdered()) {
        beginInsertRows({}, m_nPublished, nTotal - 1);
        m_nPublished = nTotal;
        endInsertRows();
        return;
    }
    std::vector<std::uint32_t> fresh;
    for (int i = m_nPublished; i < nTotal; ++i) {
        if (Shows(static_cast<std::size_t>(i))) fresh.push_back(static_cast<std::uint32_t>(i));
    }
    // Moved on before the early return: rows the filter holds back count as published too, and a
    // later filter change finds them through ShownRows.
    m_nPublished = nTotal;
    if (fresh.empty()) return;
    const int nFirst = static_cast<int>(m_order.size());
    beginInsertRows({}, nFirst, nFirst + static_cast<int>(fresh.size()) - 1);
    // Appended in counting order even while a sort is chosen; ApplySort puts them among the
    // others.
    m_order.insert(m_order.end(), fresh.begin(), fresh.end());
    endInsertRows();
}

bool CResultRows::Shows(std::size_t nStored) const {
    // IsChanged is asked only when ChangedOnlyApplies, which also guarantees that m_pComparison is
    // not null.
    if (ChangedOnlyApplies() && !m_pComparison->IsChanged(nStored)) return false;
    return m_filter.Matches(m_store.Row(nStored));
}

// Stops at m_nPublished: a row taken in earlier would be added to m_order a second time by
// PublishRows. The ascending result is also what keeps rows of equal keys in counting order after
// the stable sort.
std::vector<std::uint32_t> CResultRows::ShownRows() const {
    std::vector<std::uint32_t> rows;
    rows.reserve(static_cast<std::size_t>(m_nPublished));
    for (int i = 0; i < m_nPublished; ++i) {
        if (Shows(static_cast<std::size_t>(i))) rows.push_back(static_cast<std::uint32_t>(i));
    }
    return rows;
}

void CResultRows::SetFilter(const QString& text) {
    CRowFilter filter(text.toStdString());
    // The same text again returns before the reset, which would cost the view its selection for
    // nothing.
    if (filter.Text() == m_filter.Text()) return;
    beginResetModel();
    m_filter = std::move(filter);
    ChooseShown();
    endResetModel();
}

// Call it between beginResetModel and endResetModel, after the filter, comparison or sort column
// has been set, since IsOrdered, Shows and SortShown read them. Without an order m_order must stay
// empty, or StoredRow would go on translating through it.
void CResultRows::ChooseShown() {
    m_order.clear();
    if (IsOrdered()) {
        m_order = ShownRows();
        SortShown(m_order);
    }
    ChooseRemovedRows();
}

void CResultRows::SetChangedOnly(bool bChangedOnly) {
    if (bChangedOnly == m_bChangedOnly) return;
    beginResetModel();
    m_bChangedOnly = bChangedOnly;
    ChooseShown();
    endResetModel();
}

void CResultRows::SetComparison(std::shared_ptr<const CListComparison> pComparison) {
    beginResetModel();
    m_pComparison = std::move(pComparison);
    // Without a comparison the change columns are gone, so a sort by one of them falls back to
    // counting order.
    if (!m_pComparison && IsChangeColumn(m_nSortColumn)) m_nSortColumn = -1;
    ChooseShown();
    endResetModel();
}

int CResultRows::ShownColumnCount() const {
    const int nColumns = static_cast<int>(m_columns.size());
    // The change columns are numbered on from the run's full set, so they are offered only once
    // all of those have been set.
    return m_pComparison && m_pComparison->ByFile() && nColumns == kColumnCount ? kChangeColumnEnd
                                                                                : nColumns;
}

// A row number falls into one of three ranges: the run's rows, then the removed rows shown, then
// nothing, which gives an empty string.
QString CResultRows::CellString(std::size_t nShown, int nColumn) const {
    const std::size_t nRunRows = RowCount();
    if (nShown < nRunRows) {
        if (IsChangeColumn(nColumn)) {
            const FileChangeRow* pChange =
                m_pComparison ? m_pComparison->OfRow(StoredRow(nShown)) : nullptr;
            return pChange ? ChangeCellText(*pChange, nColumn) : QString();
        }
        if (nColumn < 0 || nColumn >= kColumnCount) return {};
        CellDigits digits;
        const std::string_view text = CellText(Row(nShown), nColumn, digits);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (!m_pComparison || nShown - nRunRows >= m_removedShown.size()) return {};
    // With 5 run rows and m_removedShown holding 3, 0, shown row 6 is place 1 there, and so
    // removed row 0 of the comparison.
    const std::size_t nRemoved = m_removedShown[nShown - nRunRows];
    if (IsChangeColumn(nColumn))
        return ChangeCellText(m_pComparison->RemovedChange(nRemoved), nColumn);
    // A removed file has no counts now, so its count cells stay blank; only its text columns and
    // change columns are filled.
    if (IsCountColumn(nColumn) || nColumn < 0 || nColumn >= kColumnCount) return {};
    CellDigits digits;
    const std::string_view text = CellText(m_pComparison->RemovedRow(nRemoved), nColumn, digits);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void CResultRows::SortBy(int nColumn, Qt::SortOrder order) {
    // A column that is not shown becomes -1, which means counting order.
    m_nSortColumn = nColumn >= 0 && nColumn < ShownColumnCount() ? nColumn : -1;
    m_sortOrder = order;
    ApplySort();
}

namespace {

bool IsNumberColumn(int nColumn) {
    return IsCountColumn(nColumn) || (IsChangeColumn(nColumn) && nColumn != kFileChangeColumn);
}

// Sorts items by the keys made once per item (not once per comparison); stable_sort keeps
// items of equal keys in the order given, in either direction.
template <class Key>
void SortByKeys(std::vector<std::uint32_t>& items, bool bDescending, Key&& key) {
    using KeyType = decltype(key(std::uint32_t{}));
    const std::size_t nItems = items.size();
    std::vector<KeyType> keys(nItems);
    for (std::size_t i = 0; i < nItems; ++i) keys[i] = key(items[i]);
    std::vector<std::uint32_t> places(nItems);
    std::iota(places.begin(), places.end(), 0u);
    // Sorts places rather than items, so that the keys need not move. Descending swaps the
    // operands instead of reversing the result, which would turn ties round: items 4, 7, 9 with
    // keys 10, 30, 10 give places 1, 0, 2 and so items 7, 4, 9.
    std::stable_sort(places.begin(), places.end(), [&](std::uint32_t a, std::uint32_t b) {
        return bDescending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    std::vector<std::uint32_t> sorted(nItems);
    for (std::size_t i = 0; i < nItems; ++i) sorted[i] = items[places[i]];
    items = std::move(sorted);
}

// Folded keys are compared by QString's operator<, which goes by character code and not by the
// rules of a locale.
QString FoldedKey(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

}  // namespace

// The tests run from narrow to wide: count columns are taken first, so the last branch gets only
// text columns. With column -1 no branch applies and order stays as given.
void CResultRows::SortShown(std::vector<std::uint32_t>& order) const {
    const int nColumn = m_nSortColumn;
    const bool bDescending = m_sortOrder == Qt::DescendingOrder;
    const CListComparison* pComparison = m_pComparison.get();
    if (IsCountColumn(nColumn)) {
        SortByKeys(order, bDescending,
                   [&](std::uint32_t nRow) { return m_store.Row(nRow).Count(nColumn); });
    } else if (IsNumberColumn(nColumn) && pComparison) {
        SortByKeys(order, bDescending, [&](std::uint32_t nRow) {
            const FileChangeRow* pChange = pComparison->OfRow(nRow);
            // A row without a change entry sorts as a change of 0, between losses and gains.
            return pChange ? ChangeOf(*pChange, nColumn) : std::int64_t{0};
        });
    } else if (nColumn == kFileChangeColumn && pComparison) {
        SortByKeys(order, bDescending, [&](std::uint32_t nRow) {
            const FileChangeRow* pChange = pComparison->OfRow(nRow);
            return QString::fromLatin1(pChange ? FileChangeName(pChange->change) : "");
        });
    } else if (nColumn >= 0 && nColumn < kColumnCount) {
        SortByKeys(order, bDescending, [&](std::uint32_t nRow) {
            CellDigits digits;
            return FoldedKey(CellText(m_store.Row(nRow), nColumn, digits));
        });
    }
}

// Rebuilds m_removedShown from the text filter alone; the changed-only choice needs no test,
// because a removed file is a change in itself.
void CResultRows::ChooseRemovedRows() {
    m_removedShown.clear();
    const CListComparison* pComparison = m_pComparison.get();
    if (!pComparison) return;
    for (std::size_t i = 0; i < pComparison->RemovedCount(); ++i) {
        if (m_filter.Matches(pComparison->RemovedRow(i)))
            m_removedShown.push_back(static_cast<std::uint32_t>(i));
    }
    // Gone files have no lines now: sorted among themselves, after the run's rows.
    const int nColumn = m_nSortColumn;
    const bool bDescending = m_sortOrder == Qt::DescendingOrder;
    // By a count column all keys are 0, so the stable sort keeps the comparison's order. The
    // kFileChangeColumn matches neither branch and keeps that order too.
    if (IsNumberColumn(nColumn)) {
        SortByKeys(m_removedShown, bDescending, [&](std::uint32_t i) {
            return IsChangeColumn(nColumn) ? ChangeOf(pComparison->RemovedChange(i), nColumn)
                                           : std::int64_t{0};
        });
    } else if (nColumn >= 0 && nColumn < kColumnCount) {
        SortByKeys(m_removedShown, bDescending, [&](std::uint32_t i) {
            CellDigits digits;
            return FoldedKey(CellText(pComparison->RemovedRow(i), nColumn, digits));
        });
    }
}

// Reorders without a reset. The old m_order and m_removedShown have to last until the persistent
// indexes have been translated to stored rows; only then are the new ones put in place.
void CResultRows::ApplySort() {
    // The same rows as shown now, in the new order.
    std::vector<std::uint32_t> order;
    if (IsFiltered()) {
        order = ShownRows();
    } else {
        order.resize(static_cast<std::size_t>(m_nPublished));
        std::iota(order.begin(), order.end(), 0u);
    }
    SortShown(order);

    // Must come before persistentIndexList: a selection model turns its selection into persistent
    // indexes when it gets this signal, and a list taken earlier would miss them.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row stay with their rows.
    constexpr std::uint32_t kNotShown = ~0u;
    // The inverse of order, from stored row to new shown row: order 2, 0, 1 gives newPlace 1, 2,
    // 0.
    std::vector<std::uint32_t> newPlace(static_cast<std::size_t>(m_nPublished), kNotShown);
    for (std::size_t i = 0; i < order.size(); ++i)
        newPlace[order[i]] = static_cast<std::uint32_t>(i);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> storedBefore;
    storedBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        storedBefore.push_back(StoredRowOf(static_cast<std::size_t>(index.row())));
    // Cleared only after newPlace has been filled from it; counting order is kept as an empty
    // m_order.
    if (!IsOrdered()) order.clear();
    const std::size_t nRunRows =
        IsOrdered() ? order.size() : static_cast<std::size_t>(m_nPublished);
    m_order = std::move(order);
    ChooseRemovedRows();
    std::vector<std::uint32_t> removedPlace(m_pComparison ? m_pComparison->RemovedCount() : 0,
                                            kNotShown);
    for (std::size_t i = 0; i < m_removedShown.size(); ++i)
        removedPlace[m_removedShown[i]] = static_cast<std::uint32_t>(nRunRows + i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::size_t nStored = storedBefore[static_cast<std::size_t>(i)];
        // StoredRowOf numbers removed rows on from the stored ones: with 10 stored rows, 12 is
        // removed row 2. For a run's row the unsigned subtraction wraps round, but the value is
        // read only after the test nStored >= RowCount().
        const std::size_t nRemoved = nStored - m_store.RowCount();
        const std::uint32_t nPlace =
            nStored < newPlace.size() ? newPlace[nStored]
            : nStored >= m_store.RowCount() && nRemoved < removedPlace.size()
                ? removedPlace[nRemoved]
                : kNotShown;
        // A row no longer shown gets an invalid index, which drops it from the selection.
        after << (nPlace != kNotShown ? createIndex(static_cast<int>(nPlace), before[i].column())
                                      : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CResultRows::Clear() {
    beginResetModel();
    m_store.Clear();
    m_pComparison.reset();
    m_removedShown.clear();
    // The comparison goes with the rows, so a sort by a change column cannot stay; a sort by a run
    // column and the filter do, for the next run.
    if (IsChangeColumn(m_nSortColumn)) m_nSortColumn = -1;
    m_imageOfRow.clear();
    m_order.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_nPublished = 0;
    std::fill(std::begin(m_largestCount), std::end(m_largestCount), 0);
    // Back to -1, so that the next run's first row takes each slot again.
    std::fill(std::begin(m_longestRow), std::end(m_longestRow), -1);
    std::fill(std::begin(m_longestLength), std::end(m_longestLength), 0);
    endResetModel();
}

int CResultRows::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, and Qt expects 0 for a valid parent.
    if (parent.isValid()) return 0;
    // Counts published rows only, unlike RowCount, which unfiltered includes rows still waiting
    // for PublishRows.
    return (IsOrdered() ? static_cast<int>(m_order.size()) : m_nPublished) +
           static_cast<int>(m_removedShown.size());
}

int CResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownColumnCount();
}

QVariant CResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int nColumn = index.column();
    const auto nShown = static_cast<std::size_t>(index.row());
    const bool bRemoved = nShown >= RowCount();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {  // the whole text, however narrow the column
            QString text;
            if (bRemoved || IsChangeColumn(nColumn)) {
                text = CellString(nShown, nColumn);
            } else {
                CellDigits digits;
                const std::string_view cell = CellText(Row(nShown), nColumn, digits);
                // The usual case returns here and is spared the conversion back to UTF-8 below.
                if (!HasControlCharacters(cell))
                    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
                text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
            }
            const std::string bytes = text.toStdString();
            if (HasControlCharacters(bytes)) {
                // Shown as marks, so that no name can turn the text around it or hide a part.
                const std::string marked = MarkControlCharacters(bytes);
                return QString::fromUtf8(marked.data(), static_cast<qsizetype>(marked.size()));
            }
            return text;
        }
        case Qt::DecorationRole:
            // Removed rows have no entry in m_imageOfRow, so RowIcon must not be asked for them.
            return nColumn == 0 && !bRemoved ? QVariant(RowIcon(nShown)) : QVariant();
        case Qt::TextAlignmentRole:
            // Change columns have no entry in m_columns; their alignment is settled here, text to
            // the left and numbers to the right.
            if (IsChangeColumn(nColumn)) {
                return int((nColumn == kFileChangeColumn ? Qt::AlignLeft : Qt::AlignRight) |
                           Qt::AlignVCenter);
            }
            return nColumn < static_cast<int>(m_columns.size())
                       ? QVariant(int(m_columns[nColumn].alignment | Qt::AlignVCenter))
                       : QVariant();
        case Qt::FontRole:
            // A file that is gone is marked in every cell.
            if (bRemoved) {
                QFont font;
                font.setItalic(true);
                font.setStrikeOut(nColumn == kNameColumn);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            // Looked up at each call, so the colour follows a change of the application's palette.
            if (bRemoved) return QGuiApplication::palette().color(QPalette::PlaceholderText);
            return {};
        default:
            return {};
    }
}

QVariant CResultRows::headerData(int section, Qt::Orientation orientation, int role) const {
    // Empty for vertical headings as well, where the base class would supply row numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= ShownColumnCount()) return {};
    // Has to come before the reads of m_columns below, which holds the run's columns only.
    if (IsChangeColumn(section)) {
        if (role == Qt::DisplayRole) return ChangeColumnHeading(section);
        if (role == Qt::TextAlignmentRole)
            return int((section == kFileChangeColumn ? Qt::AlignLeft : Qt::AlignRight) |
                       Qt::AlignVCenter);
        return {};
    }
    if (role == Qt::DisplayRole) return m_columns[section].strHeading;
    if (role == Qt::TextAlignmentRole) return int(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}
