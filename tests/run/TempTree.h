// A folder tree in a fresh temporary folder, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// "f12.c" from ("f", 12, ".c"); built by appending, which spares GCC 12 a false -Wrestrict.
inline std::string Numbered(const std::string& prefix, int number, const char* suffix = "") {
    std::string name(prefix);
    name += std::to_string(number);
    name += suffix;
    return name;
}

class CTempTree {
public:
    CTempTree() {
        std::string templ = (std::filesystem::temp_directory_path() / "tallix-run-XXXXXX").string();
        m_root = MakeTempDir(templ);
    }
    ~CTempTree() {
        std::error_code error;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_root, error);
    }
    CTempTree(const CTempTree&) = delete;
    CTempTree& operator=(const CTempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    // Writes a file (creating the folders above it) and returns its full path.
    std::string File(const std::string& relative, const std::string& content = "x\n") const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Folder(const std::string& relative) const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(path);
        return path;
    }

private:
    static std::string MakeTempDir(std::string templ);
    std::string m_root;
};

#ifdef _WIN32
#include <random>
inline std::string CTempTree::MakeTempDir(std::string templ) {
    templ.resize(templ.size() - 6);
    templ += std::to_string(std::random_device{}());
    std::filesystem::create_directories(templ);
    return templ;
}
#else
#include <stdlib.h>
inline std::string CTempTree::MakeTempDir(std::string templ) {
    if (!mkdtemp(templ.data())) ADD_FAILURE() << "mkdtemp failed";
    return templ;
}
#endif
