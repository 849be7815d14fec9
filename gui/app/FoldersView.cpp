/*
 * Shows the folder data of one run as a tree and as a map and keeps both on the same entry.
 * Refresh reads the rows into one shared CFolderData and gives it to the model and the map, so
 * folder and file numbers mean the same in both. A click on the map moves the tree's current row,
 * which in turn selects on the map; a zoom change rewrites the path label, whose links zoom the
 * map. The tree's shown rows can be copied as text, and the map with its legend is drawn in memory
 * before a file is written.
 */
#include "gui/app/FoldersView.h"

#include "core/fs/ReplacingFile.h"
#include "core/text/PrintableText.h"
#include "gui/ui/FileDialogs.h"
#include "gui/ui/MessageBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

namespace {

// Indexed by folder column, so the order must follow the column constants. The first is "Path"
// because TabText writes a path where the tree shows a bare name.
const char* const kCopyHeadings[kFolderColumnCount] = {
    "Path", "Files", "Total Lines", "Code Lines", "Comment Lines", "Blank Lines"};

// Each folder open in the tree, by its path.
void OpenFolderPaths(const QTreeView& tree, const CFolderTreeModel& model,
                     const QModelIndex& parent, std::vector<std::string>& out) {
    const int nRows = model.rowCount(parent);
    for (int row = 0; row < nRows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // A closed folder ends the descent, so an open folder inside a closed one is not recorded
        // and comes back closed after a refresh.
        if (model.EntryAt(index).bFile || !tree.isExpanded(index)) continue;
        out.push_back(model.PathOf(model.EntryAt(index)));
        OpenFolderPaths(tree, model, index, out);
    }
}

}  // namespace

// The model is a member that also has the view as its parent. Members are destroyed before QWidget
// deletes its children, and the model leaves the child list then, so it is not deleted twice.
CFoldersView::CFoldersView(QWidget* pParent) : QWidget(pParent), m_model(this) {
    m_pTree = new QTreeView(this);
    m_pTree->setModel(&m_model);
    m_pTree->setUniformRowHeights(true);
    m_pTree->setIndentation(fontMetrics().averageCharWidth() * 2);
    m_pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The indicator is set before sorting is enabled, because setSortingEnabled(true) sorts at
    // once by whatever column and order the header shows.
    m_pTree->header()->setSortIndicator(kFolderCode, Qt::DescendingOrder);
    m_pTree->setSortingEnabled(true);
    m_pTree->header()->setStretchLastSection(false);
    // Names keep their room however deep a folder is open; the tree scrolls sideways instead.
    m_pTree->header()->setSectionResizeMode(kFolderName, QHeaderView::Interactive);
    m_pTree->header()->resizeSection(kFolderName, fontMetrics().averageCharWidth() * 30);
    for (int column = kFolderFiles; column < kFolderColumnCount; ++column)
        m_pTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    m_pMap = new CFolderMap(this);
    m_pMeasure = new QComboBox(this);
    m_pMeasure->addItem(QStringLiteral("Code lines"), int(kFolderCode));
    m_pMeasure->addItem(QStringLiteral("Total lines"), int(kFolderTotal));
    auto* pMeasureLabel = new QLabel(QStringLiteral("&Area:"), this);
    pMeasureLabel->setBuddy(m_pMeasure);
    m_pPath = new QLabel(this);
    m_pPath->setTextFormat(Qt::RichText);
    m_pPath->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_pPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pSaveImage = new QPushButton(QStringLiteral("Save &Image..."), this);
    m_pLegend = new CSwatchLegend(this);

    auto* pTop = new QHBoxLayout;
    pTop->setContentsMargins(0, 0, 0, 0);
    pTop->addWidget(m_pPath, 1);
    pTop->addWidget(pMeasureLabel);
    pTop->addWidget(m_pMeasure);
    pTop->addWidget(m_pSaveImage);

    auto* pMapSide = new QWidget(this);
    auto* pMapLayout = new QVBoxLayout(pMapSide);
    pMapLayout->setContentsMargins(0, 0, 0, 0);
    pMapLayout->addLayout(pTop);
    pMapLayout->addWidget(m_pMap, 1);
    pMapLayout->addWidget(m_pLegend);

    auto* pSplitter = new QSplitter(Qt::Horizontal, this);
    pSplitter->addWidget(m_pTree);
    pSplitter->addWidget(pMapSide);
    // Extra width is shared 2 to 3, the same ratio as the starting sizes below: with an average
    // character of 7 pixels the tree asks for 504 and the map for 756.
    pSplitter->setStretchFactor(0, 2);
    pSplitter->setStretchFactor(1, 3);
    // The tree wide enough for a name and its five counts, the map the rest.
    const int nTreeWidth = fontMetrics().averageCharWidth() * 72;
    pSplitter->setSizes({nTreeWidth, nTreeWidth * 3 / 2});
    pSplitter->setChildrenCollapsible(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pSplitter);

    connect(m_pMap, &CFolderMap::EntryClicked, this, &CFoldersView::OnMapClicked);
    connect(m_pMap, &CFolderMap::ZoomChanged, this, &CFoldersView::OnZoomChanged);
    // setModel creates the selection model, so this connection has to come after it. Another
    // setModel call would bring a new selection model and need the connection made again.
    connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CFoldersView::OnTreeCurrentChanged);
    connect(m_pPath, &QLabel::linkActivated, this, &CFoldersView::OnPathLink);
    // The items carry the column as their data, so the map does not depend on their order in the
    // box. Both were added before this connection, so the box's first change of index does not
    // reach the map.
    connect(m_pMeasure, &QComboBox::currentIndexChanged, this,
            [this] { m_pMap->SetMeasure(m_pMeasure->currentData().toInt()); });
    connect(m_pSaveImage, &QPushButton::clicked, this, &CFoldersView::OnSaveImage);
}

