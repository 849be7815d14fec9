#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"

// What tallix-cli says about itself, written once. From these texts and the option table
// (OptionTable() in cli/Options.cpp) follow `tallix-cli --help` (HelpText) and the README's
// --help block, which tests/cli/help_test.cpp compares with it.
// To add an option, give its row an argument name and a help text and build; then paste the
// new --help into the README, as the failing test shows it.
// A paragraph is one line of text here: --help wraps it to 79 columns.

inline constexpr int kExitDone = 0;
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as shells report it

struct ExitStatus {
    int code;
    std::string_view meaning;
};

std::span<const ExitStatus> ExitStatuses();

// What the program does, before the options; what --help says after them.
std::span<const std::string_view> HelpDescription();
std::span<const std::string_view> HelpNotes();

// The options of a counting run, as the usage line names them (not --help or --version).
bool IsRunOption(const OptionInfo& info);

std::string UsageLine();
std::string HelpText();
std::string VersionText();
