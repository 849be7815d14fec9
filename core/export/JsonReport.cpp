/*
 * Reads a saved JSON report back into a SavedReport. ReadJsonReportFile opens the file and passes
 * the stream to ReadJsonReport, which asks CReportParser for members and values; the parser in
 * turn takes tokens from CJsonLexer. No document tree is built: a file entry becomes a row as soon
 * as it has been read. The lexer holds one token ahead, so a reader looks at the token, copies
 * what it needs and then advances. Members may come in any order, which is why required members
 * and the agreement between parts are checked after an object has closed. Malformed input throws
 * CReportError with source, line and column.
 */
#include "core/export/JsonReport.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <string_view>
#include <vector>

#include "core/engine/NativeFile.h"
#include "core/run/CountedFile.h"
#include "core/text/Utf8.h"

namespace {

// Punctuation and the three words are complete in the token itself; for String and Number the
// content is in the lexer's Text(). End is a token too, so input that stops early fails as any
// other mismatch does.
enum class Token {
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    Colon,
    Comma,
    String,
    Number,
    True,
    False,
    Null,
    End
};

// Worded to stand after both "expected" and "found" in a message, as in "expected ':', found a
// string".
const char* TokenName(Token token) {
    switch (token) {
        case Token::BeginObject:
            return "'{'";
        case Token::EndObject:
            return "'}'";
        case Token::BeginArray:
            return "'['";
        case Token::EndArray:
            return "']'";
        case Token::Colon:
            return "':'";
        case Token::Comma:
            return "','";
        case Token::String:
            return "a string";
        case Token::Number:
            return "a number";
        case Token::True:
            return "true";
        case Token::False:
            return "false";
        case Token::Null:
            return "null";
        case Token::End:
            return "the end of the file";
    }
    return "?";
}

// JSON as RFC 8259 has it, a token at a time from a stream, with the line and column of each
// token's start for the messages.
class CJsonLexer {
public:
    // Reads the first token at once, so Peek is valid from the start and construction itself can
    // throw. Both the stream's buffer and `source` are borrowed and must outlive the lexer.
    CJsonLexer(std::istream& in, const std::string& source)
        : m_buffer(in.rdbuf()), m_source(source) {
        // A UTF-8 byte-order mark, which some editors add, is no part of the document.
        if (PeekByte() == 0xEF) {
            Take();
            if (Take() != 0xBB || Take() != 0xBF) FailHere("a byte that begins no JSON value");
            // 0xEF moved the column to 2, while 0xBB and 0xBF, being continuation bytes, left it
            // there. The first character after the mark is to be column 1.
            m_column = 1;
        }
        Advance();
    }

    Token Peek() const { return m_token; }
    // A reference to the lexer's own buffer, which the next Advance clears: copy the text before
    // advancing.
    const std::string& Text() const { return m_text; }  // of a string or a number

    // Takes the token at hand and reads the next.
    void Advance() {
        SkipWhiteSpace();
        // Taken after the white space, so that messages point at the token and not at the gap
        // before it. It is also set before the token is read, so Fail inside ReadString or
        // ReadNumber points at the token's start.
        m_tokenLine = m_line;
        m_tokenColumn = m_column;
        const int c = PeekByte();
        // Cleared for tokens of all kinds: ReadString and ReadNumber append to it and rely on
        // finding it empty.
        m_text.clear();
        switch (c) {
            case -1:
                m_token = Token::End;
                return;
            case '{':
                Take();
                m_token = Token::BeginObject;
                return;
            case '}':
                Take();
                m_token = Token::EndObject;
                return;
            case '[':
                Take();
                m_token = Token::BeginArray;
                return;
            case ']':
                Take();
                m_token = Token::EndArray;
                return;
            case ':':
                Take();
                m_token = Token::Colon;
                return;
            case ',':
                Take();
                m_token = Token::Comma;
                return;
            case '"':
                ReadString();
                m_token = Token::String;
                return;
            case 't':
                ReadWord("true");
                m_token = Token::True;
                return;
            case 'f':
                ReadWord("false");
                m_token = Token::False;
                return;
            case 'n':
                ReadWord("null");
                m_token = Token::Null;
                return;
            default:
                if (c == '-' || (c >= '0' && c <= '9')) {
                    ReadNumber();
                    m_token = Token::Number;
                    return;
                }
                FailHere("a character that begins no JSON value");
        }
    }

