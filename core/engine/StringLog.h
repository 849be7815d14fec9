// The log of suspicious lines: lines on which a double-quoted string runs on past the line end.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The log of one run. Each Append adds "<filePath>\t<line>\ta string return without \" and
// CR LF for each line, after the header "File\tLine\tWrong" when the log is empty, creating the
// log when it is missing; control characters of the path are written as '?'. The log is opened
// without blocking and only as a regular file or a link to one, so that a pipe, a device or a
// folder in its place can neither hold up the run nor swallow its entries unseen: the first
// failure, in opening or in writing, disables that log for the rest of the run, and
// LogFailure() tells it. Several threads may append at once; a file's entries stay together.
class CStringLog {
public:
    // Appends the entries of lines, in order, to the log at logPath (UTF-8), opened once for
    // them; nothing is opened when there are none. The path may change from one call to the
    // next, as a setting changed during a run does: a new path is tried afresh.
    void Append(const std::string& logPath, const std::string& filePath,
                const std::vector<std::int64_t>& lines);

    // Empty while every entry has reached its log; else the one line that tells why one did
    // not ("cannot write the log '…': …; the run goes on without it").
    std::string LogFailure() const;

private:
    mutable std::mutex m_mutex;
    std::string m_strFailedPath;  // the log disabled by the failure
    std::string m_strFailure;
};

// The entries of one line, or of every line of lines, appended as CStringLog::Append does to a
// log of their own: a failure loses them without a word. A run holds a CStringLog instead, to
// be told.
void AppendStringLogEntry(const std::string& logPath, const std::string& filePath,
                          std::int64_t line);
void AppendStringLogEntries(const std::string& logPath, const std::string& filePath,
                            const std::vector<std::int64_t>& lines);
