/*
 * Pins down how a connection string is split into names and values, and how a database is opened
 * from one. Parsing comes first, then the choice of a driver by its name, and a failure at either
 * step must surface as a CDatabaseError with a readable text.
 */
#include <gtest/gtest.h>

#include "core/db/ConnectString.h"
#include "core/db/Database.h"
#include "core/db/DatabaseError.h"

TEST(ConnectString, SplitsPairsAndUnquotesValues) {
    const CConnectString params = CConnectString::Parse(
        "DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};DSN='';FIRSTROWHASNAMES=1;READONLY=FALSE;"
        "CREATE_DB=\"/a b/c;d.xls\";dbq = /a b/x.xls ;X={a}}b;c}");
    // Names come out in capitals with the blanks around them gone. Braces and double quotes
    // protect a semicolon and are removed, and "}}" within braces stands for one "}". Single
    // quotes are ordinary characters, so DSN keeps both of its own.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DRIVER", "MICROSOFT EXCEL DRIVER (*.XLS)"},
        {"DSN", "''"},
        {"FIRSTROWHASNAMES", "1"},
        {"READONLY", "FALSE"},
        {"CREATE_DB", "/a b/c;d.xls"},
        {"DBQ", "/a b/x.xls"},
        {"X", "a}b;c"},
    };
    EXPECT_EQ(params.Pairs(), expected);
    EXPECT_EQ(params.Find("Dbq"), "/a b/x.xls");
    EXPECT_EQ(params.Find("UID"), std::nullopt);
    EXPECT_TRUE(CConnectString::Parse("").Pairs().empty());
    // The empty part between two semicolons is skipped, but "B=" counts as a pair with an empty
    // value.
    EXPECT_EQ(CConnectString::Parse("A=1;;B=;").Pairs().size(), 2u);
}

// The last text repeats a name in another case, which counts as a duplicate.
TEST(ConnectString, RejectsMalformedText) {
    for (const char* text :
         {"DRIVER", "A=1;junk", "=1", "A={open", "A=\"open", "A={x}y", "A=1;a=2"}) {
        EXPECT_THROW(CConnectString::Parse(text), CDatabaseError) << text;
    }
}

TEST(Database, FindsTheDriverByNameAndReportsAMissingOne) {
    struct Case {
        const char* connect;
        const char* message;
    };
    const Case cases[] = {
        {"DSN=x", "The connection string names no driver."},
        {"DRIVER={Other Driver};DBQ=x", "The database driver \"Other Driver\" is not installed."},
        {"DRIVER", "The connection string has a part without a value: \"DRIVER\"."},
    };
    for (const Case& c : cases) {
        CDatabase database;
        try {
            database.OpenEx(c.connect);
            FAIL() << c.connect;
        } catch (const CDatabaseError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A failed open must leave the object closed, and a statement sent to it then throws too.
        EXPECT_FALSE(database.IsOpen());
        EXPECT_THROW(database.ExecuteSQL("CREATE TABLE t (a TEXT)"), CDatabaseError);
    }

    // Driver names ignore case; the built-in table holds the workbook driver.
    EXPECT_NE(CDriverTable::BuiltIn().Find("microsoft excel driver (*.xls)"), nullptr);
    // The whole name has to match; a leading part is not enough.
    EXPECT_EQ(CDriverTable::BuiltIn().Find("MICROSOFT EXCEL DRIVER"), nullptr);
}
