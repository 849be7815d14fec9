/*
 * Gives a test a randomly named folder on disk that lasts as long as its object, and reads a file
 * back whole in binary mode, so that line ends can be compared byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh folder for one test's files, removed with everything in it afterwards.
class CTempDir {
public:
    CTempDir() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("tallix-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempDir() {
        std::error_code error;
        // Permissions are restored first so that a folder a test has locked can still be emptied.
        // The error code keeps both calls from throwing out of the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
