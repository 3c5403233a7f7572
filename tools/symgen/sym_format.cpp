// Parser of the readable block definitions (see sym_format.h).
#include "sym_format.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace dvp::symgen {

namespace {

// Factor from degrees to radians; every angle in the format (arc, sector and rot=) is written in
// degrees, so 90 becomes kPi / 2.
constexpr double kDegree = kPi / 180;

// quoted is set when any quoted part appears in the token, so number() rejects "5" and quoted()
// rejects a bare word.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted strings; a '#' outside quotes starts a comment.
// `key="value"` stays one token with the quotes removed from the value.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    // The caller reuses one vector for every line, so the tokens of the previous line are dropped
    // first.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' ends the line only where a token would start; the inner loop takes '#' as an
        // ordinary character, so a#b stays one word.
        if (c == '#')
            break;
        Token t;
        // A token runs to the next blank, and quoted stretches may sit anywhere inside it with
        // their spaces kept: key="a b" yields the text key=a b with quoted set.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    t.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    t.text += line[i++];
                }
            }
            // A missing closing quote fails the whole line, and no token of it is kept.
            if (!closed) {
                error = "kapanmayan tırnak";
                return false;
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// from_chars takes no leading '+', so it is skipped by hand; the whole string must be used, so
// "3mm" and "" both fail.
bool toNumber(const std::string& s, double& v) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last;
}

// The words of one definition line after its keyword: plain values and key=value options.
class Args {
public:
    // tokens[0] is the keyword. An unquoted word with '=' becomes an option, and a repeated key
    // keeps its last value. A quoted token with '=' is an option only as prompt=, whose value has
    // already lost its quotes. Any other token is a positional value.
    Args(const std::vector<Token>& tokens, std::string& error) : m_error(error) {
        for (size_t i = 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            const size_t eq = t.text.find('=');
            if (!t.quoted && eq != std::string::npos)
                m_options[t.text.substr(0, eq)] = t.text.substr(eq + 1);
            else if (t.quoted && eq != std::string::npos && t.text.compare(0, 7, "prompt=") == 0)
                m_options["prompt"] = t.text.substr(7);
            else
                m_values.push_back(t);
        }
    }

    size_t size() const { return m_values.size(); }
    const Token& at(size_t i) const { return m_values[i]; }

    // i counts positional values only, since options are taken out; the message gives it 1-based.
    bool number(size_t i, double& v) const {
        if (i >= m_values.size() || m_values[i].quoted || !toNumber(m_values[i].text, v)) {
            m_error = std::to_string(i + 1) + ". değer sayı değil";
            return false;
        }
        return true;
    }
    // Stops at the first value that is not a number and leaves that value's message in the error.
    bool numbers(size_t from, size_t count, std::vector<double>& out) const {
        out.resize(count);
        for (size_t k = 0; k < count; ++k)
            if (!number(from + k, out[k]))
                return false;
        return true;
    }
    bool quoted(size_t i, std::string& s) const {
        if (i >= m_values.size() || !m_values[i].quoted) {
            m_error = std::to_string(i + 1) + ". değer tırnak içinde bir metin olmalı";
            return false;
        }
        s = m_values[i].text;
        return true;
    }
    // Looks at every positional value, so a flag such as hidden may stand anywhere, and it still
    // counts in size().
    bool flag(const std::string& word) const {
        for (const Token& t : m_values)
            if (!t.quoted && t.text == word)
                return true;
        return false;
    }
    // A missing key succeeds and leaves v untouched, so the caller's default (scale 1, rot 0)
    // stays.
    bool option(const std::string& key, double& v) const {
        const auto it = m_options.find(key);
        if (it == m_options.end())
            return true;
        if (!toNumber(it->second, v)) {
            m_error = key + "= sayı değil";
            return false;
        }
        return true;
    }
    std::string option(const std::string& key) const {
        const auto it = m_options.find(key);
        return it == m_options.end() ? std::string() : it->second;
    }
    // Fails on the first option key that is not in known.
    bool onlyKnownOptions(std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : m_options) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || key == k;
            if (!ok) {
                m_error = "bilinmeyen seçenek " + key;
                return false;
            }
        }
        return true;
    }

