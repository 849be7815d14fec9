/*
 * Turns a finished run into a HistoryRun, keeps it in SQLite as a row of runs with its folders and
 * types in two further tables, and reads it back. Open comes first: it checks the file, makes the
 * tables when the file is new and sets up the connection that the later calls share through m_db.
 * Write, RunsOf and Forget each work inside one CTransaction, so an early return undoes what they
 * had begun. The free functions that write a run or find the last one open a CRunHistory of their
 * own and close it within the call.
 */
#include "core/history/RunHistory.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "core/engine/NativeFile.h"
#include "core/run/LogPath.h"

namespace fs = std::filesystem;

namespace {

// Long enough for a window and a handful of tallix-cli runs that end together: each holds the
// write lock only for its own few rows.
constexpr int kBusyTimeoutMs = 15000;

// A prepared statement, finalised with its scope. Every value goes in through a bound
// parameter, never into the text of the SQL.
class CStatement {
public:
    CStatement(sqlite3* db, const char* sql) {
        m_result = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~CStatement() { sqlite3_finalize(m_stmt); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    CStatement& Bind(int index, std::int64_t value) {
        Keep(sqlite3_bind_int64(m_stmt, index, value));
        return *this;
    }
    CStatement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT has SQLite take its own copy before the call returns, so a temporary
        // may be bound, as Write does with the name of the mode.
        Keep(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT));
        return *this;
    }
    // SQLITE_ROW while there is a row, SQLITE_DONE at the end, anything else an error.
    int Step() {
        // A statement that failed to prepare or bind is not run; its first error comes back
        // instead, so a chain of Binds needs no checks of its own. SQLITE_MISUSE covers a null
        // statement without an error, which SQLite gives for SQL that holds no command.
        if (!m_stmt || m_result != SQLITE_OK)
            return m_result == SQLITE_OK ? SQLITE_MISUSE : m_result;
        const int result = sqlite3_step(m_stmt);
        if (result != SQLITE_ROW && result != SQLITE_DONE) m_result = result;
        return result;
    }
    bool Run() { return Step() == SQLITE_DONE; }
    // Needed before a stepped statement is bound again, since SQLite refuses a bind until the
    // reset. Clearing makes a parameter left out next time NULL instead of the last row's value.
    // An error in m_result is not cleared.
    void Reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string Text(int column) const {
        // The text is asked for before its length: sqlite3_column_text may convert the value to
        // UTF-8, and sqlite3_column_bytes then counts the bytes of that form. A NULL gives an
        // empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? std::string(text,
                                  static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                    : std::string();
    }

private:
    void Keep(int result) {
        if (m_result == SQLITE_OK && result != SQLITE_OK) m_result = result;
    }

