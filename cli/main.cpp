// tallix-cli: the counting run of the Tallix window without a window. Counts folders with the
// same worker and writes the same reports, or tables for a terminal; see HelpText() for the
// command line.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/ByFolder.h"
#include "cli/CliSink.h"
#include "cli/Console.h"
#include "cli/Help.h"
#include "cli/HistoryCommands.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "core/engine/NativeFile.h"
#include "core/compare/ChangeTables.h"
#include "core/compare/MergeReports.h"
#include "core/compare/RunChanges.h"
#include "core/export/AlignedTables.h"
#include "core/export/CsvFile.h"
#include "core/export/JsonFile.h"
#include "core/export/JsonReport.h"
#include "core/export/RowOrder.h"
#include "core/export/SaveFormat.h"
#include "core/export/TextReport.h"
#include "core/export/TypeSummary.h"
#include "core/fs/ReplacingFile.h"
#include "core/run/LogPath.h"
#include "core/fs/OpenFileLimit.h"
#include "core/ignore/RuleFile.h"
#include "core/lang/Languages.h"
#include "core/run/ParallelWorker.h"
#include "core/text/PrintableText.h"
#include "core/run/ReadAheadWorker.h"
#include "core/run/RowStore.h"
#include "core/run/RunRequest.h"
#include "core/text/StringTable.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// The run's stop flag, here so that the signal handler can reach it for the whole life of the
// process. It is lock-free, so async-signal-safe.
CStopFlag g_stop;

// The Ctrl-C presses so far: the report is written after the run, which a stop flag cannot tell.
std::atomic<std::int32_t> g_interrupts{0};

// Ends the program at once, as the signal's default does, leaving no temporary file of a save
// behind.
extern "C" void EndAtOnce(int signal) {
    CReplacingFile::RemoveUnfinished();
#if defined(_WIN32)
    (void)signal;
    std::_Exit(kExitInterrupted);  // raising it again would end with status 3
#else
    std::signal(signal, SIG_DFL);
    std::raise(signal);
#endif
}

extern "C" void OnInterrupt(int signal) {
#if defined(_WIN32)
    // The Windows runtime puts back the default before each call, which would end the program
    // at the second Ctrl-C without a word from us.
    std::signal(signal, OnInterrupt);
#endif
    // The first Ctrl-C, at any moment, asks the run to stop after the current file and lets
    // the report be written whole; only a second one ends the program at once.
    if (g_interrupts.fetch_add(1) == 0) {
        g_stop.RequestStop();
        return;
    }
    EndAtOnce(signal);
}

void InstallInterruptHandler() {
#if defined(_WIN32)
    std::signal(SIGINT, OnInterrupt);
#else
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the file being counted is read on to its end
    sigaction(SIGINT, &action, nullptr);
    // A logout, a closed terminal or `kill` wants the end now, not a report: they do what the
    // second Ctrl-C does.
    action.sa_handler = EndAtOnce;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

// Messages name the user's files, so they go out as text (see WriteText), not as bytes.
void PrintError(const std::string& message) { WriteText(stderr, "tallix-cli: " + message + "\n"); }

int UsageError(const std::string& message) {
    PrintError(message);
    return kExitBadInput;
}

std::string ExecutableDir(const std::string& argv0) {
    std::error_code ec;
#if defined(__linux__)
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
#elif defined(_WIN32)
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (length == 0) break;
        if (length < self.size()) {
            self.resize(length);
            return Utf8FromPath(fs::path(self).parent_path());
        }
        self.resize(self.size() * 2);  // the name was cut short
    }
#endif
    const fs::path invoked = PathFromUtf8(argv0);
    if (invoked.has_parent_path()) return Utf8FromPath(fs::absolute(invoked, ec).parent_path());
    return Utf8FromPath(fs::current_path(ec));
}

