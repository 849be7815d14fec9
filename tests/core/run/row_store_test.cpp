#include "core/run/RowStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

CountedFile File(const std::string& fullPath, std::size_t nameStart, const std::string& type,
                 const FileStats& stats) {
    return {fullPath, nameStart, type, stats};
}

// The store hands back every row's names byte for byte and its counts as the numbers they were,
// far past what 32 bits hold, in the order they were added.
TEST(RowStoreTest, GivesBackNamesAndNumbersAsAdded) {
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    CRowStore store;
    store.Add(File("/src/a.c", 5, "C source file", {10, 3, 2, 1, 0}));
    store.Add(File("/b\xff\r\n.h", 1, "C header file", {kHuge, kHuge - 1, 5000000000, 7, 1}));
    store.Add(File("noslash", 0, "File", {}));
    store.Add(File("/src/lib/z.c", 9, "C source file", {1, 1, 1, 0, 0}));
    store.Add(File("/src/b.c", 5, "C source file", {2, 2, 2, 0, 0}));

    ASSERT_EQ(store.RowCount(), 5u);
    const RowView a = store.Row(0);
    EXPECT_EQ(a.name, "a.c");
    EXPECT_EQ(a.folder, "/src");
    EXPECT_EQ(a.type, "C source file");
    EXPECT_EQ(a.stats, (FileStats{10, 3, 2, 1, 0}));
    EXPECT_EQ(a.Count(kTotalColumn), 3);
    EXPECT_EQ(a.Count(kCodeColumn), 2);
    EXPECT_EQ(a.Count(kCommentColumn), 1);
    EXPECT_EQ(a.Count(kBlankColumn), 0);
    EXPECT_EQ(a.Count(kNameColumn), 0);

    const RowView b = store.Row(1);
    EXPECT_EQ(b.name, "b\xff\r\n.h");
    EXPECT_EQ(b.folder, "");  // directly in the root folder
    EXPECT_EQ(b.stats.nSize, kHuge);
    EXPECT_EQ(b.Count(kTotalColumn), kHuge - 1);
    EXPECT_EQ(b.Count(kCodeColumn), 5000000000);

    EXPECT_EQ(store.Row(2).name, "noslash");
    EXPECT_EQ(store.Row(2).folder, "");
    EXPECT_EQ(store.Row(3).folder, "/src/lib");
    EXPECT_EQ(store.Row(3).type, store.Row(0).type);
    EXPECT_EQ(store.Row(4).folder, "/src");  // a folder met before, after another
    EXPECT_EQ(store.Row(4).name, "b.c");

    store.Clear();
    EXPECT_EQ(store.RowCount(), 0u);
    store.Add(File("/c.sql", 1, "SQL script", {1, 2, 0, 1, 1}));
    EXPECT_EQ(store.Row(0).type, "SQL script");
    EXPECT_EQ(store.Row(0).name, "c.sql");
}

}  // namespace
