// The credits scroller: line splitting, the tick arithmetic of entering lines and bitmaps, the
// scrolling column, and what the panel shows on its canvas.
#include <QtTest>

#include "gui/controls/CreditsScroller.h"
#include "gui/res/ResourceIds.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace {

const QColor kBlue(0, 0, 255);

std::unique_ptr<CCreditsScroller> MakeScroller(std::string_view text, QSize size = {200, 100}) {
    auto s = std::make_unique<CCreditsScroller>();
    s->resize(size);
    s->LoadCredits(text, '|');
    s->SetColorEntry(0, kBlue);
    return s;
}

// The tick numbers (1-based) on which a new line starts entering, up to `ticks` ticks.
std::vector<int> EntryTicks(CCreditsScroller& s, int ticks) {
    std::vector<int> entries;
    for (int t = 1; t <= ticks; ++t) {
        s.OnTimer(IDT_SCROLL);
        if (s.ShownRows() == 1 && (!s.CurrentLine().empty() || s.IsInBitmap()))
            entries.push_back(t);
    }
    return entries;
}

void Tick(CCreditsScroller& s, int n) {
    for (int i = 0; i < n; ++i) s.OnTimer(IDT_SCROLL);
}

// Rows of the image that hold any pixel other than the background.
std::vector<int> InkedRows(const QImage& image, QColor background = kBlue) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

bool HasPixel(const QImage& image, QColor color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) return true;
    return false;
}

// Text drawn in black: anti-aliasing and the installed font decide whether any pixel comes out
// exactly black, so a pixel that is dark in every channel will do.
bool HasDarkPixel(const QImage& image) {
    constexpr int kDark = 80;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() <= kDark && c.green() <= kDark && c.blue() <= kDark) return true;
        }
    }
    return false;
}

QImage Shot(CCreditsScroller& s) {
    return s.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class CreditsScrollerTest : public QObject {
    Q_OBJECT
private slots:
    void SplitsAtEverySeparator_data();
    void SplitsAtEverySeparator();
    void BeginScrollingNeedsLines();
    void LinesEnterAfterThePitchOfTheLineBefore_data();
    void LinesEnterAfterThePitchOfTheLineBefore();
    void BitmapHaltsTheCounterUntilFullyEntered();
    void UnknownBitmapIsDrawnAsItsText();
    void ColumnWidensDuringTheFirstPassOnly();
    void ColumnIsAtMostTheClientWidth();
    void ShowsOnlyBackgroundUntilTheFirstLineEnters();
    void TextMovesUpOneRowPerTickWithoutSmearing();
    void KeyedBitmapLetsTheBackgroundThrough();
    void StaticPageLaysOutLinesFromTheTop();
};

void CreditsScrollerTest::SplitsAtEverySeparator_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("two") << QByteArray("a|b") << Lines{"a", "b"};
    QTest::newRow("trailing separator") << QByteArray("a\t|") << Lines{"a\t", ""};
    QTest::newRow("no separator") << QByteArray("abc") << Lines{"abc"};
    QTest::newRow("empty text") << QByteArray("") << Lines{""};
    QTest::newRow("only separators") << QByteArray("||") << Lines{"", "", ""};
    QTest::newRow("ideographic spaces")
        << QByteArray("\u3000\u3000x\r|y") << Lines{"\u3000\u3000x\r", "y"};
}

void CreditsScrollerTest::SplitsAtEverySeparator() {
    QFETCH(QByteArray, text);
    QFETCH(Lines, lines);
    CCreditsScroller s;
    s.LoadCredits("old|lines|here", '|');
    QVERIFY(s.LoadCredits(std::string_view(text.constData(), text.size()), '|'));
    QCOMPARE(s.Lines(), lines);
}

void CreditsScrollerTest::BeginScrollingNeedsLines() {
    CCreditsScroller empty;
    empty.resize(50, 20);
    QVERIFY(!empty.BeginScrolling());
    QCOMPARE(empty.ScrollTimer(), 0u);
    empty.SetColorEntry(0, kBlue);
    QVERIFY(InkedRows(Shot(empty)).empty());  // the static page: background only

    auto s = MakeScroller("a");
    QVERIFY(s->BeginScrolling());
    QCOMPARE(s->ScrollTimer(), IDT_SCROLL);
    // The window's own timer drives the ticks.
    QVERIFY(s->Canvas().isNull());
    QTRY_VERIFY(!s->Canvas().isNull());
}

