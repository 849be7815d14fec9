/*
 * Builds the --help text, the usage line and the version line from constant texts and the rows of
 * OptionTable(). Wrapping goes through AppendWords, which tracks the column it has reached:
 * AppendWrapped first splits a paragraph at its blanks, while UsageLine hands over whole bracketed
 * options. HelpText joins the parts in order: usage, description, options, notes, exit statuses.
 * The spans handed out point at constants that live as long as the program.
 */
#include "cli/Help.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kWidth = 79;  // the last column of an 80-column terminal stays free
constexpr std::size_t kMinHelpColumn = 20;
constexpr std::size_t kExitColumn = 7;
constexpr const char* kUsagePrefix = "Usage: tallix-cli ";

constexpr std::string_view kDescription[] = {
    "Count the blank, code and comment lines of the files in each FOLDER (and its subfolders), "
    "one after the other, and print the lines by type: a table of each type's files, total, "
    "code, comment and blank lines and code share (its code in percent of all lines), most "
    "code first, and the total. --files prints the files instead, --format a whole report; "
    "--save writes a report to a file.",
};

constexpr std::string_view kNotes[] = {
    "The tables' columns are at least two spaces apart, their numbers plain digits and their "
    "lines end in LF, so that they read back into a spreadsheet or into awk -F '  +'.",
    "On a terminal, standard error shows the files and lines counted so far, the files per "
    "second and the file being counted, on one line that is erased at the end.",
    "Ctrl-C stops the run; the report of the files counted so far is still written. A second "
    "Ctrl-C ends tallix-cli at once.",
};

constexpr ExitStatus kExitStatuses[] = {
    {kExitDone, "done"},
    {kExitWriteFailed, "the report could not be written"},
    {kExitBadInput, "bad input"},
    {kExitSomeUnread, "done, but some files or folders could not be read"},
    {kExitInterrupted, "stopped by Ctrl-C"},
};

// Appends the words one blank apart at `column` of the current line, breaking before a word
// that would pass kWidth; a continued line starts with `indent` spaces. A word longer than a
// line stands alone.
void AppendWords(std::string& out, const std::vector<std::string_view>& words, std::size_t column,
                 std::size_t indent) {
    bool lineEmpty = true;
    for (std::string_view word : words) {
        // The 1 is the blank before the word: from column 70 a word of 8 ends at 79 and stays, one
        // of 9 would reach 80 and moves down. An empty line never breaks, or an overlong word
        // would leave a bare line above it.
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

// A paragraph, broken between its words.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < text.size();) {
        // With no further blank, find gives npos and min turns it into the text's end; start then
        // passes the size and the loop ends. Blanks in a row give end == start and add no word.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    AppendWords(out, words, column, indent);
}

std::string OptionLabel(const OptionInfo& info) {
    std::string label;
    if (!info.shortName.empty()) label.append(info.shortName).append(", ");
    label += info.name;
    if (!info.argument.empty()) label.append(" ").append(ArgumentLabel(info));
    return label;
}

}  // namespace

std::span<const ExitStatus> ExitStatuses() { return kExitStatuses; }

std::string ArgumentLabel(const OptionInfo& info) {
    std::string label(info.argument);
    if (info.optionalArgument) label = "[" + label + "]";
    return label;
}
std::span<const std::string_view> HelpDescription() { return kDescription; }
std::span<const std::string_view> HelpNotes() { return kNotes; }

// Works by exclusion: a new option appears in the usage line unless it is named here.
bool IsRunOption(const OptionInfo& info) {
    return info.option != Option::Help && info.option != Option::Version &&
           info.option != Option::Languages && info.option != Option::History &&
           info.option != Option::ForgetRun && info.option != Option::ForgetHistory;
}

std::string UsageLine() {
    // Broken between the bracketed options, never inside one.
    std::vector<std::string> options;
    for (const OptionInfo& info : OptionTable()) {
        if (!IsRunOption(info)) continue;
        // Appended piece by piece: "[" + std::string(...) trips a false -Wrestrict in GCC 12.
        std::string option = "[";
        option.append(info.name);
        if (!info.argument.empty()) option.append(" ").append(ArgumentLabel(info));
        option.append("]");
        options.push_back(std::move(option));
    }
    // The words are views into options, so they are taken only once that vector is full: growing
    // it could move the strings and leave the views dangling.
    std::vector<std::string_view> words(options.begin(), options.end());
    words.push_back("FOLDER...");
    std::string text = kUsagePrefix;
    // The prefix is 18 characters long, so continued lines start at column 18, under the first
    // option.
    const std::size_t indent = text.size();
    AppendWords(text, words, indent, indent);
    text.pop_back();  // the line's end is the caller's
    return text;
}

std::string HelpText() {
    std::string text = UsageLine() + "\n";
    for (std::string_view paragraph : HelpDescription()) AppendWrapped(text, paragraph, 0, 0);
    text += '\n';

    std::size_t column = kMinHelpColumn;
    for (const OptionInfo& info : OptionTable()) {
        // Two blanks stand before a label and at least two after it: a label of 20 characters
        // gives column 24, one of 5 keeps the minimum of 20. The widest label must be known before
        // a row is written, or the unsigned subtraction below could wrap around.
        column = std::max(column, 2 + OptionLabel(info).size() + 2);
    }
    for (const OptionInfo& info : OptionTable()) {
        std::string line = "  " + OptionLabel(info);
        line.append(column - line.size(), ' ');
        text += line;
        AppendWrapped(text, info.help, column, column);
        // Verbatim text gets a line of its own and is not wrapped, however long it is.
        if (!info.verbatim.empty()) text.append("    ").append(info.verbatim).append("\n");
    }
    text += '\n';

    for (std::string_view paragraph : HelpNotes()) AppendWrapped(text, paragraph, 0, 0);
    text += '\n';

    text += "Exit status:\n";
    for (const ExitStatus& status : ExitStatuses()) {
        std::string line = "  " + std::to_string(status.code);
        // Code 130 makes 5 characters and gets 2 blanks, code 0 gets 4. A code of more than five
        // digits would make this unsigned difference wrap around.
        line.append(kExitColumn - line.size(), ' ');
        text += line;
        AppendWrapped(text, status.meaning, kExitColumn, kExitColumn);
    }
    return text;
}

std::string VersionText() { return std::string("tallix-cli (Tallix) ") + TALLIX_VERSION + "\n"; }