private:
    std::vector<Token> m_values;
    std::map<std::string, std::string> m_options;
    // Refers to the caller's error string, so an Args must not outlive that string.
    std::string& m_error;
};

// Maps the align= word to the halign code: left 0, centre 1, right 2, middle 4. An absent option
// gives the empty word, so left is the default.
bool alignment(const std::string& word, int& halign, std::string& error) {
    if (word.empty() || word == "left")
        halign = 0;
    else if (word == "centre")
        halign = 1;
    else if (word == "right")
        halign = 2;
    else if (word == "middle")
        halign = 4;
    else {
        error = "bilinmeyen hizalama " + word;
        return false;
    }
    return true;
}

// Takes the numbers two at a time as vertices with bulge 0 (straight segments); a trailing odd
// number is dropped.
PolylineGeom polyline(const std::vector<double>& xy, bool closed) {
    PolylineGeom g;
    for (size_t k = 0; k + 1 < xy.size(); k += 2)
        g.vertices.push_back({{xy[k], xy[k + 1]}, 0});
    g.closed = closed;
    return g;
}

// A solid hatch whose only loop is the given ring.
HatchGeom solidFill(std::vector<Vertex> ring) {
    HatchGeom h;
    h.pattern = "SOLID";
    h.solid = true;
    h.loops.push_back({std::move(ring)});
    return h;
}

class Parser {
public:
    Parser(const std::string& fileName, const std::map<std::string, SymLibrary>& others)
        : m_file(fileName), m_others(others) {}

    // Works line by line, and the first faulty line ends the parse with "file:line: reason".
    std::optional<SymLibrary> run(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string line;
        std::vector<Token> tokens;
        while (std::getline(in, line)) {
            ++m_line;
            std::string why;
            // Blank and comment-only lines give no tokens and reach no statement.
            if (!tokenize(line, tokens, why) || (!tokens.empty() && !statement(tokens, why))) {
                error = m_file + ":" + std::to_string(m_line) + ": " + why;
                return std::nullopt;
            }
        }
        // Reaching the end of the text with a block still open is a fault, even when every line
        // parsed.
        if (m_open) {
            error = m_file + ": \"" + m_block.name + "\" bloğu end ile kapanmadı";
            return std::nullopt;
        }
        return std::move(m_lib);
    }

private:
    bool statement(const std::vector<Token>& tokens, std::string& error) {
        const std::string& word = tokens[0].text;
        // Args writes its messages into the same error string that the statement returns.
        Args a(tokens, error);
        if (!m_open) {
            if (word == "block")
                return openBlock(a, error);
            if (word == "use")
                return use(a, error);
            error = "blok dışında beklenmeyen " + word;
            return false;
        }
        // Only after end is the block in m_lib, so insert, include and use can name it from the
        // next line on, but not from inside itself.
        if (word == "end") {
            m_lib.blocks.push_back(std::move(m_block));
            m_open = false;
            return true;
        }
        if (word == "desc")
            return a.quoted(0, m_block.description);
        if (word == "base") {
            std::vector<double> v;
            if (!a.numbers(0, 2, v))
                return false;
            m_block.base = {v[0], v[1]};
            return true;
        }
        if (word == "layer") {
            if (a.size() != 1) {
                error = "layer bir ad ister";
                return false;
            }
            m_layer = a.at(0).text;
            return true;
        }
        if (word == "include")
            return include(a, error);
        Entity e;
        std::string insertName;
        if (!entity(word, a, e, insertName, error))
            return false;
        // Entities on layer "0" get by-block colour and weight; entities on other layers keep the
        // defaults that Entity sets.
        if (m_layer == "0") {
            e.colour = kColourByBlock;
            e.lineWeight = kWeightByBlock;
        }
        // insertName stays empty except for insert statements.
        m_block.entities.push_back({std::move(e), m_layer, std::move(insertName)});
        return true;
    }

    bool openBlock(const Args& a, std::string& error) {
        std::string name;
        if (!a.quoted(0, name))
            return false;
        // Names are unique within one file; a second block with the same name is rejected.
        if (name.empty() || m_lib.find(name)) {
            error = "blok adı boş ya da daha önce tanımlı: " + name;
            return false;
        }
        // Each block starts clean with the layer back at "0", so a layer statement never carries
        // into the next block.
        m_block = SymBlock{};
        m_block.name = name;
        m_block.where = m_file + ":" + std::to_string(m_line);
        m_layer = "0";
        m_open = true;
        return true;
    }

