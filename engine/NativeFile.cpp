#include "engine/NativeFile.h"

#ifdef _WIN32
#include <filesystem>
#include <string_view>
#endif

std::FILE* OpenNativeFile(const std::string& path, const char* mode) {
#ifdef _WIN32
    // The narrow functions would read the path in the ANSI code page.
    const std::filesystem::path native(
        std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(native.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}
