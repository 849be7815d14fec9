#!/usr/bin/env python3
"""Turns the table of languages (core/lang/languages.txt) into the constant C++ tables behind
core/lang/Languages.h. The build runs it; it stops with the file's line number on any entry it
cannot take, so that a mistake in the table fails the build rather than a count.

    make_languages.py languages.txt LanguageTable.cpp
"""

import re
import sys

KEYS = {"type", "icon", "ext", "classic", "file", "shebang", "like", "plain", "line", "block",
        "string", "embed"}
# The keys whose lines are rules, which "like" copies.
RULE_KEYS = ("line", "block", "string", "embed")
LINE_FLAGS = {"first": "kMarkerFirst", "col1": "kMarkerColumn1", "word": "kMarkerWord",
              "sep": "kMarkerSeparated", "cont=vb": "kContinueUnderscore",
              "cont=\\": "kContinueBackslash"}
STRING_KINDS = {"char": "kCharacter", "cpp": "kCppRaw", "dollar": "kDollar",
                "heredoc": "kHeredoc", "next": "kNext"}
HEREDOC_FLAGS = {"indent=tab": "kHeredocIndentTabs", "indent": "kHeredocIndent",
                 "space": "kHeredocSpace", "space=quoted": "kHeredocSpaceQuoted",
                 "word=shell": "kHeredocShellWord",
                 "eol": "kHeredocLineEnd", "tail": "kHeredocTail", "noshift": "kHeredocNoShift"}
# Every marker is seen whole in the reader's window, which shows 128 bytes past its limit.
LONGEST_MARKER = 16
ICON_FAMILY = re.compile(r"^[a-z0-9-]+$")
EXTENSION = re.compile(r"^[a-z0-9_+#~-]+(\.[a-z0-9_+#~-]+)*$")


class TableError(Exception):
    pass


class Entry:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.type = ""
        self.icon = ""
        self.plain = False
        self.like = None
        self.extensions = []  # (extension, classic, type, icon)
        self.files = []
        self.shebangs = []
        self.rules = []  # (key, value, line)
        self.lines = []
        self.blocks = []
        self.strings = []
        self.embeds = []
        self.index = 0


def fail(line, message):
    raise TableError(f"languages.txt:{line}: {message}")


def check_marker(text, line, what):
    if not text:
        fail(line, f"{what} is empty")
    if len(text) > LONGEST_MARKER:
        fail(line, f"{what} {text!r} is longer than {LONGEST_MARKER} characters")
    if any(not (33 <= ord(c) <= 126) for c in text):
        fail(line, f"{what} {text!r} holds a character that is not printable ASCII")
    return text


def one_char(value, line, what):
    if len(value) != 1 or not (33 <= ord(value) <= 126):
        fail(line, f"{what} must be one printable ASCII character, not {value!r}")
    return value


def parse(lines):
    entries = []
    entry = None
    pattern = None
    for number, raw in enumerate(lines, 1):
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        if entry is None and text.partition("=")[0].strip() == "classic pattern":
            if pattern is not None:
                fail(number, "a second classic pattern")
            value = text.partition("=")[2].split()
            if not value:
                fail(number, "classic pattern needs its extensions after '='")
            pattern = ([check_extension(ext, number) for ext in value], number)
            continue
        if text.startswith("["):
            if not text.endswith("]") or len(text) < 3:
                fail(number, f"an entry begins with [Name], not {text!r}")
            entry = Entry(text[1:-1].strip(), number)
            entries.append(entry)
            continue
        if entry is None:
            fail(number, "a line before the first entry")
        key, sep, value = text.partition("=")
        key = key.strip()
        value = value.strip()
        if key not in KEYS:
            fail(number, f"unknown key {key!r}")
        if key == "plain":
            if sep:
                fail(number, "plain takes no value")
            entry.plain = True
            continue
        if not sep or not value:
            fail(number, f"{key} needs a value after '='")
        if key == "type":
            entry.type = value
        elif key == "icon":
            if not ICON_FAMILY.match(value):
                fail(number, f"icon family {value!r} is not lower-case letters, digits and '-'")
            entry.icon = value
        elif key == "ext":
            for ext in value.split():
                entry.extensions.append((check_extension(ext, number), False, None, None))
        elif key == "classic":
            parts = [p.strip() for p in value.split(";")]
            if len(parts) != 3:
                fail(number, "classic = extension; type name; icon family")
            ext, type_name, icon = parts
            if icon and not ICON_FAMILY.match(icon):
                fail(number, f"icon family {icon!r} is not lower-case letters, digits and '-'")
            entry.extensions.append((check_extension(ext, number), True, type_name, icon))
        elif key == "file":
            entry.files.extend(value.split())
        elif key == "shebang":
            entry.shebangs.extend(value.split())
        elif key == "like":
            entry.like = (value, number)
        else:
            entry.rules.append((key, value, number))
    if pattern is None:
        fail(len(lines), "no classic pattern before the first entry")
    return entries, pattern