void CFoldersView::Refresh(const IRowSource& rows, const CTypeColors& colors) {
    m_pColors = &colors;
    // The state is kept as paths, since the numbers and model indexes of the old data say nothing
    // about the new. It must be gathered before SetData replaces the model's content.
    std::vector<std::string> openPaths;
    std::string currentPath;
    int nScroll = 0;
    if (m_bFilled) {
        OpenFolderPaths(*m_pTree, m_model, {}, openPaths);
        currentPath = m_model.PathOf(m_model.EntryAt(m_pTree->currentIndex()));
        nScroll = m_pTree->verticalScrollBar()->value();
    }
    // Model and map share this one object. Entries pass between them as bare numbers, which would
    // point at different folders if each held data from another reading.
    std::shared_ptr<const CFolderData> data = CFolderData::Read(rows);
    m_model.SetData(data, &colors);
    m_pMap->SetData(data, &colors);
    m_pLegend->SetEntries(colors.LegendEntries());

    // The counted folder opens at the start; after that, the folders the user left open.
    if (!m_bFilled) openPaths.push_back(data->totals.Root().strPath);
    for (const std::string& path : openPaths) {
        const FolderEntry entry = m_model.EntryOfPath(path);
        // A path that is gone gives no valid entry, and one that now names a file has nothing to
        // open; both are passed over.
        if (entry.IsValid() && !entry.bFile) m_pTree->expand(m_model.IndexOf(entry));
    }
    if (!currentPath.empty()) {
        const FolderEntry entry = m_model.EntryOfPath(currentPath);
        if (entry.IsValid()) {
            // With the signals held back, setting the current row does not run
            // OnTreeCurrentChanged; the map is given the entry directly instead.
            const QSignalBlocker blocker(m_pTree->selectionModel());
            m_pTree->setCurrentIndex(m_model.IndexOf(entry));
            m_pMap->Select(entry);
        }
    }
    // Comes after the folders are opened again, because the bar's range depends on the rows shown.
    // On the first fill the value is 0.
    m_pTree->verticalScrollBar()->setValue(nScroll);
    m_bFilled = true;
    // Called directly because the label's names and folder numbers come from the data just
    // replaced, even when the zoom itself has not moved.
    OnZoomChanged();
}

