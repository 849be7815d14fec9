/*
 * Lays out one folder's tree as nested rectangles, paints them and turns mouse positions back into
 * folders and files. A change of data, measure or zoom drops the laid-out items and asks for a
 * repaint; the next paint or hit test rebuilds them through Items, which also lays out afresh when
 * the widget's size has changed. LayOutFolder appends a folder before what it holds, and painting,
 * hit testing and the parent links depend on that order. Largest types and shades are worked out
 * beforehand, so layout just looks them up by number.
 */
#include "gui/app/FolderMap.h"

#include "gui/app/Treemap.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <unordered_map>

namespace {

const QColor kFrameColor(0x5c, 0x5c, 0x5c);
const QColor kBandColors[2] = {QColor(0xe8, 0xe8, 0xe8), QColor(0xd6, 0xd6, 0xd6)};

// Rectangles under this many pixels a side show their folder as one block of colour.
constexpr int kSmallestInside = 4;

// White on dark fills, black on light ones, by Qt's weighted grey. Pure blue comes to 39 and gets
// white text; pure yellow comes to 215 and gets black.
QColor TextColorOn(const QColor& fill) {
    return qGray(fill.rgb()) < 150 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

CFolderMap::CFolderMap(QWidget* pParent) : QWidget(pParent) {
    setMouseTracking(false);
    setMinimumSize(120, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt does not clear the background under this attribute, so PaintMap has to cover the whole
    // area itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Folder and file numbers belong to one set of data, so the zoom and the selection are carried
// over as paths and looked up again in the new one. A zoom folder that is gone falls back to
// folder 0, a selection that is gone becomes none.
void CFolderMap::SetData(std::shared_ptr<const CFolderData> data, const CTypeColors* pColors) {
    std::string zoomPath, selectedPath;
    if (m_data) {
        if (m_nZoom > 0) zoomPath = m_data->Folder(m_nZoom).strPath;
        if (m_selected.IsValid()) {
            selectedPath = m_selected.bFile
                               ? m_data->FilePath(static_cast<std::size_t>(m_selected.nIndex))
                               : m_data->Folder(m_selected.nIndex).strPath;
        }
    }
    // The paths have to be copied out before this, since letting go of the old data may free it.
    m_data = std::move(data);
    m_pColors = pColors;
    const std::int32_t nZoom = zoomPath.empty() || !m_data ? 0 : m_data->totals.Find(zoomPath);
    m_selected = {};
    if (m_data && !selectedPath.empty()) {
        const std::int32_t nFolder = m_data->totals.Find(selectedPath);
        if (nFolder >= 0) {
            m_selected = {false, nFolder};
        } else {
            for (std::size_t i = 0; i < m_data->files.size(); ++i) {
                if (m_data->FilePath(i) == selectedPath) {
                    m_selected = {true, static_cast<std::int32_t>(i)};
                    break;
                }
            }
        }
    }
    FindLargestTypes();
    FindShades();
    // Compares numbers, not paths: a folder that moves from number 5 to number 7 in the new data
    // is announced too, since the signal carries the number.
    const bool bZoomMoved = std::max(nZoom, 0) != m_nZoom;
    m_nZoom = std::max(nZoom, 0);
    Invalidate();
    if (bZoomMoved) emit ZoomChanged(m_nZoom);
}

void CFolderMap::SetMeasure(int nColumn) {
    if (nColumn == m_nMeasure) return;
    m_nMeasure = nColumn;
    FindLargestTypes();
    Invalidate();
}

void CFolderMap::ZoomTo(std::int32_t nFolder) {
    if (!m_data || nFolder < 0 ||
        static_cast<std::size_t>(nFolder) >= m_data->totals.folders.size() || nFolder == m_nZoom)
        return;
    m_nZoom = nFolder;
    Invalidate();
    emit ZoomChanged(m_nZoom);
}

// Repaints without a new layout, as the selection is just an outline on top. No signal is sent
// here; mousePressEvent emits EntryClicked itself, so code that sets the selection does not hear
// its own call back.
void CFolderMap::Select(FolderEntry entry) {
    if (entry == m_selected) return;
    m_selected = entry;
    update();
}

// A folder hands the measure to FolderCount, while a file takes kFolderTotal or else its code
// lines, so the two agree as long as the measure is kFolderCode or kFolderTotal.
std::int64_t CFolderMap::Value(FolderEntry entry) const {
    if (!m_data || !entry.IsValid()) return 0;
    if (!entry.bFile) return FolderCount(m_data->Folder(entry.nIndex).all, m_nMeasure);
    const FileStats& stats = m_data->files[static_cast<std::size_t>(entry.nIndex)].stats;
    return m_nMeasure == kFolderTotal ? stats.nTotal : stats.nCode;
}

// Adds up lines by type in two passes: files into their own folders, then folders into their
// parents from the last to the first. If folder 1 holds 30 lines of type 0 and 20 of type 1, and
// its parent has 15 of type 1 itself, the parent ends with 30 and 35, so type 1 is its largest
// although type 0 leads in the child.
void CFolderMap::FindLargestTypes() {
    m_largestType.clear();
    if (!m_data) return;
    const std::vector<FolderNode>& folders = m_data->totals.folders;
    // Each folder's lines by type, its subfolders' added in: children come after their parents.
    std::vector<std::unordered_map<std::uint32_t, std::int64_t>> byType(folders.size());
    for (std::size_t i = 0; i < m_data->files.size(); ++i) {
        const std::int64_t nLines = Value({true, static_cast<std::int32_t>(i)});
        if (nLines > 0)
            byType[static_cast<std::size_t>(m_data->FolderOfFile(i))][m_data->files[i].nType] +=
                nLines;
    }
    m_largestType.assign(folders.size(), -1);
    for (std::size_t i = folders.size(); i-- > 0;) {
        std::int64_t nBest = 0;
        for (const auto& [nType, nLines] : byType[i]) {
            // A tie goes to the lower type number, because the order of an unordered_map is not
            // fixed: types 2 and 5 with 40 lines apiece give 2 whichever comes first.
            if (nLines > nBest ||
                (nLines == nBest && static_cast<std::int32_t>(nType) < m_largestType[i])) {
                nBest = nLines;
                m_largestType[i] = static_cast<std::int32_t>(nType);
            }
        }
        if (folders[i].nParent >= 0) {
            auto& parent = byType[static_cast<std::size_t>(folders[i].nParent)];
            for (const auto& [nType, nLines] : byType[i]) parent[nType] += nLines;
        }
        byType[i].clear();
    }
}

void CFolderMap::FindShades() {
    m_shades.clear();
    if (!m_data) return;
    const auto shades = [](const QColor& color) {
        return Shades{color, color.darker(150), color.darker(115)};
    };
    for (const std::string& type : m_data->types)
        m_shades.push_back(shades(m_pColors ? m_pColors->Of(type) : CTypeColors::OtherColor()));
    // The extra shade is for folders with no largest type and has to stay last, where ShadeOf
    // looks for it: with three types numbered 0 to 2, a type of -1 becomes shade 3.
    m_shades.push_back(shades(CTypeColors::OtherColor()));
}

std::int32_t CFolderMap::ShadeOf(FolderEntry entry) const {
    const std::int32_t nType =
        entry.bFile
            ? static_cast<std::int32_t>(m_data->files[static_cast<std::size_t>(entry.nIndex)].nType)
            : m_largestType[static_cast<std::size_t>(entry.nIndex)];
    return nType < 0 ? static_cast<std::int32_t>(m_shades.size()) - 1 : nType;
}

void CFolderMap::Invalidate() {
    m_items.clear();
    // A default QSize is -1 by -1, not 0 by 0, so it differs from the size of a widget even when
    // that is empty, and the next Items call lays out again.
    m_itemsSize = QSize();
    update();
}

// Layout waits until somebody asks, so several changes before a paint cost one layout. The
// reference and the item numbers hold until the next layout or Invalidate.
const std::vector<CFolderMap::Item>& CFolderMap::Items() {
    if (m_itemsSize != size()) {
        m_items.clear();
        LayOut(size(), m_items);
        m_itemsSize = size();
    }
    return m_items;
}

void CFolderMap::LayOut(const QSize& size, std::vector<Item>& items) const {
    if (!m_data || m_data->totals.folders.empty() || size.isEmpty()) return;
    if (Value({false, m_nZoom}) <= 0) return;
    LayOutFolder(m_nZoom, QRectF(0, 0, size.width(), size.height()), -1, items);
}

// Adds the folder's own item, then lays its children out in what the frame and band leave, calling
// itself for subfolders. The item starts as kSmallFolder and becomes kFolder once there proves to
// be room for contents.
void CFolderMap::LayOutFolder(std::int32_t nFolder, const QRectF& area, std::int32_t nParentItem,
                              std::vector<Item>& items) const {
    const QRect rect = SnappedRect(area);
    if (rect.isEmpty()) return;
    // Kept as a number, because the pushes below may move the vector's storage and would leave a
    // reference dangling.
    const auto nItem = static_cast<std::int32_t>(items.size());
    items.push_back({rect,
                     {},
                     {false, nFolder},
                     nParentItem,
                     Item::kSmallFolder,
                     false,
                     ShadeOf({false, nFolder})});

    const QFontMetrics metrics = fontMetrics();
    const int nBand = metrics.height() + 2;
    QRectF inside = area.adjusted(1, 1, -1, -1);
    // A band needs room for itself, as much again below it and a little more. With a font height
    // of 14 the band takes 16 pixels, so the folder must be at least 36 high and 64 wide.
    if (rect.height() >= 2 * nBand + kSmallestInside && rect.width() >= 4 * nBand) {
        inside.setTop(area.top() + nBand);
        items[static_cast<std::size_t>(nItem)].band =
            QRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, nBand - 1);
    }
    // Returning here leaves the folder a kSmallFolder: 5 pixels across less the frame leaves 3,
    // under the limit of 4.
    if (inside.width() < kSmallestInside || inside.height() < kSmallestInside) return;
    items[static_cast<std::size_t>(nItem)].kind = Item::kFolder;

    const FolderNode& node = m_data->Folder(nFolder);
    std::vector<std::pair<std::int64_t, FolderEntry>> children;
    children.reserve(node.subfolders.size() + node.files.size());
    for (std::int32_t sub : node.subfolders) {
        const std::int64_t nValue = Value({false, sub});
        if (nValue > 0) children.emplace_back(nValue, FolderEntry{false, sub});
    }
    for (std::size_t file : node.files) {
        const FolderEntry entry{true, static_cast<std::int32_t>(file)};
        const std::int64_t nValue = Value(entry);
        if (nValue > 0) children.emplace_back(nValue, entry);
    }
    // Largest first, the order a squarified layout works from. Sorting the pairs keeps value and
    // entry together, so rects[i] belongs to children[i].
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<double> values;
    values.reserve(children.size());
    for (const auto& child : children) values.push_back(static_cast<double>(child.first));
    const std::vector<QRectF> rects = SquarifiedLayout(values, inside);
    bool bGaps = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const FolderEntry entry = children[i].second;
        const std::size_t nBefore = items.size();
        if (!entry.bFile) {
            LayOutFolder(entry.nIndex, rects[i], nItem, items);
        } else {
            const QRect fileRect = SnappedRect(rects[i]);
            if (!fileRect.isEmpty())
                items.push_back({fileRect, {}, entry, nItem, Item::kFile, false, ShadeOf(entry)});
        }
        // A child that added no item had shrunk below a pixel, so its spot stays uncovered and
        // PaintMap has to fill behind the children. A gap deeper down is recorded on the
        // subfolder, not here.
        bGaps |= items.size() == nBefore;
    }
    items[static_cast<std::size_t>(nItem)].bGaps = bGaps;
}

int CFolderMap::ItemAt(const QPoint& point) {
    const std::vector<Item>& items = Items();
    // What a folder holds comes after it, so the innermost is the last that contains the point.
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].rect.contains(point)) return static_cast<int>(i);
    return -1;
}

