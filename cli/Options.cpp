#include "cli/Options.h"

#include <charconv>
#include <string_view>
#include <system_error>

const std::vector<OptionInfo>& OptionTable() {
    // --help, the manual page and the README show these texts; see cli/Help.h.
    static const std::vector<OptionInfo> table = {
        {"--pattern", "", Option::Pattern, "TEXT",
         "file-name patterns separated by ';', ',' or ':' ('*' and '?' are wildcards, case is "
         "ignored); default, every kind with comments:",
         DefaultPattern()},
        {"--no-subfolders", "", Option::NoSubfolders, "",
         "count only the files directly in FOLDER"},
        {"--follow-links", "", Option::FollowLinks, "",
         "enter symbolic links to folders too, each folder once however often it is reached; "
         "without it they are passed over (links to files are always counted)"},
        {"--skip-folders", "", Option::SkipFolders, "TEXT",
         "folders not to enter, by name: patterns separated by ';', matched as file names are "
         "(wildcards, case ignored); '' enters every folder; default, the folders of version "
         "control and node_modules:",
         kDefaultSkipFolders},
        {"--method", "", Option::Method, "0|1|2",
         "a line holding both code and a comment counts as code (0), as code and comment "
         "(1, the default) or as comment (2)"},
        {"--log", "", Option::Log, "PATH",
         "where lines with an unterminated string are logged; default, the window's too: "
         "log.txt in the user's data folder, $XDG_DATA_HOME/Tallix or ~/.local/share/Tallix "
         "(~/Library/Application Support/Tallix on macOS); on Windows log.txt beside "
         "tallix-cli, or in %APPDATA%\\Tallix where it may not write"},
        {"--save", "", Option::Save, "FILE",
         "write the report to FILE; its extension chooses the format: .txt (text report), "
         ".csv (comma-separated), .xls (Excel workbook), .json (JSON document)"},
        {"--summary", "", Option::Summary, "",
         "print the lines of each file type after the report: files, total, code, comment and "
         "blank lines and their shares of all lines, most code first; with --save, print only "
         "this table"},
        {"--by-folder", "", Option::ByFolder, "DEPTH",
         "print the lines of each folder after the report: the folders down to DEPTH levels "
         "below FOLDER (default 1), each followed by its subfolders, with the columns of "
         "--summary and counts that include the subfolders, most code first, then the total; "
         "with --save, print only the tables. DEPTH is the next argument only when it is a "
         "number (write a folder named by digits as ./2024)",
         "", true},
        {"--jobs", "", Option::Jobs, "N",
         "count on N threads (default: one per processor; with 1, another thread finds and "
         "reads the files ahead); the rows and totals are the same for every N"},
        {"--help", "-h", Option::Help, "", "show this help and exit"},
        {"--version", "", Option::Version, "", "show the version and exit"},
    };
    return table;
}

namespace {

constexpr int kMaxJobs = 1024;
constexpr int kMaxDepth = 100000;

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : OptionTable()) {
        if (info.name == name || info.shortName == name) return &info;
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
        case Option::FollowLinks:
            out.followLinks = true;
            break;
        case Option::SkipFolders:
            out.skipFolders = value;
            break;
        case Option::Method:
            if (value.size() != 1 || value[0] < '0' || value[0] > '2') {
                return "invalid --method '" + value + "' (expected 0, 1 or 2)";
            }
            out.method = MixedLineMethodOf(value[0] - '0');
            break;
        case Option::Log:
            out.logPath = value;
            break;
        case Option::Save:
            out.savePath = value;
            break;
        case Option::Summary:
            out.summary = true;
            break;
        case Option::ByFolder: {
            if (value.empty()) {
                out.byFolderDepth = 1;
                break;
            }
            int depth = 0;
            const char* end = value.data() + value.size();
            const auto [last, error] = std::from_chars(value.data(), end, depth);
            if (error != std::errc() || last != end || depth < 0 || depth > kMaxDepth) {
                return "invalid --by-folder '" + value + "' (expected 0 to " +
                       std::to_string(kMaxDepth) + ")";
            }
            out.byFolderDepth = depth;
            break;
        }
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
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionInfo* info = FindOption(name);
        if (!info) {
            result.error = "unrecognized option '" + arg + "'";
            return result;
        }
        std::string value;
        if (info->optionalArgument) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                if (value.empty()) {
                    result.error = "invalid " + name + " '' (expected a number)";
                    return result;
                }
            } else if (i + 1 < args.size() && IsNumber(args[i + 1])) {
                value = args[++i];
            }
        } else if (!info->argument.empty()) {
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