    // Needs exactly two values: the library name (taken as text, quoted or not) and the quoted
    // block name.
    bool use(const Args& a, std::string& error) {
        std::string name;
        if (a.size() != 2 || !a.quoted(1, name)) {
            error = "use KÜTÜPHANE \"Blok\" biçiminde olmalı";
            return false;
        }
        const auto lib = m_others.find(a.at(0).text);
        const SymBlock* b = lib == m_others.end() ? nullptr : lib->second.find(name);
        if (!b) {
            error = a.at(0).text + " kütüphanesinde \"" + name + "\" yok";
            return false;
        }
        if (m_lib.find(name)) {
            error = "blok daha önce tanımlı: " + name;
            return false;
        }
        // The borrowed block keeps its nested references by name, so each block it inserts must
        // already be in this library, for example taken by an earlier use.
        for (const SymEntity& e : b->entities)
            if (!e.insertName.empty() && !m_lib.find(e.insertName)) {
                error = "\"" + name + "\" içindeki \"" + e.insertName + "\" önce alınmalı";
                return false;
            }
        // The copy keeps its own where, so its messages point to the other file.
        m_lib.blocks.push_back(*b);
        return true;
    }

    // Copies the entities one by one, each with its own layer and insertName; the included block's
    // base and description are not used.
    bool include(const Args& a, std::string& error) {
        std::string name;
        if (!a.quoted(0, name))
            return false;
        const SymBlock* b = m_lib.find(name);
        if (!b) {
            error = "\"" + name + "\" daha önce tanımlanmadı";
            return false;
        }
        // "shape": the drawing only, without the attribute definitions.
        const bool shapeOnly = a.flag("shape");
        for (const SymEntity& e : b->entities)
            if (!shapeOnly || !e.entity.tryAs<AttDefGeom>())
                m_block.entities.push_back(e);
        return true;
    }