    // Reports at the start of the token at hand, where FailHere reports at the next unread byte.
    [[noreturn]] void Fail(const std::string& what) const {
        Throw(m_tokenLine, m_tokenColumn, what);
    }
    std::int64_t TokenLine() const { return m_tokenLine; }
    std::int64_t TokenColumn() const { return m_tokenColumn; }
    // Takes the position from the caller, for faults noticed after the reading has moved on, such
    // as a repeated key whose colon and value token have been reached.
    [[noreturn]] void Throw(std::int64_t line, std::int64_t column, const std::string& what) const {
        throw CReportError(m_source + ": line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " + what);
    }
    [[noreturn]] void FailExpected(const char* expected) const {
        Fail(std::string("expected ") + expected + ", found " + TokenName(m_token));
    }

private:
    [[noreturn]] void FailHere(const std::string& what) const { Throw(m_line, m_column, what); }

    // Gives the next byte as 0 to 255, or -1 at the end, without taking it. The cast to unsigned
    // char keeps bytes from 0x80 up from turning negative and being taken for the end.
    int PeekByte() {
        const std::streambuf::int_type c = m_buffer->sgetc();
        if (c == std::streambuf::traits_type::eof()) return -1;
        return static_cast<unsigned char>(c);
    }
    // At the end returns -1 and moves nothing. Otherwise this is the one place that advances the
    // buffer, so line and column stay right as long as bytes are taken through here.
    int Take() {
        const int c = PeekByte();
        if (c < 0) return c;
        m_buffer->sbumpc();
        // '\n' alone starts a new line: "\r\n" counts as one line end, with '\r' as a last column.
        // A character of two bytes such as 0xC3 0xA9 moves the column by one, for its first byte.
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++m_column;  // a column per character, not per byte
        }
        return c;
    }

    void SkipWhiteSpace() {
        for (;;) {
            const int c = PeekByte();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            Take();
        }
    }

    // Does not look at what follows the word: "truex" gives True, and the next Advance then fails
    // at the 'x'. The byte is compared before it is taken, so the message points at the first one
    // that differs.
    void ReadWord(std::string_view word) {
        for (const char expected : word) {
            if (PeekByte() != static_cast<unsigned char>(expected))
                FailHere("a character that begins no JSON value");
            Take();
        }
    }

    // Checks the grammar and keeps the characters; nothing is converted here, so a number that is
    // passed over may be of any size or precision. "-12.5e+3" goes through the sign, the digits,
    // the fraction and the exponent, and m_text ends as the same eight characters.
    void ReadNumber() {
        // Returns how many digits it took, so that the places that need at least one can refuse
        // none.
        auto digits = [&] {
            std::size_t count = 0;
            while (PeekByte() >= '0' && PeekByte() <= '9') {
                Append(static_cast<char>(Take()));
                ++count;
            }
            return count;
        };
        if (PeekByte() == '-') Append(static_cast<char>(Take()));
        // A zero may stand alone or before a fraction or exponent: "0" and "0.5" pass, "012" fails
        // at the '1'. In the branch below, no digits can only mean a lone minus sign, since
        // Advance comes here on '-' or a digit.
        if (PeekByte() == '0') {
            Append(static_cast<char>(Take()));
            if (PeekByte() >= '0' && PeekByte() <= '9') FailHere("a number with a leading zero");
        } else if (digits() == 0) {
            FailHere("a minus sign without digits");
        }
        if (PeekByte() == '.') {
            Append(static_cast<char>(Take()));
            if (digits() == 0) FailHere("a decimal point without digits after it");
        }
        if (PeekByte() == 'e' || PeekByte() == 'E') {
            Append(static_cast<char>(Take()));
            if (PeekByte() == '+' || PeekByte() == '-') Append(static_cast<char>(Take()));
            if (digits() == 0) FailHere("an exponent without digits");
        }
    }
    // The limit keeps an endless run of digits from filling memory. Fail points at the number's
    // first character, not at the one too many.
    void Append(char c) {
        if (m_text.size() >= kMaxJsonNumberChars)
            Fail("a number of more than " + std::to_string(kMaxJsonNumberChars) + " characters");
        m_text += c;
    }

