#include "gui/app/ResultRows.h"

#include "core/export/RowSource.h"

#include <algorithm>
#include <numeric>

#include "core/text/PrintableText.h"

CResultRows::CResultRows(QObject* pParent) : QAbstractTableModel(pParent) {}

void CResultRows::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

namespace {

// The text columns whose longest texts the rows keep, by their place in m_longestRow.
int TextSlot(int nColumn) {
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

void CResultRows::AppendRow(const CountedFile& file, const QIcon& icon) {
    const auto nRow = static_cast<std::int64_t>(m_store.RowCount());
    const std::size_t lengths[3] = {file.Name().size(), file.Folder().size(), file.typeName.size()};
    for (int i = 0; i < 3; ++i) {
        if (m_longestRow[i] < 0 || lengths[i] > m_longestLength[i]) {
            m_longestRow[i] = nRow;
            m_longestLength[i] = lengths[i];
        }
    }
    const std::int64_t counts[] = {file.stats.nTotal, file.stats.nCode, file.stats.nComment,
                                   file.stats.nBlank};
    for (int i = 0; i < 4; ++i) m_largestCount[i] = std::max(m_largestCount[i], counts[i]);
    m_store.Add(file);
    auto [it, bNew] =
        m_imageIndex.try_emplace(icon.cacheKey(), static_cast<std::uint32_t>(m_images.size()));
    if (bNew) m_images.push_back(icon);
    m_imageOfRow.push_back(it->second);
}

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
        if (m_filter.Matches(m_store.Row(static_cast<std::size_t>(i))))
            fresh.push_back(static_cast<std::uint32_t>(i));
    }
    m_nPublished = nTotal;
    if (fresh.empty()) return;
    const int nFirst = static_cast<int>(m_order.size());
    beginInsertRows({}, nFirst, nFirst + static_cast<int>(fresh.size()) - 1);
    m_order.insert(m_order.end(), fresh.begin(), fresh.end());
    endInsertRows();
}

std::vector<std::uint32_t> CResultRows::ShownRows() const {
    std::vector<std::uint32_t> rows;
    rows.reserve(static_cast<std::size_t>(m_nPublished));
    for (int i = 0; i < m_nPublished; ++i) {
        if (m_filter.Matches(m_store.Row(static_cast<std::size_t>(i))))
            rows.push_back(static_cast<std::uint32_t>(i));
    }
    return rows;
}

void CResultRows::SetFilter(const QString& text) {
    CRowFilter filter(text.toStdString());
    if (filter.Text() == m_filter.Text()) return;
    beginResetModel();
    m_filter = std::move(filter);
    m_order.clear();
    if (IsOrdered()) {
        m_order = ShownRows();
        SortShown(m_order);
    }
    endResetModel();
}

void CResultRows::SortBy(int nColumn, Qt::SortOrder order) {
    m_nSortColumn = nColumn >= 0 && nColumn < kColumnCount ? nColumn : -1;
    m_sortOrder = order;
    ApplySort();
}

void CResultRows::SortShown(std::vector<std::uint32_t>& order) const {
    const std::size_t nShown = order.size();
    const bool bDescending = m_sortOrder == Qt::DescendingOrder;
    // The keys are made once per row, not once per comparison, by place in order; stable_sort
    // keeps rows of equal keys in counting order, in either direction.
    std::vector<std::uint32_t> places(nShown);
    std::iota(places.begin(), places.end(), 0u);
    auto sortByKeys = [&](const auto& keys) {
        std::stable_sort(places.begin(), places.end(), [&](std::uint32_t a, std::uint32_t b) {
            return bDescending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    };
    if (IsCountColumn(m_nSortColumn)) {
        std::vector<std::int64_t> keys(nShown);
        for (std::size_t i = 0; i < nShown; ++i)
            keys[i] = m_store.Row(order[i]).Count(m_nSortColumn);
        sortByKeys(keys);
    } else if (m_nSortColumn >= 0) {
        std::vector<QString> keys(nShown);
        CellDigits digits;
        for (std::size_t i = 0; i < nShown; ++i) {
            const std::string_view text = CellText(m_store.Row(order[i]), m_nSortColumn, digits);
            keys[i] =
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
        }
        sortByKeys(keys);
    } else {
        return;
    }
    std::vector<std::uint32_t> sorted(nShown);
    for (std::size_t i = 0; i < nShown; ++i) sorted[i] = order[places[i]];
    order = std::move(sorted);
}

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

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row stay with their rows.
    constexpr std::uint32_t kNotShown = ~0u;
    std::vector<std::uint32_t> newPlace(static_cast<std::size_t>(m_nPublished), kNotShown);
    for (std::size_t i = 0; i < order.size(); ++i)
        newPlace[order[i]] = static_cast<std::uint32_t>(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const std::size_t nStored = StoredRow(static_cast<std::size_t>(index.row()));
        const std::uint32_t nPlace = nStored < newPlace.size() ? newPlace[nStored] : kNotShown;
        after << (nPlace != kNotShown ? createIndex(static_cast<int>(nPlace), index.column())
                                      : QModelIndex());
    }
    if (!IsOrdered()) order.clear();
    m_order = std::move(order);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CResultRows::Clear() {
    beginResetModel();
    m_store.Clear();
    m_imageOfRow.clear();
    m_order.clear();
    m_images.clear();
    m_imageIndex.clear();
    m_nPublished = 0;
    std::fill(std::begin(m_largestCount), std::end(m_largestCount), 0);
    std::fill(std::begin(m_longestRow), std::end(m_longestRow), -1);
    std::fill(std::begin(m_longestLength), std::end(m_longestLength), 0);
    endResetModel();
}

int CResultRows::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return IsOrdered() ? static_cast<int>(m_order.size()) : m_nPublished;
}

int CResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int nColumn = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {  // the whole text, however narrow the column
            CellDigits digits;
            const std::string_view text =
                CellText(Row(static_cast<std::size_t>(index.row())), nColumn, digits);
            if (HasControlCharacters(text)) {
                // Shown as marks, so that no name can turn the text around it or hide a part.
                const std::string marked = MarkControlCharacters(text);
                return QString::fromUtf8(marked.data(), static_cast<qsizetype>(marked.size()));
            }
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        case Qt::DecorationRole:
            return nColumn == 0 ? QVariant(RowIcon(static_cast<std::size_t>(index.row())))
                                : QVariant();
        case Qt::TextAlignmentRole:
            return nColumn < static_cast<int>(m_columns.size())
                       ? QVariant(int(m_columns[nColumn].alignment | Qt::AlignVCenter))
                       : QVariant();
        default:
            return {};
    }
}

QVariant CResultRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) return m_columns[section].strHeading;
    if (role == Qt::TextAlignmentRole) return int(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}
