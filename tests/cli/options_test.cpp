// The command line as other tools take it: short options, values in the same word or the next,
// "--" before a folder that begins with '-'.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Options.h"

namespace {

// Calls ParseOptions directly, without starting tallix-cli. Each row spells the same two settings
// another way and must end in the same fields, so a form that breaks shows up as its own row.
TEST(Options, ShortAndLongFormsWithTheirValueInTheWordOrTheNext) {
    struct Case {
        std::vector<std::string> args;
        int jobs;
        std::string save;
    };
    const Case cases[] = {
        {{"-j", "4", "-o", "r.csv"}, 4, "r.csv"},
        {{"-j4", "-or.csv"}, 4, "r.csv"},
        {{"--jobs=4", "--save=r.csv"}, 4, "r.csv"},
        {{"--jobs", "4", "--save", "r.csv"}, 4, "r.csv"},
        // As getopt takes them: a short option's value is the rest of the word, '=' and all.
        {{"-j", "4", "-o=r.csv"}, 4, "=r.csv"},
        {{"-j", "3", "--jobs", "4", "-o", "-"}, 4, "-"},  // the last one counts
    };
    for (const Case& c : cases) {
        // The trace reads two words, so a row here needs at least two: {"-j4", "-or.csv"} has just
        // enough.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ParseResult parsed = ParseOptions(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.jobs, c.jobs);
        EXPECT_EQ(parsed.options.savePath, c.save);
        // Shows that a value in the next word was used up by its option: were the 4 of "-j 4" left
        // over, it would turn up here as a folder.
        EXPECT_TRUE(parsed.options.folders.empty());
    }
    EXPECT_TRUE(ParseOptions({"-h"}).options.showHelp);
    EXPECT_TRUE(ParseOptions({"-V"}).options.showVersion);
}

TEST(Options, FoldersAnywhereAndAfterTheEndOfOptions) {
    // A lone "-" is a folder, and so is everything after the first "--", which is itself dropped.
    // The second "--" is therefore kept as a folder's name, while "name" goes to --sort.
    const ParseResult parsed =
        ParseOptions({"a", "--files", "-", "b", "--sort", "name", "--", "-c", "--files", "--"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.folders,
              (std::vector<std::string>{"a", "-", "b", "-c", "--files", "--"}));
    EXPECT_TRUE(parsed.options.files);
    EXPECT_EQ(parsed.options.sort, SortKey::Name);
}

TEST(Options, FormatAndSortTakeTheirNamesOnly) {
    EXPECT_EQ(ParseOptions({"--format", "txt"}).options.format, SaveFormat::Text);
    EXPECT_EQ(ParseOptions({"--format=csv"}).options.format, SaveFormat::Csv);
    EXPECT_EQ(ParseOptions({"--format", "json"}).options.format, SaveFormat::Json);
    EXPECT_EQ(ParseOptions({"--sort=lines"}).options.sort, SortKey::Lines);
    // Without the option the field holds no value, which differs from holding any of the named
    // formats or sort keys.
    EXPECT_FALSE(ParseOptions({}).options.format);
    EXPECT_FALSE(ParseOptions({}).options.sort);

    struct Case {
        std::vector<std::string> args;
        // The whole message, compared for equality, so a change of wording in the parser must be
        // made here too. "-j0" is reported under its long name, "-o" as typed.
        std::string error;
    };
    const Case cases[] = {
        {{"--format", "TXT"}, "invalid --format 'TXT' (expected txt, csv or json)"},
        {{"--format", "xls"},
         "invalid --format 'xls' (the workbook goes only to a file: --save FILE.xls)"},
        {{"--sort", "size"},
         "invalid --sort 'size' (expected code, comment, blank, lines, files, name)"},
        {{"-j0"}, "invalid --jobs '0' (expected 1 to 1024)"},
        {{"-q"}, "unrecognized option '-q' (tallix-cli --help lists them)"},
        {{"-hV"}, "unrecognized option '-hV' (tallix-cli --help lists them)"},
        {{"--jobs4"}, "unrecognized option '--jobs4' (tallix-cli --help lists them)"},
        {{"-o"}, "option '-o' requires an argument"},
        {{"--files=yes"}, "option '--files' doesn't allow an argument"},
        // Both would be the one report on standard output.
        {{"--files", "--format", "csv"},
         "--files and the report on standard output (--format, --save -) cannot go together"},
        {{"-o", "-", "--files"},
         "--files and the report on standard output (--format, --save -) cannot go together"},
    };
    for (const Case& c : cases) {
        // Traced by the message, since rows such as {"-j0"} have no second word to show.
        SCOPED_TRACE(c.error);
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}

}  // namespace
