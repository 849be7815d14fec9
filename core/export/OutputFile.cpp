/*
 * Buffers what the stream is given and passes it on to the replacing file when the buffer runs out
 * of room; a failed write stays as a mark on the stream, which Finish turns into an exception
 * before it commits.
 */
#include "core/export/OutputFile.h"

#include <string_view>

#include "core/export/ExportError.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

COutputFile::COutputFile(const std::string& path)
    : m_strPath(path), m_file(path), m_buffer(kBufferBytes), m_stream(this) {
    if (!m_file.IsOpen()) throw CExportError(m_file.OpenFailure(path));
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

bool COutputFile::Drain() {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_file.Write(pending);
}

COutputFile::int_type COutputFile::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    // A call with eof asks only for the flush, so success is told with a value other than eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize COutputFile::xsputn(const char* data, std::streamsize size) {
    const auto room = epptr() - pptr();
    if (size <= room) {
        traits_type::copy(pptr(), data, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // Longer than the room left: what is buffered goes first, then the text itself.
    if (!Drain() || !m_file.Write(std::string_view(data, static_cast<std::size_t>(size)))) return 0;
    return size;
}

void COutputFile::Finish() {
    // The stream's state comes first: a write that failed earlier leaves it bad, even if draining
    // the rest would succeed.
    if (!m_stream.good() || !Drain() || !m_file.Commit())
        throw CExportError("Cannot write the file " + m_strPath + ": " + m_file.Error().message());
}