// Writes to standard output what `write` puts into a stream: through the console where it is
// one, so that names arrive as text. A failure is reported, naming what could not be written.
int WriteStandardOutput(const char* what, const std::function<void(std::ostream&)>& write) {
    errno = 0;
    bool written;
    if (IsWindowsConsole(stdout)) {
        std::ostringstream text;
        write(text);
        written = WriteText(stdout, text.str());
    } else {
        write(std::cout);
        std::cout.flush();
        written = static_cast<bool>(std::cout);
    }
    if (!written) {
        const int reason = errno;
        PrintError(std::string("cannot write ") + what + " to standard output" +
                   (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
        return kExitWriteFailed;
    }
    return kExitDone;
}

// What standard output gets, the table by type unless an option asks for another.
enum class StdoutReport { None, Types, Files, Format };

StdoutReport StdoutReportOf(const CliOptions& options) {
    if (options.format || (options.savePath && IsStandardOutput(*options.savePath)))
        return StdoutReport::Format;
    if (options.files) return StdoutReport::Files;
    if (options.savePath) return StdoutReport::None;
    return StdoutReport::Types;
}

TypeSummary SortedSummary(const CliOptions& options, const IRowSource& rows) {
    TypeSummary summary = SummarizeByType(rows);
    if (options.sort) SortSummary(summary, *options.sort);
    return summary;
}

// The saved file first, then what goes to standard output: the report asked for, then the
// table by type when --summary asks for it too.
int WriteReports(const CliOptions& options, const CRowStore& store, const RunTotals& totals) {
    std::optional<COrderedRows> sorted;
    if (options.sort) sorted.emplace(store, *options.sort);
    const IRowSource& rows = sorted ? static_cast<const IRowSource&>(*sorted) : store;

    if (options.savePath && !IsStandardOutput(*options.savePath)) {
        const SaveOutcome outcome =
            SaveResults(SaveFormatForPath(*options.savePath), rows, totals, *options.savePath);
        if (!outcome.bSaved) {
            PrintError(outcome.error);
            return kExitWriteFailed;
        }
    }
    const StdoutReport report = StdoutReportOf(options);
    int written = kExitDone;
    switch (report) {
        case StdoutReport::None:
            break;
        case StdoutReport::Types:
            written = WriteStandardOutput("the table", [&](std::ostream& out) {
                WriteTypeTable(out, SortedSummary(options, rows));
            });
            break;
        case StdoutReport::Files: {
            // Below the folder when there is one; several keep the folder each row came from.
            std::optional<std::string_view> root;
            if (options.folders.size() == 1) root = options.folders.front();
            written = WriteStandardOutput(
                "the table", [&](std::ostream& out) { WriteFileTable(out, rows, totals, root); });
            break;
        }
        case StdoutReport::Format: {
            const SaveFormat format = options.format.value_or(SaveFormat::Text);
            written = WriteStandardOutput("the report", [&](std::ostream& out) {
                switch (format) {
                    case SaveFormat::Csv:
                        WriteCsvFile(out, rows, totals);
                        break;
                    case SaveFormat::Json:
                        WriteJsonFile(out, rows, totals);
                        break;
                    default:
                        WriteTextReport(out, rows, totals);
                        break;
                }
            });
            break;
        }
    }
    if (written != kExitDone) return written;
    // The table by type is the default report itself; --summary adds it to the others.
    if (options.summary && report != StdoutReport::Types) {
        written = WriteStandardOutput("the table", [&](std::ostream& out) {
            // An empty line parts it from a report on the same output.
            if (report != StdoutReport::None) out << '\n';
            WriteTypeTable(out, SortedSummary(options, rows));
        });
        if (written != kExitDone) return written;
    }
    if (!options.byFolderDepth) return kExitDone;
    return WriteStandardOutput("the table by folder", [&](std::ostream& out) {
        if (report != StdoutReport::None || options.summary) out << '\n';
        WriteByFolderTable(out, rows, options);
    });
}

// --merge: the saved reports named as one report, written as a run's would be.
int RunMerge(const CliOptions& options) {
    if (options.savePath && !IsStandardOutput(*options.savePath) &&
        SaveFormatForPath(*options.savePath) == SaveFormat::Unknown) {
        PrintError(GetStringResourceUtf8(IDS_WRONG_EXTENSION));
        return kExitBadInput;
    }
    std::vector<SavedReport> reports;
    try {
        for (const std::string& path : options.folders) reports.push_back(ReadJsonReportFile(path));
        MergedReports merged = MergeReports(reports);
        reports.clear();
        // The operands are reports, not folders: the paths are written whole.
        CliOptions written = options;
        written.folders.clear();
        return WriteReports(written, merged.rows, merged.totals);
    } catch (const CReportError& error) {
        PrintError(error.what());
        return kExitBadInput;
    }
}

// --compare: the run's report saved as --save asks, then its changes since the earlier one.
int WriteComparison(const CliOptions& options, const RunChanges& changes, const ComparedRuns& runs,
                    const CRowStore& rows, const RunTotals& totals) {
    if (options.savePath) {
        const SaveOutcome outcome =
            SaveResults(SaveFormatForPath(*options.savePath), rows, totals, *options.savePath);
        if (!outcome.bSaved) {
            PrintError(outcome.error);
            return kExitWriteFailed;
        }
    }
    return WriteStandardOutput("the changes", [&](std::ostream& out) {
        if (options.format) {
            WriteChangesJson(out, changes, runs);
            return;
        }
        if (options.files) {
            WriteChangedFilesTable(out, changes);
            out << '\n';
        }
        WriteChangeTypeTable(out, changes);
    });
}

// One line when the earlier report was counted otherwise: its changes then hold that too.
void TellDifferences(const SavedReport& before, const RunRequest& request) {
    if (before.hasMode && before.rows.Mode() != request.mode) {
        PrintError(before.source + " was counted " +
                   (before.rows.Mode() == CountMode::kClassic ? "with" : "without") +
                   " --classic, this run " +
                   (request.mode == CountMode::kClassic ? "with" : "without") +
                   " it: the changes include what that changes");
        return;
    }
    const RunOptions* then = before.rows.Options();
    if (!then) return;
    if (const auto difference = FirstOptionDifference(*then, RunOptionsOf(request)))
        PrintError(before.source + " was counted with " + difference->option + " '" +
                   ShortOptionValue(difference->first) + "', this run with '" + ShortOptionValue(difference->second) +
                   "': the changes include what that changes");
}

int Run(const std::vector<std::string>& args, const std::string& argv0) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) return UsageError(parsed.error);
    const CliOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return kExitDone;
    }
    if (options.showLanguages) {
        const int written = WriteStandardOutput(
            "the languages", [](std::ostream& out) { WriteLanguageList(out); });
        return written;
    }
    if (options.showVersion) {
        std::fputs(VersionText().c_str(), stdout);
        return kExitDone;
    }
    if (IsHistoryCommand(options)) return RunHistoryCommand(options);
    if (options.merge) return RunMerge(options);
    RunRequest request;
    request.pattern = options.pattern ? *options.pattern
                                      : options.mode == CountMode::kClassic ? DefaultPattern()
                                                                            : LanguagePattern();
    request.mode = options.mode;
    request.folders = options.folders;
    request.includeSubfolders = options.includeSubfolders;
    request.skipFolders = options.skipFolders;
    request.excludeFiles = options.excludeFiles;
    request.useIgnoreFiles = options.useIgnoreFiles;
    request.method = options.method;
    request.followLinks = options.followLinks;
    // The window's own refusals, in its order, before anything is counted.
    if (const RunRefusal refusal = request.TypedRefusal()) {
        PrintError(refusal.text);
        return kExitBadInput;
    }
    // Known before the run, so that a long run is not spent on a report that cannot be saved.
    if (options.savePath && !IsStandardOutput(*options.savePath) &&
        SaveFormatForPath(*options.savePath) == SaveFormat::Unknown) {
        PrintError(GetStringResourceUtf8(IDS_WRONG_EXTENSION));
        return kExitBadInput;
    }
    // A folder that cannot be listed is the user's mistake.
    if (const RunRefusal refusal = request.Refusal()) {
        PrintError(refusal.text);
        return kExitBadInput;
    }
    request.logPath = options.logPath ? *options.logPath : DefaultLogPath(ExecutableDir(argv0));
    // The earlier report is read first, so that a run is not spent on a comparison with a
    // file that cannot be read.
    std::optional<SavedReport> before;
    if (options.comparePath) {
        try {
            before = ReadJsonReportFile(*options.comparePath);
        } catch (const CReportError& error) {
            PrintError(error.what());
            return kExitBadInput;
        }
        TellDifferences(*before, request);
    }
    // So is the history's last run, before this run is written to it.
    std::shared_ptr<const HistoryRun> lastRun;
    if (options.compareLast) {
        std::string why;
        lastRun = ReadLastRun(options, request, why);
        if (!lastRun) {
            PrintError(why);
            return kExitBadInput;
        }
    }

    CRowStore rows;
    rows.SetMode(request.mode);
    rows.SetOptions(RunOptionsOf(request));
    CProgressLine progress(stderr);
    CCliSink sink(rows, progress);
    const CLiveSettings settings({request.method, request.logPath});
    CRunProblems problems;
    const CountRun run{request, settings, g_stop, sink, problems};
    InstallInterruptHandler();
    const std::int64_t started = HistoryClock();
    const int jobs = options.jobs > 0 ? options.jobs : DefaultJobCount();
    // A run that cannot go on (no memory, no thread) ends early; what it counted is still
    // reported, and the status says it failed.
    std::string failure;
    try {
        if (jobs == 1) {
            CountWorkerReadingAhead(run);
        } else {
            CountWorkerParallel(run, jobs);
        }
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    for (const RunProblem& problem : problems.All()) {
        if (problem.kind == RunProblem::kIgnoreFile)
            PrintError(DescribeIgnoreProblem({problem.path, problem.reason}));
        if (problem.kind == RunProblem::kLog) PrintError(problem.reason);
    }
    if (!failure.empty()) {
        progress.Erase();
        PrintError(failure + ": the run ended after " + std::to_string(sink.Totals().nFiles) +
                   " files; the report holds those");
    } else if (sink.Stopped()) {
        PrintError(CompletionText(true));
    }

    int written;
    if (before) {
        written = WriteComparison(options, CompareRows(before->rows, rows),
                                  {before->source, 0, before->rows.Options(), rows.Options()},
                                  rows, sink.Totals());
    } else if (lastRun) {
        ComparedRuns runs;
        const RunChanges changes = ChangesSinceRun(*lastRun, rows, runs);
        written = WriteComparison(options, changes, runs, rows, sink.Totals());
    } else {
        written = WriteReports(options, rows, sink.Totals());
    }
    // After the report, which a history that cannot be written must not hold up or change.
    const std::string unrecorded =
        RecordRunInHistory(options, request, rows, sink.Totals(),
                           sink.Stopped() || !failure.empty(), started);
    if (!unrecorded.empty()) PrintError(unrecorded);
    // What could not be read is told after the report, so that it is the last a user sees.
    const std::vector<RunProblem> unread = UnreadFilesAndFolders(problems.All(), rows);
    if (!unread.empty()) {
        constexpr std::size_t kNamed = 5;
        PrintError(DescribeUnread(unread) + (unread.size() > kNamed ? ", among them:" : ":"));
        for (std::size_t i = 0; i < unread.size() && i < kNamed; ++i)
            WriteText(stderr, "  " + MaskControlCharacters(unread[i].path) + ": " +
                                  unread[i].reason + "\n");
    }
    if (written != kExitDone) return written;
    if (!failure.empty()) return kExitWriteFailed;
    if (sink.Stopped() || g_interrupts.load() > 0) return kExitInterrupted;
    return unread.empty() ? kExitDone : kExitSomeUnread;
}

}  // namespace

#if defined(_WIN32)
// The wide command line, so that every argument arrives whole in UTF-8: the narrow one is in the
// ANSI code page, which cannot hold most names.
int wmain(int argc, wchar_t** argv) {
    // The report is written through std::cout only; messages go through stdio's stderr.
    std::ios::sync_with_stdio(false);
    _setmode(_fileno(stdout), _O_BINARY);  // CR LF as the writer makes them, not CR CR LF
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
    return Run(args, argc > 0 ? Utf8FromWide(argv[0]) : std::string());
}
#else
int main(int argc, char** argv) {
    // The report is written through std::cout only; messages go through stdio's stderr.
    std::ios::sync_with_stdio(false);
#if defined(__GLIBC__)
    // glibc gives each thread that allocates an arena of its own, 64 MiB of address space each:
    // with a thread per processor that alone can pass a limit the run itself is far below.
    mallopt(M_ARENA_MAX, 2);
#endif
    RaiseOpenFileLimit();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        return Run(args, argc > 0 ? argv[0] : std::string());
    } catch (const std::bad_alloc&) {
        // Raised where no report could be made; the message itself needs no memory of its own.
        std::fputs("tallix-cli: out of memory\n", stderr);
        return kExitWriteFailed;
    }
}
#endif
