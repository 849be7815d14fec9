/*
 * Turns the words of the command line into a CliOptions, or into one error text. ParseOptions
 * walks the words from left to right, finds each option in the table that OptionTable returns,
 * works out its value and has ApplyOption check and store it; in builds with TALLIX_HISTORY, the
 * history's options pass on to ApplyHistoryOption. Those two return an empty text when the value
 * was taken, and the first other text ends the parsing. Combinations are checked only after every
 * word has been read, so these checks do not depend on the order of the options.
 */
#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

// Built on the first call and kept until the program ends, so the pointers FindOption returns into
// it stay valid. A row also decides how the parser treats its option: an empty argument makes it a
// plain switch, and optionalArgument lets the value be left out. A new option needs a row here, an
// enumerator and a case in ApplyOption; with no case there its value would be dropped without an
// error.
const std::vector<OptionInfo>& OptionTable() {
    // --help, the manual page and the README show these texts; see cli/Help.h.
    static const std::vector<OptionInfo> table = {
        {"--pattern", "", Option::Pattern, "TEXT",
         "file-name patterns separated by ';', ',' or ':' ('*' and '?' are wildcards, case is "
         "ignored); default, the extensions and file names of every language --languages "
         "lists; with --classic, every kind with comments:",
         DefaultPattern()},
        {"--classic", "", Option::Classic, "",
         "count as Tallix always has: code and comments only in C, C++, Java and JSP files, "
         "Visual Basic and ASP apostrophe comments and SQL comments with no code, every other "
         "file as total and blank lines; by default every language is counted by its own rules"},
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
        {"--exclude", "", Option::Exclude, "TEXT",
         "files not to count though the pattern takes them: patterns separated by ';', matched "
         "as the pattern is (for example '*.min.js;*_test.go'); default, none"},
        {"--no-ignore", "", Option::NoIgnore, "",
         "count what ignore files leave out too; by default the files and folders that "
         ".gitignore files (inside a git work tree), .git/info/exclude, git's global excludes "
         "file and .ignore files (anywhere) leave out are passed over, by their rules, not by "
         "git's index"},
        {"--method", "", Option::Method, "0|1|2",
         "a line holding both code and a comment counts as code (0), as code and comment "
         "(1, the default) or as comment (2)"},
        {"--log", "", Option::Log, "PATH",
         "where lines with an unterminated string are logged; default, the window's too: "
         "log.txt in the user's data folder, $XDG_DATA_HOME/Tallix or ~/.local/share/Tallix "
         "(~/Library/Application Support/Tallix on macOS); on Windows log.txt beside "
         "tallix-cli, or in %APPDATA%\\Tallix where it may not write"},
        {"--save", "-o", Option::Save, "FILE",
         "write the report to FILE; its extension chooses the format: .txt (text report), "
         ".csv (comma-separated), .xls (Excel workbook), .json (JSON document); '-' writes it "
         "to standard output, as --format says (the text report by default)"},
        {"--summary", "", Option::Summary, "",
         "print the table by type after the report that --files, --format or --save asks for; "
         "with --save alone, print only this table"},
        {"--format", "", Option::Format, "txt|csv|json",
         "write the report to standard output instead of the table: txt, the text report as "
         "the window saves it (fixed widths, CR LF line ends), or csv or json as --save "
         "writes them; the workbook goes only to a file"},
        {"--files", "", Option::Files, "",
         "print a line per file instead of the table by type: its path below FOLDER (with "
         "several folders, from the FOLDER on), total, code, comment and blank lines and "
         "type, aligned and never cut, then the totals"},
        {"--sort", "", Option::Sort, "KEY",
         "order the table by type, the files and the rows of every report by KEY: code, "
         "comment, blank or lines (most first), files (the types with most files first) or "
         "name (the type or the path, A to Z, case ignored); default, the types with most code "
         "first and the files in the order they were counted"},
        {"--by-folder", "", Option::ByFolder, "DEPTH",
         "print the lines of each folder after the report: the folders down to DEPTH levels "
         "below FOLDER (default 1), each followed by its subfolders, with the columns of the "
         "table by type and counts that include the subfolders, most code first, then the "
         "total; with --save, print only the tables. DEPTH is the next argument only when it "
         "is a number (write a folder named by digits as ./2024)",
         "", true},
        {"--jobs", "-j", Option::Jobs, "N",
         "count on N threads (default: one per processor, at most 8, past which more threads "
         "only wait on each other; with 1, another thread finds and reads the files ahead); the "
         "rows and totals are the same for every N"},
        {"--compare", "", Option::Compare, "FILE",
         "compare the run with an earlier one saved as a JSON report (--save FILE.json): "
         "print, by type and in total, the files and lines now and their change; with --files "
         "the files added, removed or changed first; with --format json a document of the "
         "changes. Files are matched by their path below the folder counted"},
        {"--compare-last", "", Option::CompareLast, "",
         "compare the run with the last run of the same folder in the history (see "
         "--history), by type and in total only: the history keeps no files, so a comparison "
         "file by file needs a saved report (--compare); with --format json a document of the "
         "changes"},
        {"--merge", "", Option::Merge, "",
         "read the saved JSON reports named instead of folders and write one report of all "
         "their files, each below the absolute folder its run counted, and their totals, in "
         "any report or table; reports counted in different modes or with different options "
         "are refused"},
        {"--languages", "", Option::Languages, "",
         "list the languages Tallix knows, with their extensions, file names and comment "
         "markers, and exit"},
        {"--no-history", "", Option::NoHistory, "",
         "add nothing to the history for this run; by default every run, a stopped one too "
         "(marked so), adds its folders, pattern, options, totals and lines by type to "
         "history.sqlite beside the log in the user's data folder, which the window shares; "
         "where it cannot be written, one line says so and the run's report and status are "
         "as they would be"},
        {"--history", "", Option::History, "FOLDER",
         "print the runs of FOLDER that the history keeps and exit: a line per run, oldest "
         "first, with its number, date and time (UTC), pattern, files, code, comment and blank "
         "lines and a note for a stopped run or one of several folders; --format json writes "
         "each run's options and lines by type too. A history that cannot be read gives exit "
         "status 1"},
        {"--forget-run", "", Option::ForgetRun, "N",
         "remove the run numbered N (as --history shows it; several as 3,7,9) from the "
         "history and exit"},
        {"--forget", "", Option::ForgetHistory, "FOLDER",
         "remove every run of FOLDER from the history (a run of several folders with it) and "
         "exit"},
        {"--history-file", "", Option::HistoryFile, "PATH",
         "the history to write, print and remove runs from, instead of history.sqlite in the "
         "user's data folder"},
        {"--help", "-h", Option::Help, "", "show this help and exit"},
        {"--version", "-V", Option::Version, "", "show the version and exit"},
    };
    return table;
}

