// The map of the code of the Folders view on a real tree, offscreen: counts TREE as the window
// does, then times, over RUNS turns each, reading the rows into the folder tree, laying the map
// out afresh (as after a resize or a zoom), and repainting it as laid out (as after a hover or a
// selection), at a size and a device pixel ratio. Prints the median and the slowest of each and
// the rectangles drawn; with --grab, saves the map to look at.
//
//   folder_map [--size WxH] [--scale S] [--runs N] [--grab PNG] TREE [PATTERN]
//   (PATTERN defaults to "*.c;*.h"; the kernel tree holds 55,000 such files in 4,800 folders)
#include "core/run/JobCount.h"
#include "core/run/LogPath.h"
#include "core/run/ParallelWorker.h"
#include "core/run/RowStore.h"
#include "core/run/RunRequest.h"
#include "gui/app/FolderMap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

class CStoreSink : public IRunSink {
public:
    explicit CStoreSink(CRowStore& rows) : m_rows(rows) {}
    void Progress(const std::string&) override {}
    void Counted(const CountedFile& file) override { m_rows.Add(file); }
    void Finished(bool) override {}

private:
    CRowStore& m_rows;
};

struct Timing {
    double median;
    double slowest;
};

Timing Time(int runs, const std::function<void()>& turn) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        turn();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QSize size(1000, 700);
    double scale = 1;
    int runs = 15;
    const char* grab = nullptr;
    int arg = 1;
    for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
        if (std::strcmp(argv[arg], "--size") == 0) {
            int w = 0, h = 0;
            if (std::sscanf(argv[arg + 1], "%dx%d", &w, &h) == 2) size = QSize(w, h);
        } else if (std::strcmp(argv[arg], "--scale") == 0) {
            scale = std::atof(argv[arg + 1]);
        } else if (std::strcmp(argv[arg], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[arg + 1]));
        } else if (std::strcmp(argv[arg], "--grab") == 0) {
            grab = argv[arg + 1];
        }
    }
    if (arg >= argc) {
        std::fprintf(stderr,
                     "usage: folder_map [--size WxH] [--scale S] [--runs N] [--grab PNG] TREE "
                     "[PATTERN]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    RunRequest request;
    request.folders = {argv[arg]};
    request.pattern = arg + 1 < argc ? argv[arg + 1] : "*.c;*.h";
    request.logPath = "/dev/null";
    CRowStore rows;
    CStoreSink sink(rows);
    const CLiveSettings settings({request.method, request.logPath});
    const CStopFlag stop;
    CRunProblems problems;
    CountWorkerParallel({request, settings, stop, sink, problems}, DefaultJobCount());

    std::shared_ptr<const CFolderData> data;
    const Timing read = Time(runs, [&] { data = CFolderData::Read(rows); });
    CTypeColors colors;
    colors.Assign(SummarizeByType(rows));

    CFolderMap map;
    map.resize(size);
    map.SetData(data, &colors);
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    std::size_t drawn = 0;
    const Timing layout = Time(runs, [&] {
        map.SetMeasure(kFolderTotal);  // each turn lays the map out anew
        map.SetMeasure(kFolderCode);
        drawn = map.Items().size();
    });
    const Timing paint = Time(runs, [&] {
        QPainter painter(&image);
        map.PaintMap(painter, size);
    });
    if (grab) image.save(QString::fromLocal8Bit(grab));

    std::printf("%zu rows, %zu folders; map %dx%d at scale %.1f, %zu rectangles drawn\n",
                rows.RowCount(), data->totals.folders.size(), size.width(), size.height(), scale,
                drawn);
    std::printf("read the rows into the tree: median %.1f ms, slowest %.1f ms\n", read.median,
                read.slowest);
    std::printf("lay the map out:             median %.1f ms, slowest %.1f ms\n", layout.median,
                layout.slowest);
    std::printf("repaint:                     median %.1f ms, slowest %.1f ms\n", paint.median,
                paint.slowest);
    return 0;
}
