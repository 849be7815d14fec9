/*
 * Turns the runs of a history into points and draws their code, comment and blank lines as three
 * curves over time. HistoryPoints makes one point for each run, with its tip text; CHistoryLayout
 * scales the points to a plot rectangle. The chart builds that layout afresh from the current
 * points and size whenever it paints or tests the mouse, so what is drawn and what can be hit
 * agree. The tooltip and the click both go through PointAt and speak of a point by its index.
 */
#include "gui/app/HistoryChart.h"

#include "core/history/HistoryReport.h"
#include "gui/app/SummaryColors.h"

#include <QDateTime>
#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Wider than the drawn marker, so a point can be hit without exact aim.
constexpr double kHitRadius = 7.0;
constexpr double kPointRadius = 3.0;
// The order matches SeriesColor and the lines array of a point: code, comment, blank.
const char* const kSeriesNames[kHistorySeriesCount] = {"Code", "Comment", "Blank"};

QColor SeriesColor(int nSeries) {
    switch (nSeries) {
        case 0:
            return kSummaryCodeColor;
        case 1:
            return kSummaryCommentColor;
        default:
            return kSummaryBlankColor.darker(130);  // the bars' grey is too light for a line
    }
}

QString Count(std::int64_t n) { return QLocale::system().toString(static_cast<qlonglong>(n)); }

QString UtcText(std::int64_t seconds, const QString& format) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(format);
}

}  // namespace

// The points keep the order of the runs and none is left out, so a point's index, as PointClicked
// sends it, is also the index of its run. An empty type stands for the totals of the whole run.
std::vector<HistoryPoint> HistoryPoints(const std::vector<HistoryRun>& runs,
                                        const std::string& type) {
    std::vector<HistoryPoint> points;
    points.reserve(runs.size());
    for (const HistoryRun& run : runs) {
        HistoryPoint point;
        point.nRun = run.id;
        point.nWhen = run.startedUtc;
        if (type.empty()) {
            point.lines = {run.totals.nCode, run.totals.nComment, run.totals.nBlank};
        } else {
            // A run without this type still gets its point, with the lines a new point starts
            // with.
            for (const SummaryRow& row : run.types) {
                if (row.strType == type) point.lines = {row.nCode, row.nComment, row.nBlank};
            }
        }
        point.strTip = HistoryRunTip(run);
        if (!type.empty()) {
            // The four texts are filled in by one arg call, so a percent sign and digit in the
            // type's name are not replaced by a count.
            point.strTip += QStringLiteral("\n%1: code %2, comment %3, blank %4")
                                .arg(QString::fromStdString(type), Count(point.lines[0]),
                                     Count(point.lines[1]), Count(point.lines[2]));
        }
        points.push_back(std::move(point));
    }
    return points;
}

