// A small JSON reader (see json_reader.h).
#include "cli/json_reader.h"

#include <charconv>
#include <cstdlib>

namespace dvp::cli {

namespace {

// Nesting limit checked at the top of value(): the document's top value is at depth 0 and each
// array item or object member adds one, so a value reached at depth 65 fails before any of its
// text is read.
constexpr int kMaxDepth = 64;

// A recursive-descent parser over one text. m_p is the read offset that every method advances, and
// m_error keeps the reason for the latest failure. A parse runs from a single document() call.
class Parser {
public:
    explicit Parser(std::string_view t) : m_t(t) {}

    // Succeeds only if one value is followed by nothing but whitespace. On failure it reports m_p
    // as the offset where reading stopped, together with m_error.
    std::optional<JsonValue> document(std::string& error) {
        JsonValue v;
        if (value(v, 0)) {
            blanks();
            if (m_p == m_t.size())
                return v;
            m_error = "fazladan metin";
        }
        error = "JSON okunamadı (" + std::to_string(m_p) + ". karakter): " + m_error;
        return std::nullopt;
    }

private:
    void blanks() {
        while (m_p < m_t.size() &&
               (m_t[m_p] == ' ' || m_t[m_p] == '\t' || m_t[m_p] == '\n' || m_t[m_p] == '\r'))
            ++m_p;
    }
    // Records the reason and returns false, so callers can write "return fail(...)" and the reason
    // travels up unchanged through each recursive return.
    bool fail(const char* why) {
        m_error = why;
        return false;
    }
    // substr clamps at the end of the text, so a cut-off word such as "tru" compares unequal and
    // fails instead of reading past the end.
    bool literal(std::string_view word) {
        if (m_t.substr(m_p, word.size()) != word)
            return fail("beklenmeyen karakter");
        m_p += word.size();
        return true;
    }
    // Encodes a code point as 1 to 4 UTF-8 bytes. For example 0xE9 is below 0x800, so it becomes
    // 0xC3 (0xC0|3) followed by 0xA9 (0x80|0x29).
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Requires exactly four characters, and from_chars must consume all of them. For "12g4" it
    // stops after two, so the ptr check fails.
    bool hex4(unsigned& cp) {
        if (m_p + 4 > m_t.size())
            return fail("eksik \\u");
        cp = 0;
        const auto r = std::from_chars(m_t.data() + m_p, m_t.data() + m_p + 4, cp, 16);
        if (r.ptr != m_t.data() + m_p + 4)
            return fail("hatalı \\u");
        m_p += 4;
        return true;
    }
    // Called with m_p on the opening quote. Escapes are decoded into out, and m_p is left just
    // past the closing quote.
    bool string(std::string& out) {
        ++m_p; // the opening quote
        while (m_p < m_t.size()) {
            const char c = m_t[m_p++];
            if (c == '"')
                return true;
            // Raw control characters below 0x20 must appear escaped inside a string.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("metinde denetim karakteri");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end of the text falls out of the loop and is reported as an
            // unclosed string.
            if (m_p >= m_t.size())
                break;
            const char e = m_t[m_p++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00 && m_t.substr(m_p, 2) == "\\u") {
                    m_p += 2;
                    unsigned low = 0;
                    if (!hex4(low))
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return fail("hatalı kaçış");
            }
        }
        return fail("kapanmayan metin");
    }
    // Dispatches on the first non-blank character. Containers recurse with depth + 1, and each
    // branch leaves m_p just past what it consumed.
    bool value(JsonValue& v, int depth) {
        if (depth > kMaxDepth)
            return fail("çok derin");
        blanks();
        if (m_p >= m_t.size())
            return fail("beklenmeyen son");
        const char c = m_t[m_p];
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++m_p;
            blanks();
            if (m_p < m_t.size() && m_t[m_p] == '}') {
                ++m_p;
                return true;
            }
            // After a comma the loop demands a quoted name again, so a trailing comma as in
            // {"a":1,} fails here.
            for (;;) {
                blanks();
                if (m_p >= m_t.size() || m_t[m_p] != '"')
                    return fail("ad bekleniyordu");
                std::string name;
                if (!string(name))
                    return false;
                blanks();
                if (m_p >= m_t.size() || m_t[m_p] != ':')
                    return fail("':' bekleniyordu");
                ++m_p;
                JsonValue member;
                if (!value(member, depth + 1))
                    return false;
                // Members are kept in text order and duplicate names are all kept; get() later
                // returns the first match.
                v.object.emplace_back(std::move(name), std::move(member));
                blanks();
                if (m_p < m_t.size() && m_t[m_p] == ',') {
                    ++m_p;
                    continue;
                }
                if (m_p < m_t.size() && m_t[m_p] == '}') {
                    ++m_p;
                    return true;
                }
                return fail("',' veya '}' bekleniyordu");
            }
        }
        if (c == '[') {
            v.type = JsonValue::Type::Array;
            ++m_p;
            blanks();
            if (m_p < m_t.size() && m_t[m_p] == ']') {
                ++m_p;
                return true;
            }
            // After a comma another value is required. A ']' there matches no value start, so [1,]
            // fails in the number scan with an empty extent.
            for (;;) {
                JsonValue item;
                if (!value(item, depth + 1))
                    return false;
                v.array.push_back(std::move(item));
                blanks();
                if (m_p < m_t.size() && m_t[m_p] == ',') {
                    ++m_p;
                    continue;
                }
                if (m_p < m_t.size() && m_t[m_p] == ']') {
                    ++m_p;
                    return true;
                }
                return fail("',' veya ']' bekleniyordu");
            }
        }
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return string(v.string);
        }
        if (c == 't' || c == 'f') {
            v.type = JsonValue::Type::Bool;
            v.boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        // type is not set here; the caller passes a fresh JsonValue, which starts as Null.
        if (c == 'n')
            return literal("null");
        // A number: strtod on a bounded copy, which must match the JSON shape's extent.
        size_t end = m_p;
        // Only characters that can occur in a JSON number are scanned. strtod must then consume
        // the whole extent: "1.5e3" gives 1500, while "1-2" stops at '-' and fails.
        while (end < m_t.size() &&
               std::string_view("+-0123456789.eE").find(m_t[end]) != std::string_view::npos)
            ++end;
        if (end == m_p)
            return fail("beklenmeyen karakter");
        const std::string digits(m_t.substr(m_p, end - m_p));
        char* stop = nullptr;
        v.type = JsonValue::Type::Number;
        v.number = std::strtod(digits.c_str(), &stop);
        if (stop != digits.c_str() + digits.size())
            return fail("hatalı sayı");
        m_p = end;
        return true;
    }

    // The text being parsed. It is not owned, so it must outlive the Parser.
    std::string_view m_t;
    size_t m_p = 0;
    std::string m_error;
};

} // namespace

// Linear search, first match wins. It returns null for a non-object or a missing name.
const JsonValue* JsonValue::get(std::string_view name) const {
    if (type != Type::Object)
        return nullptr;
    for (const auto& [k, v] : object)
        if (k == name)
            return &v;
    return nullptr;
}

// A missing name and a non-string member both give an empty string, so the two cases cannot be
// told apart here.
std::string JsonValue::text(std::string_view name) const {
    const JsonValue* v = get(name);
    return v && v->type == Type::String ? v->string : std::string();
}

double JsonValue::num(std::string_view name) const {
    const JsonValue* v = get(name);
    return v && v->type == Type::Number ? v->number : 0;
}

// True only for a Bool member holding true; a missing member, a non-bool member and false all give
// false.
bool JsonValue::flag(std::string_view name) const {
    const JsonValue* v = get(name);
    return v && v->type == Type::Bool && v->boolean;
}

// A new Parser for each call, so no offset or error text carries over between calls.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error) {
    return Parser(text).document(error);
}

} // namespace dvp::cli
