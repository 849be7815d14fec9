// The tables that the build generates from core/lang/languages.txt, beside what Languages.h
// offers: the whole file names and the interpreters, each sorted for a binary search.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/lang/Languages.h"

struct LanguageKey {
    std::string_view key;  // file names in lower case; interpreters as written
    std::uint16_t language = 0;
};

std::span<const LanguageKey> LanguageFileNames();
std::span<const LanguageKey> LanguageInterpreters();

// The classic extensions in the order the classic mode lists them: indices in
// LanguageExtensions().
std::span<const std::uint16_t> ClassicExtensionOrder();
