#include "run/FolderRefusal.h"

#include <filesystem>
#include <system_error>

#include "engine/NativeFile.h"

std::string FolderRefusal(const std::string& folder) {
    std::error_code ec;
    // In the form the walk lists it, so that a folder deeper than 260 characters passes.
    std::filesystem::directory_iterator probe(OpenablePath(folder), ec);
    if (!ec) return {};
    return "cannot list '" + folder + "': " + ec.message();
}