QString CFolderMap::ToolTipText(const Item& item) const {
    if (!m_data) return {};
    const QLocale locale;
    const auto number = [&](std::int64_t value) { return locale.toString(qlonglong(value)); };
    if (item.entry.bFile) {
        const std::size_t nFile = static_cast<std::size_t>(item.entry.nIndex);
        const CFolderData::File& file = m_data->files[nFile];
        // One arg call fills the places together, so a path that happens to contain %2 is not
        // taken for a place by a later replacement.
        return QStringLiteral("%1\n%2\nTotal %3, code %4, comment %5, blank %6 lines")
            .arg(QString::fromStdString(m_data->FilePath(nFile)),
                 QString::fromStdString(m_data->types[file.nType]), number(file.stats.nTotal),
                 number(file.stats.nCode), number(file.stats.nComment), number(file.stats.nBlank));
    }
    const FolderNode& node = m_data->Folder(item.entry.nIndex);
    return QStringLiteral("%1\n%2 files: total %3, code %4, comment %5, blank %6 lines")
        .arg(QString::fromStdString(node.strPath), number(node.all.nFiles), number(node.all.nTotal),
             number(node.all.nCode), number(node.all.nComment), number(node.all.nBlank));
}

void CFolderMap::PaintMap(QPainter& painter, const QSize& size) {
    const std::vector<Item>* pItems = &Items();
    std::vector<Item> other;
    if (size != this->size()) {
        LayOut(size, other);
        pItems = &other;
    }
    painter.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Base));
    if (pItems->empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                         m_nMeasure == kFolderTotal ? QStringLiteral("No lines to map")
                                                    : QStringLiteral("No code lines to map"));
        return;
    }
    // The bands were sized with the widget's font, and the painter of another device may start
    // with a different one.
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int nTextMin = 3 * metrics.averageCharWidth();
    const int nFileTextMin = 5 * metrics.averageCharWidth();
    int nSelected = -1;
    for (std::size_t i = 0; i < pItems->size(); ++i) {
        const Item& item = (*pItems)[i];
        // Remembered and drawn after the loop, or the selected folder's contents could cover parts
        // of its outline.
        if (item.entry == m_selected) nSelected = static_cast<int>(i);
        const QRect& rect = item.rect;
        const Shades& shades = m_shades[static_cast<std::size_t>(item.nShade)];
        switch (item.kind) {
            case Item::kFolder: {
                // Its frame alone: what it holds tiles the rest, and each pixel is painted
                // about once however deep the folders go.
                const QRect inside =
                    rect.adjusted(1, item.band.isEmpty() ? 1 : item.band.height() + 1, -1, -1);
                painter.fillRect(
                    QRect(rect.left(), rect.top(), rect.width(), inside.top() - rect.top()),
                    kFrameColor);
                painter.fillRect(
                    QRect(rect.left(), inside.top(), 1, rect.bottom() - inside.top() + 1),
                    kFrameColor);
                painter.fillRect(
                    QRect(rect.right(), inside.top(), 1, rect.bottom() - inside.top() + 1),
                    kFrameColor);
                painter.fillRect(QRect(inside.left(), rect.bottom(), inside.width(), 1),
                                 kFrameColor);
                if (item.bGaps) painter.fillRect(inside, shades.folder);
                if (!item.band.isEmpty()) {
                    const int nDepth = m_data->Folder(item.entry.nIndex).nDepth;
                    painter.fillRect(item.band, kBandColors[nDepth % 2]);
                    const QRect textRect = item.band.adjusted(3, 0, -3, 0);
                    if (textRect.width() >= nTextMin) {
                        const QString text = metrics.elidedText(
                            QString::fromStdString(m_data->Folder(item.entry.nIndex).strName),
                            Qt::ElideRight, textRect.width());
                        painter.setPen(Qt::black);
                        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
                    }
                }
                break;
            }
            case Item::kSmallFolder:
                painter.fillRect(rect, kFrameColor);
                if (rect.width() > 2 && rect.height() > 2)
                    painter.fillRect(rect.adjusted(1, 1, -1, -1), shades.folder);
                break;
            case Item::kFile:
                painter.fillRect(rect, shades.fill);
                if (rect.width() >= 3 && rect.height() >= 3) {
                    // A darker edge right and below parts it from its neighbours.
                    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()),
                                     shades.edge);
                    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width() - 1, 1),
                                     shades.edge);
                }
                if (rect.width() >= nFileTextMin && rect.height() >= metrics.height() + 2) {
                    const QRect textRect = rect.adjusted(3, 1, -3, -1);
                    const QString text = metrics.elidedText(
                        QString::fromStdString(
                            m_data->files[static_cast<std::size_t>(item.entry.nIndex)].strName),
                        Qt::ElideRight, textRect.width());
                    painter.setPen(TextColorOn(shades.fill));
                    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
                }
                break;
        }
    }
    if (nSelected >= 0) {
        const QRect rect = (*pItems)[static_cast<std::size_t>(nSelected)].rect;
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // Moved in by one pixel, half the pen's width, so the outline stays within the rectangle:
        // on one 10 wide it covers 0 to 2 and 8 to 10.
        painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
        painter.restore();
    }
}

void CFolderMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintMap(painter, size());
}

void CFolderMap::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    m_itemsSize = QSize();
}

void CFolderMap::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return QWidget::mousePressEvent(pEvent);
    const int nItem = ItemAt(pEvent->position().toPoint());
    if (nItem < 0) return;
    // A copy, since a slot of EntryClicked that changes the zoom or the data clears m_items.
    const FolderEntry entry = m_items[static_cast<std::size_t>(nItem)].entry;
    Select(entry);
    emit EntryClicked(entry);
}

// Double-clicking a file that lies directly in the zoomed folder changes nothing, as its parent is
// the folder already shown and ZoomTo ignores that. The outermost item is the zoomed folder
// itself, so nothing here zooms out.
void CFolderMap::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(pEvent);
    const int nItem = ItemAt(pEvent->position().toPoint());
    if (nItem < 0) return;
    const Item& item = m_items[static_cast<std::size_t>(nItem)];
    // A file zooms into the folder that holds it.
    ZoomTo(item.entry.bFile && item.nParentItem >= 0
               ? m_items[static_cast<std::size_t>(item.nParentItem)].entry.nIndex
               : (item.entry.bFile ? m_nZoom : item.entry.nIndex));
}

bool CFolderMap::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const int nItem = ItemAt(pHelp->pos());
        if (nItem < 0) {
            QToolTip::hideText();
        } else {
            const Item& item = m_items[static_cast<std::size_t>(nItem)];
            QToolTip::showText(pHelp->globalPos(), ToolTipText(item), this, item.rect);
        }
        return true;
    }
    return QWidget::event(pEvent);
}