    // Tests the digit before taking it, so the message gives the column of the wrong character.
    // The end of the input, -1, is in none of the ranges and fails too.
    int HexDigit() {
        const int c = PeekByte();
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0) FailHere("\\u without four hexadecimal digits");
        Take();
        return value;
    }
    // Four digits, highest first: "00e9" goes 0, 0, 0xE, 0xE9. The result is at most 0xFFFF, so
    // characters beyond that need two units, which ReadString joins.
    char32_t ReadUnit() {
        char32_t unit = 0;
        for (int k = 0; k < 4; ++k) unit = (unit << 4) | static_cast<char32_t>(HexDigit());
        return unit;
    }

    // Writes one code point as UTF-8, six bits to each byte after the first. U+20AC takes the
    // third branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. Surrogates must not come
    // here, as they would be encoded like any other value; ReadString refuses or joins them first.
    void AppendCode(char32_t code) {
        char bytes[4];
        std::size_t length;
        if (code < 0x80) {
            bytes[0] = static_cast<char>(code);
            length = 1;
        } else if (code < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            length = 2;
        } else if (code < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            length = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (code >> 18));
            bytes[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (code & 0x3F));
            length = 4;
        }
        AppendBytes(bytes, length);
    }
    void AppendBytes(const char* bytes, std::size_t length) {
        if (m_text.size() + length > kMaxJsonStringBytes)
            Fail("a string of more than " + std::to_string(kMaxJsonStringBytes) + " bytes");
        m_text.append(bytes, length);
    }

    // Starts with the opening quote still unread and leaves the decoded text, without its quotes,
    // in m_text. Each pass of the loop handles the closing quote, one escape or one raw character.
    void ReadString() {
        Take();  // the opening quote
        for (;;) {
            const int c = PeekByte();
            // Points at the opening quote, since the end of the input would not tell which string
            // ran on. It must come before the control character test, which -1 would also meet.
            if (c < 0) Fail("a string without its closing quote");
            if (c == '"') {
                Take();
                return;
            }
            if (c < 0x20) FailHere("a control character inside a string (write it escaped)");
            if (c == '\\') {
                Take();
                // May be -1 when the input ends after the backslash; that matches no case and ends
                // in the default.
                const int escaped = Take();
                char plain = 0;
                switch (escaped) {
                    case '"':
                        plain = '"';
                        break;
                    case '\\':
                        plain = '\\';
                        break;
                    case '/':
                        plain = '/';
                        break;
                    case 'b':
                        plain = '\b';
                        break;
                    case 'f':
                        plain = '\f';
                        break;
                    case 'n':
                        plain = '\n';
                        break;
                    case 'r':
                        plain = '\r';
                        break;
                    case 't':
                        plain = '\t';
                        break;
                    case 'u': {
                        // One unit is a whole character unless it is a surrogate. A low one may
                        // not come first, and a high one must be followed at once by an escaped
                        // low one, because half a pair has no UTF-8 form.
                        char32_t code = ReadUnit();
                        if (code >= 0xDC00 && code <= 0xDFFF)
                            FailHere("a low surrogate without a high one before it");
                        if (code >= 0xD800 && code <= 0xDBFF) {
                            if (Take() != '\\' || Take() != 'u')
                                FailHere("a high surrogate without a low one after it");
                            const char32_t low = ReadUnit();
                            if (low < 0xDC00 || low > 0xDFFF)
                                FailHere("a high surrogate without a low one after it");
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        }
                        AppendCode(code);
                        // Goes on with the loop over the string. A break would leave the switch
                        // and append `plain`, still a zero byte, after the character.
                        continue;
                    }
                    default:
                        FailHere("an unknown escape in a string");
                }
                AppendBytes(&plain, 1);
                continue;
            }
            // A character of one to four bytes, which must be UTF-8.
            const std::int64_t line = m_line, column = m_column;
            char bytes[4];
            bytes[0] = static_cast<char>(Take());
            std::size_t length = 1;
            if (c >= 0xC0) {
                // The first byte tells the length: 0xC3 wants 2 bytes, 0xE2 wants 3, 0xF0 wants 4.
                // Taking stops at the first byte that is no continuation, so a character cut short
                // does not swallow the closing quote.
                const std::size_t wanted = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                while (length < wanted && (PeekByte() & 0xC0) == 0x80 && PeekByte() >= 0)
                    bytes[length++] = static_cast<char>(Take());
            }
            std::size_t at = 0;
            char32_t code;
            // The bytes gathered must decode as exactly one character. The position thrown is the
            // one saved before its first byte was taken, as m_column has moved on since.
            if (!DecodeUtf8(std::string_view(bytes, length), at, code) || at != length)
                Throw(line, column, "a byte that is not UTF-8 inside a string");
            AppendBytes(bytes, length);
        }
    }

    std::streambuf* m_buffer;  // read a byte at a time, so through the buffer itself
    const std::string& m_source;
    // The position of the next unread byte, both counted from 1.
    std::int64_t m_line = 1;
    std::int64_t m_column = 1;
    // The position where the token at hand begins, which Fail and the parser's key position use.
    std::int64_t m_tokenLine = 1;
    std::int64_t m_tokenColumn = 1;
    Token m_token = Token::End;
    std::string m_text;
};