namespace {

// The highest values --jobs and --by-folder accept, both inclusive. The error texts print them
// from here, so a change shows up in the messages too.
constexpr int kMaxJobs = 1024;
constexpr int kMaxDepth = 100000;

// Tells whether the word after an option with an optional value is that value or the next operand.
// It looks at digits only, not at the range: after --by-folder, "2" and "200000" are both taken as
// the depth, and the second is then refused by ApplyOption, while "./2024", "-1" and "2x" are left
// for the main loop.
bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Matches the whole name, so shortened forms such as "--pat" are not found. Rows without a short
// form have an empty shortName, which cannot match by accident because ParseOptions passes names
// of at least two characters. Returns null for an unknown name.
const OptionInfo* FindOption(std::string_view name) {
    for (const OptionInfo& info : OptionTable()) {
        if (info.name == name || info.shortName == name) return &info;
    }
    return nullptr;
}

std::string UnknownOption(const std::string& word) {
    return "unrecognized option '" + word + "' (tallix-cli --help lists them)";
}

#if defined(TALLIX_HISTORY)
// Handles the six options that ApplyOption passes on. An empty value can arrive from "--history="
// or an empty word; it is refused because storing it would still set the optional, and
// ParseOptions would count it as a command.
std::string ApplyHistoryOption(Option option, const std::string& value, CliOptions& out) {
    switch (option) {
        case Option::NoHistory:
            out.writeHistory = false;
            break;
        case Option::CompareLast:
            out.compareLast = true;
            break;
        case Option::History:
            if (value.empty()) return "invalid --history '' (expected a folder)";
            out.historyFolder = value;
            break;
        case Option::ForgetHistory:
            if (value.empty()) return "invalid --forget '' (expected a folder)";
            out.forgetFolder = value;
            break;
        case Option::HistoryFile:
            if (value.empty()) return "invalid --history-file '' (expected a file)";
            out.historyPath = value;
            break;
        // Splits the value at its commas. For "3,7" the first piece runs from 0 to 1 and gives 3,
        // then start becomes 2, end becomes 3, the value's size, and 7 is the last. An empty piece
        // is an error, so "", "3," and "3,,7" are refused. Numbers are appended, so a second
        // --forget-run adds to the first, and duplicates are kept.
        case Option::ForgetRun: {
            std::size_t start = 0;
            for (;;) {
                // Without a further comma find returns npos, the largest size_t, so min turns it
                // into the end of the text. This also holds when start is just past a trailing
                // comma: the piece is then empty and refused below.
                const std::size_t end = std::min(value.find(',', start), value.size());
                const std::string number = value.substr(start, end - start);
                std::int64_t id = 0;
                const char* last = number.data() + number.size();
                // from_chars stops at the first character that is no digit and reports no error
                // for it, so comparing stop with last is what refuses "3x". Numbers too large for
                // 64 bits come back as an error, and since a minus sign is accepted, "-3" and "0"
                // are caught by the test for id < 1.
                const auto [stop, error] = std::from_chars(number.data(), last, id);
                if (number.empty() || error != std::errc() || stop != last || id < 1) {
                    return "invalid --forget-run '" + value +
                           "' (expected run numbers as --history shows them, such as 3,7)";
                }
                out.forgetRuns.push_back(id);
                if (end == value.size()) break;
                start = end + 1;
            }
            break;
        }
        default:
            break;
    }
    return {};
}
#endif

// Returns an error text, empty when the value was taken.
std::string ApplyOption(Option option, const std::string& value, CliOptions& out) {
    // Notes that an option choosing or counting files was given, which --merge has to refuse since
    // it counts nothing. A new option of that kind belongs in this list too, or --merge would
    // accept it without a word.
    switch (option) {
        case Option::Pattern:
        case Option::Classic:
        case Option::NoSubfolders:
        case Option::FollowLinks:
        case Option::SkipFolders:
        case Option::Exclude:
        case Option::NoIgnore:
        case Option::Method:
            // Only the first such option is kept, under its long name from the table; ParseOptions
            // quotes it in the error for --merge.
            if (out.countingOption.empty()) {
                for (const OptionInfo& info : OptionTable())
                    if (info.option == option) out.countingOption = std::string(info.name);
            }
            break;
        default:
            break;
    }
    // Has a case for every enumerator and no default, so a compiler that warns about unhandled
    // enumerators can point out a missing one. A repeated option simply overwrites the earlier
    // value: "--jobs 2 --jobs 4" leaves 4.
    switch (option) {
        case Option::Pattern:
            out.pattern = value;
            break;
        case Option::Classic:
            out.mode = CountMode::kClassic;
            break;
        case Option::Languages:
            out.showLanguages = true;
            break;
        case Option::NoSubfolders:
            out.includeSubfolders = false;
            break;
        case Option::FollowLinks:
            out.followLinks = true;
            break;
        case Option::SkipFolders:
            // Replaces the default list rather than adding to it, so a caller who wants the
            // default folders skipped as well has to name them.
            out.skipFolders = value;
            break;
        case Option::Exclude:
            out.excludeFiles = value;
            break;
        case Option::NoIgnore:
            out.useIgnoreFiles = false;
            break;
        case Option::Method:
            // The size is tested first, so value[0] is read only when there is exactly one
            // character. "01" and "3" are both refused, and the subtraction below yields 0, 1 or
            // 2.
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
        case Option::Format:
            // The names must match exactly, lower case included. "xls" has a branch of its own
            // only to give a more helpful message than the general one.
            if (value == "txt") {
                out.format = SaveFormat::Text;
            } else if (value == "csv") {
                out.format = SaveFormat::Csv;
            } else if (value == "json") {
                out.format = SaveFormat::Json;
            } else if (value == "xls") {
                return "invalid --format 'xls' (the workbook goes only to a file: --save FILE.xls)";
            } else {
                return "invalid --format '" + value + "' (expected txt, csv or json)";
            }
            break;
        case Option::Files:
            out.files = true;
            break;
        case Option::ByFolder: {
            // Here an empty value means that no depth was given, which stands for one level.
            // ParseOptions has already refused an explicit empty one, "--by-folder=", so the two
            // cannot be confused.
            if (value.empty()) {
                out.byFolderDepth = 1;
                break;
            }
            int depth = 0;
            const char* end = value.data() + value.size();
            const auto [last, error] = std::from_chars(value.data(), end, depth);
            // Comparing last with end refuses trailing characters, as in "2x", and error catches
            // numbers that do not fit an int. A negative depth can only come attached, as in
            // "--by-folder=-1". Zero is accepted and still sets the optional, so it differs from
            // leaving the option out.
            if (error != std::errc() || last != end || depth < 0 || depth > kMaxDepth) {
                return "invalid --by-folder '" + value + "' (expected 0 to " +
                       std::to_string(kMaxDepth) + ")";
            }
            out.byFolderDepth = depth;
            break;
        }
        case Option::Sort:
            out.sort = SortKeyFromName(value);
            if (!out.sort) {
                std::string keys;
                // The accepted names come from the same module that parses them, so the message
                // needs no change here when a key is added. The separator is left out before the
                // first name.
                for (const SortKeyName& key : SortKeyNames()) {
                    keys += keys.empty() ? "" : ", ";
                    keys += key.name;
                }
                return "invalid --sort '" + value + "' (expected " + keys + ")";
            }
            break;
        case Option::Jobs: {
            int jobs = 0;
            const char* end = value.data() + value.size();
            const auto [last, error] = std::from_chars(value.data(), end, jobs);
            // Zero is refused although CliOptions uses it for one thread per processor: that
            // setting is reached by leaving --jobs out. "1024" is the largest value taken; "4x"
            // fails because last stops before the end.
            if (error != std::errc() || last != end || jobs < 1 || jobs > kMaxJobs) {
                return "invalid --jobs '" + value + "' (expected 1 to " + std::to_string(kMaxJobs) +
                       ")";
            }
            out.jobs = jobs;
            break;
        }
        // Without TALLIX_HISTORY all six are refused, --no-history included, although the table
        // still lists them.
        case Option::NoHistory:
        case Option::History:
        case Option::ForgetRun:
        case Option::ForgetHistory:
        case Option::HistoryFile:
        case Option::CompareLast:
#if !defined(TALLIX_HISTORY)
            return "this build of tallix-cli keeps no history of runs";
#else
            return ApplyHistoryOption(option, value, out);
#endif
        case Option::Compare:
            out.comparePath = value;
            break;
        case Option::Merge:
            out.merge = true;
            break;
        case Option::Help:
            // Only sets a flag, as --version and --languages do. Parsing goes on, so a wrong word
            // later on the line still gives an error.
            out.showHelp = true;
            break;
        case Option::Version:
            out.showVersion = true;
            break;
    }
    return {};
}

}  // namespace

