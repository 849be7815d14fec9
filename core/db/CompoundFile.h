#pragma once

#include <string>
#include <string_view>

// A compound document file (version 3, 512-byte sectors) holding one stream under the root
// storage, as an Excel 97-2003 workbook holds its "Workbook" stream. A stream shorter than
// 4096 bytes is padded with zeros to that size, so that it never lives in the mini stream.
std::string BuildCompoundFile(std::u16string_view streamName, std::string_view stream);