def check_extension(ext, line):
    if not EXTENSION.match(ext):
        fail(line, f"extension {ext!r} is not lower case without a dot in front")
    return ext


def parse_line_rule(value, line):
    tokens = value.split()
    marker = check_marker(tokens[0], line, "line comment marker")
    flags = []
    not_after = not_before = ""
    for token in tokens[1:]:
        if token in LINE_FLAGS:
            flags.append(LINE_FLAGS[token])
        elif token.startswith("notafter="):
            not_after = token[len("notafter="):]
            check_marker(not_after, line, "notafter")
        elif token.startswith("notbefore="):
            not_before = token[len("notbefore="):]
            check_marker(not_before, line, "notbefore")
        else:
            fail(line, f"unknown line comment flag {token!r}")
    return (marker, flags, not_after, not_before)


def parse_level(token, line, opening, closing):
    level = one_char(token[len("level="):], line, "level")
    if len(opening) < 2 or not closing:
        fail(line, "a level needs an opening of two characters or more and a closing")
    return level


def parse_block_rule(value, line):
    tokens = value.split()
    if len(tokens) < 2:
        fail(line, "block = OPEN CLOSE [nest] [col1] [level=C]")
    opening = check_marker(tokens[0], line, "block comment opening")
    closing = check_marker(tokens[1], line, "block comment closing")
    nests = column1 = False
    level = ""
    for token in tokens[2:]:
        if token == "nest":
            nests = True
        elif token == "col1":
            column1 = True
        elif token.startswith("level="):
            level = parse_level(token, line, opening, closing)
        else:
            fail(line, f"unknown block comment flag {token!r}")
    if opening == closing and nests:
        fail(line, "a comment that nests needs a closing other than its opening")
    return (opening, closing, nests, column1, level)


def parse_string_rule(value, line):
    tokens = value.split()
    opening = check_marker(tokens[0], line, "string opening")
    closing = None
    escape = ""
    doubled = multiline = doc = False
    doc_after = ""
    level = ""
    kind = "kQuoted"
    heredoc = []
    for token in tokens[1:]:
        if token in HEREDOC_FLAGS:
            heredoc.append(HEREDOC_FLAGS[token])
        elif token.startswith("close="):
            closing = check_marker(token[len("close="):], line, "string closing")
        elif token.startswith("esc="):
            escape = one_char(token[len("esc="):], line, "escape")
        elif token == "double":
            doubled = True
        elif token == "multi":
            multiline = True
        elif token == "doc":
            doc = True
        elif token.startswith("doc="):
            words = token[len("doc="):].split(",")
            if not all(words):
                fail(line, "doc= takes words separated by commas")
            for word in words:
                check_marker(word, line, "documentation word")
            doc_after = ",".join(words)
        elif token.startswith("level="):
            level = token  # checked once the closing is known
        elif token.startswith("kind="):
            name = token[len("kind="):]
            if name not in STRING_KINDS:
                fail(line, f"unknown string kind {name!r}")
            kind = STRING_KINDS[name]
        else:
            fail(line, f"unknown string flag {token!r}")
    if kind == "kNext":
        if closing is not None or multiline or doubled or doc or doc_after or level:
            fail(line, "a character after a prefix takes only esc=")
        closing = opening
    if closing is None:
        if kind == "kQuoted" and len(opening) > 1 and (opening[0].isalnum() or
                                                        opening[0] in "@$_"):
            fail(line, f"a string that opens with a prefix, {opening!r}, needs its close=")
        closing = opening
    if level:
        level = parse_level(level, line, opening, closing)
    if kind == "kCharacter" and (len(opening) != 1 or closing != opening):
        fail(line, "a character literal opens and closes with one character")
    if kind == "kDollar" and opening != "$":
        fail(line, "a dollar-quoted string opens with $")
    if kind == "kCppRaw" and not opening.endswith('"'):
        fail(line, "a raw string of C++ opens with a prefix and a double quote")
    if doubled and escape == closing:
        fail(line, "a string cannot both double its close and escape with it")
    if heredoc and kind != "kHeredoc":
        fail(line, f"{heredoc[0]} is a flag of kind=heredoc only")
    if kind == "kHeredoc":
        if closing != opening or escape or doubled or multiline or doc or doc_after or level:
            fail(line, "a here-document takes its close from its word, and only its own flags")
        if len(opening) > 4:
            fail(line, "a here-document opens with 4 characters at most")
        if "kHeredocIndentTabs" in heredoc and "kHeredocIndent" in heredoc:
            fail(line, "indent=tab and indent are one or the other")
    return (opening, closing, escape, doubled, multiline, doc, level, kind,
            " | ".join(heredoc) or "0", doc_after)


