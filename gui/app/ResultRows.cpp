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

void CResultRows::AppendRow(const CountedFile& file, const QIcon& icon) {
    m_store.Add(file);
    auto [it, bNew] =
        m_imageIndex.try_emplace(icon.cacheKey(), static_cast<std::uint32_t>(m_images.size()));
    if (bNew) m_images.push_back(icon);
    m_imageOfRow.push_back(it->second);
}

void CResultRows::PublishRows() {
    const int nTotal = static_cast<int>(m_store.RowCount());
    if (nTotal == m_nPublished) return;
    beginInsertRows({}, m_nPublished, nTotal - 1);
    if (!m_order.empty()) {
        for (int i = m_nPublished; i < nTotal; ++i)
            m_order.push_back(static_cast<std::uint32_t>(i));
    }
    m_nPublished = nTotal;
    endInsertRows();
}

void CResultRows::SortBy(int nColumn, Qt::SortOrder order) {
    m_nSortColumn = nColumn >= 0 && nColumn < kColumnCount ? nColumn : -1;
    m_sortOrder = order;
    ApplySort();
}

void CResultRows::ApplySort() {
    const std::size_t nShown = static_cast<std::size_t>(m_nPublished);
    std::vector<std::uint32_t> order(nShown);
    std::iota(order.begin(), order.end(), 0u);
    const bool bDescending = m_sortOrder == Qt::DescendingOrder;
    // The keys are made once per row, not once per comparison; stable_sort keeps rows of equal
    // keys in counting order, in either direction.
    auto sortByKeys = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return bDescending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
    };
    if (IsCountColumn(m_nSortColumn)) {
        std::vector<std::int64_t> keys(nShown);
        for (std::size_t i = 0; i < nShown; ++i) keys[i] = m_store.Row(i).Count(m_nSortColumn);
        sortByKeys(keys);
    } else if (m_nSortColumn >= 0) {
        std::vector<QString> keys(nShown);
        CellDigits digits;
        for (std::size_t i = 0; i < nShown; ++i) {
            const std::string_view text = CellText(m_store.Row(i), m_nSortColumn, digits);
            keys[i] =
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
        }
        sortByKeys(keys);
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row stay with their rows.
    std::vector<std::uint32_t> newPlace(nShown);
    for (std::size_t i = 0; i < nShown; ++i) newPlace[order[i]] = static_cast<std::uint32_t>(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const std::size_t nStored = StoredRow(static_cast<std::size_t>(index.row()));
        after << (nStored < nShown
                      ? createIndex(static_cast<int>(newPlace[nStored]), index.column())
                      : QModelIndex());
    }
    if (m_nSortColumn < 0) order.clear();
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
    endResetModel();
}

int CResultRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nPublished;
}

int CResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_nPublished) return {};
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
