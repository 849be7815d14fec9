#include "core/engine/StringLog.h"

#include <cstdio>

#include "core/engine/NativeFile.h"
#include "core/text/PrintableText.h"

void AppendStringLogEntry(const std::string& logPath, const std::string& filePath,
                          std::int64_t line) {
    AppendStringLogEntries(logPath, filePath, std::vector<std::int64_t>{line});
}

void AppendStringLogEntries(const std::string& logPath, const std::string& filePath,
                            const std::vector<std::int64_t>& lines) {
    if (lines.empty()) return;
    // Binary mode and our own CR LF: the log has the same bytes on every platform.
    std::FILE* log = OpenNativeFile(logPath, "ab");
    if (log == nullptr) return;
    std::string text;
    if (std::fseek(log, 0, SEEK_END) == 0 && std::ftell(log) == 0) text = "File\tLine\tWrong\r\n";
    // The log is tab-separated lines: a tab or line end in a name would forge a field or an entry.
    const std::string name = MaskControlCharacters(filePath);
    // Whole entries in each write, and the text in blocks, however many lines a file has.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    for (const std::int64_t line : lines) {
        text += name;
        text += '\t';
        text += std::to_string(line);
        text += "\ta string return without \\\r\n";
        if (text.size() >= kBlockBytes) {
            std::fwrite(text.data(), 1, text.size(), log);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), log);
    std::fclose(log);
}
