// The line chart of a folder's history: code, comment and blank lines of each run over time,
// of every type together or of one. Drawn with QPainter; the placing of the points is plain
// arithmetic of its own, so that what a hover finds is what was drawn.
#pragma once

#include "core/history/RunHistory.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One run on the chart: when it started and its lines of the type chosen.
struct HistoryPoint {
    std::int64_t nRun = 0;
    std::int64_t nWhen = 0;               // seconds since 1970, UTC
    std::array<std::int64_t, 3> lines{};  // code, comment, blank
    QString strTip;                       // what a hover over it shows
};

inline constexpr int kHistorySeriesCount = 3;  // code, comment, blank

// The runs' lines of type, or of all types where type is empty; a run without the type has
// none of its lines. In the order of the runs, oldest first.
std::vector<HistoryPoint> HistoryPoints(const std::vector<HistoryRun>& runs,
                                        const std::string& type);

// The tooltip of a run: its number, date, pattern, files and lines, and whether it stopped.
QString HistoryRunTip(const HistoryRun& run);

// Where the points go in a plot area: x by time (evenly apart where all runs share one
// moment), y from 0 at the bottom to the axis's top, a round number at or above the most lines.
class CHistoryLayout {
public:
    CHistoryLayout(const std::vector<HistoryPoint>& points, const QRectF& plot);
    QPointF Position(std::size_t nPoint, int nSeries) const;
    std::int64_t AxisTop() const { return m_nTop; }
    const QRectF& Plot() const { return m_plot; }

private:
    const std::vector<HistoryPoint>& m_points;
    QRectF m_plot;
    std::int64_t m_nFirst = 0;
    std::int64_t m_nSpan = 0;
    std::int64_t m_nTop = 1;
};

// The smallest of 1, 2 or 5 times a power of ten that is at least n (1 for nothing).
std::int64_t RoundAxisTop(std::int64_t n);

class CHistoryChart : public QWidget {
    Q_OBJECT
public:
    explicit CHistoryChart(QWidget* pParent = nullptr);

    void SetPoints(std::vector<HistoryPoint> points);
    const std::vector<HistoryPoint>& Points() const { return m_points; }

    // The point nearest to pos within a few pixels, of any series; -1 where there is none.
    int PointAt(const QPointF& pos) const;
    // Where a point of a series is drawn, in the widget's coordinates.
    QPointF PointPosition(std::size_t nPoint, int nSeries) const;
    QRectF PlotRect() const;

signals:
    // A click on a point: its index among the points.
    void PointClicked(int nPoint);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    QSize sizeHint() const override { return {520, 240}; }
    QSize minimumSizeHint() const override { return {240, 140}; }

private:
    std::vector<HistoryPoint> m_points;
};
