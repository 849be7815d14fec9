/*
 * Finds a text by its number with a binary search over a table fixed at compile time. The pointer
 * returned is to a string literal, so it stays valid for the whole run and is not freed.
 */
#include "core/text/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    int nId;
    const char* pszText;
};

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {1, "Please input file name or extension to count!"},
    {101, "About Tallix(&A)..."},
    {1014, "Stopped by the user"},
    {1015, "Tallix Message"},
    {1016, "Please confirm the file name!"},
    {1017, "Please input the path!"},
    {1018, "wrong extension!"},
    {1019, "File Name"},
    {1020, "Path Name"},
    {1021, "Total Lines"},
    {1022, "Code Lines"},
    {1023, "Comment Lines"},
    {1024, "Blank Lines"},
    {1026, "Type"},
    {1027, "Counting"},
    {1028, "Failure to open the file."},
    {1029, "Counting over!"},
    {1030, "Are you sure to quit counting?"},
    {1031, "Total files"},
    {1032, "Total"},
    {1033, "The counting is unstarted!"},
    {1034, "Total Size"},
    {1035, "Count"},
    {1036, "Stop"},
    {1037, "Text File(*.txt)|*.txt|Excel File(*.xls)|*.xls|CSV File(*.csv)|*.csv||"},
    {1038, "The counting is in process. Please wait a minute."},
    {1039, "Save over"},
};

}  // namespace

const char* GetStringResourceUtf8(int nId) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), nId,
                               [](const StringEntry& e, int id) { return e.nId < id; });
    // The search stops at the first entry not below nId, which need not be a match: 1025 lands on
    // 1026 and gives the empty text. 1040 reaches the end, which is tested first because it cannot
    // be read.
    return it != std::end(kStrings) && it->nId == nId ? it->pszText : "";
}