// The values of a document as the report's shape wants them.
class CReportParser {
public:
    // The lexer reads its first token here, so a parser may throw while being made. `source` is
    // kept by reference and must outlive it.
    CReportParser(std::istream& in, const std::string& source) : m_lex(in, source) {}

    void Expect(Token token) {
        if (m_lex.Peek() != token) m_lex.FailExpected(TokenName(token));
        m_lex.Advance();
    }

    // Inside an object, after '{' or a member: the next member's key, or none at '}'.
    bool NextKey(bool& first, std::string& key) {
        // Looked at before the comma, so "{}" is an empty object. After a comma a name is
        // required, and {"a": 1,} fails at the brace.
        if (m_lex.Peek() == Token::EndObject) {
            m_lex.Advance();
            return false;
        }
        if (!first) {
            if (m_lex.Peek() != Token::Comma) m_lex.FailExpected("',' or '}'");
            m_lex.Advance();
        }
        first = false;
        if (m_lex.Peek() != Token::String) m_lex.FailExpected("a member's name in quotes");
        // Name and position are copied before Advance overwrites them. When this returns true the
        // colon is taken and the value's first token is at hand; the caller must read exactly that
        // one value before asking for the next key.
        key = m_lex.Text();
        m_keyLine = m_lex.TokenLine();
        m_keyColumn = m_lex.TokenColumn();
        m_lex.Advance();
        Expect(Token::Colon);
        return true;
    }
    // Inside an array, after '[' or an element: whether another element follows.
    bool NextElement(bool& first) {
        if (m_lex.Peek() == Token::EndArray) {
            m_lex.Advance();
            return false;
        }
        if (!first) {
            if (m_lex.Peek() != Token::Comma) m_lex.FailExpected("',' or ']'");
            m_lex.Advance();
        }
        // After a comma this returns true without looking further: in "[1,]" it is the reader of
        // the element that fails, at the bracket.
        first = false;
        return true;
    }

