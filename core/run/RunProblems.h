// What a run could not read, told at its end instead of passed over without a word: ignore
// files, folders that could not be listed, files that could not be read, the log. Threads of the
// run add to it; the front end reads it once the run has finished.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct RunProblem {
    enum Kind { kIgnoreFile, kFolder, kFile, kLog };
    Kind kind = kFile;
    std::string path;
    std::string reason;
};

class CRunProblems {
public:
    void Add(RunProblem problem) {
        std::lock_guard lock(m_mutex);
        m_problems.push_back(std::move(problem));
    }
    std::vector<RunProblem> All() const {
        std::lock_guard lock(m_mutex);
        return m_problems;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_problems.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<RunProblem> m_problems;
};

class IRowSource;

// What a run could not read: the folders it could not list, then the files it could not open
// (rows of zeros, told apart from empty files by their error), each with its reason.
std::vector<RunProblem> UnreadFilesAndFolders(const std::vector<RunProblem>& problems,
                                              const IRowSource& rows);

// "3 files and 1 folder could not be read", the line that counts them.
std::string DescribeUnread(const std::vector<RunProblem>& unread);