// Setting the current index here fires currentChanged, and OnTreeCurrentChanged then selects the
// entry on the map, so this method does not call the map itself. An entry the model has no index
// for changes nothing.
void CFoldersView::OnMapClicked(FolderEntry entry) {
    const QModelIndex index = m_model.IndexOf(entry);
    if (!index.isValid()) return;
    // Starts at the parent, so the folders above are opened to bring the row into view while a
    // clicked folder itself stays as it was.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) m_pTree->expand(up);
    m_pTree->setCurrentIndex(index);
    m_pTree->scrollTo(index);
    // A file deep down keeps its name in sight.
    const QRect shown = m_pTree->visualRect(index);
    // visualRect is relative to the visible area, so the header's offset is added to get the
    // position within the column even when the tree is scrolled sideways. With left 60, offset 40,
    // icon 16, name 100 and characters of 7, the need is 60 + 40 + 16 + 100 + 21 = 237; a column
    // of 210 grows to that, while a wider one is left alone.
    const int nNeeded =
        shown.left() + m_pTree->header()->offset() + m_pTree->iconSize().width() +
        m_pTree->fontMetrics().horizontalAdvance(m_model.Name(m_model.EntryAt(index))) +
        3 * fontMetrics().averageCharWidth();
    if (nNeeded > m_pTree->header()->sectionSize(kFolderName))
        m_pTree->header()->resizeSection(kFolderName, nNeeded);
}

void CFoldersView::OnTreeCurrentChanged() {
    m_pMap->Select(m_model.EntryAt(m_pTree->currentIndex()));
}

void CFoldersView::OnZoomChanged() {
    const std::shared_ptr<const CFolderData>& data = m_model.Data();
    if (!data) {
        m_pPath->clear();
        return;
    }
    // Each part of the path links to its folder, the one shown last and plain.
    std::vector<std::int32_t> chain;
    // Climbs from the zoomed folder until a negative parent, which marks the root, so the chain
    // runs upwards and is read in reverse below.
    for (std::int32_t at = m_pMap->ZoomFolder(); at >= 0; at = data->Folder(at).nParent)
        chain.push_back(at);
    QString text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The label shows rich text, so a name containing & or an angle bracket must be escaped or
        // it would be taken as markup.
        const QString name = QString::fromStdString(data->Folder(*it).strName).toHtmlEscaped();
        if (!text.isEmpty()) text += QStringLiteral(" &rsaquo; ");
        // The link's target is the folder's number, which OnPathLink turns back. The name is
        // filled in last, so a percent sign and digit within it are not taken for another
        // placeholder.
        text += it + 1 == chain.rend() ? QStringLiteral("<b>%1</b>").arg(name)
                                       : QStringLiteral("<a href=\"%1\">%2</a>").arg(*it).arg(name);
    }
    m_pPath->setText(text);
    // SaveImage reuses this tooltip as the description of an SVG, so it should stay plain text.
    // ZoomFolder must be a valid folder here, as the lookup does not check it.
    m_pPath->setToolTip(QString::fromStdString(data->Folder(m_pMap->ZoomFolder()).strPath));
}

void CFoldersView::OnPathLink(const QString& link) {
    bool bOk = false;
    // The number belongs to the data the label was built from; Refresh rebuilds the label along
    // with the data, so the two stay matched.
    const int nFolder = link.toInt(&bOk);
    if (bOk) m_pMap->ZoomTo(nFolder);
}

QString CFoldersView::TabText() const {
    const std::shared_ptr<const CFolderData>& data = m_model.Data();
    QString text;
    for (int column = 0; column < kFolderColumnCount; ++column) {
        if (column > 0) text += '\t';
        text += QLatin1String(kCopyHeadings[column]);
    }
    text += '\n';
    if (!data) return text;
    // Held in a std::function so that the lambda can call itself for open folders.
    const std::function<void(const QModelIndex&)> addRows = [&](const QModelIndex& parent) {
        const int nRows = m_model.rowCount(parent);
        for (int row = 0; row < nRows; ++row) {
            const QModelIndex index = m_model.index(row, 0, parent);
            const FolderEntry entry = m_model.EntryAt(index);
            // The root, folder 0, is written with its full path, which gives the relative paths of
            // the other rows their base.
            const std::string path =
                entry.bFile ? data->RelativeFilePath(static_cast<std::size_t>(entry.nIndex))
                            : (entry.nIndex == 0 ? data->Folder(0).strPath
                                                 : data->totals.RelativePath(entry.nIndex));
            // A tab or line break in a file name would otherwise split the row into wrong cells.
            text += QString::fromStdString(MaskControlCharacters(path));
            for (int column = kFolderFiles; column < kFolderColumnCount; ++column) {
                text += '\t';
                text += m_model.index(row, column, parent).data().toString();
            }
            text += '\n';
            // A folder's rows follow it directly, in the tree's current sort order. If the root is
            // closed, it is the single row under the headings.
            if (!entry.bFile && m_pTree->isExpanded(index)) addRows(index);
        }
    };
    addRows({});
    return text;
}

