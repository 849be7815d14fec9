/*
 * Opens a file for replacement and turns a failure to create or write it into a CExportError that
 * carries the system's reason, read from errno.
 */
#include "export/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "export/ExportError.h"

namespace {

std::string Reason() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

}  // namespace

COutputFile::COutputFile(const std::string& path) : m_strPath(path) {
    // Successful calls need not reset errno, so an older value could be reported as the reason.
    errno = 0;
    m_stream.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_stream.is_open()) throw CExportError("Cannot create the file " + path + ": " + Reason());
}

void COutputFile::Finish() {
    // A stream that already failed stops writing, so errno still holds that failure's reason.
    if (m_stream.good()) {
        errno = 0;
        m_stream.flush();
    }
    const bool written = m_stream.good();
    m_stream.close();
    if (!written || m_stream.fail())
        throw CExportError("Cannot write the file " + m_strPath + ": " + Reason());
}
