/*
 * Feeds text to the SQL parser and looks at the statement it returns, which is either a CREATE
 * TABLE or an INSERT. std::get throws if the parser chose the other kind, so each test also checks
 * that choice. Whatever falls outside this small grammar must be refused with a syntax error.
 */
#include <gtest/gtest.h>

#include "core/db/DatabaseError.h"
#include "core/db/SqlStatement.h"

TEST(SqlStatement, ParsesCreateTableWithATwoWordName) {
    // A table name without brackets may have several words and runs up to the parenthesis. The
    // closing semicolon is optional, and keywords and type names are read in either case.
    const SqlStatement statement = ParseSqlStatement(
        "CREATE TABLE Tallix Result (FileName TEXT, Path TEXT, TotalLine NUMBER, Type text);");
    const auto& create = std::get<SqlCreateTable>(statement);
    EXPECT_EQ(create.table, "Tallix Result");
    ASSERT_EQ(create.columns.size(), 4u);
    EXPECT_EQ(create.columns[0].name, "FileName");
    EXPECT_EQ(create.columns[0].type, SqlColumnType::Text);
    EXPECT_EQ(create.columns[2].type, SqlColumnType::Number);
    EXPECT_EQ(create.columns[3].type, SqlColumnType::Text);

    // Within brackets the name is taken as it stands, so both blanks survive.
    EXPECT_EQ(
        std::get<SqlCreateTable>(ParseSqlStatement("create table [a  b] ([c d] NUMBER)")).table,
        "a  b");
}

TEST(SqlStatement, ParsesInsertValues) {
    const SqlStatement statement = ParseSqlStatement(
        "insert into Tallix Result (FileName, Path, TotalLine, CodeLine, Type) values "
        "('O''Brien.c', '', -12, 3.5e2, NULL)");
    const auto& insert = std::get<SqlInsert>(statement);
    EXPECT_EQ(insert.table, "Tallix Result");
    EXPECT_EQ(insert.columns,
              (std::vector<std::string>{"FileName", "Path", "TotalLine", "CodeLine", "Type"}));
    ASSERT_EQ(insert.values.size(), 5u);
    EXPECT_EQ(insert.values[0].kind, SqlValue::Kind::Text);
    EXPECT_EQ(insert.values[0].text, "O'Brien.c");
    // An empty string is still a text; only the word NULL gives the Null kind checked below.
    EXPECT_EQ(insert.values[1].kind, SqlValue::Kind::Text);
    EXPECT_EQ(insert.values[1].text, "");
    EXPECT_EQ(insert.values[2].kind, SqlValue::Kind::Number);
    EXPECT_EQ(insert.values[2].number, -12);
    // The exponent is applied: 3.5e2 is 350.
    EXPECT_EQ(insert.values[3].number, 350);
    EXPECT_EQ(insert.values[4].kind, SqlValue::Kind::Null);

    // Without a column list; a string keeps every byte, UTF-8 and ";" included.
    const SqlStatement second = ParseSqlStatement("INSERT INTO t VALUES ('\xE6\x97\xA5;(x)', .5)");
    const auto& all = std::get<SqlInsert>(second);
    EXPECT_EQ(all.table, "t");
    // An empty list means that the statement named no columns; the parser knows no table to fill
    // them in from.
    EXPECT_TRUE(all.columns.empty());
    EXPECT_EQ(all.values[0].text, "\xE6\x97\xA5;(x)");
    EXPECT_EQ(all.values[1].number, 0.5);
}

TEST(SqlStatement, RejectsAnythingElseWithItsPlace) {
    // Most of these break off or go wrong at a single point. The others are well formed at first
    // sight: a second statement after the semicolon, a type that is not supported, and 1e999,
    // which is beyond the range of a double.
    const char* rejected[] = {
        "",
        "SELECT * FROM t",
        "DROP TABLE t",
        "CREATE TABLE (a TEXT)",
        "CREATE TABLE t ()",
        "CREATE TABLE t (a)",
        "CREATE TABLE t (a DATE)",
        "CREATE TABLE t (a TEXT",
        "CREATE TABLE t (a TEXT, )",
        "INSERT t VALUES (1)",
        "INSERT INTO t VALUES 1",
        "INSERT INTO t (a VALUES (1)",
        "INSERT INTO t (a) VALUES ('open)",
        "INSERT INTO t (a) VALUES (1) extra",
        "INSERT INTO t (a) VALUES (12abc)",
        "INSERT INTO t (a) VALUES (x)",
        "INSERT INTO t (a) VALUES (1); INSERT INTO t (a) VALUES (2)",
        "INSERT INTO [t (a) VALUES (1)",
        "INSERT INTO t (a) VALUES (1e999)",
    };
    for (const char* sql : rejected) {
        try {
            ParseSqlStatement(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const CDatabaseError& error) {
            // Only the opening is compared, as the rest depends on where the statement went wrong.
            EXPECT_EQ(std::string(error.what()).rfind("Syntax error in the SQL statement: ", 0), 0u)
                << error.what();
        }
    }
}

// The whole text has to be a number, with blanks around it and a leading plus allowed. A number
// that merely starts well, such as "12abc" or "1e", is refused, and so are a decimal comma and
// hexadecimal.
TEST(SqlStatement, NumbersInText) {
    double number = 0;
    EXPECT_TRUE(ParseSqlNumber(" 42 ", number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(ParseSqlNumber("+1.5", number));
    EXPECT_EQ(number, 1.5);
    for (const char* text : {"", " ", "abc", "1,5", "12abc", "1e", "--1", "0x10"})
        EXPECT_FALSE(ParseSqlNumber(text, number)) << text;
}
