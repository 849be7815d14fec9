/*
 * Turns byte counts, shares and printf-style arguments into text; the size and share fields are
 * built on ScaleSize and Share and formatted by FormatText.
 */
#include "core/export/Formats.h"

#include <cstdarg>
#include <cstdio>

ScaledSize ScaleSize(std::int64_t bytes) {
    ScaledSize size{static_cast<float>(bytes), ""};
    // Strictly above, so 1024 bytes stay "1024.00" and 1048576 bytes give "1024.00KB".
    if (size.value > 1024) {
        size.value /= 1024;
        size.unit = "KB";
        if (size.value > 1024) {
            size.value /= 1024;
            size.unit = "MB";
        }
    }
    return size;
}

double Share(std::int64_t part, std::int64_t total) {
    if (total == 0) return 0;
    return static_cast<double>(part) * 100.0 / static_cast<double>(total);
}

std::string FormatSizeField(std::int64_t bytes) {
    const ScaledSize size = ScaleSize(bytes);
    return FormatText("%.2f%s", static_cast<double>(size.value), size.unit);
}

std::string FormatShareField(std::int64_t part, std::int64_t total) {
    if (total == 0) return "0(0%)";
    return FormatText("%lld(%2.1f%%)", static_cast<long long>(part), Share(part, total));
}

std::string FormatText(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, length);

    // The first call returned the full length, so the second fits exactly; the extra 1 is for the
    // terminating NUL.
    std::string text(static_cast<std::size_t>(length), '\0');
    // The first vsnprintf used up the argument list, so it is started again.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}
