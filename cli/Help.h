#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"

// What tallix-cli says about itself, written once. From these texts and the option table
// (OptionTable() in cli/Options.cpp) follow:
//   - `tallix-cli --help` (HelpText);
//   - the SYNOPSIS, the OPTIONS, the notes and the EXIT STATUS of the manual page
//     tallix-cli(1), which packaging/make_man.cpp fills into packaging/tallix-cli.1.in at
//     build time (the rest of the page is written in that template);
//   - the bash completion (packaging/tallix-cli.bash), which reads the options from --help;
//   - the README's --help block, which tests/cli/help_test.cpp compares with --help.
// To add an option, give its row an argument name and a help text and build: --help, the
// manual page and the completion follow. Then paste the new --help into the README, as the
// failing test shows it; give the completion a case of its own only when the option's value
// can be completed (files, folders or a fixed list).
// A paragraph is one line of text here: --help wraps it to 79 columns, the manual page fills
// it; "--name" and the value names (FILE, FOLDER) are set in bold and italics there.

inline constexpr int kExitDone = 0;
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitSomeUnread = 3;  // done, but some files or folders could not be read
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

// The value's name as the help writes it: "DEPTH", or "[DEPTH]" where it may be left out.
std::string ArgumentLabel(const OptionInfo& info);

std::string UsageLine();
std::string HelpText();
std::string VersionText();
