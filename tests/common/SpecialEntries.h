// Entries of a tree that are not regular files, each named like a source file, for the tests of
// what a run counts. POSIX only.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// A pipe, a link to it, links to /dev/zero and /dev/null and a socket inside folder, which must
// exist. Returns their names; false in ok when one could not be made.
inline std::vector<std::string> MakeSpecialEntries(const std::filesystem::path& folder, bool& ok) {
    const std::string pipe = (folder / "pipe.c").string();
    ok = mkfifo(pipe.c_str(), 0600) == 0;
    ok = symlink("pipe.c", (folder / "to-pipe.c").c_str()) == 0 && ok;
    ok = symlink("/dev/zero", (folder / "zero.c").c_str()) == 0 && ok;
    ok = symlink("/dev/null", (folder / "null.h").c_str()) == 0 && ok;
    // A socket's entry stays once the socket is closed.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket.c").string();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ok = fd >= 0 && socketPath.size() < sizeof address.sun_path && ok;
    if (ok) {
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        ok = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (fd >= 0) close(fd);
    return {"pipe.c", "to-pipe.c", "zero.c", "null.h", "socket.c"};
}
