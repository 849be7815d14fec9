#include "run/TypeNames.h"

#include "engine/AsciiText.h"
#include "run/KnownExtensions.h"
#include "run/Pattern.h"

std::string GetTypeName(std::string_view fileName) {
    const std::string_view ext = ExtensionOfName(FileNameOf(fileName));
    if (ext.empty()) return "File";
    const KnownExtension* known = FindKnownExtension(ext);
    if (known && !known->typeName.empty()) return std::string(known->typeName);
    return ToUpperAscii(ext) + " file";
}
