// The Folders view of the Summary dialog: where the code is. The tree of the counted folders
// with their counts beside the map of the code, kept in step: a click on the map selects in the
// tree, a selection in the tree is outlined on the map. The map's area (code or total lines) is
// chosen above it, with the path of the folder it shows, each part a way back up; its image is
// saved as PNG or SVG.
#pragma once

#include "gui/app/FolderMap.h"
#include "gui/app/FolderTree.h"
#include "gui/app/SummaryColors.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

class CFoldersView : public QWidget {
    Q_OBJECT
public:
    explicit CFoldersView(QWidget* pParent = nullptr);

    // Reads the rows again, keeping the open folders, the selection, the zoom and the scroll
    // where their paths are still there. colors must outlive the view.
    void Refresh(const IRowSource& rows, const CTypeColors& colors);

    // The tree's shown rows (those of open folders), tab-separated under the headings: each by
    // its path below the counted folder, for a spreadsheet.
    QString TabText() const;
    void OnCopy();

    // The map with its legend, as PNG or SVG by the extension; an empty text when saved, else
    // why not.
    QString SaveImage(const QString& path);
    void OnSaveImage();

    QTreeView& Tree() const { return *m_pTree; }
    CFolderTreeModel& Model() { return m_model; }
    CFolderMap& Map() const { return *m_pMap; }
    QComboBox& MeasureBox() const { return *m_pMeasure; }
    QLabel& PathLabel() const { return *m_pPath; }

private:
    void OnMapClicked(FolderEntry entry);
    void OnTreeCurrentChanged();
    void OnZoomChanged();
    void OnPathLink(const QString& link);
    void RenderImage(QPainter& painter, const QSize& mapSize, int nLegendHeight);

    CFolderTreeModel m_model;
    const CTypeColors* m_pColors = nullptr;
    QTreeView* m_pTree = nullptr;
    CFolderMap* m_pMap = nullptr;
    QComboBox* m_pMeasure = nullptr;
    QLabel* m_pPath = nullptr;
    CSwatchLegend* m_pLegend = nullptr;
    QPushButton* m_pSaveImage = nullptr;
    bool m_bFilled = false;
};