    sqlite3_stmt* m_stmt = nullptr;
    int m_result = SQLITE_OK;
};

const char* ModeName(CountMode mode) {
    return mode == CountMode::kClassic ? "classic" : "languages";
}

// Reads back what ModeName wrote. Any name but "classic" gives kLanguages, so the two functions
// have to change together when a mode is added.
CountMode ModeOfName(const std::string& name) {
    return name == "classic" ? CountMode::kClassic : CountMode::kLanguages;
}

// Version 1. Types and folders hang off their run; the index finds a folder's runs.
constexpr const char* kSchema =
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " started_utc INTEGER NOT NULL, finished_utc INTEGER NOT NULL, stopped INTEGER NOT NULL,"
    " pattern TEXT NOT NULL, skip_folders TEXT NOT NULL, exclude_files TEXT NOT NULL,"
    " use_ignore_files INTEGER NOT NULL, follow_links INTEGER NOT NULL,"
    " subfolders INTEGER NOT NULL, mode TEXT NOT NULL, method INTEGER NOT NULL,"
    " files INTEGER NOT NULL, bytes INTEGER NOT NULL, total_lines INTEGER NOT NULL,"
    " code_lines INTEGER NOT NULL, comment_lines INTEGER NOT NULL, blank_lines INTEGER NOT NULL);"
    "CREATE TABLE run_folders ("
    " run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, folder TEXT NOT NULL, PRIMARY KEY (run_id, position));"
    "CREATE INDEX run_folders_by_folder ON run_folders (folder, run_id);"
    "CREATE TABLE run_types ("
    " run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, type TEXT NOT NULL, files INTEGER NOT NULL,"
    " total_lines INTEGER NOT NULL, code_lines INTEGER NOT NULL,"
    " comment_lines INTEGER NOT NULL, blank_lines INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, position));"
    "PRAGMA user_version = 1;";
static_assert(CRunHistory::kSchemaVersion == 1, "kSchema sets the version it creates");

// Rolls back unless committed, so that an error on the way leaves nothing half written.
class CTransaction {
public:
    // Opens nothing yet: Begin does, and its result has to be checked. Declare it before the
    // statements it covers, so that they are finalised first and the rollback comes last.
    explicit CTransaction(sqlite3* db) : m_db(db) {}
    ~CTransaction() {
        if (m_bOpen) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // IMMEDIATE takes the write lock at once, waiting out another writer within the busy
    // timeout, so that no read inside turns into a deadlock on the upgrade.
    int Begin(bool write) {
        const int result =
            sqlite3_exec(m_db, write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
        m_bOpen = result == SQLITE_OK;
        return result;
    }
    int Commit() {
        const int result = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        // A COMMIT that fails, on a busy file for one, can leave the transaction open. The flag
        // then stays set and the destructor rolls it back.
        if (result == SQLITE_OK) m_bOpen = false;
        return result;
    }

private:
    sqlite3* m_db;
    bool m_bOpen = false;
};

}  // namespace

HistoryRun MakeHistoryRun(const RunRequest& request, MixedLineMethod method, const IRowSource& rows,
                          const RunTotals& totals, bool stopped, std::int64_t startedUtc,
                          std::int64_t finishedUtc) {
    HistoryRun run;
    run.startedUtc = startedUtc;
    run.finishedUtc = finishedUtc;
    run.stopped = stopped;
    run.options = RunOptionsOf(request);
    // The history files a run under the folder's one spelling, whatever was typed.
    for (CountedFolder& folder : run.options.folders) folder.path = folder.absolute;
    run.options.method = method;
    run.mode = request.mode;
    run.totals = totals;
    // Only the rows are kept. SummaryOfRun makes the line of totals again from run.totals.
    run.types = SummarizeByType(rows).rows;
    return run;
}

std::string DefaultHistoryPath() {
    const std::string folder = UserDataFolder();
    if (folder.empty()) return {};
    return Utf8FromPath(PathFromUtf8(folder) / "history.sqlite");
}

std::int64_t NowUtc() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

std::string FormatUtc(std::int64_t seconds, const char* format) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
#if defined(_WIN32)
    // The platforms differ in the order of the arguments and in the sign of failure: an error
    // number from gmtime_s, a null pointer from gmtime_r. Both fill the caller's tm, so threads
    // share no buffer.
    if (gmtime_s(&parts, &time) != 0) return "?";
#else
    if (!gmtime_r(&time, &parts)) return "?";
#endif
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

}  // namespace

std::string FormatUtcMinutes(std::int64_t seconds) { return FormatUtc(seconds, "%Y-%m-%d %H:%M"); }
std::string FormatUtcIso(std::int64_t seconds) { return FormatUtc(seconds, "%Y-%m-%dT%H:%M:%SZ"); }

CRunHistory::~CRunHistory() { Close(); }

void CRunHistory::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// SQLite keeps one message per connection and a later call may replace it, so take it right after
// the failure and before Close. A failed open still leaves a handle to ask, except when there was
// no memory for one.
std::string CRunHistory::Reason() const { return m_db ? sqlite3_errmsg(m_db) : "out of memory"; }

bool CRunHistory::Execute(const char* sql, std::string& error) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = Reason();
    return false;
}

CRunHistory::OpenResult CRunHistory::Open(const std::string& path, bool create,
                                          std::string& error) {
    Close();
    m_path = path;
    const fs::path file = PathFromUtf8(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        if (!create) return OpenResult::kMissing;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    } else if (!fs::is_regular_file(status)) {
        // SQLite would wait on a pipe, and beside a device or a folder it would leave a
        // journal of its own.
        error = "cannot open " + path + ": it is no regular file";
        return OpenResult::kFailed;
    }
    // NOMUTEX leaves out SQLite's own lock on the connection, so one CRunHistory must not be used
    // by two threads at the same time. CREATE goes in only on request: a file that vanishes after
    // the check above then gives an error, not a new empty database.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + Reason();
        Close();
        return OpenResult::kFailed;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Opening alone does not read the file, so one that is no database is found out here, at the
    // first query. The timeout is set before, as this step may already wait for another process.
    if (!PrepareSchema(error)) {
        error = path + ": " + error;
        Close();
        return OpenResult::kFailed;
    }
    return OpenResult::kOpen;
}

