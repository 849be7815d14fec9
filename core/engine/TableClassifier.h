// Counts the lines of a file by the rules of one language of the table (core/lang/Languages.h):
// its line and block comments, its strings, raw strings and documentation strings, and the text
// of another language that it embeds. Every line that is not blank is code, comment, or both,
// which the method decides; a language that holds no code counts total and blank lines only.
//
// The rules, applied to each line in order of its characters after its leading white space:
// outside a comment or string, the longest opening of the language that fits at a place is
// taken (by its written length; at equal length the close of an embedding, an opening of one,
// a block comment, a string, a line comment), with the conditions its flags set; a character
// that opens nothing and is not white space is code. Inside a block comment only its close
// (and, where it nests, its open) matters; inside a string only its escape and its close. The
// characters of comments are comment, those of strings code, those of a documentation string
// comment when the string turns out to be a statement of its own. A line that holds nothing but
// the opening or closing of an embedding is code.
#pragma once

#include <string>

#include "core/engine/Records.h"
#include "core/engine/TextReader.h"
#include "core/engine/TextScan.h"
#include "core/lang/Languages.h"

// Counts the text of reader. Every path gives the same result; only its speed differs.
FileStats CountLanguageLines(const Language& language, CTextReader& reader, MixedLineMethod method,
                             ScanPath path = BestScanPath());

// Counts a file; one that cannot be opened, or is no regular file, counts as zeros.
FileStats CountLanguageFile(const Language& language, const std::string& path,
                            MixedLineMethod method);
