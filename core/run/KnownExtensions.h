// The extensions that the classic mode has always known besides their kind
// (core/engine/ExtensionTable.h keeps the kinds in their fixed order): the name of the Type column
// and the family of its icon, one entry an extension. The table of languages holds them (its
// "classic =" lines, core/lang/languages.txt); shared by the window and tallix-cli so that both
// write the same reports.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct KnownExtension {
    std::string_view extension;   // lower case, without the dot
    std::string_view typeName;    // empty: the "<EXT> file" of an unknown extension
    std::string_view iconFamily;  // our own icon, gui/res/filetypes/<family>.svg; empty: "other"
};

// In the classic order: the default pattern's first (the C family, Java, Visual Basic, ASP, SQL),
// then the others by extension.
std::span<const KnownExtension> KnownExtensions();

// The entry of extension, letters compared without case; null when there is none.
const KnownExtension* FindKnownExtension(std::string_view extension);

// tallix-cli's pattern when none is given: every extension of the kind table whose kind has a
// classifier of its own, "*.c;*.cpp;…".
std::string DefaultPattern();

// The pattern of every language of the table: each extension ("*.py") and whole file name
// ("Makefile") once.
std::string LanguagePattern();
