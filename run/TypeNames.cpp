/*
 * Cuts a path down to its extension and looks that up for a type text, building one when the
 * lookup gives none.
 */
#include "run/TypeNames.h"

#include "engine/AsciiText.h"
#include "run/KnownExtensions.h"
#include "run/Pattern.h"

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
    // Also reached when the known extension has an empty typeName: "abc" gives "ABC file".
    typeName = ext;
    for (char& c : typeName) c = ToUpperAscii(c);
    typeName += " file";
}