void CFoldersView::OnCopy() { QGuiApplication::clipboard()->setText(TabText()); }

// Draws the map at the top left and the legend in a strip below it. White and black are fixed, so
// the strip looks the same whatever the desktop's palette. The insets of 6 and 4 must match the 12
// and 8 that SaveImage allows for when it measures the legend.
void CFoldersView::RenderImage(QPainter& painter, const QSize& mapSize, int nLegendHeight) {
    m_pMap->PaintMap(painter, mapSize);
    const QRect legend(0, mapSize.height(), mapSize.width(), nLegendHeight);
    painter.fillRect(legend, Qt::white);
    CSwatchLegend::Paint(
        painter, legend.adjusted(6, 4, -6, -4), font(), Qt::black, QColor(0x80, 0x80, 0x80),
        m_pColors ? m_pColors->LegendEntries() : std::vector<std::pair<QColor, QString>>());
}

QString CFoldersView::SaveImage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QStringLiteral("An image of the map is saved as .png or .svg.");
    const QSize mapSize = m_pMap->size();
    const std::vector<std::pair<QColor, QString>> entries =
        m_pColors ? m_pColors->LegendEntries() : std::vector<std::pair<QColor, QString>>();
    // The legend is measured at the width left between its side margins, then given 4 pixels above
    // and below. For a map of 800 by 500 and a legend 20 high, the strip is 28 and the image 800
    // by 528.
    const int nLegendHeight = CSwatchLegend::HeightFor(font(), mapSize.width() - 12, entries) + 8;
    const QSize imageSize(mapSize.width(), mapSize.height() + nLegendHeight);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QLatin1String("png")) {
        // The image has the screen's real pixels while the painter still works in the map's units:
        // at a ratio of 2, 800 by 528 becomes 1600 by 1056.
        const qreal ratio = std::max<qreal>(1, m_pMap->devicePixelRatioF());
        QImage image(imageSize * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        RenderImage(painter, mapSize, nLegendHeight);
        painter.end();
        if (!image.save(&buffer, "PNG")) return QStringLiteral("The image could not be made.");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(imageSize);
        svg.setResolution(96);  // a CSS pixel for each of the map's
        svg.setViewBox(QRect(QPoint(0, 0), imageSize));
        svg.setTitle(QStringLiteral("Map of the code"));
        svg.setDescription(m_pPath->toolTip());
        QPainter painter(&svg);
        RenderImage(painter, mapSize, nLegendHeight);
        // The generator finishes the document when painting ends, so the bytes are complete only
        // after this.
        painter.end();
    }
    CReplacingFile file(QFile::encodeName(path).toStdString());
    // Each step runs only if the one before it succeeded, and any failure is reported through the
    // file's own error. Drawing is over by now, so a PNG that cannot be made returns before the
    // target is opened.
    if (!file.IsOpen() ||
        !file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
        !file.Commit()) {
        return QStringLiteral("Cannot save %1: %2")
            .arg(path, QString::fromStdString(file.Error().message()));
    }
    return {};
}

void CFoldersView::OnSaveImage() {
    FileDialogRequest request;
    request.pOwner = this;
    request.strTitle = QStringLiteral("Save the map of the code");
    request.filters = {{QStringLiteral("PNG image (*.png)"), QStringLiteral("*.png")},
                       {QStringLiteral("SVG image (*.svg)"), QStringLiteral("*.svg")}};
    request.nFilterIndex = 1;
    request.strDefaultExt = QStringLiteral("*.png");
    request.strInitialName = QStringLiteral("code-map.png");
    request.bMustExist = false;
    request.bConfirmOverwrite = true;
    const FileDialogResult chosen = ShowSaveFileDialog(request);
    if (!chosen.bOk || chosen.paths.isEmpty()) return;
    const QString error = SaveImage(chosen.paths.front());
    if (!error.isEmpty()) TallixMessageBox(this, error);
}
