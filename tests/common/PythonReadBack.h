// Reads a written file back with a Python script of the tests, an independent reader, so that a
// test checks what another program makes of the bytes rather than what the writer meant.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

struct PythonReadBack {
    std::string output;  // the script's standard output
    int nExitCode = -1;  // -1 where the script did not exit by itself
};

// Runs `script` (a path below the tests' folder) on `path`. Where Python cannot run, returns
// nothing with `skip` saying why, in words about the `what` being read back.
inline std::optional<PythonReadBack> ReadBackWithPythonScript(const std::string& script,
                                                              const std::string& path,
                                                              const std::string& what,
                                                              std::string& skip) {
#ifdef _WIN32
    // The writers' bytes are the same on every platform; the Linux run reads them back.
    (void)script;
    (void)path;
    skip = "the " + what + " is read back by Python, which the Windows run does not have";
    return std::nullopt;
#else
    const char* python = "/usr/bin/python3";
    if (!std::filesystem::exists(python)) {
        skip = std::string(python) + " is missing: the " + what + " cannot be read back";
        return std::nullopt;
    }
    const std::string command =
        std::string(python) + " '" + TALLIX_TEST_SOURCE_DIR + "/" + script + "' '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        skip = "cannot start " + command;
        return std::nullopt;
    }
    PythonReadBack read;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        read.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) read.nExitCode = WEXITSTATUS(status);
    return read;
#endif
}