def parse_embed_rule(value, line):
    head, sep, inner = value.partition(" : ")
    tokens = head.split()
    if not sep or len(tokens) < 2 or not inner.strip():
        fail(line, "embed = OPEN CLOSE [anywhere] [nocase] : Language")
    opening = check_marker(tokens[0], line, "embedding opening")
    closing = check_marker(tokens[1], line, "embedding closing")
    anywhere = ignore_case = False
    for token in tokens[2:]:
        if token == "anywhere":
            anywhere = True
        elif token == "nocase":
            ignore_case = True
        else:
            fail(line, f"unknown embedding flag {token!r}")
    return (opening, closing, inner.strip(), anywhere, ignore_case)


def resolve(entries):
    by_name = {}
    for entry in entries:
        if entry.name in by_name:
            fail(entry.line, f"a second entry named {entry.name!r}")
        by_name[entry.name] = entry

    def rules_of(entry, seen):
        if entry.name in seen:
            fail(entry.line, f"'like' runs in a circle through {entry.name!r}")
        rules = []
        if entry.like:
            name, line = entry.like
            if name not in by_name:
                fail(line, f"like names no entry: {name!r}")
            rules = rules_of(by_name[name], seen | {entry.name})
        return rules + entry.rules

    for entry in entries:
        for key, value, line in rules_of(entry, set()):
            if key == "line":
                entry.lines.append(parse_line_rule(value, line))
            elif key == "block":
                entry.blocks.append(parse_block_rule(value, line))
            elif key == "string":
                entry.strings.append(parse_string_rule(value, line))
            else:
                entry.embeds.append(parse_embed_rule(value, line) + (line,))
        if entry.plain and (entry.lines or entry.blocks or entry.strings or entry.embeds):
            fail(entry.line, f"{entry.name}: a plain language has no comments or strings")
        if not entry.type and (entry.extensions or entry.files or entry.shebangs):
            fail(entry.line, f"{entry.name}: no type name")

    entries.sort(key=lambda e: e.name.lower())
    for index, entry in enumerate(entries):
        entry.index = index
    for entry in entries:
        resolved = []
        for opening, closing, inner, anywhere, ignore_case, line in entry.embeds:
            if inner not in by_name:
                fail(line, f"embed names no entry: {inner!r}")
            if by_name[inner].embeds:
                fail(line, f"{inner} holds embeddings of its own, which cannot be embedded")
            resolved.append((opening, closing, by_name[inner].index, anywhere, ignore_case))
        entry.embeds = resolved

    owners = {}
    for table, what, fold in (("extensions", "extension", False), ("files", "file name", True),
                              ("shebangs", "interpreter", False)):
        owners.clear()
        for entry in entries:
            for item in getattr(entry, table):
                key = item[0] if table == "extensions" else item
                key = key.lower() if fold else key
                if key in owners:
                    fail(entry.line, f"{what} {key!r} is {owners[key]}'s already")
                owners[key] = entry.name
    return entries


def literal(text):
    out = ['"']
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif 32 <= ord(c) <= 126:
            out.append(c)
        else:
            raise TableError(f"unexpected character {c!r} in {text!r}")
    out.append('"')
    return "".join(out)


def char_literal(c):
    if not c:
        return "'\\0'"
    if c in "'\\":
        return "'\\" + c + "'"
    return "'" + c + "'"


def cpp_bool(value):
    return "true" if value else "false"


def classic_order(entries, pattern):
    """The classic extensions in the order the classic mode has always listed them: those of its
    default pattern as that lists them, then the others by extension."""
    extensions, line = pattern
    classic = sorted(x[0] for e in entries for x in e.extensions if x[1])
    if len(set(extensions)) != len(extensions):
        fail(line, "the classic pattern names an extension twice")
    for ext in extensions:
        if ext not in classic:
            fail(line, f"the classic pattern names {ext!r}, which no classic = line holds")
    return extensions + [ext for ext in classic if ext not in extensions]


