/*
 * Raises a row capacity by one step per call, when exceeded.
 */
#include "core/run/CountHost.h"

std::int64_t GrowListCapacity(std::int64_t capacity, std::int64_t filesCounted) {
    return filesCounted > capacity ? capacity + 1000 : capacity;
}
