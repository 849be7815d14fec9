#pragma once

#include <cstdint>
#include <string>

// The size and share rule shared by the totals display and the three writers, and the
// printf-style formatting they all use.

struct ScaledSize {
    float value;       // single precision, as the totals have always been scaled
    const char* unit;  // "", "KB" or "MB"
};

// Divides by 1024 while the value is strictly above 1024, at most twice.
ScaledSize ScaleSize(std::int64_t bytes);

// part * 100 / total in double precision; 0 when total is 0.
double Share(std::int64_t part, std::int64_t total);

// The totals display's size field, "%.2f%s": 1025 bytes give "1.00KB".
std::string FormatSizeField(std::int64_t bytes);

// The totals display's share field, "%d(%2.1f%%)": "250(25.0%)", or "0(0%)" when total is 0.
std::string FormatShareField(std::int64_t part, std::int64_t total);

#if defined(__MINGW32__)
// MinGW's C++ runtime formats with its own C99 printf, not the Microsoft one that "printf"
// checks against (which knows no %zu).
#define TALLIX_PRINTF_FORMAT __attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
#define TALLIX_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define TALLIX_PRINTF_FORMAT
#endif

// snprintf into a std::string.
std::string FormatText(const char* format, ...) TALLIX_PRINTF_FORMAT;