def generate(entries, pattern):
    out = ["// Generated by core/lang/make_languages.py from core/lang/languages.txt: edit that.",
           '#include "core/lang/LanguageTable.h"', "", "namespace {", ""]

    def array(type_name, name, items):
        if not items:
            return "{}"
        out.append(f"constexpr {type_name} {name}[] = {{")
        out.extend(f"    {item}," for item in items)
        out.append("};")
        return name

    spans = []
    for e in entries:
        i = e.index
        exts = array("std::string_view", f"kExt{i}", [literal(x[0]) for x in e.extensions])
        files = array("std::string_view", f"kFile{i}", [literal(f) for f in e.files])
        bangs = array("std::string_view", f"kBang{i}", [literal(s) for s in e.shebangs])
        lines = array("LineCommentRule", f"kLine{i}", [
            f"{{{literal(m)}, {' | '.join(flags) or '0'}, {literal(a)}, {literal(b)}}}"
            for m, flags, a, b in e.lines])
        blocks = array("BlockCommentRule", f"kBlock{i}", [
            f"{{{literal(o)}, {literal(c)}, {cpp_bool(nest)}, {cpp_bool(col1)}, "
            f"{char_literal(level)}}}" for o, c, nest, col1, level in e.blocks])
        strings = array("StringRule", f"kString{i}", [
            f"{{{literal(o)}, {literal(c)}, {char_literal(esc)}, {cpp_bool(dbl)}, "
            f"{cpp_bool(multi)}, {cpp_bool(doc)}, {char_literal(level)}, StringKind::{kind}, "
            f"{heredoc}, {literal(after)}}}"
            for o, c, esc, dbl, multi, doc, level, kind, heredoc, after in e.strings])
        embeds = array("EmbedRule", f"kEmbed{i}", [
            f"{{{literal(o)}, {literal(c)}, {inner}, {cpp_bool(anywhere)}, {cpp_bool(nocase)}}}"
            for o, c, inner, anywhere, nocase in e.embeds])
        spans.append((e, exts, files, bangs, lines, blocks, strings, embeds))
        out.append("")

    out.append("constexpr Language kLanguages[] = {")
    for e, exts, files, bangs, lines, blocks, strings, embeds in spans:
        out.append(f"    {{{e.index}, {literal(e.name)}, {literal(e.type)}, {literal(e.icon)}, "
                   f"{cpp_bool(e.plain)}, {exts}, {files}, {bangs}, {lines}, {blocks}, "
                   f"{strings}, {embeds}}},")
    out.append("};")
    out.append("")

    extensions = []
    for e in entries:
        for ext, classic, type_name, icon in e.extensions:
            if not classic:
                type_name, icon = e.type, e.icon
            extensions.append((ext, e.index, classic, type_name, icon))
    extensions.sort()
    position = {x[0]: k for k, x in enumerate(extensions)}
    order = classic_order(entries, pattern)
    array("std::uint16_t", "kClassicOrder", [str(position[ext]) for ext in order])
    out.append("")
    array("LanguageExtension", "kExtensions", [
        f"{{{literal(ext)}, {index}, {cpp_bool(classic)}, {literal(t)}, {literal(icon)}}}"
        for ext, index, classic, t, icon in extensions])
    out.append("")
    files = sorted((f.lower(), e.index) for e in entries for f in e.files)
    files_name = array("LanguageKey", "kFileNames", [f"{{{literal(f)}, {i}}}" for f, i in files])
    bangs = sorted((s, e.index) for e in entries for s in e.shebangs)
    bangs_name = array("LanguageKey", "kInterpreters", [f"{{{literal(s)}, {i}}}" for s, i in bangs])
    out += ["", "}  // namespace", "",
            "std::span<const Language> Languages() { return kLanguages; }",
            "std::span<const LanguageExtension> LanguageExtensions() { return kExtensions; }",
            "std::span<const std::uint16_t> ClassicExtensionOrder() { return kClassicOrder; }",
            "std::span<const LanguageKey> LanguageFileNames() { return "
            + (files_name if files else "{}") + "; }",
            "std::span<const LanguageKey> LanguageInterpreters() { return "
            + (bangs_name if bangs else "{}") + "; }", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as source:
            entries, pattern = parse(source.read().splitlines())
        text = generate(resolve(entries), pattern)
    except TableError as error:
        sys.stderr.write(f"{error}\n")
        return 1
    with open(argv[2], "w", encoding="utf-8", newline="\n") as target:
        target.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
