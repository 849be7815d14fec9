#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The two statements the workbook driver understands, parsed from their SQL text:
//   CREATE TABLE name (column TEXT|NUMBER, ...)
//   INSERT INTO name [(column, ...)] VALUES (value, ...)
// A table name may be several words ("Tallix Result") or bracketed ([a b]); keywords and
// names ignore case. Values are 'strings' (with '' for an apostrophe), numbers or NULL.

enum class SqlColumnType { Text, Number };

struct SqlColumn {
    std::string name;
    SqlColumnType type;
};

struct SqlValue {
    enum class Kind { Null, Text, Number };
    Kind kind = Kind::Null;
    std::string text;  // the string, or a number as written
    double number = 0;
};

struct SqlCreateTable {
    std::string table;
    std::vector<SqlColumn> columns;
};

struct SqlInsert {
    std::string table;
    std::vector<std::string> columns;  // empty: every column in table order
    std::vector<SqlValue> values;
};

using SqlStatement = std::variant<SqlCreateTable, SqlInsert>;

// Throws CDatabaseError with the place of a syntax error.
SqlStatement ParseSqlStatement(std::string_view sql);

// A whole text as a decimal number ("12", "-3.5", "1e3", surrounding blanks allowed).
bool ParseSqlNumber(std::string_view text, double& number);
