// Opens a C stream on a UTF-8 path, on every platform.
#pragma once

#include <cstdio>
#include <string>

std::FILE* OpenNativeFile(const std::string& path, const char* mode);