    std::string String() {
        if (m_lex.Peek() != Token::String) m_lex.FailExpected("a string");
        std::string text = m_lex.Text();
        m_lex.Advance();
        return text;
    }
    // A name, folder or type: also no NUL, which no path can hold.
    std::string Name() {
        if (m_lex.Peek() == Token::String && m_lex.Text().find('\0') != std::string::npos)
            m_lex.Fail("a name with a NUL character");
        return String();
    }
    bool Bool() {
        const Token token = m_lex.Peek();
        if (token != Token::True && token != Token::False) m_lex.FailExpected("true or false");
        m_lex.Advance();
        return token == Token::True;
    }
    // Refuses anything but a whole number from 0 to the greatest int64. from_chars stops at the
    // point of "12.0" and the 'e' of "1e3", so the end test catches both; a number too large sets
    // the error, and "-1" fails on its sign.
    std::int64_t Count() {
        if (m_lex.Peek() != Token::Number) m_lex.FailExpected("a count");
        const std::string& text = m_lex.Text();
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0)
            m_lex.Fail("expected a count (a whole number from 0), found " + text);
        m_lex.Advance();
        return value;
    }
    // Any value, checked as JSON and passed over.
    void Skip(int depth) {
        // `depth` is the number of objects and arrays already open around the value: 1 for a
        // member of the report, 2 inside the totals or options, 3 inside a file entry. The limit
        // bounds the recursion, and with it the stack that nested input can use.
        if (depth > kMaxJsonDepth)
            m_lex.Fail("values nested more than " + std::to_string(kMaxJsonDepth) + " deep");
        std::string key;
        bool first = true;
        switch (m_lex.Peek()) {
            case Token::BeginObject:
                // The keys of a skipped object are not checked for repeats, as nothing is read
                // from them.
                m_lex.Advance();
                while (NextKey(first, key)) Skip(depth + 1);
                return;
            case Token::BeginArray:
                m_lex.Advance();
                while (NextElement(first)) Skip(depth + 1);
                return;
            case Token::String:
            case Token::Number:
            case Token::True:
            case Token::False:
            case Token::Null:
                m_lex.Advance();
                return;
            default:
                // Reached on a closing bracket, a comma, a colon or the end, as in {"x": }.
                m_lex.FailExpected("a value");
        }
    }

    // Each key once in an object: a second one would leave open which one counts.
    void FirstTime(std::vector<std::string>& seen, const std::string& key) {
        // To be called right after NextKey, before the value is read: an object inside the value
        // would overwrite the key's position. `seen` gathers unknown keys as well and serves
        // afterwards to find required ones that are missing.
        for (const std::string& known : seen)
            if (known == key)
                m_lex.Throw(m_keyLine, m_keyColumn, "a second \"" + key + "\" in one object");
        seen.push_back(key);
    }
    [[noreturn]] void Fail(const std::string& what) const { m_lex.Fail(what); }
    CJsonLexer& Lexer() { return m_lex; }

private:
    CJsonLexer m_lex;
    std::int64_t m_keyLine = 1;
    std::int64_t m_keyColumn = 1;
};

// The system's number of an error text, so that a row read back says the same; EIO for a text
// this system does not give.
std::int32_t ErrorNumberOf(const std::string& text) {
    // The first match wins. The texts are those of the system that reads, so "Permission denied"
    // gives EACCES on Linux, while a report from a system with other wording falls through to EIO.
    // The result is never 0, the number for no error.
    for (int number = 1; number < 256; ++number)
        if (text == std::strerror(number)) return number;
    return EIO;
}

// One element of "files". ReadFile sets just the members it finds, so it needs a fresh entry for
// each element; otherwise a missing "binary" or "error" would keep the value of the file before.
struct FileEntry {
    std::string name;
    std::string folder;
    std::string type;
    FileStats stats;
    bool hasBytes = false;
};

