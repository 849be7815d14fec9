// Text for the user's terminal. Tallix's text is UTF-8; a Windows console shows the characters
// only when it is given them as UTF-16, whatever its code page, while a file or a pipe gets the
// bytes as they are on every system.
#pragma once

#include <cstdio>
#include <string_view>

// Whether the stream is a Windows console; never on other systems, whose terminals take UTF-8.
bool IsWindowsConsole(std::FILE* stream);

// Writes UTF-8 text to the stream; false when not all of it arrived.
bool WriteText(std::FILE* stream, std::string_view utf8);
