/*
 * Runs the commands that show or remove kept runs, and serves a counting run that is compared with
 * an earlier one or recorded. RunHistoryCommand opens the history and does one job: print, forget
 * a folder, or forget numbered runs. For a comparison, ReadLastRun fetches the run and
 * ChangesSinceRun sets it against the new rows. For recording, HistoryClock supplies the start
 * time that RecordRunInHistory takes after the count. Without TALLIX_HISTORY the same functions
 * are stubs that keep nothing.
 */
#include "cli/HistoryCommands.h"

#if defined(TALLIX_HISTORY)

#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "cli/Console.h"
#include "cli/Help.h"
#include "core/history/HistoryReport.h"
#include "core/history/RunHistory.h"
#include "core/text/PrintableText.h"

namespace {

void PrintLine(std::FILE* stream, const std::string& line) {
    WriteText(stream, (stream == stderr ? "tallix-cli: " : "") + line + "\n");
}

std::string HistoryPathOf(const CliOptions& options) {
    return options.historyPath ? *options.historyPath : DefaultHistoryPath();
}

std::string Runs(int count) { return count == 1 ? "1 run" : std::to_string(count) + " runs"; }

int PrintHistory(const CliOptions& options, CRunHistory& history, bool opened) {
    const std::string folder = AbsoluteFolder(*options.historyFolder);
    std::vector<HistoryRun> runs;
    std::string error;
    // A history that is not open counts as one without runs: an empty report is written and the
    // exit code is still kExitDone.
    if (opened && !history.RunsOf(folder, runs, error)) {
        PrintLine(stderr, "cannot read the history: " + error);
        return kExitWriteFailed;
    }
    std::ostringstream text;
    if (options.format == SaveFormat::Json) {
        WriteHistoryJson(text, folder, runs);
    } else {
        WriteHistoryTable(text, runs);
    }
    const std::string out = text.str();
    // The flush brings out errors that a buffered write cannot show, such as a full disk.
    if (!WriteText(stdout, out) || std::fflush(stdout) != 0) {
        PrintLine(stderr, "cannot write the history to standard output");
        return kExitWriteFailed;
    }
    // Said on standard error, so that JSON on standard output can still be parsed.
    if (runs.empty())
        PrintLine(stderr, "no runs of " + MaskControlCharacters(folder) + " in the history");
    return kExitDone;
}

}  // namespace

bool IsHistoryCommand(const CliOptions& options) {
    return options.historyFolder || options.forgetFolder || !options.forgetRuns.empty();
}

int RunHistoryCommand(const CliOptions& options) {
    const std::string path = HistoryPathOf(options);
    if (path.empty()) {
        PrintLine(stderr,
                  "no data folder to keep the history in (HOME is not set): name one with "
                  "--history-file");
        return kExitBadInput;
    }
    CRunHistory history;
    std::string error;
    const CRunHistory::OpenResult opened = history.Open(path, false, error);
    if (opened == CRunHistory::OpenResult::kFailed) {
        PrintLine(stderr, "cannot read the history: " + error);
        return kExitWriteFailed;
    }
    // A result that is neither kFailed nor kOpen goes on as an empty history, not as an error.
    const bool isOpen = opened == CRunHistory::OpenResult::kOpen;
    // Showing comes before forgetting: with historyFolder set, nothing is removed.
    if (options.historyFolder) return PrintHistory(options, history, isOpen);

    int removed = 0;
    // Without an open history neither call is made, and done is true with removed still 0.
    const bool done = !isOpen || (options.forgetFolder
                                      ? history.ForgetFolder(*options.forgetFolder, removed, error)
                                      : history.Forget(options.forgetRuns, removed, error));
    if (!done) {
        PrintLine(stderr, "cannot remove runs from the history: " + error);
        return kExitWriteFailed;
    }
    if (options.forgetFolder) {
        PrintLine(stdout, "Removed " + Runs(removed) + " of " +
                              MaskControlCharacters(AbsoluteFolder(*options.forgetFolder)) +
                              " from the history.");
        return kExitDone;
    }
    PrintLine(stdout, "Removed " + Runs(removed) + " from the history.");
    // With three numbers given and two removed, missing is 1: those two stay removed, yet the exit
    // code is kExitBadInput.
    const int missing = static_cast<int>(options.forgetRuns.size()) - removed;
    if (missing > 0) {
        PrintLine(stderr, missing == 1
                              ? "1 run number was not in the history"
                              : std::to_string(missing) + " run numbers were not in the history");
        return kExitBadInput;
    }
    return kExitDone;
}

std::int64_t HistoryClock() { return NowUtc(); }

std::shared_ptr<const HistoryRun> ReadLastRun(const CliOptions& options, const RunRequest& request,
                                              std::string& why) {
    // Only the request's first folder is looked up, so the list must not be empty.
    const std::string folder = AbsoluteFolder(request.folders.front());
    auto run = std::make_shared<HistoryRun>();
    if (FindLastRun(HistoryPathOf(options), folder, 0, *run, why)) return run;
    // The sentence as the window shows it, as a message of tallix-cli.
    if (!why.empty() && why.back() == '.') why.pop_back();
    // The reason will follow a colon, so its first letter is made small. The cast is needed
    // because tolower is undefined for most negative char values.
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    why = "cannot compare with the last run of " + MaskControlCharacters(folder) + ": " + why;
    return nullptr;
}

RunChanges ChangesSinceRun(const HistoryRun& last, const IRowSource& rows, ComparedRuns& runs) {
    // runs takes the address of last.options, so last must outlive it.
    runs = {{}, last.id, &last.options, rows.Options()};
    return CompareSummaries(SummaryOfRun(last), SummarizeByType(rows));
}

std::string RecordRunInHistory(const CliOptions& options, const RunRequest& request,
                               const IRowSource& rows, const RunTotals& totals, bool stopped,
                               std::int64_t startedUtc) {
    if (!options.writeHistory) return {};
    // The end time is read here, so call this as soon as the counting is over; startedUtc has to
    // come from the same clock, as HistoryClock gives it.
    HistoryRun run =
        MakeHistoryRun(request, request.method, rows, totals, stopped, startedUtc, NowUtc());
    return WriteRunToHistory(HistoryPathOf(options), run);
}

#else

// The options that reach these are refused when parsed in a build without the history.
std::shared_ptr<const HistoryRun> ReadLastRun(const CliOptions&, const RunRequest&,
                                              std::string& why) {
    why = "this build of tallix-cli keeps no history of runs";
    return nullptr;
}
RunChanges ChangesSinceRun(const HistoryRun&, const IRowSource&, ComparedRuns&) { return {}; }
bool IsHistoryCommand(const CliOptions&) { return false; }
// Same value as kExitBadInput; cli/Help.h is included only in the other branch. IsHistoryCommand
// is false in this build, so a caller that asks it first does not get here.
int RunHistoryCommand(const CliOptions&) { return 2; }
std::int64_t HistoryClock() { return 0; }
std::string RecordRunInHistory(const CliOptions&, const RunRequest&, const IRowSource&,
                               const RunTotals&, bool, std::int64_t) {
    return {};
}

#endif
