// The map of the code: a squarified treemap of one folder of the run, each rectangle a folder
// or a file, its area its code lines (or total lines), a file's colour its type's, a folder's
// name written in a band along its top where it fits. A click selects, a double-click zooms into
// a folder; a tooltip gives the path and the counts.
#pragma once

#include "gui/app/FolderTree.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class CFolderMap : public QWidget {
    Q_OBJECT
public:
    // One rectangle as laid out: a folder with its band and what it holds, a folder too small
    // to show what it holds (filled with the colour of its largest type), or a file.
    struct Item {
        enum Kind : std::uint8_t { kFolder, kSmallFolder, kFile };
        QRect rect;
        QRect band;  // a folder's name band; empty where it has none
        FolderEntry entry;
        std::int32_t nParentItem = -1;  // the folder's item it lies in
        Kind kind = kFile;
        bool bGaps = false;       // a folder some of whose contents are under a pixel: not tiled
        std::int32_t nShade = 0;  // into the shades of the types
    };

    explicit CFolderMap(QWidget* pParent = nullptr);

    // New data; the zoom stays on the folder of the same path where there is one. colors must
    // outlive the map.
    void SetData(std::shared_ptr<const CFolderData> data, const CTypeColors* pColors);
    // kFolderCode or kFolderTotal: what a rectangle's area stands for.
    void SetMeasure(int nColumn);
    int Measure() const { return m_nMeasure; }

    void ZoomTo(std::int32_t nFolder);
    std::int32_t ZoomFolder() const { return m_nZoom; }
    void Select(FolderEntry entry);
    FolderEntry Selected() const { return m_selected; }

    // The rectangles for the map's present size, parents before what they hold.
    const std::vector<Item>& Items();
    // The innermost rectangle at a point, or -1.
    int ItemAt(const QPoint& point);
    QString ToolTipText(const Item& item) const;

    // Paints the map for a size: the same rectangles the widget shows, onto any device.
    void PaintMap(QPainter& painter, const QSize& size);
    // The lines each entry stands for in the present measure.
    std::int64_t Value(FolderEntry entry) const;

    QSize sizeHint() const override { return {520, 420}; }

signals:
    void EntryClicked(FolderEntry entry);
    void ZoomChanged(std::int32_t nFolder);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    void LayOut(const QSize& size, std::vector<Item>& items) const;
    void LayOutFolder(std::int32_t nFolder, const QRectF& area, std::int32_t nParentItem,
                      std::vector<Item>& items) const;
    void FindLargestTypes();
    // A type's colours, found once for each refresh rather than once for each rectangle.
    struct Shades {
        QColor fill;    // a file's
        QColor edge;    // the darker edge of a file
        QColor folder;  // what shows of a folder between files under a pixel
    };
    std::int32_t ShadeOf(FolderEntry entry) const;
    void FindShades();
    void Invalidate();

    std::shared_ptr<const CFolderData> m_data;
    const CTypeColors* m_pColors = nullptr;
    int m_nMeasure = kFolderCode;
    std::int32_t m_nZoom = 0;
    FolderEntry m_selected;
    std::vector<Shades> m_shades;             // by type, then one for none
    std::vector<std::int32_t> m_largestType;  // by folder, in the present measure; -1: none
    std::vector<Item> m_items;
    QSize m_itemsSize;  // the size m_items was laid out for; empty: none
};
