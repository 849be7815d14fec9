/*
 * Turns the text of one SQL statement into an SqlCreateTable or SqlInsert. CParser's constructor
 * splits the whole text into tokens, and Parse then walks them with one token of lookahead, so a
 * bad character anywhere is reported before an error of grammar. Both stages report through
 * FailAt, which quotes the text at an offset. NumberLength decides what a number looks like for
 * the tokenizer and for ParseSqlNumber, so the two agree.
 */
#include "core/db/SqlStatement.h"

#include <charconv>

#include "core/text/AsciiText.h"
#include "core/db/ConnectString.h"
#include "core/db/DatabaseError.h"

namespace {

enum class TokenKind { Word, QuotedName, String, Number, Symbol, End };

// For a string or quoted name, text is the content without its quotes, while offset is the place
// of the opening quote.
struct Token {
    TokenKind kind;
    std::string text;
    std::size_t offset;
};

// Bytes from 0x80 up belong to words, so names with non-ASCII UTF-8 letters need no quotes.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0x80;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of `text`, or 0.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // Digits on both sides of the point count together: "5." and ".5" are numbers, "." and "-" are
    // not.
    std::size_t digits = i - digitsStart;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits += i - fractionStart;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent belongs to the number only if a digit follows; for "1e+" the length stays
        // 1.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

class CParser {
public:
    explicit CParser(std::string_view sql) : m_sql(sql) { Tokenize(); }