// Begins with the '{' at hand and leaves the token after the '}' at hand. The members are stored
// as they come; whether all are there and fit together is checked once the object has closed.
void ReadFile(CReportParser& parser, FileEntry& file) {
    parser.Expect(Token::BeginObject);
    std::vector<std::string> seen;
    std::string key;
    bool first = true;
    // Goes in step with countKeys: index k means the same count in both. The total must stay
    // first, since the check at the end holds the other three against it.
    std::int64_t* const counts[] = {&file.stats.nTotal, &file.stats.nCode, &file.stats.nComment,
                                    &file.stats.nBlank};
    const char* const countKeys[] = {"total", "code", "comment", "blank"};
    while (parser.NextKey(first, key)) {
        parser.FirstTime(seen, key);
        bool known = false;
        for (std::size_t k = 0; k < 4; ++k) {
            if (key == countKeys[k]) {
                *counts[k] = parser.Count();
                known = true;
            }
        }
        if (known) continue;
        if (key == "name") {
            file.name = parser.Name();
            if (file.name.empty()) parser.Fail("a file with an empty name");
            // The row's path is folder, separator and name in one string, and a '/' in the name
            // would blur where the folder ends. A '\' passes, being an ordinary character in file
            // names outside Windows.
            if (file.name.find('/') != std::string::npos)
                parser.Fail("a file name with a '/' in it");
        } else if (key == "folder") {
            file.folder = parser.Name();
        } else if (key == "type") {
            file.type = parser.Name();
        } else if (key == "bytes") {
            file.stats.nSize = parser.Count();
            file.hasBytes = true;
        } else if (key == "binary") {
            file.stats.bBinary = parser.Bool();
        } else if (key == "error") {
            file.stats.nOpenError = ErrorNumberOf(parser.String());
        } else {
            parser.Skip(3);  // "replaced", and what later versions add
        }
    }
    // "bytes", "binary" and "error" are not in the list and may be missing, which leaves their
    // fields at the defaults of FileStats. The closing brace is taken by now, so the message gives
    // the position of the token after it.
    for (const char* required : {"name", "folder", "type", "total", "code", "comment", "blank"}) {
        bool found = false;
        for (const std::string& known : seen) found |= known == required;
        if (!found) parser.Fail(std::string("a file without its \"") + required + "\"");
    }
    // Each kind is held against the total by itself, not their sum: with a total of 12, code 8,
    // comment 6 and blank 2 pass, while code 13 fails.
    for (std::size_t k = 1; k < 4; ++k)
        if (*counts[k] > file.stats.nTotal)
            parser.Fail(std::string("a file of more ") + countKeys[k] + " lines than lines");
}

// Only reads the numbers. Whether they agree with the files is for ReadJsonReport to check at its
// end, as "totals" may come before "files".
RunTotals ReadTotals(CReportParser& parser) {
    RunTotals totals;
    parser.Expect(Token::BeginObject);
    std::vector<std::string> seen;
    std::string key;
    bool first = true;
    while (parser.NextKey(first, key)) {
        parser.FirstTime(seen, key);
        if (key == "files")
            totals.nFiles = parser.Count();
        else if (key == "bytes")
            totals.nBytes = parser.Count();
        else if (key == "total")
            totals.nTotal = parser.Count();
        else if (key == "code")
            totals.nCode = parser.Count();
        else if (key == "comment")
            totals.nComment = parser.Count();
        else if (key == "blank")
            totals.nBlank = parser.Count();
        else
            parser.Skip(2);  // the shares, which follow from the counts
    }
    // All six are required, so that no missing count is taken for its default and compared as if
    // it had been read.
    for (const char* required : {"files", "bytes", "total", "code", "comment", "blank"}) {
        bool found = false;
        for (const std::string& known : seen) found |= known == required;
        if (!found) parser.Fail(std::string("totals without their \"") + required + "\"");
    }
    return totals;
}

