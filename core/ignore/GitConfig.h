// The two settings of a git configuration file that decide how ignore files are read:
// core.excludesFile and core.ignoreCase.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CGitIgnoreSettings {
    std::optional<std::string> excludesFile;  // as written, before "~/" is expanded
    std::optional<bool> ignoreCase;
};

// Reads the settings from a configuration file's text over those already in settings, as git
// reads its files one after the other and the last one to say wins. Returns false where the
// text is not valid configuration (git refuses to run then); what came before the fault is kept.
bool ReadGitIgnoreSettings(std::string_view text, CGitIgnoreSettings& settings);
