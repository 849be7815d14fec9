// Writes a manual page from its template in packaging/, filling in what tallix-cli's own help
// says (cli/Help.h), so that the page and --help cannot tell different stories.
//
//   tallix_make_man TEMPLATE OUTPUT [NAME=VALUE]...
//
// A template line that is just @SYNOPSIS@, @DESCRIPTION@, @OPTIONS@, @NOTES@ or @EXIT_STATUS@
// becomes that part of the help in roff; @NAME@ is replaced by VALUE anywhere (the build gives
// VERSION, DATE and HOMEPAGE). Any other @NAME@ is refused, so that a misspelt placeholder fails
// the build instead of showing in the page.
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/Help.h"

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

// Roff's special characters made plain. A hyphen is written \- throughout, so that options and
// names copied from the page are typed with the hyphen-minus they need.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// The names of the values the options take ("TEXT", "FILE"), and FOLDER: set in italics in the
// prose, as the options' own names are set in bold.
std::set<std::string, std::less<>> Placeholders() {
    std::set<std::string, std::less<>> names = {"FOLDER"};
    for (const OptionInfo& info : OptionTable()) {
        if (!info.argument.empty() && std::isupper(static_cast<unsigned char>(info.argument[0]))) {
            names.emplace(info.argument);
        }
    }
    return names;
}

// One paragraph as a roff text line.
std::string Prose(std::string_view text) {
    static const std::set<std::string, std::less<>> placeholders = Placeholders();
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool wordStart = i == 0 || !IsWordChar(text[i - 1]);
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        if (wordStart && word.size() > 2 && word.starts_with("--")) {
            out += "\\fB" + Escape(word) + "\\fR";
            i = end;
        } else if (wordStart && placeholders.contains(word)) {
            out += "\\fI" + Escape(word) + "\\fR";
            i = end;
        } else if (text.substr(i, 2) == ". " && i + 2 < text.size() &&
                   std::isupper(static_cast<unsigned char>(text[i + 2]))) {
            // roff knows a sentence by its end at the end of a line, and spaces it so.
            out += ".\n";
            i += 2;
        } else {
            out += Escape(text.substr(i, 1));
            ++i;
        }
    }
    // A text line must not look like a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "\fB\-\-pattern\fR \fITEXT\fR", "\fB\-h\fR, \fB\-\-help\fR".
std::string OptionLabel(const OptionInfo& info) {
    std::string label;
    if (!info.shortName.empty()) label += "\\fB" + Escape(info.shortName) + "\\fR, ";
    label += "\\fB" + Escape(info.name) + "\\fR";
    if (!info.argument.empty()) {
        const std::string value = "\\fI" + Escape(info.argument) + "\\fR";
        label += info.optionalArgument ? " [" + value + "]" : " " + value;
    }
    return label;
}

std::string Synopsis() {
    std::string out = ".SY tallix\\-cli\n";
    for (const OptionInfo& info : OptionTable()) {
        if (!IsRunOption(info)) continue;
        out += ".OP " + Escape(info.name);
        if (!info.argument.empty()) out += " " + Escape(ArgumentLabel(info));
        out += "\n";
    }
    out += ".IR FOLDER ...\n.YS\n";
    for (const OptionInfo& info : OptionTable()) {
        if (IsRunOption(info)) continue;
        out += ".SY tallix\\-cli\n";
        if (info.shortName.empty()) {
            out += ".B " + Escape(info.name) + "\n";
        } else {
            out += ".BR " + Escape(info.shortName) + " | " + Escape(info.name) + "\n";
        }
        if (!info.argument.empty()) out += ".I " + Escape(ArgumentLabel(info)) + "\n";
        out += ".YS\n";
    }
    return out;
}

std::string Paragraphs(std::span<const std::string_view> paragraphs) {
    std::string out;
    for (std::string_view paragraph : paragraphs) {
        if (!out.empty()) out += ".PP\n";
        out += Prose(paragraph) + "\n";
    }
    return out;
}

std::string Options() {
    std::string out;
    for (const OptionInfo& info : OptionTable()) {
        out += ".TP\n" + OptionLabel(info) + "\n" + Prose(info.help) + "\n";
        if (!info.verbatim.empty()) {
            // A list of patterns may break after any separator, and nowhere else.
            std::string listing;
            for (char c : Escape(info.verbatim)) {
                listing += c;
                if (c == ';' || c == ',') listing += "\\:";
            }
            out += ".RS\n\\fB" + listing + "\\fR\n.RE\n";
        }
    }
    return out;
}

std::string ExitStatusList() {
    std::string out;
    for (const ExitStatus& status : ExitStatuses()) {
        out += ".TP\n.B " + std::to_string(status.code) + "\n" + Prose(status.meaning) + "\n";
    }
    return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tallix_make_man TEMPLATE OUTPUT [NAME=VALUE]...\n";
        return 2;
    }
    std::map<std::string, std::string> values;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string_view::npos) {
            std::cerr << "tallix_make_man: expected NAME=VALUE, got " << arg << "\n";
            return 2;
        }
        values["@" + std::string(arg.substr(0, eq)) + "@"] = arg.substr(eq + 1);
    }
    const std::string templatePath = argv[1];
    std::ifstream in(templatePath);
    if (!in) {
        std::cerr << "tallix_make_man: cannot read " << templatePath << "\n";
        return 1;
    }
    const std::map<std::string, std::string, std::less<>> parts = {
        {"@SYNOPSIS@", Synopsis()},
        {"@DESCRIPTION@", Paragraphs(HelpDescription())},
        {"@OPTIONS@", Options()},
        {"@NOTES@", Paragraphs(HelpNotes())},
        {"@EXIT_STATUS@", ExitStatusList()},
    };
    const std::regex placeholder("@[A-Z_]+@");
    std::ostringstream page;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (const auto part = parts.find(line); part != parts.end()) {
            page << part->second;
            continue;
        }
        for (const auto& [name, value] : values) line = ReplaceAll(line, name, value);
        if (std::regex_search(line, placeholder)) {
            std::cerr << templatePath << ":" << lineNumber << ": unknown placeholder in: " << line
                      << "\n";
            return 1;
        }
        page << line << "\n";
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "tallix_make_man: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
