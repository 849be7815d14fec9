// tallix-cli ended from outside while it saves its report: SIGTERM and SIGHUP end it at once, as
// a second Ctrl-C does, and neither they nor SIGKILL leave a temporary file or a damaged report.
#ifdef __linux__
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

#ifdef __linux__

// The process's state letter from /proc (R, S, T for stopped, Z once it has ended).
char StateOf(pid_t pid) {
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() ? 'Z' : stat[end + 2];
}

// True while the process holds a file open inside `folder`: the report being saved.
bool IsSavingInto(pid_t pid, const fs::path& folder) {
    std::error_code error;
    const std::string prefix = folder.string() + "/";
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Waits for the process to be inside its save, stops it there and, if it is still saving once
// stopped, sends `signal` before letting it go on: so the signal lands during the save. False
// when the process ended first.
bool SignalDuringTheSave(pid_t pid, const fs::path& folder, int signal) {
    for (;;) {
        const char running = StateOf(pid);
        if (running == 'Z') return false;
        if (!IsSavingInto(pid, folder)) continue;
        if (kill(pid, SIGSTOP) != 0) return false;
        char state;
        while ((state = StateOf(pid)) != 'T' && state != 't' && state != 'Z') {
        }
        if (state == 'Z') return false;
        const bool saving = IsSavingInto(pid, folder);
        if (saving) kill(pid, signal);
        kill(pid, SIGCONT);
        if (saving) return true;
    }
}

std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

#endif

TEST(SaveSignal, EndsAtOnceAndLeavesTheOldReportAndNoTemporaryFile) {
#ifndef __linux__
    GTEST_SKIP() << "the test finds the save under way through /proc";
#else
    CTempFolder dir;
    for (int i = 0; i < 3000; ++i) dir.Write(Numbered("tree/f", i, ".c"), "int x; // y\n");
    const fs::path out = fs::canonical(dir.Folder("out"));
    const std::string oldReport = "the report of an earlier run\r\n";
    // Only an unnamed file, which a file system may not have, is gone with a killed process.
    const int probe = open(out.c_str(), O_TMPFILE | O_WRONLY, 0600);
    const bool unnamedFiles = probe >= 0;
    if (unnamedFiles) close(probe);
    for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
        if (signal == SIGKILL && !unnamedFiles) continue;
        for (const std::string extension : {"txt", "xls"}) {
            SCOPED_TRACE(std::to_string(signal) + " during a save of ." + extension);
            const fs::path target = out / ("report." + extension);
            bool signalled = false;
            // A run may finish its save between two looks: then it is tried again.
            for (int attempt = 0; attempt < 20 && !signalled; ++attempt) {
                WriteBytes(target, oldReport);
                CCliProcess process(dir.Path(), {"--log", dir.PathOf("log.txt"), "--save",
                                                 target.string(), dir.PathOf("tree")});
                signalled = SignalDuringTheSave(process.Pid(), out, signal);
                const CliResult result = process.Wait();
                if (!signalled) {
                    EXPECT_EQ(result.exitCode, 0) << result.err;
                    continue;
                }
                EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
                EXPECT_EQ(ReadBytes(target), oldReport);
                EXPECT_EQ(NamesIn(out), std::vector<std::string>{target.filename().string()});
            }
            EXPECT_TRUE(signalled) << "every save finished before it could be signalled";
            fs::remove(target);
        }
    }
#endif
}

}  // namespace