// On an error the options hold whatever was applied before it and folders is still empty, so
// callers must look at error before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty word are operands, as is everything after "--". Any other word
        // that begins with "-" must be a known option, so a folder with such a name has to follow
        // "--" or be written with a path in front.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        // Only the first "--" gets here; a second one is taken as an operand by the test above.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value", or "-n" with its value in the same word ("-j4", "-oreport.csv"), as
        // getopt takes them: a short option's value may hold '=' as any other character.
        const bool isLong = arg[1] == '-';
        // The position where the name ends. In "--jobs=4" it is 6, so the name is "--jobs" and the
        // value starts one further on, past the '='; in "-j4" it is 2 and the value starts right
        // there. Without '=' a long option gives npos, which makes attached false and lets substr
        // return the whole word.
        const std::size_t valueAt = isLong ? arg.find('=') : 2;
        const bool attached = valueAt < arg.size();
        const std::string name = arg.substr(0, valueAt);
        const OptionInfo* info = FindOption(name);
        if (!info) {
            // For a long option only the name is quoted, without its value. For a short one it is
            // the whole word, since "-xyz" was more likely meant as one word than as "-x" with a
            // value.
            result.error = UnknownOption(isLong ? name : arg);
            return result;
        }
        std::string value;
        // Takes the next word only when it is all digits: "--by-folder 2 src" uses 2 as the depth,
        // while "--by-folder src" leaves src to be read as a folder and the value empty.
        if (info->optionalArgument) {
            if (attached) {
                value = arg.substr(isLong ? valueAt + 1 : valueAt);
                if (value.empty()) {
                    result.error = "invalid " + name + " '' (expected a number)";
                    return result;
                }
            } else if (i + 1 < args.size() && IsNumber(args[i + 1])) {
                value = args[++i];
            }
        } else if (!info->argument.empty()) {
            if (attached) {
                value = arg.substr(isLong ? valueAt + 1 : valueAt);
            } else if (i + 1 < args.size()) {
                // The next word is taken whatever it looks like, which is what lets "--save -"
                // work. It also means that "--pattern --files" makes "--files" the pattern.
                // Advancing i keeps the loop from reading the word again.
                value = args[++i];
            } else {
                result.error = "option '" + name + "' requires an argument";
                return result;
            }
        } else if (attached) {
            // Switches cannot be joined in one word: "-hV" is read as "-h" with the value "V" and
            // reported as an unrecognized option. A long one, such as "--files=yes", is told that
            // it takes no argument.
            result.error =
                isLong ? "option '" + name + "' doesn't allow an argument" : UnknownOption(arg);
            return result;
        }
        result.error = ApplyOption(info->option, value, result.options);
        if (!result.error.empty()) return result;
    }
    const CliOptions& options = result.options;
    // Either a --format or "--save -" sends the report to standard output, where --files would
    // print its own table.
    const bool reportToStdout =
        options.format || (options.savePath && IsStandardOutput(*options.savePath));
    if (options.files && reportToStdout) {
        result.error =
            "--files and the report on standard output (--format, --save -) cannot "
            "go together";
        return result;
    }
    // The history's commands print or prune it and count nothing.
    const int historyCommands = (options.historyFolder ? 1 : 0) + (options.forgetFolder ? 1 : 0) +
                                (options.forgetRuns.empty() ? 0 : 1);
    // Repeated --forget-run options count as one command however many numbers they collect, so
    // only different commands clash.
    if (historyCommands > 1) {
        result.error = "--history, --forget and --forget-run go one at a time";
        return result;
    }
    // "--history src lib" takes src as the option's value and leaves lib as an operand. The
    // message names only the first operand left over.
    if (historyCommands == 1 && !operands.empty()) {
        result.error = "the history's options count nothing: leave out '" + operands.front() +
                       "' (the folder follows --history or --forget)";
        return result;
    }
    if (options.historyFolder && options.format && *options.format != SaveFormat::Json) {
        result.error = "--history writes its table, or with --format json a JSON document";
        return result;
    }
    const bool comparing = options.comparePath || options.compareLast;
    if (comparing || options.merge) {
        // The name that opens the clash message. --merge comes first and --compare-last before
        // --compare, matching the order of the tests below, so that mode and clash always name two
        // different options.
        const char* mode = options.merge         ? "--merge"
                           : options.compareLast ? "--compare-last"
                                                 : "--compare";
        // The chain below takes at most one branch, so only the first conflict is reported. A
        // branch either names the other option in clash or writes a whole sentence to
        // result.error. Its first two tests rule out pairs of modes, so the later ones deal with
        // exactly one of --merge, --compare and --compare-last.
        std::string clash;
        if (options.merge && comparing) clash = options.comparePath ? "--compare" : "--compare-last";
        else if (options.comparePath && options.compareLast) clash = "--compare";
        else if (options.merge && !options.countingOption.empty())
            result.error = "--merge reads saved reports and counts nothing: " +
                           options.countingOption + " does not apply";
        else if (comparing && options.format && *options.format != SaveFormat::Json)
            clash = "--format txt|csv";
        else if (comparing && options.savePath && IsStandardOutput(*options.savePath))
            clash = "--save -";
        else if (comparing && options.summary) clash = "--summary";
        else if (comparing && options.byFolderDepth) clash = "--by-folder";
        else if (comparing && options.sort) clash = "--sort";
        else if (options.compareLast && options.files)
            result.error =
                "--compare-last compares by type only, since the history keeps no files: for the "
                "files that changed, save a report (--save FILE.json) and later --compare FILE.json";
        // With "--compare old.json --sort code" this gives "--compare and --sort cannot go
        // together". The test after it returns for both kinds of message.
        if (!clash.empty())
            result.error = std::string(mode) + " and " + clash + " cannot go together";
        if (!result.error.empty()) return result;
        // Checked while operands still holds the words, as they are moved into folders at the end.
        // With --merge they are the saved reports, not folders.
        if (options.merge && operands.empty()) {
            result.error = "--merge needs the saved JSON reports to merge";
            return result;
        }
    }
    // A missing folder is refused later with the window's own message.
    result.options.folders = std::move(operands);
    return result;
}
