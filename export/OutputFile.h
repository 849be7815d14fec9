#pragma once

#include <fstream>
#include <string>

// A file the text and CSV writers replace, written as raw bytes so that CR LF stays CR LF on
// every platform. Each failure is thrown as CExportError naming the file and the reason.
class COutputFile {
public:
    explicit COutputFile(const std::string& path);

    std::ostream& Stream() { return m_stream; }

    // Flushes and closes; throws when anything written so far did not reach the file.
    void Finish();

private:
    std::string m_strPath;
    std::ofstream m_stream;
};
