#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16, as the workbook stores its text. A byte that does not belong to a well-formed
// character becomes U+FFFD; characters beyond the BMP become surrogate pairs.
std::u16string Utf8ToUtf16(std::string_view text);