// Leaves options.folders alone: those are in the separate member "countedFolders", and
// ReadJsonReport joins the two.
RunOptions ReadOptions(CReportParser& parser) {
    RunOptions options;
    parser.Expect(Token::BeginObject);
    std::vector<std::string> seen;
    std::string key;
    bool first = true;
    while (parser.NextKey(first, key)) {
        parser.FirstTime(seen, key);
        if (key == "pattern") {
            options.pattern = parser.String();
        } else if (key == "subfolders") {
            options.includeSubfolders = parser.Bool();
        } else if (key == "followLinks") {
            options.followLinks = parser.Bool();
        } else if (key == "skipFolders") {
            options.skipFolders = parser.String();
        } else if (key == "exclude") {
            options.excludeFiles = parser.String();
        } else if (key == "ignoreFiles") {
            options.useIgnoreFiles = parser.Bool();
        } else if (key == "method") {
            const std::int64_t method = parser.Count();
            // Count has refused negative numbers, so an upper bound is enough. It must come before
            // the cast, which could otherwise cut a large number down to a valid one.
            if (method > 2) parser.Fail("a method other than 0, 1 or 2");
            options.method = MixedLineMethodOf(static_cast<int>(method));
        } else {
            parser.Skip(2);
        }
    }
    // An option left out would silently take the default of RunOptions and describe a run that did
    // not happen, so all seven must be there.
    for (const char* required : {"pattern", "subfolders", "followLinks", "skipFolders", "exclude",
                                 "ignoreFiles", "method"}) {
        bool found = false;
        for (const std::string& known : seen) found |= known == required;
        if (!found) parser.Fail(std::string("options without their \"") + required + "\"");
    }
    return options;
}

