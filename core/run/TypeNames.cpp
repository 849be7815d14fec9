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

void AssignTypeName(std::string& typeName, std::string_view fileName, CountMode mode,
                    const Language* firstLineLanguage) {
    if (mode == CountMode::kLanguages) {
        const std::string_view name = FileNameOf(fileName);
        if (const Language* language = FindLanguageByFileName(name)) {
            typeName = language->typeName;
            return;
        }
        const std::string_view ext = ExtensionOfName(name);
        const LanguageExtension* entry = ext.empty() ? nullptr : FindLanguageExtension(ext);
        if (entry && !entry->typeName.empty()) {
            typeName = entry->typeName;
            return;
        }
        if (!entry && firstLineLanguage) {
            typeName = firstLineLanguage->typeName;
            return;
        }
    }
    AssignTypeName(typeName, fileName);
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