bool CRunHistory::PrepareSchema(std::string& error) {
    // The version is read before anything is changed: a file that is no database, or one of a
    // newer Tallix, is left exactly as it is.
    auto readVersion = [this](int& version) {
        // user_version is a number in the database's header, 0 until something sets it. That holds
        // for a new file, but also for a database whose owner never used the number.
        CStatement query(m_db, "PRAGMA user_version");
        if (query.Step() != SQLITE_ROW) return false;
        version = static_cast<int>(query.Int(0));
        return true;
    };
    int version = 0;
    if (!readVersion(version)) {
        error = Reason();
        return false;
    }
    auto newer = [&error](int found) {
        error = "written by a newer Tallix (layout " + std::to_string(found) + ", this one reads " +
                std::to_string(kSchemaVersion) + "); it is left as it is";
        return false;
    };
    if (version > kSchemaVersion) return newer(version);
    if (version == 0) {
        // Two processes may find the file new at once: the write lock lets one create the
        // tables, and the other finds them made.
        CTransaction transaction(m_db);
        // The version is read again under the write lock. Say two processes both saw 0: the first
        // creates the tables and commits, the second gets the lock after that, reads 1 here and
        // skips the creation.
        if (transaction.Begin(true) != SQLITE_OK || !readVersion(version)) {
            error = Reason();
            return false;
        }
        if (version > kSchemaVersion) return newer(version);
        if (version == 0) {
            // Version 0 alone does not prove a new file. One table of another program makes this
            // count 1, and the return then rolls back with nothing changed.
            CStatement tables(m_db, "SELECT count(*) FROM sqlite_master");
            if (tables.Step() != SQLITE_ROW) {
                error = Reason();
                return false;
            }
            if (tables.Int(0) != 0) {
                error = "a database of something else, not a history of runs; it is left as it is";
                return false;
            }
            if (!Execute(kSchema, error)) return false;
        }
        if (transaction.Commit() != SQLITE_OK) {
            error = Reason();
            return false;
        }
    }
    // Readers then never wait for the writer, nor it for them. Another process may be switching
    // it at the same moment, so a busy answer is tried again.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        CStatement wal(m_db, "PRAGMA journal_mode = WAL");
        const int result = wal.Step();
        if (result == SQLITE_ROW) break;
        // The low byte of an extended result is its basic code: 261, busy during recovery, is
        // 0x105 and masks to 5, SQLITE_BUSY. An error of another kind ends the loop at once.
        if ((result & 0xFF) != SQLITE_BUSY && (result & 0xFF) != SQLITE_LOCKED) {
            error = Reason();
            return false;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            error = Reason();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // WAL stays set in the file, but this is a setting of the connection and so is made at each
    // Open. Inside a transaction SQLite would ignore it.
    return Execute("PRAGMA foreign_keys = ON", error);
}

bool CRunHistory::Write(HistoryRun& run, std::string& error) {
    if (!m_db) {
        error = "the history is not open";
        return false;
    }
    CTransaction transaction(m_db);
    // The message is read before the transaction's destructor sends ROLLBACK, which may replace
    // it.
    auto fail = [&] {
        error = Reason();
        return false;
    };
    if (transaction.Begin(true) != SQLITE_OK) return fail();
    {
        CStatement insert(m_db,
                          "INSERT INTO runs (started_utc, finished_utc, stopped, pattern,"
                          " skip_folders, exclude_files, use_ignore_files, follow_links,"
                          " subfolders, mode, method, files, bytes, total_lines, code_lines,"
                          " comment_lines, blank_lines)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14,"
                          " ?15, ?16, ?17)");
        // A parameter's number is its place in the column list above. RunsOf selects the same
        // columns with id in front as column 0, so ?4 here is column 4 there; a new column has to
        // go into both lists.
        insert.Bind(1, run.startedUtc)
            .Bind(2, run.finishedUtc)
            .Bind(3, run.stopped ? 1 : 0)
            .Bind(4, run.options.pattern)
            .Bind(5, run.options.skipFolders)
            .Bind(6, run.options.excludeFiles)
            .Bind(7, run.options.useIgnoreFiles ? 1 : 0)
            .Bind(8, run.options.followLinks ? 1 : 0)
            .Bind(9, run.options.includeSubfolders ? 1 : 0)
            .Bind(10, std::string(ModeName(run.mode)))
            .Bind(11, NumberOf(run.options.method))
            .Bind(12, run.totals.nFiles)
            .Bind(13, run.totals.nBytes)
            .Bind(14, run.totals.nTotal)
            .Bind(15, run.totals.nCode)
            .Bind(16, run.totals.nComment)
            .Bind(17, run.totals.nBlank);
        if (!insert.Run()) return fail();
    }
    // Read before the next INSERT, since the rows of run_folders and run_types would replace this
    // number with their own.
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    {
        CStatement insert(m_db,
                          "INSERT INTO run_folders (run_id, position, folder) VALUES (?1, ?2, ?3)");
        // position keeps the order, which a table does not promise by itself. As part of the key
        // it also lets the same folder stand in a run twice.
        for (std::size_t i = 0; i < run.options.folders.size(); ++i) {
            insert.Bind(1, id)
                .Bind(2, static_cast<std::int64_t>(i))
                .Bind(3, run.options.folders[i].absolute);
            if (!insert.Run()) return fail();
            insert.Reset();
        }
    }
    {
        CStatement insert(m_db,
                          "INSERT INTO run_types (run_id, position, type, files, total_lines,"
                          " code_lines, comment_lines, blank_lines)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (std::size_t i = 0; i < run.types.size(); ++i) {
            const SummaryRow& type = run.types[i];
            insert.Bind(1, id)
                .Bind(2, static_cast<std::int64_t>(i))
                .Bind(3, type.strType)
                .Bind(4, type.nFiles)
                .Bind(5, type.nTotal)
                .Bind(6, type.nCode)
                .Bind(7, type.nComment)
                .Bind(8, type.nBlank);
            if (!insert.Run()) return fail();
            insert.Reset();
        }
    }
    if (transaction.Commit() != SQLITE_OK) return fail();
    // Set only once the commit has held: after a failure the caller's run still has the id it came
    // with.
    run.id = id;
    return true;
}

bool CRunHistory::RunsOf(const std::string& folder, std::vector<HistoryRun>& runs,
                         std::string& error) {
    runs.clear();
    if (!m_db) {
        error = "the history is not open";
        return false;
    }
    // The list is emptied on failure, so the caller gets all of it or nothing, even when the error
    // comes at the types of the last run.
    auto fail = [&] {
        error = Reason();
        runs.clear();
        return false;
    };
    // One snapshot: a run written meanwhile is either wholly in it or not at all.
    CTransaction transaction(m_db);
    if (transaction.Begin(false) != SQLITE_OK) return fail();
    CStatement query(m_db,
                     "SELECT id, started_utc, finished_utc, stopped, pattern, skip_folders,"
                     " exclude_files, use_ignore_files, follow_links, subfolders, mode, method,"
                     " files, bytes, total_lines, code_lines, comment_lines, blank_lines"
                     " FROM runs WHERE id IN (SELECT run_id FROM run_folders WHERE folder = ?1)"
                     " ORDER BY started_utc, id");
    // Spelled the way MakeHistoryRun's folders were stored; SQL compares the text exactly, so the
    // folder as typed might match nothing.
    query.Bind(1, AbsoluteFolder(folder));
    int result;
    while ((result = query.Step()) == SQLITE_ROW) {
        HistoryRun run;
        run.id = query.Int(0);
        run.startedUtc = query.Int(1);
        run.finishedUtc = query.Int(2);
        run.stopped = query.Int(3) != 0;
        run.options.pattern = query.Text(4);
        run.options.skipFolders = query.Text(5);
        run.options.excludeFiles = query.Text(6);
        run.options.useIgnoreFiles = query.Int(7) != 0;
        run.options.followLinks = query.Int(8) != 0;
        run.options.includeSubfolders = query.Int(9) != 0;
        run.mode = ModeOfName(query.Text(10));
        // A number outside 0 to 2, such as 3 or -1, reads as the default method. The test is made
        // on 64 bits, before the cast could cut a large number to a small one.
        const std::int64_t method = query.Int(11);
        run.options.method = method >= 0 && method <= 2
                                 ? MixedLineMethodOf(static_cast<int>(method))
                                 : kDefaultMixedLineMethod;
        // Filled by position: columns 12 to 17 have to stand in the order of RunTotals' members.
        run.totals = {query.Int(12), query.Int(13), query.Int(14),
                      query.Int(15), query.Int(16), query.Int(17)};
        runs.push_back(std::move(run));
    }
    if (result != SQLITE_DONE) return fail();

    // One pair of statements serves all the runs: bind the id, step to the end, reset. They share
    // the query's transaction, so a run that another process removes meanwhile still finds its
    // folders and types.
    CStatement folders(m_db, "SELECT folder FROM run_folders WHERE run_id = ?1 ORDER BY position");
    CStatement types(m_db,
                     "SELECT type, files, total_lines, code_lines, comment_lines, blank_lines"
                     " FROM run_types WHERE run_id = ?1 ORDER BY position");
    for (HistoryRun& run : runs) {
        folders.Bind(1, run.id);
        while ((result = folders.Step()) == SQLITE_ROW) {
            const std::string folder = folders.Text(0);
            // Path and absolute get the same text, as MakeHistoryRun made them, so such a run read
            // back compares equal to the one written.
            run.options.folders.push_back({folder, folder});
        }
        if (result != SQLITE_DONE) return fail();
        folders.Reset();
        types.Bind(1, run.id);
        while ((result = types.Step()) == SQLITE_ROW) {
            SummaryRow type;
            type.strType = types.Text(0);
            type.nFiles = types.Int(1);
            type.nTotal = types.Int(2);
            type.nCode = types.Int(3);
            type.nComment = types.Int(4);
            type.nBlank = types.Int(5);
            run.types.push_back(std::move(type));
        }
        if (result != SQLITE_DONE) return fail();
        types.Reset();
    }
    if (transaction.Commit() != SQLITE_OK) return fail();
    return true;
}

bool CRunHistory::Forget(const std::vector<std::int64_t>& ids, int& removed, std::string& error) {
    removed = 0;
    if (!m_db) {
        error = "the history is not open";
        return false;
    }
    auto fail = [&] {
        error = Reason();
        removed = 0;
        return false;
    };
    // All ids go in one transaction: if the last one fails, the runs before it stay too, which is
    // why fail puts removed back to 0. An empty list succeeds and removes nothing.
    CTransaction transaction(m_db);
    if (transaction.Begin(true) != SQLITE_OK) return fail();
    // The rows of a run go with it, whether or not the file was made with its foreign keys on.
    CStatement types(m_db, "DELETE FROM run_types WHERE run_id = ?1");
    CStatement folders(m_db, "DELETE FROM run_folders WHERE run_id = ?1");
    CStatement run(m_db, "DELETE FROM runs WHERE id = ?1");
    for (std::int64_t id : ids) {
        // Rows that point to the run go before it, so no foreign key is left dangling between the
        // steps.
        for (CStatement* statement : {&types, &folders}) {
            statement->Bind(1, id);
            if (!statement->Run()) return fail();
            statement->Reset();
        }
        run.Bind(1, id);
        if (!run.Run()) return fail();
        // Counts only the DELETE on runs just made. With run 3 stored and run 9 not, the ids 3, 3,
        // 9 add 1, 0 and 0.
        removed += sqlite3_changes(m_db);
        run.Reset();
    }
    if (transaction.Commit() != SQLITE_OK) return fail();
    return true;
}

// A run that counted this folder among others goes whole. Reading and removing are two
// transactions, so a run written between them stays.
bool CRunHistory::ForgetFolder(const std::string& folder, int& removed, std::string& error) {
    std::vector<HistoryRun> runs;
    if (!RunsOf(folder, runs, error)) return false;
    std::vector<std::int64_t> ids;
    for (const HistoryRun& run : runs) ids.push_back(run.id);
    return Forget(ids, removed, error);
}

std::string WriteRunToHistory(const std::string& path, HistoryRun& run) {
    std::string error;
    if (path.empty()) {
        error = "no data folder to keep it in";
    } else {
        CRunHistory history;
        // Open puts the path into its error and Write does not, so it is added only after Write.
        if (history.Open(path, true, error) == CRunHistory::OpenResult::kOpen) {
            if (history.Write(run, error)) return {};
            error = path + ": " + error;
        }
    }
    return "the history was not written: " + error;
}

bool FindLastRun(const std::string& path, const std::string& folder, std::int64_t beforeId,
                 HistoryRun& found, std::string& why) {
    CRunHistory history;
    std::string error;
    const CRunHistory::OpenResult opened = history.Open(path, false, error);
    if (opened == CRunHistory::OpenResult::kMissing) {
        why = "The history holds no runs yet.";
        return false;
    }
    std::vector<HistoryRun> runs;
    if (opened != CRunHistory::OpenResult::kOpen || !history.RunsOf(folder, runs, error)) {
        why = "The history could not be read: " + error + ".";
        return false;
    }
    // Goes from the latest start backwards. The id is tested rather than the place in the list,
    // since other processes may have written meanwhile: with runs 4 to 7 and beforeId 6, runs 7
    // and 6 are passed over and 5 is found.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (beforeId > 0 && it->id >= beforeId) continue;
        found = std::move(*it);
        return true;
    }
    why = "The history holds no earlier run of this folder.";
    return false;
}

TypeSummary SummaryOfRun(const HistoryRun& run) {
    TypeSummary summary;
    summary.rows = run.types;
    // Filled by position: name, files, then total, code, comment and blank lines. The bytes are
    // left out.
    summary.total = {"Total",          run.totals.nFiles,   run.totals.nTotal,
                     run.totals.nCode, run.totals.nComment, run.totals.nBlank};
    return summary;
}
