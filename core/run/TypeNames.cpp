#include "core/run/TypeNames.h"

#include "core/engine/CountFile.h"
#include "core/fs/Paths.h"
#include "core/run/Pattern.h"
#include "core/text/AsciiText.h"

std::string GetTypeName(std::string_view fileName) {
    std::string typeName;
    AssignTypeName(typeName, fileName);
    return typeName;
}

namespace {

// The type name from the name's entries in the table: the language of its whole name and the
// entry of its extension (null when there is none), and the language its "#!" line named.
void AssignFound(std::string& typeName, std::string_view name, CountMode mode,
                 const Language* fileNameLanguage, const LanguageExtension* entry,
                 const Language* firstLineLanguage) {
    if (mode == CountMode::kLanguages) {
        if (fileNameLanguage) {
            typeName = fileNameLanguage->typeName;
            return;
        }
        if (entry && !entry->typeName.empty()) {
            typeName = entry->typeName;
            return;
        }
        if (!entry && firstLineLanguage) {
            typeName = firstLineLanguage->typeName;
            return;
        }
    }
    const std::string_view ext = ExtensionOfName(name);
    if (ext.empty()) {
        typeName = "File";
        return;
    }
    // The classic names are those of the extensions the classic mode has always known.
    if (entry && entry->classic && !entry->typeName.empty()) {
        typeName = entry->typeName;
        return;
    }
    typeName = ext;
    for (char& c : typeName) c = ToUpperAscii(c);
    typeName += " file";
}

}  // namespace

void AssignTypeName(std::string& typeName, std::string_view fileName, CountMode mode,
                    const Language* firstLineLanguage) {
    const std::string_view name = FileNameOf(fileName);
    const std::string_view ext = ExtensionOfName(name);
    AssignFound(typeName, name, mode,
                mode == CountMode::kLanguages ? FindLanguageByFileName(name) : nullptr,
                ext.empty() ? nullptr : FindLanguageExtension(ext), firstLineLanguage);
}

void AssignTypeName(std::string& typeName, std::string_view fileName, CountMode mode,
                    const CountChoice& choice) {
    AssignFound(typeName, FileNameOf(fileName), mode, choice.fileNameLanguage, choice.extension,
                choice.language);
}

void AssignTypeName(std::string& typeName, std::string_view fileName) {
    AssignTypeName(typeName, fileName, CountMode::kClassic, nullptr);
}
