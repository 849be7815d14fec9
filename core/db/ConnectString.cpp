/*
 * Takes a connection string apart from left to right. Each turn of the loop in Parse reads one
 * pair and leaves the position behind its semicolon, and the first error ends the parse with an
 * exception. Keys are stored in upper case, and Find converts the key it is asked for in the same
 * way, so the two must keep using the same conversion.
 */
#include "core/db/ConnectString.h"

#include "core/text/AsciiText.h"
#include "core/db/DatabaseError.h"

namespace {

bool IsBlank(char c) { return kConnectStringBlanks.find(c) != std::string_view::npos; }

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kConnectStringBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kConnectStringBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

CConnectString CConnectString::Parse(std::string_view text) {
    CConnectString result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t equals = text.find('=', pos);
        const std::size_t semicolon = text.find(';', pos);
        if (equals == std::string_view::npos ||
            (semicolon != std::string_view::npos && semicolon < equals)) {
            // Without a semicolon the length is huge and substr cuts it at the end of the text.
            // Blank text is skipped before a semicolon and ends the loop at the end of the string.
            const std::string_view rest = Trim(text.substr(pos, semicolon - pos));
            if (rest.empty() && semicolon != std::string_view::npos) {  // an empty pair: ";;"
                pos = semicolon + 1;
                continue;
            }
            if (rest.empty()) break;
            throw CDatabaseError("The connection string has a part without a value: \"" +
                                 std::string(rest) + "\".");
        }
        // Only the first '=' parts key from value, so A=b=c gives A the value b=c.
        const std::string key = ToUpperAscii(Trim(text.substr(pos, equals - pos)));
        if (key.empty()) throw CDatabaseError("The connection string has a value without a key.");

        pos = equals + 1;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        std::string value;
        if (pos < text.size() && (text[pos] == '{' || text[pos] == '"')) {
            const char close = text[pos] == '{' ? '}' : '"';
            ++pos;
            for (;;) {
                const std::size_t end = text.find(close, pos);
                if (end == std::string_view::npos)
                    throw CDatabaseError("The value of " + key +
                                         " in the connection string is not closed.");
                value.append(text.substr(pos, end - pos));
                pos = end + 1;
                // A doubled closing brace stands for one brace and the value goes on: {a}}b} is
                // read as a}b. Quotes have no such form, so a second quote right after the closing
                // one is refused below.
                if (close == '}' && pos < text.size() && text[pos] == '}') {
                    value += '}';
                    ++pos;
                    continue;
                }
                break;
            }
            while (pos < text.size() && IsBlank(text[pos])) ++pos;
            if (pos < text.size() && text[pos] != ';')
                throw CDatabaseError("The value of " + key +
                                     " in the connection string has text after its closing " +
                                     std::string(1, close) + ".");
        } else {
            // A plain value runs to the next semicolon or the end and may be empty.
            const std::size_t end = text.find(';', pos);
            value = std::string(Trim(text.substr(pos, end - pos)));
            pos = end == std::string_view::npos ? text.size() : end;
        }
        if (pos < text.size()) ++pos;  // the ';'

        // Looked up before the pair is added, so a key given again in another case is refused too.
        if (result.Find(key))
            throw CDatabaseError("The connection string gives " + key + " twice.");
        result.m_pairs.emplace_back(key, std::move(value));
    }
    return result;
}

// Returns a copy of the value; a key given with an empty value yields an empty string, a missing
// one nullopt.
std::optional<std::string> CConnectString::Find(std::string_view key) const {
    const std::string upper = ToUpperAscii(key);
    for (const auto& [name, value] : m_pairs)
        if (name == upper) return value;
    return std::nullopt;
}
