// What the progress line says and how it fits a terminal's width; that it is drawn on a terminal
// only is tested end to end (cli_test.cpp).
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "cli/CliSink.h"
#include "cli/ProgressLine.h"

namespace {

using std::chrono::duration;

TEST(ProgressLine, StatusTellsFilesLinesAndOnceMeaningfulTheRate) {
    RunTotals soFar;
    EXPECT_EQ(CCliSink::ProgressStatus(soFar, duration<double>(0)), "0 files, 0 lines");
    soFar.nFiles = 1200;
    soFar.nTotal = 86000;
    EXPECT_EQ(CCliSink::ProgressStatus(soFar, duration<double>(0.1)), "1200 files, 86000 lines");
    EXPECT_EQ(CCliSink::ProgressStatus(soFar, duration<double>(0.5)),
              "1200 files, 86000 lines, 2400 files/s");
    EXPECT_EQ(CCliSink::ProgressStatus(soFar, duration<double>(7)),
              "1200 files, 86000 lines, 171 files/s");
}

TEST(ProgressLine, ThePathLosesItsMiddleFirstThenTheStatusItsLastParts) {
    const std::string status = "12 files, 345 lines, 67 files/s";  // 31 characters
    struct Case {
        std::size_t width;
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {80, "src/main.c", status + "  src/main.c"},
        {43, "src/main.c", status + "  src/main.c"},
        {42, "src/main.c", status + "  sr...in.c"},
        // By characters: "é" and "ü" are one each and never cut in two.
        {43, "déjà/vü/x.c", status + "  dé...ü/x.c"},
        {38, "src/main.c", status + "  ....c"},
        {37, "src/main.c", status},
        {31, "src/main.c", status},
        {30, "src/main.c", "12 files, 345 lines"},
        {18, "src/main.c", "12 files"},
        {7, "src/main.c", ""},
        // A name's control characters would move the cursor.
        {80, "a\r\x1b[2Jb.c", status + "  a??[2Jb.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CProgressLine::FitLine(status, c.path, c.width), c.line);
    }
}

}  // namespace
