/*
 * Builds a workbook in memory from SQL statements and writes it in one go when the connection
 * closes. The constructor checks the options and, unless read-only, opens the target, so an
 * unusable path is reported on connecting and not after all the work. ExecuteSQL passes each
 * parsed statement to Create or Insert, which share m_tables for names and column types and
 * m_workbook for the cells. Close writes and commits the file, Abandon releases it without a
 * commit, and both set m_bClosed, after which statements are refused.
 */
#include "core/db/WorkbookDriver.h"

#include <filesystem>
#include <memory>

#include "core/db/BiffWriter.h"
#include "core/db/CompoundFile.h"
#include "core/db/ConnectString.h"
#include "core/db/DatabaseError.h"
#include "core/db/SqlStatement.h"
#include "core/db/Utf16.h"
#include "core/engine/NativeFile.h"
#include "core/fs/ReplacingFile.h"
#include "core/text/AsciiText.h"

namespace {

constexpr std::size_t kMaxCellText = 32767;  // UTF-16 units in one cell
// Also counted in UTF-16 units, so a character beyond the BMP takes two of the 31.
constexpr std::size_t kMaxSheetName = 31;

std::string Counted(std::size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

// A missing or empty value gives the fallback; an unknown word is an error, so a misspelt flag
// does not silently act as the default.
bool ReadFlag(const CConnectString& params, std::string_view key, bool fallback) {
    const auto value = params.Find(key);
    if (!value || value->empty()) return fallback;
    const std::string upper = ToUpperAscii(*value);
    if (upper == "1" || upper == "TRUE" || upper == "YES") return true;
    if (upper == "0" || upper == "FALSE" || upper == "NO") return false;
    throw CDatabaseError("The connection string gives " + std::string(key) + " the value \"" +
                         *value + "\"; it takes TRUE or FALSE.");
}

struct Table {
    std::string name;
    std::vector<SqlColumn> columns;
    // An index into the workbook's sheets, not a pointer, because adding a sheet may move the
    // others.
    std::size_t sheet;
};

class CWorkbookConnection : public IDbConnection {
public:
    explicit CWorkbookConnection(const CConnectString& params) {
        const auto createDb = params.Find("CREATE_DB");
        const auto dbq = params.Find("DBQ");
        // CREATE_DB wins over DBQ, and an empty CREATE_DB counts as not given.
        m_strTarget = createDb && !createDb->empty() ? *createDb : dbq ? *dbq : std::string();
        if (m_strTarget.empty())
            throw CDatabaseError(
                "The connection string names no workbook file (DBQ or CREATE_DB).");
        m_bReadOnly = ReadFlag(params, "READONLY", false);
        m_bFirstRowHasNames = ReadFlag(params, "FIRSTROWHASNAMES", true);

        std::error_code error;
        // Only CREATE_DB may replace an existing file. With the error argument, a check that fails
        // yields false instead of throwing.
        if (!(createDb && !createDb->empty()) &&
            std::filesystem::exists(OpenablePath(m_strTarget), error))
            throw CDatabaseError("The workbook " + m_strTarget +
                                 " exists; this driver only creates new workbooks (CREATE_DB).");
        // Comes last, so that a refused connection string opens no file.
        if (!m_bReadOnly) OpenTargetFile();
    }

    ~CWorkbookConnection() override {
        if (m_bClosed) return;
        // An exception that left the destructor would end the program.
        try {
            Close();
        } catch (...) {
            // Released without Close: nothing can report the failure, and Close has removed
            // its temporary file.
        }
    }

    void ExecuteSQL(std::string_view sql) override {
        if (m_bClosed) throw CDatabaseError("The workbook connection is closed.");
        // Parsing comes before the read-only test, so a read-only connection still reports syntax
        // errors.
        const SqlStatement statement = ParseSqlStatement(sql);
        if (m_bReadOnly)
            throw CDatabaseError("The workbook " + m_strTarget +
                                 " is opened read-only (READONLY=TRUE).");
        if (const auto* create = std::get_if<SqlCreateTable>(&statement)) {
            Create(*create);
        } else {
            Insert(std::get<SqlInsert>(statement));
        }
    }

    void Close() override {
        if (m_bClosed) return;
        // Set before the writing, so that after a failure neither a second Close nor the
        // destructor tries again.
        m_bClosed = true;
        if (m_bReadOnly) return;
        try {
            // Excel needs at least one sheet in a workbook, so one without tables gets an empty
            // sheet.
            if (m_workbook.sheets.empty()) m_workbook.sheets.push_back({"Sheet1", 0, {}});
            // A BIFF8 workbook lives in the compound file's stream of this name.
            const std::string file = BuildCompoundFile(u"Workbook", BuildBiff8Workbook(m_workbook));
            // When Write fails, Commit is skipped, so incomplete content does not replace the
            // target. The message is built here because the handler below releases m_pFile.
            if (!m_pFile->Write(file) || !m_pFile->Commit())
                throw CDatabaseError("Cannot write the file " + m_strTarget + ": " +
                                     m_pFile->Error().message());
            m_pFile.reset();
        } catch (...) {
            m_pFile.reset();
            throw;
        }
    }

    void Abandon() override {
        if (m_bClosed) return;
        m_bClosed = true;
        // Released without Commit, so the target stays as it was.
        m_pFile.reset();
    }

    const CWorkbook& Workbook() const { return m_workbook; }

private:
    void OpenTargetFile() {
        m_pFile = std::make_unique<CReplacingFile>(m_strTarget);
        if (!m_pFile->IsOpen()) throw CDatabaseError(m_pFile->OpenFailure(m_strTarget));
    }

    // The pointer holds only until the next CREATE TABLE, which may move the elements of m_tables.
    Table* FindTable(std::string_view name) {
        for (Table& table : m_tables)
            if (SameName(table.name, name)) return &table;
        return nullptr;
    }

    // All checks come before the first change to m_workbook and m_tables, so a refused CREATE
    // TABLE leaves nothing behind.
    void Create(const SqlCreateTable& create) {
        if (FindTable(create.table))
            throw CDatabaseError("The table " + create.table + " exists already.");
        const std::u16string sheetName = Utf8ToUtf16(create.table);
        if (sheetName.size() > kMaxSheetName)
            throw CDatabaseError("The table name " + create.table +
                                 " is too long: a sheet name holds at most 31 characters.");
        // front and back need a name that is not empty, which the parser ensures.
        if (create.table.find_first_of(":\\/?*[]") != std::string::npos ||
            create.table.front() == '\'' || create.table.back() == '\'')
            throw CDatabaseError(
                "The table name " + create.table +
                " cannot name a sheet: it may not hold : \\ / ? * [ ] nor begin or end "
                "with an apostrophe.");
        if (create.columns.size() > kMaxSheetColumns)
            throw CDatabaseError("The table " + create.table + " has more than 256 columns.");
        // Compares each column with those before it, at most 32,640 pairs for 256 columns.
        for (std::size_t i = 0; i < create.columns.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (SameName(create.columns[i].name, create.columns[j].name))
                    throw CDatabaseError("The table " + create.table + " names the column " +
                                         create.columns[i].name + " twice.");

        // Each row must add exactly columnCount cells, as positions are computed from it: with
        // three columns, row 2, column 1 is cells[7].
        WorkbookSheet sheet{create.table, create.columns.size(), {}};
        if (m_bFirstRowHasNames)
            for (const SqlColumn& column : create.columns)
                sheet.cells.push_back(
                    {WorkbookCell::Kind::Text, m_workbook.AddString(column.name), 0});
        m_workbook.sheets.push_back(std::move(sheet));
        m_tables.push_back({create.table, create.columns, m_workbook.sheets.size() - 1});
    }

    void Insert(const SqlInsert& insert) {
        Table* table = FindTable(insert.table);
        if (!table) throw CDatabaseError("The table " + insert.table + " does not exist.");

        // targets[i] is the column that takes value i: in a table of A, B and C, the list (C, A)
        // gives 2, 0.
        std::vector<std::size_t> targets;
        if (insert.columns.empty()) {
            for (std::size_t i = 0; i < table->columns.size(); ++i) targets.push_back(i);
        } else {
            for (const std::string& name : insert.columns) {
                std::size_t index = 0;
                while (index < table->columns.size() && !SameName(table->columns[index].name, name))
                    ++index;
                if (index == table->columns.size())
                    throw CDatabaseError("The table " + table->name + " has no column " + name +
                                         ".");
                for (std::size_t earlier : targets)
                    if (earlier == index)
                        throw CDatabaseError("The INSERT names the column " + name + " twice.");
                targets.push_back(index);
            }
        }
        // The loop below uses the positions of targets to index insert.values, so the sizes must
        // match.
        if (targets.size() != insert.values.size())
            throw CDatabaseError("The INSERT into " + table->name + " gives " +
                                 Counted(insert.values.size(), "value") + " for " +
                                 Counted(targets.size(), "column") + ".");

        WorkbookSheet& sheet = m_workbook.sheets[table->sheet];
        // RowCount includes the row of names, which leaves 65,535 rows for INSERT when there is
        // one.
        if (sheet.RowCount() >= kMaxSheetRows)
            throw CDatabaseError("The sheet " + table->name +
                                 " is full: an Excel 97-2003 sheet holds at most 65,536 rows.");

        // Every value is checked before the row is added, so a rejected INSERT adds nothing.
        std::vector<WorkbookCell> row(table->columns.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const SqlColumn& column = table->columns[targets[i]];
            const SqlValue& value = insert.values[i];
            WorkbookCell& cell = row[targets[i]];
            // The cell stays Empty, as do those of columns that the INSERT does not name.
            if (value.kind == SqlValue::Kind::Null) continue;
            if (column.type == SqlColumnType::Number) {
                // A quoted text is accepted if it reads as a number: '12' is stored as 12, while
                // '12a' is refused.
                double number = value.number;
                if (value.kind == SqlValue::Kind::Text && !ParseSqlNumber(value.text, number))
                    throw CDatabaseError("The column " + column.name + " of " + table->name +
                                         " holds numbers; '" + value.text + "' is not a number.");
                cell.kind = WorkbookCell::Kind::Number;
                cell.number = number;
            } else {
                // A UTF-8 text never has more UTF-16 units than bytes.
                if (value.text.size() > kMaxCellText &&
                    Utf8ToUtf16(value.text).size() > kMaxCellText)
                    throw CDatabaseError("A text for the column " + column.name +
                                         " is longer than a cell holds (32,767 characters).");
                // A number given to a text column keeps its spelling, so 1.50 is stored as the
                // text 1.50.
                cell.kind = WorkbookCell::Kind::Text;
                cell.text = m_workbook.AddString(value.text);
            }
        }
        // Adds the whole row at once, which keeps the cell count a multiple of columnCount.
        sheet.cells.insert(sheet.cells.end(), row.begin(), row.end());
    }

    std::string m_strTarget;
    std::unique_ptr<CReplacingFile> m_pFile;  // until Close or Abandon
    bool m_bReadOnly = false;
    bool m_bFirstRowHasNames = true;
    bool m_bClosed = false;
    CWorkbook m_workbook;
    std::vector<Table> m_tables;
};

}  // namespace

std::unique_ptr<IDbConnection> OpenWorkbookConnection(const CConnectString& params) {
    return std::make_unique<CWorkbookConnection>(params);
}

const CWorkbook& WorkbookOf(const IDbConnection& connection) {
    // The cast to a reference throws std::bad_cast for a connection of another class.
    return dynamic_cast<const CWorkbookConnection&>(connection).Workbook();
}
