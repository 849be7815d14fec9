#include "gui/app/ResultRows.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>

#include "core/text/PrintableText.h"

CResultRows::CResultRows(QObject* pParent) : QAbstractTableModel(pParent) {}

std::uint32_t CResultRows::Pool::Intern(const std::string& text) {
    auto [it, bInserted] = index.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (bInserted) texts.push_back(text);
    return it->second;
}

void CResultRows::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void CResultRows::AppendRow(const FileRow& fileRow, const QIcon& icon) {
    Row row{};
    row.nOffset = m_arena.size();
    for (int i = 0; i < 5; ++i) {
        const std::string& cell = fileRow.cells[kArenaCells[i]];
        // A file name never comes near this; the cap only keeps the length field honest.
        const std::size_t nLength =
            std::min<std::size_t>(cell.size(), std::numeric_limits<std::uint16_t>::max());
        m_arena.append(cell, 0, nLength);
        row.nLength[i] = static_cast<std::uint16_t>(nLength);
    }
    row.nFolder = m_folders.Intern(fileRow.cells[FileRow::kFolder]);
    row.nType = m_types.Intern(fileRow.cells[FileRow::kType]);
    auto [it, bNew] =
        m_imageIndex.try_emplace(icon.cacheKey(), static_cast<std::uint32_t>(m_images.size()));
    if (bNew) m_images.push_back(icon);
    row.nImage = it->second;
    m_rows.push_back(row);
}

void CResultRows::PublishRows() {
    const int nTotal = static_cast<int>(m_rows.size());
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
    m_nSortColumn = nColumn >= 0 && nColumn < FileRow::kColumnCount ? nColumn : -1;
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
    if (m_nSortColumn >= FileRow::kTotal && m_nSortColumn <= FileRow::kBlank) {
        std::vector<std::int64_t> keys(nShown);
        for (std::size_t i = 0; i < nShown; ++i) {
            const std::string_view text = StoredCell(i, m_nSortColumn);
            std::from_chars(text.data(), text.data() + text.size(), keys[i]);
        }
        sortByKeys(keys);
    } else if (m_nSortColumn >= 0) {
        std::vector<QString> keys(nShown);
        for (std::size_t i = 0; i < nShown; ++i) {
            const std::string_view text = StoredCell(i, m_nSortColumn);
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
    m_rows.clear();
    m_order.clear();
    m_arena.clear();
    m_folders = {};
    m_types = {};
    m_images.clear();
    m_imageIndex.clear();
    m_nPublished = 0;
    endResetModel();
}

void CResultRows::Reserve(std::int64_t nRows) {
    if (nRows <= 0 || static_cast<std::size_t>(nRows) <= m_rows.capacity()) return;
    m_rows.reserve(static_cast<std::size_t>(nRows));
    // About 24 bytes of names and numbers per row.
    m_arena.reserve(static_cast<std::size_t>(nRows) * 24);
}

std::string_view CResultRows::Cell(std::size_t nRow, int nColumn) const {
    if (nRow >= m_rows.size()) return {};
    return StoredCell(StoredRow(nRow), nColumn);
}

std::string_view CResultRows::StoredCell(std::size_t nStored, int nColumn) const {
    const Row& row = m_rows[nStored];
    if (nColumn == FileRow::kFolder) return m_folders.texts[row.nFolder];
    if (nColumn == FileRow::kType) return m_types.texts[row.nType];
    std::uint64_t nOffset = row.nOffset;
    for (int i = 0; i < 5; ++i) {
        if (kArenaCells[i] == nColumn)
            return std::string_view(m_arena).substr(nOffset, row.nLength[i]);
        nOffset += row.nLength[i];
    }
    return {};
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
            const std::string_view text = Cell(static_cast<std::size_t>(index.row()), nColumn);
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