QString HistoryRunTip(const HistoryRun& run) {
    QString tip = QStringLiteral("Run %1, %2 UTC")
                      .arg(run.id)
                      .arg(UtcText(run.startedUtc, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const std::string note = HistoryRunNote(run);
    if (!note.empty()) tip += QStringLiteral(" (%1)").arg(QString::fromStdString(note));
    tip += QStringLiteral("\nPattern: %1")
               .arg(QString::fromStdString(HistoryPatternLabel(run.options.pattern)));
    tip += QStringLiteral("\n%1 files: code %2, comment %3, blank %4 lines")
               .arg(Count(run.totals.nFiles), Count(run.totals.nCode), Count(run.totals.nComment),
                    Count(run.totals.nBlank));
    return tip;
}

// Finds the smallest 1, 2 or 5 times a power of ten that is not below n. For 37 the steps 1, 2, 5,
// 10 and 20 are too small and 50 is returned; 1200 gives 2000. The result is at least 1, which
// lets Position divide by it even when the counts are all zero.
std::int64_t RoundAxisTop(std::int64_t n) {
    if (n <= 1) return 1;
    std::int64_t power = 1;
    for (;;) {
        for (std::int64_t step : {1, 2, 5}) {
            if (step * power >= n) return step * power;
        }
        power *= 10;
    }
}

CHistoryLayout::CHistoryLayout(const std::vector<HistoryPoint>& points, const QRectF& plot)
    : m_points(points), m_plot(plot) {
    // The three series share one scale, so the largest count of any of them sets the top and their
    // heights can be compared.
    std::int64_t most = 0;
    for (const HistoryPoint& point : points) {
        for (std::int64_t lines : point.lines) most = std::max(most, lines);
    }
    m_nTop = RoundAxisTop(most);
    if (!points.empty()) {
        // The earliest and latest are searched for, so the time range is right even if the points
        // are not in order of time.
        const auto [first, last] = std::minmax_element(
            points.begin(), points.end(),
            [](const HistoryPoint& a, const HistoryPoint& b) { return a.nWhen < b.nWhen; });
        m_nFirst = first->nWhen;
        m_nSpan = last->nWhen - first->nWhen;
    }
}

// Places a point by time across and by its share of the axis top upwards. With a plot from 100
// that is 400 wide and a span of 1000 seconds, a run 250 seconds after the first lands at x 200.
// nPoint must be an index of an existing point.
QPointF CHistoryLayout::Position(std::size_t nPoint, int nSeries) const {
    const HistoryPoint& point = m_points[nPoint];
    double x;
    if (m_nSpan > 0) {
        x = m_plot.left() + m_plot.width() * double(point.nWhen - m_nFirst) / double(m_nSpan);
    } else if (m_points.size() > 1) {
        // With no time between the runs, they are spread evenly by index: three points on that
        // plot stand at 100, 300 and 500. A lone point goes to the middle, which also avoids
        // dividing by zero.
        x = m_plot.left() + m_plot.width() * double(nPoint) / double(m_points.size() - 1);
    } else {
        x = m_plot.center().x();
    }
    const double share = double(point.lines[static_cast<std::size_t>(nSeries)]) / double(m_nTop);
    // Widget coordinates grow downwards, so the height is taken off the bottom: 25 lines under a
    // top of 50 sit halfway up.
    return {x, m_plot.bottom() - m_plot.height() * share};
}

CHistoryChart::CHistoryChart(QWidget* pParent) : QWidget(pParent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(QStringLiteral("Lines over time"));
    // Qt fills the widget with this colour before paintEvent, which therefore draws no background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CHistoryChart::SetPoints(std::vector<HistoryPoint> points) {
    m_points = std::move(points);
    update();
}

QRectF CHistoryChart::PlotRect() const {
    const QFontMetricsF metrics(font());
    // Room on the left for the largest count of the axis, below for the dates, above for the
    // legend.
    const double left = metrics.horizontalAdvance(QStringLiteral("0000000000")) + 8;
    const double top = metrics.height() * 2 + 4;
    // Holds two lines of text: the dates start 4 below the axis, and the UTC label ends exactly 2
    // text heights and 6 below it. Changing those offsets in paintEvent means changing this too.
    const double bottom = metrics.height() * 2 + 6;
    // The minimum of 10 keeps the plot's size positive when the widget is smaller than its
    // margins.
    return QRectF(left, top, std::max(10.0, width() - left - 16.0),
                  std::max(10.0, height() - top - bottom));
}

QPointF CHistoryChart::PointPosition(std::size_t nPoint, int nSeries) const {
    return CHistoryLayout(m_points, PlotRect()).Position(nPoint, nSeries);
}

// Returns the index of the run whose marker, in any series, is nearest to the position, or -1 if
// none is within the hit radius. Distances are compared squared, starting from 49: a marker 3 and
// 4 pixels away gives 25 and counts, one 5 and 5 away gives 50 and does not. On a tie the later
// one wins.
int CHistoryChart::PointAt(const QPointF& pos) const {
    const CHistoryLayout layout(m_points, PlotRect());
    int nBest = -1;
    double best = kHitRadius * kHitRadius;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        for (int s = 0; s < kHistorySeriesCount; ++s) {
            const QPointF d = layout.Position(i, s) - pos;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance <= best) {
                best = distance;
                nBest = static_cast<int>(i);
            }
        }
    }
    return nBest;
}

void CHistoryChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = PlotRect();
    const CHistoryLayout layout(m_points, plot);
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(40);

    // The legend, above the plot.
    double x = plot.left();
    for (int s = 0; s < kHistorySeriesCount; ++s) {
        const double y = metrics.height() * 0.5 + 2;
        painter.setPen(QPen(SeriesColor(s), 2));
        painter.drawLine(QPointF(x, y + metrics.height() / 2),
                         QPointF(x + 18, y + metrics.height() / 2));
        painter.setPen(text);
        const QString name = QString::fromLatin1(kSeriesNames[s]);
        painter.drawText(QPointF(x + 22, y + metrics.ascent()), name);
        x += 22 + metrics.horizontalAdvance(name) + 18;
    }

    // The count axis: 0, a half and the top, with their grid lines.
    for (int step = 0; step <= 4; ++step) {
        const double y = plot.bottom() - plot.height() * step / 4.0;
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        // The five lines stand at quarters of the plot, and the labels are whole numbers from
        // integer division: a top of 50 reads 0, 12, 25, 37 and 50.
        const QString label = Count(layout.AxisTop() * step / 4);
        painter.drawText(QRectF(0, y - metrics.height() / 2, plot.left() - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.setPen(QPen(text, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // Checked after the axes are drawn, so an empty chart still shows its frame, with a top of 1.
    if (m_points.empty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("No runs of this folder yet"));
        return;
    }

    // The first and last dates under the axis, and the one of each run where there is room.
    double lastLabelRight = -1e9;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const QString label = UtcText(m_points[i].nWhen, QStringLiteral("yyyy-MM-dd HH:mm"));
        const double w = metrics.horizontalAdvance(label);
        const double px = layout.Position(i, 0).x();
        // The label is centred on its point but kept inside the widget. The inner max matters
        // because std::clamp needs its upper bound to be no less than the lower, even when the
        // label is wider than the widget.
        double left = std::clamp(px - w / 2, 0.0, std::max(0.0, width() - w));
        // Skips the tick along with the date when the label would come within 8 pixels of the last
        // one drawn. A label 110 wide starting at 45 ends at 155, so the next must start at 163 or
        // later. The far negative start value lets the first label through.
        if (left < lastLabelRight + 8) continue;
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 4));
        painter.setPen(text);
        painter.drawText(QPointF(left, plot.bottom() + 4 + metrics.ascent()), label);
        lastLabelRight = left + w;
    }
    painter.drawText(
        QRectF(plot.left(), plot.bottom() + metrics.height() + 6, plot.width(), metrics.height()),
        Qt::AlignRight, QStringLiteral("UTC"));

    // Series are drawn in turn, so where curves meet the later one lies on top. With a single run
    // the path has no line and just the marker shows.
    for (int s = 0; s < kHistorySeriesCount; ++s) {
        QPainterPath path;
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            const QPointF p = layout.Position(i, s);
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        painter.setPen(QPen(SeriesColor(s), 2));
        // The brush still holds the last series' marker colour; left in place, drawPath would fill
        // the area under the curve.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setBrush(SeriesColor(s));
        for (std::size_t i = 0; i < m_points.size(); ++i)
            painter.drawEllipse(layout.Position(i, s), kPointRadius, kPointRadius);
    }
}

bool CHistoryChart::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const int nPoint = PointAt(pHelp->pos());
        if (nPoint >= 0) {
            QToolTip::showText(pHelp->globalPos(),
                               m_points[static_cast<std::size_t>(nPoint)].strTip, this);
        } else {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer the tooltip to the parent widget when no point is
            // near.
            pEvent->ignore();
        }
        return true;
    }
    return QWidget::event(pEvent);
}

void CHistoryChart::mousePressEvent(QMouseEvent* pEvent) {
    const int nPoint = PointAt(pEvent->position());
    // The index refers to the points of the last SetPoints call, so a receiver must look it up in
    // the matching list of runs. Other buttons and misses just go on to the base class.
    if (nPoint >= 0 && pEvent->button() == Qt::LeftButton) emit PointClicked(nPoint);
    QWidget::mousePressEvent(pEvent);
}
