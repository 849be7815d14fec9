/*
 * Checks how byte counts and shares become text, how printf-style text is built, and which save
 * format a path selects. Each test gives literal input to free functions and compares the exact
 * result, so nothing is shared and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "core/export/Formats.h"
#include "core/export/SaveFormat.h"

TEST(Formats, SizeFieldScalesOnlyAboveTheStrictLimits) {
    // Each limit stands next to its neighbour: 1024 still prints as plain bytes, 1025 / 1024 =
    // 1.00098 prints as 1.00KB, and 1048577 is the first count here shown in MB.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},
        {500, "500.00"},
        {1024, "1024.00"},
        {1025, "1.00KB"},
        {2048, "2.00KB"},
        {1048576, "1024.00KB"},
        {1048577, "1.00MB"},
        {5LL * 1024 * 1024 * 1024, "5120.00MB"},  // beyond 32 bits, and no unit past MB
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatSizeField(bytes), text) << bytes;
}

TEST(Formats, SizeIsScaledInSinglePrecision) {
    // 16777217 is not a float; the float rounds it to 16777216, which is exactly 16 MB.
    const ScaledSize size = ScaleSize(16777217);
    // Exact equality holds because the rounded size is a power of two: 2^24 / 2^20 = 2^4, with
    // nothing left to round.
    EXPECT_EQ(size.value, 16.0f);
    EXPECT_STREQ(size.unit, "MB");
}

TEST(Formats, ShareFieldAndShare) {
    EXPECT_EQ(FormatShareField(250, 1000), "250(25.0%)");
    EXPECT_EQ(FormatShareField(1, 3), "1(33.3%)");
    EXPECT_EQ(FormatShareField(3000000000LL, 3000000000LL), "3000000000(100.0%)");
    // With a whole of 0 the share is 0 instead of a division by zero, and the field then has no
    // decimal.
    EXPECT_EQ(FormatShareField(0, 0), "0(0%)");
    EXPECT_EQ(Share(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(Share(2, 3), 200.0 / 3.0);
}

TEST(Formats, FormatTextGrowsPastItsBuffer) {
    const std::string longText(1000, 'x');
    EXPECT_EQ(FormatText("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(Formats, FormatTextKnowsTheC99SizeAndLongLongConversions) {
    // The Microsoft runtime's own printf prints "zu" here; the writers' messages rely on it.
    EXPECT_EQ(FormatText("%zu|%lld", std::size_t{65529}, -9000000000LL), "65529|-9000000000");
}

TEST(SaveFormat, ChosenByTheLowerCasedExtensionOfTheName) {
    const std::pair<const char*, SaveFormat> cases[] = {
        {"out/result.txt", SaveFormat::Text},
        {"RESULT.TXT", SaveFormat::Text},
        {"a.b/result.Csv", SaveFormat::Csv},
        {"/tmp/x.xls", SaveFormat::Excel},
        {"counts.JSON", SaveFormat::Json},
        {"result.xlsx", SaveFormat::Unknown},
        {"result.doc", SaveFormat::Unknown},
        {"result", SaveFormat::Unknown},
        {"dir.txt/result", SaveFormat::Unknown},  // the dot belongs to the folder
        {"result.", SaveFormat::Unknown},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(SaveFormatForPath(path), format) << path;
}
