#include "cli/Help.h"

#include <algorithm>

namespace {

constexpr std::size_t kWidth = 79;  // the last column of an 80-column terminal stays free
constexpr std::size_t kMinHelpColumn = 20;
constexpr std::size_t kExitColumn = 7;
constexpr const char* kUsagePrefix = "Usage: tallix-cli ";

constexpr std::string_view kDescription[] = {
    "Count the blank, code and comment lines of the files in FOLDER (and its subfolders) and "
    "write the report: the text report to standard output, or the file named by --save.",
};

constexpr std::string_view kNotes[] = {
    "On a terminal, standard error shows the file being counted on one line.",
    "Ctrl-C stops the run; the report of the files counted so far is still written. A second "
    "Ctrl-C ends tallix-cli at once.",
};

constexpr ExitStatus kExitStatuses[] = {
    {kExitDone, "done"},
    {kExitWriteFailed, "the report could not be written"},
    {kExitBadInput, "bad input"},
    {kExitInterrupted, "stopped by Ctrl-C"},
};

// Appends `text` at `column` of the current line, breaking between words before kWidth;
// a continued line starts with `indent` spaces. A word longer than a line stands alone.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (word.empty()) continue;
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    out += '\n';
}

std::string OptionLabel(const OptionInfo& info) {
    std::string label;
    if (!info.shortName.empty()) label.append(info.shortName).append(", ");
    label += info.name;
    if (!info.argument.empty()) label.append(" ").append(info.argument);
    return label;
}

}  // namespace

std::span<const ExitStatus> ExitStatuses() { return kExitStatuses; }
std::span<const std::string_view> HelpDescription() { return kDescription; }
std::span<const std::string_view> HelpNotes() { return kNotes; }

bool IsRunOption(const OptionInfo& info) {
    return info.option != Option::Help && info.option != Option::Version;
}

std::string UsageLine() {
    std::string words;
    for (const OptionInfo& info : OptionTable()) {
        if (!IsRunOption(info)) continue;
        words.append("[").append(info.name);
        if (!info.argument.empty()) words.append(" ").append(info.argument);
        words.append("] ");
    }
    words += "FOLDER";
    // Usage text wraps only between bracketed options, never inside one.
    std::string text = kUsagePrefix;
    const std::size_t indent = text.size();
    std::size_t column = indent;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find("] ", start);
        end = end == std::string::npos ? words.size() : end + 1;
        const std::string_view word(words.data() + start, end - start);
        if (column > indent && column + 1 + word.size() > kWidth) {
            text += '\n';
            text.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        start = end + 1;
    }
    return text;
}

std::string HelpText() {
    std::string text = UsageLine() + "\n";
    for (std::string_view paragraph : HelpDescription()) AppendWrapped(text, paragraph, 0, 0);
    text += '\n';

    std::size_t column = kMinHelpColumn;
    for (const OptionInfo& info : OptionTable()) {
        column = std::max(column, 2 + OptionLabel(info).size() + 2);
    }
    for (const OptionInfo& info : OptionTable()) {
        std::string line = "  " + OptionLabel(info);
        line.append(column - line.size(), ' ');
        text += line;
        AppendWrapped(text, info.help, column, column);
        if (!info.verbatim.empty()) text.append("    ").append(info.verbatim).append("\n");
    }
    text += '\n';

    for (std::string_view paragraph : HelpNotes()) AppendWrapped(text, paragraph, 0, 0);
    text += '\n';

    text += "Exit status:\n";
    for (const ExitStatus& status : ExitStatuses()) {
        std::string line = "  " + std::to_string(status.code);
        line.append(kExitColumn - line.size(), ' ');
        text += line;
        AppendWrapped(text, status.meaning, kExitColumn, kExitColumn);
    }
    return text;
}

std::string VersionText() { return std::string("tallix-cli (Tallix) ") + TALLIX_VERSION + "\n"; }