void CreditsScrollerTest::LinesEnterAfterThePitchOfTheLineBefore_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<int>>("entries");
    // The first line always enters on tick 15: nothing has set a pitch yet.
    QTest::newRow("tab") << QByteArray("x\t|y") << std::vector<int>{15, 15 + 21, 15 + 21 + 15};
    QTest::newRow("newline") << QByteArray("x\n|y") << std::vector<int>{15, 15 + 19, 15 + 19 + 15};
    QTest::newRow("return") << QByteArray("x\r|y") << std::vector<int>{15, 15 + 17, 15 + 17 + 15};
    QTest::newRow("plain") << QByteArray("x|y") << std::vector<int>{15, 30, 45};
    // Empty lines keep the pitch of the styled line before them; a bare marker sets it.
    QTest::newRow("empty after tab")
        << QByteArray("x\t||y") << std::vector<int>{15, 15 + 21 + 21, 15 + 21 + 21 + 15};
    QTest::newRow("bare marker") << QByteArray("\r|y")
                                 << std::vector<int>{15, 15 + 17, 15 + 17 + 15};
}

void CreditsScrollerTest::LinesEnterAfterThePitchOfTheLineBefore() {
    QFETCH(QByteArray, text);
    QFETCH(std::vector<int>, entries);
    auto s = MakeScroller(std::string_view(text.constData(), text.size()));
    s->BeginScrolling();
    // Empty lines cannot be seen entering; they show in the tick of the line after them.
    std::vector<int> seen = EntryTicks(*s, entries.back());
    QCOMPARE(seen, entries);
}

void CreditsScrollerTest::BitmapHaltsTheCounterUntilFullyEntered() {
    auto s = MakeScroller("x\t|logo^|y");
    s->BeginScrolling();
    Tick(*s, 15 + 21);  // "x\t" enters on 15, the bitmap 21 ticks later
    QVERIFY(s->IsInBitmap());
    QCOMPARE(s->ShownRows(), 1);
    Tick(*s, 30);
    QVERIFY(s->IsInBitmap());
    QCOMPARE(s->ShownRows(), 31);
    Tick(*s, 1);  // the 32nd row is in: the line counter starts again
    QVERIFY(!s->IsInBitmap());
    QVERIFY(s->CurrentLine().empty());
    QCOMPARE(s->Pitch(), 21);  // still that of the last text line
    Tick(*s, 20);
    QVERIFY(s->CurrentLine().empty());
    Tick(*s, 1);
    QCOMPARE(s->CurrentLine(), std::string("y"));
}

void CreditsScrollerTest::UnknownBitmapIsDrawnAsItsText() {
    auto s = MakeScroller("x\r|nosuch^|y");
    s->BeginScrolling();
    Tick(*s, 15 + 17 + 15);
    QVERIFY(!s->IsInBitmap());
    QCOMPARE(s->CurrentLine(), std::string("nosuch^"));
    QCOMPARE(s->Pitch(), 17);  // unchanged by the failed bitmap line
    QVERIFY(HasDarkPixel(Shot(*s)));
    Tick(*s, 2);
    QCOMPARE(s->CurrentLine(), std::string("y"));  // entered after the unchanged pitch
}

void CreditsScrollerTest::ColumnWidensDuringTheFirstPassOnly() {
    auto s = MakeScroller("ab\r|a wider line\r|abc\r");
    s->BeginScrolling();
    QCOMPARE(s->ColumnWidth(), 0);
    Tick(*s, 15);
    const int narrow = s->ColumnWidth();
    QVERIFY(narrow > 0);
    Tick(*s, 17);
    const int wide = s->ColumnWidth();
    QVERIFY(wide > narrow);
    Tick(*s, 17);  // a narrower line does not narrow the column
    QCOMPARE(s->ColumnWidth(), wide);
    QVERIFY(!s->IsFirstPass());

    // Lines seen after the first pass are not measured.
    s->LoadCredits("a far far wider line than any before\r", '|');
    s->BeginScrolling();
    Tick(*s, 100);
    QCOMPARE(s->ColumnWidth(), wide);
}

