#include "core/run/KnownExtensions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/text/AsciiText.h"
#include "core/engine/ExtensionTable.h"
#include "core/engine/FileKind.h"
#include "core/lang/Languages.h"

namespace {

constexpr KnownExtension kKnownExtensions[] = {
    {"c", "C source file", "c-source"},
    {"cpp", "C++ source file", "cpp-source"},
    {"cxx", "C++ source file", "cpp-source"},
    {"h", "C header file", "header"},
    {"hpp", "C++ header file", "header"},
    {"tli", "Type library implementation file", "cpp-source"},
    {"tlh", "Type library header file", "header"},
    {"java", "Java source file", "java"},
    {"jsp", "Java Server Page", "jsp"},
    {"frm", "Visual Basic form", "vb"},
    {"bas", "Visual Basic module", "vb"},
    {"ctl", "Visual Basic user control", "vb"},
    {"cls", "Visual Basic class module", "vb"},
    {"asp", "Active Server Page", "asp"},
    {"sql", "SQL script", "sql"},
    {"asm", "Assembly source file", ""},
    {"aspx", "ASP.NET page", ""},
    {"bash", "Shell script", ""},
    {"bat", "Windows batch file", ""},
    {"c++", "C++ source file", ""},
    {"cc", "C++ source file", "cpp-source"},
    {"cfg", "Configuration file", ""},
    {"cmake", "CMake script", ""},
    {"cmd", "Windows command script", ""},
    {"conf", "Configuration file", ""},
    {"cs", "C# source file", ""},
    {"css", "CSS style sheet", ""},
    {"csv", "CSV document", ""},
    {"def", "Module-definition file", ""},
    {"diff", "Patch file", ""},
    {"dsp", "Project file", ""},
    {"dsw", "Project workspace", ""},
    {"go", "Go source file", ""},
    {"h++", "C++ header file", ""},
    {"hh", "C++ header file", ""},
    {"hpj", "Help project file", ""},
    {"htm", "HTML document", "html"},
    {"html", "HTML document", "html"},
    {"hxx", "C++ header file", "header"},
    {"idl", "Interface definition file", ""},
    {"inc", "Include file", ""},
    {"ini", "Configuration settings", ""},
    {"inl", "C++ inline file", "header"},
    {"js", "JavaScript file", ""},
    {"json", "JSON file", ""},
    {"jsx", "JavaScript file", ""},
    {"kt", "Kotlin source file", ""},
    {"log", "Log file", ""},
    {"lua", "Lua script", ""},
    {"m", "Objective-C source file", ""},
    {"mak", "Makefile", ""},
    {"markdown", "Markdown document", ""},
    {"md", "Markdown document", ""},
    {"mk", "Makefile", ""},
    {"mm", "Objective-C++ source file", ""},
    {"odl", "Object description file", ""},
    {"patch", "Patch file", ""},
    {"php", "PHP script", ""},
    {"pl", "Perl script", ""},
    {"pm", "Perl module", ""},
    {"ps1", "PowerShell script", ""},
    {"py", "Python script", ""},
    {"rb", "Ruby script", ""},
    {"rc", "Resource script", "cpp-source"},
    {"rs", "Rust source file", ""},
    {"rst", "reStructuredText document", ""},
    {"s", "Assembly source file", ""},
    {"scala", "Scala source file", ""},
    {"sh", "Shell script", ""},
    {"shtml", "", "html"},
    {"sln", "Visual Studio solution", ""},
    {"swift", "Swift source file", ""},
    {"tcl", "Tcl script", ""},
    {"tex", "TeX document", ""},
    {"toml", "TOML document", ""},
    {"ts", "TypeScript file", ""},
    {"tsx", "TypeScript file", ""},
    {"txt", "Text document", "text"},
    {"vb", "Visual Basic source file", ""},
    {"vbs", "VBScript script", "vb"},
    {"vcxproj", "Visual C++ project", ""},
    {"wri", "Write document", ""},
    {"xml", "XML document", ""},
    {"yaml", "YAML document", ""},
    {"yml", "YAML document", ""},
};

constexpr std::size_t kLongestKnownExtension = [] {
    std::size_t longest = 0;
    for (const KnownExtension& entry : kKnownExtensions)
        longest = std::max(longest, entry.extension.size());
    return longest;
}();

// Every type name asks for one entry: a search by extension rather than a walk of the table.
const std::vector<const KnownExtension*>& SortedByExtension() {
    static const std::vector<const KnownExtension*> sorted = [] {
        std::vector<const KnownExtension*> entries;
        for (const KnownExtension& entry : kKnownExtensions) entries.push_back(&entry);
        std::sort(entries.begin(), entries.end(),
                  [](const auto* a, const auto* b) { return a->extension < b->extension; });
        return entries;
    }();
    return sorted;
}

}  // namespace

std::span<const KnownExtension> KnownExtensions() { return kKnownExtensions; }

const KnownExtension* FindKnownExtension(std::string_view extension) {
    // An extension longer than every known one is none of them; the key of any other is made
    // without a string of its own.
    char lower[kLongestKnownExtension];
    if (extension.size() > sizeof lower) return nullptr;
    for (std::size_t i = 0; i < extension.size(); ++i) lower[i] = ToLowerAscii(extension[i]);
    const std::string_view key(lower, extension.size());
    const auto& sorted = SortedByExtension();
    const auto it = std::lower_bound(
        sorted.begin(), sorted.end(), key,
        [](const KnownExtension* entry, std::string_view k) { return entry->extension < k; });
    return it != sorted.end() && (*it)->extension == key ? *it : nullptr;
}

std::string DefaultPattern() {
    const ExtensionTable kinds = MakeExtensionTable();
    std::string pattern;
    for (const KnownExtension& entry : kKnownExtensions) {
        if (!HasOwnClassifier(kinds.Find(entry.extension))) continue;
        if (!pattern.empty()) pattern += ';';
        pattern += "*.";
        pattern += entry.extension;
    }
    return pattern;
}

std::string LanguagePattern() {
    std::string pattern;
    const auto add = [&pattern](std::string_view piece) {
        if (!pattern.empty()) pattern += ';';
        pattern += piece;
    };
    for (const LanguageExtension& entry : LanguageExtensions()) {
        if (Languages()[entry.language].plain) continue;
        add("*.");
        pattern += entry.extension;
    }
    for (const Language& language : Languages()) {
        if (language.plain) continue;
        for (const std::string_view name : language.fileNames) add(name);
    }
    return pattern;
}
