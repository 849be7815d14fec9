#include "cli/Options.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace {

constexpr int kMaxJobs = 1024;

enum class Option { Pattern, NoSubfolders, Method, Log, Save, Jobs, Help, Version };

struct OptionInfo {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr OptionInfo kOptions[] = {
    {"--pattern", Option::Pattern, true}, {"--no-subfolders", Option::NoSubfolders, false},
    {"--method", Option::Method, true},   {"--log", Option::Log, true},
    {"--save", Option::Save, true},       {"--help", Option::Help, false},
    {"--jobs", Option::Jobs, true},       {"--version", Option::Version, false},
};

const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : kOptions) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// Returns an error text, empty when the value was taken.
std::string ApplyOption(Option option, const std::string& value, CliOptions& out) {
    switch (option) {
        case Option::Pattern:
            out.pattern = value;
            break;
        case Option::NoSubfolders:
            out.includeSubfolders = false;
            break;
        case Option::Method:
            if (value.size() != 1 || value[0] < '0' || value[0] > '2') {
                return "invalid --method '" + value + "' (expected 0, 1 or 2)";
            }
            out.method = value[0] - '0';
            break;
        case Option::Log:
            out.logPath = value;
            break;
        case Option::Save:
            out.savePath = value;
            break;
        case Option::Jobs: {
            int jobs = 0;
            const char* end = value.data() + value.size();
            const auto [last, error] = std::from_chars(value.data(), end, jobs);
            if (error != std::errc() || last != end || jobs < 1 || jobs > kMaxJobs) {
                return "invalid --jobs '" + value + "' (expected 1 to " + std::to_string(kMaxJobs) +
                       ")";
            }
            out.jobs = jobs;
            break;
        }
        case Option::Help:
            out.showHelp = true;
            break;
        case Option::Version:
            out.showVersion = true;
            break;
    }
    return {};
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h") {
            result.options.showHelp = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionInfo* info = arg.starts_with("--") ? FindOption(name) : nullptr;
        if (!info) {
            result.error = "unrecognized option '" + arg + "'";
            return result;
        }
        std::string value;
        if (info->takesValue) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.error = "option '" + name + "' requires an argument";
                return result;
            }
        } else if (eq != std::string::npos) {
            result.error = "option '" + name + "' doesn't allow an argument";
            return result;
        }
        result.error = ApplyOption(info->option, value, result.options);
        if (!result.error.empty()) return result;
    }
    if (operands.size() > 1) {
        result.error = "extra operand '" + operands[1] + "'";
        return result;
    }
    // A missing folder is refused later with the window's own message.
    if (!operands.empty()) result.options.folder = operands[0];
    return result;
}

std::string UsageLine() {
    return "Usage: tallix-cli [--pattern TEXT] [--no-subfolders] [--method 0|1|2] [--log PATH]\n"
           "                  [--save FILE] [--jobs N] FOLDER";
}

std::string HelpText() {
    std::string text = UsageLine();
    text +=
        "\n"
        "Count the blank, code and comment lines of the files in FOLDER (and its subfolders)\n"
        "and write the report: the text report to standard output, or the file named by --save.\n"
        "\n"
        "  --pattern TEXT    file-name patterns separated by ';', ',' or ':' ('*' and '?' are\n"
        "                    wildcards, case is ignored); default, every kind with comments:\n"
        "    ";
    text += kDefaultPattern;
    text +=
        "\n"
        "  --no-subfolders   count only the files directly in FOLDER\n"
        "  --method 0|1|2    a line holding both code and a comment counts as code (0), as\n"
        "                    code and comment (1, the default) or as comment (2)\n"
        "  --log PATH        where lines with an unterminated string are logged; default:\n"
        "                    log.txt beside tallix-cli if that folder is writable, otherwise\n"
        "                    in the user's data folder\n"
        "  --save FILE       write the report to FILE; its extension chooses the format:\n"
        "                    .txt (text report), .csv (comma-separated), .xls (Excel workbook)\n"
        "  --jobs N          count on N threads (default: one per processor); the rows\n"
        "                    and totals are the same for every N\n"
        "  -h, --help        show this help and exit\n"
        "      --version     show the version and exit\n"
        "\n"
        "While standard error is a terminal, the file being counted is shown on one line.\n"
        "Ctrl-C stops the run; the report of the files counted so far is still written.\n"
        "A second Ctrl-C ends tallix-cli at once.\n"
        "\n"
        "Exit status: 0 done, 1 the report could not be written, 2 bad input,\n"
        "130 stopped by Ctrl-C.\n";
    return text;
}

std::string VersionText() { return std::string("tallix-cli (Tallix) ") + TALLIX_VERSION + "\n"; }
