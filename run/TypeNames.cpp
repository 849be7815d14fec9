#include "run/TypeNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "engine/AsciiText.h"
#include "run/Pattern.h"

namespace {

using TypeEntry = std::pair<std::string_view, std::string_view>;

// Sorted by extension (lower case) for the binary search below.
constexpr std::array kTypeNames = {
    TypeEntry{"asm", "Assembly source file"},
    TypeEntry{"asp", "Active Server Page"},
    TypeEntry{"aspx", "ASP.NET page"},
    TypeEntry{"bas", "Visual Basic module"},
    TypeEntry{"bash", "Shell script"},
    TypeEntry{"bat", "Windows batch file"},
    TypeEntry{"c", "C source file"},
    TypeEntry{"c++", "C++ source file"},
    TypeEntry{"cc", "C++ source file"},
    TypeEntry{"cfg", "Configuration file"},
    TypeEntry{"cls", "Visual Basic class module"},
    TypeEntry{"cmake", "CMake script"},
    TypeEntry{"cmd", "Windows command script"},
    TypeEntry{"conf", "Configuration file"},
    TypeEntry{"cpp", "C++ source file"},
    TypeEntry{"cs", "C# source file"},
    TypeEntry{"css", "CSS style sheet"},
    TypeEntry{"csv", "CSV document"},
    TypeEntry{"ctl", "Visual Basic user control"},
    TypeEntry{"cxx", "C++ source file"},
    TypeEntry{"def", "Module-definition file"},
    TypeEntry{"diff", "Patch file"},
    TypeEntry{"dsp", "Project file"},
    TypeEntry{"dsw", "Project workspace"},
    TypeEntry{"frm", "Visual Basic form"},
    TypeEntry{"go", "Go source file"},
    TypeEntry{"h", "C header file"},
    TypeEntry{"h++", "C++ header file"},
    TypeEntry{"hh", "C++ header file"},
    TypeEntry{"hpj", "Help project file"},
    TypeEntry{"hpp", "C++ header file"},
    TypeEntry{"htm", "HTML document"},
    TypeEntry{"html", "HTML document"},
    TypeEntry{"hxx", "C++ header file"},
    TypeEntry{"idl", "Interface definition file"},
    TypeEntry{"inc", "Include file"},
    TypeEntry{"ini", "Configuration settings"},
    TypeEntry{"inl", "C++ inline file"},
    TypeEntry{"java", "Java source file"},
    TypeEntry{"js", "JavaScript file"},
    TypeEntry{"json", "JSON file"},
    TypeEntry{"jsp", "Java Server Page"},
    TypeEntry{"jsx", "JavaScript file"},
    TypeEntry{"kt", "Kotlin source file"},
    TypeEntry{"log", "Log file"},
    TypeEntry{"lua", "Lua script"},
    TypeEntry{"m", "Objective-C source file"},
    TypeEntry{"mak", "Makefile"},
    TypeEntry{"markdown", "Markdown document"},
    TypeEntry{"md", "Markdown document"},
    TypeEntry{"mk", "Makefile"},
    TypeEntry{"mm", "Objective-C++ source file"},
    TypeEntry{"odl", "Object description file"},
    TypeEntry{"patch", "Patch file"},
    TypeEntry{"php", "PHP script"},
    TypeEntry{"pl", "Perl script"},
    TypeEntry{"pm", "Perl module"},
    TypeEntry{"ps1", "PowerShell script"},
    TypeEntry{"py", "Python script"},
    TypeEntry{"rb", "Ruby script"},
    TypeEntry{"rc", "Resource script"},
    TypeEntry{"rs", "Rust source file"},
    TypeEntry{"rst", "reStructuredText document"},
    TypeEntry{"s", "Assembly source file"},
    TypeEntry{"scala", "Scala source file"},
    TypeEntry{"sh", "Shell script"},
    TypeEntry{"sln", "Visual Studio solution"},
    TypeEntry{"sql", "SQL script"},
    TypeEntry{"swift", "Swift source file"},
    TypeEntry{"tcl", "Tcl script"},
    TypeEntry{"tex", "TeX document"},
    TypeEntry{"tlh", "Type library header file"},
    TypeEntry{"tli", "Type library implementation file"},
    TypeEntry{"toml", "TOML document"},
    TypeEntry{"ts", "TypeScript file"},
    TypeEntry{"tsx", "TypeScript file"},
    TypeEntry{"txt", "Text document"},
    TypeEntry{"vb", "Visual Basic source file"},
    TypeEntry{"vbs", "VBScript script"},
    TypeEntry{"vcxproj", "Visual C++ project"},
    TypeEntry{"wri", "Write document"},
    TypeEntry{"xml", "XML document"},
    TypeEntry{"yaml", "YAML document"},
    TypeEntry{"yml", "YAML document"},
};

static_assert(std::is_sorted(kTypeNames.begin(), kTypeNames.end(),
                             [](const TypeEntry& a, const TypeEntry& b) {
                                 return a.first < b.first;
                             }),
              "keep the type names sorted by extension");

}  // namespace

std::string GetTypeName(std::string_view fileName) {
    const std::string_view ext = ExtensionOfName(FileNameOf(fileName));
    if (ext.empty()) return "File";

    const std::string key = ToLowerAscii(ext);
    const auto it = std::lower_bound(
        kTypeNames.begin(), kTypeNames.end(), key,
        [](const TypeEntry& entry, const std::string& k) { return entry.first < k; });
    if (it != kTypeNames.end() && it->first == key) return std::string(it->second);

    return ToUpperAscii(ext) + " file";
}