void CreditsScrollerTest::ColumnIsAtMostTheClientWidth() {
    auto s = MakeScroller("a line that is much wider than this small panel\r|logo^", {60, 80});
    s->BeginScrolling();
    Tick(*s, 15);
    QCOMPARE(s->ColumnWidth(), 60);

    auto b = MakeScroller("logo^|x", {100, 80});
    b->BeginScrolling();
    Tick(*b, 15);
    QCOMPARE(b->ColumnWidth(), 32);  // the bitmap's width
}

void CreditsScrollerTest::ShowsOnlyBackgroundUntilTheFirstLineEnters() {
    auto s = MakeScroller("WWWW\t");
    s->SetColorEntry(1, QColor(255, 255, 0));
    s->BeginScrolling();
    QVERIFY(InkedRows(Shot(*s)).empty());  // before any tick
    Tick(*s, 14);
    QVERIFY(InkedRows(Shot(*s)).empty());
    Tick(*s, 20);
    const std::vector<int> rows = InkedRows(Shot(*s));
    QVERIFY(!rows.empty());
    QVERIFY(rows.front() >= 100 - 20);  // at most 20 rows of the line are in view
    const QImage shot = Shot(*s);
    bool yellow = false;
    for (int y : rows)
        for (int x = 0; x < shot.width(); ++x)
            yellow = yellow ||
                     (shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() > 200);
    QVERIFY(yellow);
}

void CreditsScrollerTest::TextMovesUpOneRowPerTickWithoutSmearing() {
    auto s = MakeScroller("Hg\t|||");
    s->SetColorEntry(1, QColor(255, 255, 255));
    s->BeginScrolling();
    Tick(*s, 15 + 21);  // the whole line is in
    const QImage before = Shot(*s);
    Tick(*s, 25);
    const QImage after = Shot(*s);
    const std::vector<int> rowsBefore = InkedRows(before);
    QVERIFY(!rowsBefore.empty());
    QCOMPARE(InkedRows(after).front(), rowsBefore.front() - 25);
    // Redrawing each tick over the scrolled copy leaves the glyphs exactly as first drawn.
    for (int y : rowsBefore)
        for (int x = 0; x < before.width(); ++x)
            QCOMPARE(after.pixelColor(x, y - 25), before.pixelColor(x, y));
}

void CreditsScrollerTest::KeyedBitmapLetsTheBackgroundThrough() {
    for (bool keyed : {false, true}) {
        auto s = MakeScroller("logo^|x");
        s->SetBitmapTransparency(keyed);
        s->BeginScrolling();
        Tick(*s, 15 + 31);  // all 32 rows of the logo are in
        const QImage shot = Shot(*s);
        const QColor grey(CCreditsScroller::kColorKey);
        QCOMPARE(HasPixel(shot, grey), !keyed);
        // The logo sits centred at the bottom; its top row is all grey, so keyed it vanishes.
        QCOMPARE(shot.pixelColor(100 - 16, 100 - 32), keyed ? kBlue : grey);
        QCOMPARE(InkedRows(shot).front(), keyed ? 100 - 31 : 100 - 32);
    }
}

void CreditsScrollerTest::StaticPageLaysOutLinesFromTheTop() {
    auto s = MakeScroller("logo^|Title\t");
    s->SetBitmapTransparency(true);
    s->SetColorEntry(1, QColor(255, 0, 0));
    const QImage shot = Shot(*s);  // never started: the whole list from the top
    const std::vector<int> rows = InkedRows(shot);
    QVERIFY(!rows.empty());
    QCOMPARE(rows.front(), 1);  // the outline of the logo, under its all-grey top row
    QVERIFY(!HasPixel(shot, QColor(CCreditsScroller::kColorKey)));
    QVERIFY(rows.back() > 32);  // the title below the logo
    QVERIFY(rows.back() < 32 + 20);
    bool red = false;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 32; y < 52; ++y) red = red || shot.pixelColor(x, y).red() > 200;
    QVERIFY(red);
}

QTEST_MAIN(CreditsScrollerTest)
#include "credits_scroller_test.moc"