// Keeps the folders in the order of the report; an empty array gives an empty list.
std::vector<CountedFolder> ReadCountedFolders(CReportParser& parser) {
    std::vector<CountedFolder> folders;
    parser.Expect(Token::BeginArray);
    bool first = true;
    while (parser.NextElement(first)) {
        CountedFolder folder;
        parser.Expect(Token::BeginObject);
        std::vector<std::string> seen;
        std::string key;
        // Each object needs its own flag. With the array's, already false by now, the first key
        // would be asked for a comma.
        bool firstKey = true;
        while (parser.NextKey(firstKey, key)) {
            parser.FirstTime(seen, key);
            if (key == "path")
                folder.path = parser.Name();
            else if (key == "absolute")
                folder.absolute = parser.Name();
            else
                parser.Skip(3);
        }
        // A missing member leaves its string empty, so the emptiness tests catch both faults and
        // the loops below choose the message. {"path": "src", "note": 1} has two keys but no
        // "absolute" and gives the first; {"path": "", "absolute": "/x"} has both and gives the
        // second.
        if (seen.size() < 2 || folder.path.empty() || folder.absolute.empty()) {
            bool both = false;
            for (const std::string& a : seen)
                for (const std::string& b : seen) both |= a == "path" && b == "absolute";
            if (!both) parser.Fail("a counted folder without its \"path\" and \"absolute\"");
            parser.Fail("a counted folder with an empty path");
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

// The separator a report's folders were written with: Windows writes '\'.
char SeparatorOf(const std::string& folder) {
    // '\' is chosen only when the folder holds one and no '/': "C:\src" gives '\', while "a/b\c"
    // and a plain "src" give '/'.
    return folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\'
                                                                                           : '/';
}

}  // namespace

// Reads one whole report and throws at the first thing wrong, so a caller never gets half of one.
// `source` is what messages call the input, and is kept in the result.
SavedReport ReadJsonReport(std::istream& in, const std::string& source) {
    SavedReport report;
    report.source = source;
    CReportParser parser(in, source);
    // The parser's own lexer, not a second one: whichever of the two advances, both see the same
    // token.
    CJsonLexer& lex = parser.Lexer();
    if (lex.Peek() != Token::BeginObject) lex.FailExpected("a JSON report, which begins with '{'");
    lex.Advance();

    std::vector<std::string> seen;
    std::string key;
    bool first = true;
    // The options and their folders are two members that may come in either order, so both are
    // held here until the report has closed.
    bool hasOptions = false;
    RunOptions options;
    std::vector<CountedFolder> folders;
    bool hasFolders = false;
    // Adds up the files as they are read, to be compared with "totals" at the end.
    RunTotals rowTotals;
    FileEntry file;
    CountedFile counted;
    while (parser.NextKey(first, key)) {
        parser.FirstTime(seen, key);
        if (key == "format") {
            const std::string format = parser.String();
            // Known by name to give a clearer message than the general one below.
            if (format == "tallix-changes")
                parser.Fail("a comparison of two runs (\"tallix-changes\"), not a report of one");
            if (format != "tallix-results")
                parser.Fail("\"format\" is \"" + format + "\", not \"tallix-results\"");
        } else if (key == "version") {
            // Compared as text, and taken only once it has passed, so that the messages point at
            // the number itself. "2" is called later; "0", "1.0" and "-1" fall through to the
            // second message.
            if (lex.Peek() != Token::Number) lex.FailExpected("a version number");
            const std::string number = lex.Text();
            if (number != "1") {
                // Fields added keep the number; a greater one means this reader would misread it.
                if (number.find_first_not_of("0123456789") == std::string::npos && number != "0")
                    parser.Fail("version " + number +
                                " is written by a later Tallix; this one reads version 1");
                parser.Fail("version " + number + " is no version of the report");
            }
            lex.Advance();
        } else if (key == "mode") {
            const std::string mode = parser.String();
            if (mode == "classic")
                report.rows.SetMode(CountMode::kClassic);
            else if (mode == "languages")
                report.rows.SetMode(CountMode::kLanguages);
            else
                parser.Fail("\"mode\" is \"" + mode + "\", not \"languages\" or \"classic\"");
            // "mode" may be missing; this tells a mode that was read from the one the rows have by
            // default.
            report.hasMode = true;
        } else if (key == "options") {
            options = ReadOptions(parser);
            hasOptions = true;
        } else if (key == "countedFolders") {
            folders = ReadCountedFolders(parser);
            hasFolders = true;
        } else if (key == "files") {
            parser.Expect(Token::BeginArray);
            bool firstFile = true;
            while (parser.NextElement(firstFile)) {
                file = FileEntry();
                ReadFile(parser, file);
                counted.fullPath = file.folder;
                counted.fullPath += SeparatorOf(file.folder);
                // Must be taken between the separator and the name. Folder "src" and name "main.c"
                // give "src/main.c" with nameStart 4.
                counted.nameStart = counted.fullPath.size();
                counted.fullPath += file.name;
                counted.typeName = file.type;
                counted.stats = file.stats;
                report.rows.Add(counted);
                rowTotals.Add(file.stats);
            }
        } else if (key == "totals") {
            report.totals = ReadTotals(parser);
        } else {
            parser.Skip(1);  // the summary and folders follow from the files; later fields too
        }
    }
    // "mode", "options" and "countedFolders" may be missing. An empty "files" array is enough, as
    // the key is what is looked for.
    for (const char* required : {"format", "version", "files", "totals"}) {
        bool found = false;
        for (const std::string& known : seen) found |= known == required;
        if (!found) lex.Fail(std::string("a report without its \"") + required + "\"");
    }
    // NextKey took the report's closing brace, so the token at hand is the first one after it.
    // White space there has been passed over already.
    if (lex.Peek() != Token::End) lex.Fail("more after the end of the report");
    if (hasOptions != hasFolders)
        lex.Fail(hasOptions ? "\"options\" without \"countedFolders\""
                            : "\"countedFolders\" without \"options\"");
    if (hasOptions) {
        // The folders must go in before the options are handed on, or the rows would get options
        // without them.
        options.folders = std::move(folders);
        report.rows.SetOptions(std::move(options));
    }
    // The totals must be those of the files' lines (the bytes of files are not all known in
    // older reports), or a comparison or a merge would add up to neither.
    const RunTotals& t = report.totals;
    if (t.nFiles != rowTotals.nFiles || t.nTotal != rowTotals.nTotal ||
        t.nCode != rowTotals.nCode || t.nComment != rowTotals.nComment ||
        t.nBlank != rowTotals.nBlank)
        lex.Fail("the totals are not those of the files");
    return report;
}

// Takes the path as UTF-8 and uses it as the source in messages too. A file that cannot be opened
// throws the same CReportError as a malformed one, but without line and column.
SavedReport ReadJsonReportFile(const std::string& path) {
    // Binary, so that the lexer sees the bytes as they are; text mode on Windows would change line
    // ends and could stop early at a 0x1A byte.
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) throw CReportError("cannot open " + path + ": " + std::strerror(errno));
    return ReadJsonReport(in, path);
}