    bool entity(const std::string& word, const Args& a, Entity& e, std::string& insertName,
                std::string& error) {
        std::vector<double> v;
        if (word == "line") {
            if (!a.numbers(0, 4, v))
                return false;
            e.geom = LineGeom{{v[0], v[1]}, {v[2], v[3]}};
        } else if (word == "pline" || word == "ring" || word == "fill") {
            // numbers() may already have written a more exact message; only when the count test
            // fails first is the general one set.
            if (a.size() < 4 || a.size() % 2 != 0 || !a.numbers(0, a.size(), v)) {
                if (error.empty())
                    error = word + " çift sayıda, en az dört sayı ister";
                return false;
            }
            if (word == "fill")
                e.geom = solidFill(polyline(v, true).vertices);
            else
                e.geom = polyline(v, word == "ring");
        } else if (word == "rect") {
            if (!a.numbers(0, 4, v))
                return false;
            // The corners in order: (x1,y1), (x2,y1), (x2,y2), (x1,y2). For example, rect 0 0 4 2
            // gives (0,0), (4,0), (4,2), (0,2), closed.
            e.geom = polyline({v[0], v[1], v[2], v[1], v[2], v[3], v[0], v[3]}, true);
        } else if (word == "circle") {
            if (!a.numbers(0, 3, v))
                return false;
            e.geom = CircleGeom{{v[0], v[1]}, v[2]};
        } else if (word == "arc") {
            if (!a.numbers(0, 5, v))
                return false;
            e.geom = ArcGeom{{v[0], v[1]}, v[2], v[3] * kDegree, v[4] * kDegree};
        } else if (word == "disc") {
            if (!a.numbers(0, 3, v))
                return false;
            // Two half circles: bulge 1 is a half turn counter-clockwise.
            e.geom = solidFill({{{v[0] - v[2], v[1]}, 1}, {{v[0] + v[2], v[1]}, 1}});
        } else if (word == "sector") {
            if (!a.numbers(0, 5, v))
                return false;
            // A filled slice of a circle: the centre, the arc's ends; the bulge of an arc is
            // tan(sweep / 4).
            const double a0 = v[3] * kDegree, a1 = v[4] * kDegree;
            const Point c{v[0], v[1]};
            e.geom = solidFill(
                {{c, 0}, {polar(c, a0, v[2]), std::tan((a1 - a0) / 4)}, {polar(c, a1, v[2]), 0}});
        } else if (word == "text") {
            TextGeom t;
            // The three numbers X Y H come before the quoted text, which is value 3.
            if (!a.numbers(0, 3, v) || !a.quoted(3, t.text) || !textPlacement(a, v, t, error) ||
                !a.onlyKnownOptions({"rot", "align"}))
                return false;
            e.geom = t;
        } else if (word == "attdef") {
            AttDefGeom d;
            // The tag must be an unquoted first value, followed by the quoted default and the
            // three numbers.
            if (a.size() < 5 || a.at(0).quoted) {
                error = "attdef ETİKET \"değer\" X Y H biçiminde olmalı";
                return false;
            }
            d.tag = a.at(0).text;
            if (!a.quoted(1, d.text.text) || !a.numbers(2, 3, v) ||
                !textPlacement(a, v, d.text, error) ||
                !a.onlyKnownOptions({"rot", "align", "prompt"}))
                return false;
            // Empty when no prompt= is given.
            d.prompt = a.option("prompt");
            if (a.flag("hidden"))
                d.flags |= AttributeFlags::Hidden;
            e.geom = d;
        } else if (word == "insert") {
            InsertGeom ins;
            double scale = 1, rot = 0;
            // One scale= sets x, y and z alike; without options the reference is at scale 1 with
            // rotation 0.
            if (!a.quoted(0, insertName) || !a.numbers(1, 2, v) || !a.option("scale", scale) ||
                !a.option("rot", rot) || !a.onlyKnownOptions({"scale", "rot"}))
                return false;
            // Only blocks defined earlier in this file, or taken with use, can be inserted.
            if (!m_lib.find(insertName)) {
                error = "\"" + insertName + "\" daha önce tanımlanmadı";
                return false;
            }
            ins.position = {v[0], v[1]};
            ins.xScale = ins.yScale = ins.zScale = scale;
            ins.rotation = rot * kDegree;
            e.geom = ins;
        } else {
            error = "bilinmeyen komut " + word;
            return false;
        }
        return true;
    }

    static bool textPlacement(const Args& a, const std::vector<double>& v, TextGeom& t,
                              std::string& error) {
        double rot = 0;
        // A height of zero or below is rejected before any option is read.
        if (v[2] <= 0) {
            error = "yazı yüksekliği sıfırdan büyük olmalı";
            return false;
        }
        if (!a.option("rot", rot) || !alignment(a.option("align"), t.halign, error))
            return false;
        t.position = t.alignPoint = {v[0], v[1]};
        t.height = v[2];
        t.rotation = rot * kDegree;
        // Only the middle alignment changes valign; every other alignment keeps TextGeom's
        // default.
        if (t.halign == 4)
            t.valign = 0;
        return true;
    }

    std::string m_file;
    // A reference to the caller's map, which must outlive the parser.
    const std::map<std::string, SymLibrary>& m_others;
    SymLibrary m_lib;
    SymBlock m_block;
    std::string m_layer = "0";
    bool m_open = false;
    // Counts from 1 after its increment in run(), and is used in messages and in where.
    int m_line = 0;
};

} // namespace

// Linear search that returns the first match; the pointer stays valid only while blocks is not
// changed.
const SymBlock* SymLibrary::find(const std::string& blockName) const {
    for (const SymBlock& b : blocks)
        if (b.name == blockName)
            return &b;
    return nullptr;
}

std::optional<SymLibrary> parseSymLibrary(const std::string& text, const std::string& fileName,
                                          const std::map<std::string, SymLibrary>& others,
                                          std::string& error) {
    Parser p(fileName, others);
    auto lib = p.run(text, error);
    if (lib) {
        // The name is the file's stem: text after the last '/' up to the first '.', so
        // "defs/sembol.sym" gives "sembol" and "a.b.sym" gives "a".
        const size_t slash = fileName.find_last_of('/');
        std::string stem = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
        lib->name = stem.substr(0, stem.find('.'));
    }
    return lib;
}

} // namespace dvp::symgen
