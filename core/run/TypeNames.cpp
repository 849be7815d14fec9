#include "core/run/TypeNames.h"

#include "core/fs/Paths.h"
#include "core/text/AsciiText.h"
#include "core/run/KnownExtensions.h"
#include "core/run/Pattern.h"

std::string GetTypeName(std::string_view fileName) {
    std::string typeName;
    AssignTypeName(typeName, fileName);
    return typeName;
}

void AssignTypeName(std::string& typeName, std::string_view fileName) {
    const std::string_view ext = ExtensionOfName(FileNameOf(fileName));
    if (ext.empty()) {
        typeName = "File";
        return;
    }
    const KnownExtension* known = FindKnownExtension(ext);
    if (known && !known->typeName.empty()) {
        typeName = known->typeName;
        return;
    }
    typeName = ext;
    for (char& c : typeName) c = ToUpperAscii(c);
    typeName += " file";
}
