#include "engine/StringLog.h"

#include <cstdio>

#include "engine/NativeFile.h"
#include "engine/PrintableText.h"

void AppendStringLogEntry(const std::string& logPath, const std::string& filePath,
                          std::int64_t line) {
    // Binary mode and our own CR LF: the log has the same bytes on every platform.
    std::FILE* log = OpenNativeFile(logPath, "ab");
    if (log == nullptr) return;
    std::string text;
    if (std::fseek(log, 0, SEEK_END) == 0 && std::ftell(log) == 0) text = "File\tLine\tWrong\r\n";
    // The log is tab-separated lines: a tab or line end in a name would forge a field or an entry.
    text += MaskControlCharacters(filePath);
    text += '\t';
    text += std::to_string(line);
    text += "\ta string return without \\\r\n";
    // One write, so that the entry arrives whole.
    std::fwrite(text.data(), 1, text.size(), log);
    std::fclose(log);
}
