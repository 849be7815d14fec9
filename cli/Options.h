#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of tallix-cli: what to count, how, and where the report goes.

// Every extension with a classifier of its own: the C family, Visual Basic and ASP, SQL.
inline constexpr const char* kDefaultPattern =
    "*.c;*.cpp;*.cxx;*.h;*.hpp;*.tli;*.tlh;*.java;*.jsp;*.frm;*.bas;*.ctl;*.cls;*.asp;*.sql";

struct CliOptions {
    std::string pattern = kDefaultPattern;
    std::string folder;
    bool includeSubfolders = true;
    int method = 1;
    std::optional<std::string> logPath;   // unset: the default log path
    std::optional<std::string> savePath;  // unset: the text report goes to standard output
    int jobs = 0;                         // counting threads; 0: one per processor
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    CliOptions options;
    std::string error;  // empty when the command line is valid
};

// Accepts "--name value" and "--name=value"; "--" ends the options.
ParseResult ParseOptions(const std::vector<std::string>& args);

std::string UsageLine();
std::string HelpText();
std::string VersionText();
