/*
 * Joins the language table to a list in classic order, built once on first use and then shared
 * read-only. A lookup searches the language table and turns the entry's position into a pointer
 * into that list, so an extension outside the classic order gives null. The default pattern walks
 * the classic list; the full one walks the language table itself, skipping plain languages.
 */
#include "core/run/KnownExtensions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/engine/ExtensionTable.h"
#include "core/engine/FileKind.h"
#include "core/lang/LanguageTable.h"
#include "core/lang/Languages.h"

namespace {

// The classic extensions as the table holds them, in their classic order, and for each entry of
// the table its place among them: a lookup finds the table's entry, and through it this one.
struct CClassicList {
    std::vector<KnownExtension> known;
    std::vector<const KnownExtension*> byEntry;  // parallel to LanguageExtensions()
};

const CClassicList& ClassicList() {
    static const CClassicList list = [] {
        CClassicList made;
        const auto entries = LanguageExtensions();
        const auto order = ClassicExtensionOrder();
        made.known.reserve(order.size());
        for (const std::uint16_t index : order) {
            const LanguageExtension& entry = entries[index];
            made.known.push_back({entry.extension, entry.typeName, entry.iconFamily});
        }
        made.byEntry.assign(entries.size(), nullptr);
        // These pointers hold because known is complete by now and moving a vector leaves its
        // elements in place; a copy of the list would still point into the old one.
        for (std::size_t k = 0; k < order.size(); ++k) made.byEntry[order[k]] = &made.known[k];
        return made;
    }();
    return list;
}

}  // namespace

std::span<const KnownExtension> KnownExtensions() { return ClassicList().known; }

const KnownExtension* FindKnownExtension(std::string_view extension) {
    const LanguageExtension* entry = FindLanguageExtension(extension);
    if (entry == nullptr) return nullptr;
    // The subtraction gives the entry's index, so entry must point into the same array that
    // LanguageExtensions() spans.
    return ClassicList().byEntry[static_cast<std::size_t>(entry - LanguageExtensions().data())];
}

std::string DefaultPattern() {
    const ExtensionTable kinds = MakeExtensionTable();
    std::string pattern;
    for (const KnownExtension& entry : KnownExtensions()) {
        if (!HasOwnClassifier(kinds.Find(entry.extension))) continue;
        if (!pattern.empty()) pattern += ';';
        pattern += "*.";
        pattern += entry.extension;
    }
    return pattern;
}

std::string LanguagePattern() {
    std::string pattern;
    const auto add = [&pattern](std::string_view piece) {
        if (!pattern.empty()) pattern += ';';
        pattern += piece;
    };
    for (const LanguageExtension& entry : LanguageExtensions()) {
        if (Languages()[entry.language].plain) continue;
        // The separator goes in with "*.", so the extension is appended directly: after "*.c", py
        // gives "*.c;*.py".
        add("*.");
        pattern += entry.extension;
    }
    for (const Language& language : Languages()) {
        if (language.plain) continue;
        for (const std::string_view name : language.fileNames) add(name);
    }
    return pattern;
}