    SqlStatement Parse() {
        SqlStatement statement;
        if (AcceptKeyword("CREATE")) {
            ExpectKeyword("TABLE");
            statement = ParseCreate();
        } else if (AcceptKeyword("INSERT")) {
            ExpectKeyword("INTO");
            statement = ParseInsert();
        } else {
            Fail("the statement is neither CREATE TABLE nor INSERT INTO");
        }
        // One semicolon may end the statement; a second one, or another statement after it, is an
        // error.
        AcceptSymbol(';');
        if (Peek().kind != TokenKind::End) Fail("unexpected text at the end of the statement");
        return statement;
    }

private:
    void Tokenize() {
        m_tokens.reserve(64);
        std::size_t i = 0;
        while (i < m_sql.size()) {
            const char c = m_sql[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++i;
            } else if (c == '\'') {
                std::string text;
                const std::size_t start = i++;
                for (;;) {
                    if (i >= m_sql.size()) FailAt(start, "a string is not closed");
                    if (m_sql[i] == '\'') {
                        // A doubled quote stands for one and does not end the string: 'it''s'
                        // gives it's.
                        if (i + 1 < m_sql.size() && m_sql[i + 1] == '\'') {
                            text += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    text += m_sql[i++];
                }
                m_tokens.push_back({TokenKind::String, std::move(text), start});
            } else if (c == '[' || c == '"' || c == '`') {
                // The first closing character ends the name, which is taken as it stands: [a b]
                // gives a b.
                const char close = c == '[' ? ']' : c;
                const std::size_t end = m_sql.find(close, i + 1);
                if (end == std::string_view::npos) FailAt(i, "a quoted name is not closed");
                m_tokens.push_back(
                    {TokenKind::QuotedName, std::string(m_sql.substr(i + 1, end - i - 1)), i});
                i = end + 1;
            } else if (const std::size_t length = NumberLength(m_sql.substr(i));
                       length > 0 && (IsDigit(c) || c == '.' || c == '+' || c == '-')) {
                // Without this test 12abc would be read as the number 12 and the word abc. A name
                // that begins with a digit therefore has to be quoted.
                if (i + length < m_sql.size() && IsWordChar(m_sql[i + length]))
                    FailAt(i, "a number runs into a word");
                m_tokens.push_back({TokenKind::Number, std::string(m_sql.substr(i, length)), i});
                i += length;
            } else if (IsWordChar(c)) {
                const std::size_t start = i;
                while (i < m_sql.size() && IsWordChar(m_sql[i])) ++i;
                m_tokens.push_back(
                    {TokenKind::Word, std::string(m_sql.substr(start, i - start)), start});
            } else if (c == '(' || c == ')' || c == ',' || c == ';') {
                m_tokens.push_back({TokenKind::Symbol, std::string(1, c), i++});
            } else {
                FailAt(i, std::string("unexpected character '") + c + "'");
            }
        }
        // The End token lets Peek go without a bounds test. Its offset is the length of the text,
        // which makes FailAt say "at its end".
        m_tokens.push_back({TokenKind::End, {}, m_sql.size()});
    }

    const Token& Peek() const { return m_tokens[m_next]; }
    // Stays on the End token once it is reached, so m_next never runs past the list.
    const Token& Take() { return m_tokens[m_next < m_tokens.size() - 1 ? m_next++ : m_next]; }

    // Quoted names are never keywords, so a table can be called [VALUES].
    bool IsKeyword(const Token& token, std::string_view keyword) const {
        return token.kind == TokenKind::Word && EqualsIgnoringAsciiCase(token.text, keyword);
    }
    bool AcceptKeyword(std::string_view keyword) {
        if (!IsKeyword(Peek(), keyword)) return false;
        ++m_next;
        return true;
    }
    void ExpectKeyword(std::string_view keyword) {
        if (!AcceptKeyword(keyword)) Fail(std::string(keyword) + " expected");
    }
    bool AcceptSymbol(char symbol) {
        if (Peek().kind != TokenKind::Symbol || Peek().text[0] != symbol) return false;
        ++m_next;
        return true;
    }
    void ExpectSymbol(char symbol) {
        if (!AcceptSymbol(symbol)) Fail(std::string("'") + symbol + "' expected");
    }

    // One quoted name, or words up to '(' or the keyword that follows the name.
    std::string ParseTableName(std::string_view stopKeyword) {
        if (Peek().kind == TokenKind::QuotedName) return NonEmpty(Take().text, "table");
        std::string name;
        // The words are joined by a single space whatever blanks or line breaks stood between them
        // in the statement.
        while (Peek().kind == TokenKind::Word && !IsKeyword(Peek(), stopKeyword)) {
            if (!name.empty()) name += ' ';
            name += Take().text;
        }
        if (name.empty()) Fail("a table name expected");
        return name;
    }

    std::string ParseColumnName() {
        const Token& token = Peek();
        if (token.kind != TokenKind::Word && token.kind != TokenKind::QuotedName)
            Fail("a column name expected");
        return NonEmpty(Take().text, "column");
    }

    // Catches quoted names with nothing inside, such as []; a Word token has at least one
    // character.
    std::string NonEmpty(const std::string& name, const char* what) {
        if (name.empty()) Fail(std::string("an empty ") + what + " name");
        return name;
    }

    SqlCreateTable ParseCreate() {
        SqlCreateTable create;
        create.table = ParseTableName("");
        ExpectSymbol('(');
        do {
            SqlColumn column{ParseColumnName(), SqlColumnType::Text};
            if (AcceptKeyword("TEXT")) {
                column.type = SqlColumnType::Text;
            } else if (AcceptKeyword("NUMBER")) {
                column.type = SqlColumnType::Number;
            } else {
                Fail("the column " + column.name + " needs the type TEXT or NUMBER");
            }
            create.columns.push_back(std::move(column));
        } while (AcceptSymbol(','));
        ExpectSymbol(')');
        return create;
    }

    SqlInsert ParseInsert() {
        SqlInsert insert;
        // When no column list follows, the word VALUES alone tells where an unquoted name ends, as
        // in INSERT INTO Tallix Result VALUES (1).
        insert.table = ParseTableName("VALUES");
        // A parenthesis here can only open the column list, since the one around the values comes
        // after VALUES.
        if (AcceptSymbol('(')) {
            do insert.columns.push_back(ParseColumnName());
            while (AcceptSymbol(','));
            ExpectSymbol(')');
        }
        ExpectKeyword("VALUES");
        ExpectSymbol('(');
        do insert.values.push_back(ParseValue());
        while (AcceptSymbol(','));
        ExpectSymbol(')');
        return insert;
    }

    SqlValue ParseValue() {
        // The reference outlives the calls of Take below, because the token list does not change
        // once parsing has begun.
        const Token& token = Peek();
        SqlValue value;
        if (token.kind == TokenKind::String) {
            value.kind = SqlValue::Kind::Text;
            value.text = Take().text;
        } else if (token.kind == TokenKind::Number) {
            value.kind = SqlValue::Kind::Number;
            value.text = Take().text;
            // 1e999 is well formed but fits no double. Take has already moved on, so the error
            // uses the offset kept in token rather than Fail.
            if (!ParseSqlNumber(value.text, value.number))
                FailAt(token.offset, "the number is out of range");
        } else if (IsKeyword(token, "NULL")) {
            // The value keeps its default kind, Null.
            Take();
        } else {
            Fail("a value expected (a 'string', a number or NULL)");
        }
        return value;
    }

    [[noreturn]] void Fail(const std::string& what) const { FailAt(Peek().offset, what); }

    [[noreturn]] void FailAt(std::size_t offset, const std::string& what) const {
        // The offset is at most the length of the text, so substr cannot throw; at the very end it
        // gives an empty string.
        std::string near(m_sql.substr(offset, 20));
        throw CDatabaseError("Syntax error in the SQL statement: " + what +
                             (near.empty() ? " at its end." : " near \"" + near + "\"."));
    }

    // Only a view: the caller's text has to outlive the parser.
    std::string_view m_sql;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

}  // namespace

SqlStatement ParseSqlStatement(std::string_view sql) { return CParser(sql).Parse(); }

// Returns false for blank text, for anything besides the number and its surrounding blanks, and
// for a value out of range.
bool ParseSqlNumber(std::string_view text, double& number) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Keeps out what from_chars would accept, such as inf and nan, and also "+-5", which would
    // pass as -5 once its plus sign is removed.
    if (NumberLength(text) != text.size()) return false;
    if (text[0] == '+') text.remove_prefix(1);  // from_chars takes no plus sign
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}
