#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/fs/ReplacingFile.h"

// A file the text and CSV writers replace, written as raw bytes so that CR LF stays CR LF on
// every platform. It takes the old file's place only when it is whole (see CReplacingFile).
// Each failure is thrown as CExportError naming the file and the reason.
class COutputFile : private std::streambuf {
public:
    explicit COutputFile(const std::string& path);

    std::ostream& Stream() { return m_stream; }

    // Writes what is buffered and puts the file in place; throws when the file did not get
    // everything written so far, and the target then stays as it was.
    void Finish();

private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    bool Drain();

    std::string m_strPath;
    CReplacingFile m_file;
    std::vector<char> m_buffer;
    std::ostream m_stream;
};
