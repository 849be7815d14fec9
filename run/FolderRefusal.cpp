#include "run/FolderRefusal.h"

#include <filesystem>
#include <string_view>
#include <system_error>

std::string FolderRefusal(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path path(
        std::u8string_view(reinterpret_cast<const char8_t*>(folder.data()), folder.size()));
    std::error_code ec;
    fs::directory_iterator probe(path, ec);
    if (!ec) return {};
    return "cannot list '" + folder + "': " + ec.message();
}
