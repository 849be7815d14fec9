// The README shows tallix-cli --help as it is, so that a reader is never told of an option that
// the program lacks, or left unaware of one it has.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommandLine = "    $ tallix-cli --help";
constexpr const char* kIndent = "    ";

// The indented block under the command line, without its indent and its trailing blank lines;
// empty when the README has no such block.
std::string ReadmeBlockOfHelp(const std::string& readme) {
    std::istringstream in(readme);
    std::string line;
    while (std::getline(in, line) && line != kCommandLine) {
    }
    std::string block;
    std::string blanks;  // blank lines belong to the block only when more of it follows
    while (std::getline(in, line)) {
        if (line.empty()) {
            blanks += '\n';
        } else if (line.starts_with(kIndent)) {
            block += blanks + line.substr(4) + '\n';
            blanks.clear();
        } else {
            break;
        }
    }
    return block;
}

std::string Indented(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        out += line.empty() ? "\n" : kIndent + line + '\n';
    }
    return out;
}

TEST(HelpTest, ReadmeShowsTheHelpAsItIs) {
    CTempFolder dir;
    const CliResult help = RunCli(dir.Path(), {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    ASSERT_FALSE(help.out.empty());

    const std::string readme = ReadBytes(fs::path(TALLIX_TEST_SOURCE_DIR) / ".." / "README.md");
    ASSERT_NE(readme.find(kCommandLine), std::string::npos)
        << "README.md has no line \"" << kCommandLine << "\"";
    EXPECT_EQ(ReadmeBlockOfHelp(readme), help.out)
        << "The README's block under \"" << kCommandLine << "\" should read:\n"
        << Indented(help.out);
}

TEST(HelpTest, EveryLineFitsAnEightyColumnTerminal) {
    CTempFolder dir;
    const CliResult help = RunCli(dir.Path(), {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::istringstream in(help.out);
    for (std::string line; std::getline(in, line);) {
        // A single word, such as the default pattern, cannot be broken.
        const std::size_t text = line.find_first_not_of(' ');
        if (line.find(' ', text) == std::string::npos) continue;
        EXPECT_LE(line.size(), 79u) << line;
    }
}

}  // namespace
