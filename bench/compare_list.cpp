// The window's comparison with a saved report on a real tree, offscreen: counts TREE as the
// window does, saves its JSON report, then times reading it back, comparing the run with it
// (the changes and the match of each row) and showing the comparison in the list's rows.
//
//   compare_list TREE [PATTERN]   (PATTERN defaults to "*.c;*.h": 55,000 files of the kernel)
#include "core/export/JsonReport.h"
#include "core/export/RowSource.h"
#include "core/export/SaveFormat.h"
#include "core/run/JobCount.h"
#include "core/run/ParallelWorker.h"
#include "core/run/RowStore.h"
#include "core/run/RunOptions.h"
#include "core/run/RunRequest.h"
#include "gui/app/ChangeColumns.h"
#include "gui/app/ResultRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class CStoreSink : public IRunSink {
public:
    explicit CStoreSink(CResultRows& rows) : m_rows(rows) {}
    void Progress(const std::string&) override {}
    void Counted(const CountedFile& file) override {
        m_rows.AppendRow(file, m_icon);
        m_totals.Add(file.stats);
    }
    void Finished(bool) override {}
    RunTotals m_totals;

private:
    CResultRows& m_rows;
    QIcon m_icon;
};

double Ms(QElapsedTimer& timer) {
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: compare_list TREE [PATTERN]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RunRequest request;
    request.folders = {argv[1]};
    request.pattern = argc > 2 ? argv[2] : "*.c;*.h";
    request.logPath = "/dev/null";
    CResultRows rows;
    std::vector<CResultRows::Column> columns;
    for (std::string_view heading : kColumnHeadings)
        columns.push_back(
            {QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())),
             Qt::AlignLeft});
    rows.SetColumns(std::move(columns));
    rows.SetOptions(RunOptionsOf(request));
    CStoreSink sink(rows);
    const CLiveSettings settings({request.method, request.logPath});
    const CStopFlag stop;
    CRunProblems problems;
    CountWorkerParallel({request, settings, stop, sink, problems}, DefaultJobCount());
    rows.PublishRows();

    QTemporaryDir dir;
    const std::string report = dir.filePath("run.json").toStdString();
    if (!SaveResults(SaveFormat::Json, rows.Store(), sink.m_totals, report).bSaved) return 1;
    QElapsedTimer timer;
    timer.start();
    const SavedReport saved = ReadJsonReportFile(report);
    const double read = Ms(timer);
    auto pComparison =
        std::make_shared<const CListComparison>(saved.rows, rows.Store(), QStringLiteral("run"));
    const double compare = Ms(timer);
    rows.SetComparison(pComparison);
    rows.SortBy(kCodeChangeColumn, Qt::DescendingOrder);
    const double shown = Ms(timer);
    std::printf("%zu rows: read %.1f ms, compared %.1f ms, shown and sorted %.1f ms\n",
                rows.StoredRowCount(), read, compare, shown);
    return 0;
}
