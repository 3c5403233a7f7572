// Reading .lin linetype files (see linetype_file.h).
#include "files/linetype_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/text_case.h"
#include "model/cp1254.h"

namespace dvp {

namespace {

// Strips spaces, tabs and carriage returns from both ends; a string of only these gives an empty
// view. The result points into the input.
std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits a pattern line at commas that are not inside brackets.
std::vector<std::string_view> splitFields(std::string_view s, bool& unbalanced) {
    std::vector<std::string_view> out;
    int depth = 0;
    size_t start = 0;
    unbalanced = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[')
            ++depth;
        else if (s[i] == ']')
            depth = depth > 0 ? depth - 1 : (unbalanced = true, 0);
        else if (s[i] == ',' && depth == 0) {
            out.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0)
        unbalanced = true;
    // The last field is always pushed, so "A," gives two fields, the second empty.
    out.push_back(trim(s.substr(start)));
    return out;
}

// A leading '+' is dropped first. Then the whole text must be one finite number: "+1.5" gives 1.5,
// while "1.5x", "inf" or an empty field give nothing.
std::optional<double> number(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<Linetype> LinetypeFile::find(std::string_view name) const {
    for (const Linetype& lt : linetypes)
        if (equalsIgnoreCase(lt.name, name))
            return lt;
    return std::nullopt;
}

LinetypeFile parseLinetypes(std::string_view raw) {
    std::string converted;
    // Text that is not valid UTF-8 is treated as code page 1254. converted owns the bytes raw then
    // points to, so it must outlive the loop.
    if (!isValidUtf8(raw)) {
        converted = cp1254ToUtf8(raw);
        raw = converted;
    }
    if (raw.substr(0, 3) == "\xEF\xBB\xBF")
        raw.remove_prefix(3);

    LinetypeFile file;
    // current holds a parsed header until its pattern line arrives. finishHeader reports a header
    // still waiting when the next header or the end of the text comes.
    std::optional<Linetype> current; // a header waiting for its pattern line
    size_t currentLine = 0;
    auto problem = [&](size_t line, const std::string& what) {
        file.problems.push_back("satır " + std::to_string(line) + ": " + what);
    };
    auto finishHeader = [&]() {
        if (current)
            problem(currentLine, "\"" + current->name + "\" çizgi tipinin deseni yok");
        current.reset();
    };

    size_t lineNo = 0;
    size_t pos = 0;
    // The loop runs while pos <= size so that a last line without a newline is read. For "a\nb",
    // the first pass reads "a" and sets pos to 2; the second reads "b" and sets pos to 4, which
    // ends the loop.
    while (pos <= raw.size()) {
        const size_t eol = raw.find('\n', pos);
        const size_t len = eol == std::string_view::npos ? std::string_view::npos : eol - pos;
        const std::string_view line = trim(raw.substr(pos, len));
        pos = eol == std::string_view::npos ? raw.size() + 1 : eol + 1;
        ++lineNo;
        if (line.empty() || line.substr(0, 2) == ";;")
            continue;
        if (line.front() == '*') {
            finishHeader();
            const std::string_view body = line.substr(1);
            const size_t comma = body.find(',');
            Linetype lt;
            lt.name = std::string(trim(body.substr(0, comma)));
            if (comma != std::string_view::npos)
                lt.description = std::string(trim(body.substr(comma + 1)));
            // The nameless header is dropped after finishHeader has cleared current, so its
            // pattern line that follows is reported as a line without a header.
            if (lt.name.empty()) {
                problem(lineNo, "çizgi tipinin adı yok");
                continue;
            }
            current = std::move(lt);
            currentLine = lineNo;
            continue;
        }
        if (!current) {
            problem(lineNo, "başlığı olmayan satır");
            continue;
        }
        bool unbalanced = false;
        const std::vector<std::string_view> fields = splitFields(line, unbalanced);
        // The first field must be "A" in either case. A bad pattern drops its header so that the
        // next line is not taken as that header's pattern.
        if (unbalanced || fields.empty() || !equalsIgnoreCase(fields[0], "A")) {
            problem(lineNo, "\"" + current->name + "\" çizgi tipinin deseni okunamadı");
            current.reset();
            continue;
        }
        bool ok = true;
        std::vector<double> pattern;
        // Empty fields are skipped, so "A,0.5,,-0.25" gives {0.5, -0.25}. Any other field that is
        // not a number rejects the whole line.
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string_view f = fields[i];
            if (f.empty())
                continue;
            if (f.front() == '[')
                continue; // a shape or text element: not part of the dash pattern here
            if (auto v = number(f))
                pattern.push_back(*v);
            else
                ok = false;
        }
        if (!ok || pattern.empty()) {
            problem(lineNo, "\"" + current->name + "\" çizgi tipinin deseni okunamadı");
            current.reset();
            continue;
        }
        current->pattern = std::move(pattern);
        // A name already in the file keeps the earlier definition. The later one is dropped
        // without a problem entry.
        const bool duplicate = file.find(current->name).has_value();
        if (!duplicate)
            file.linetypes.push_back(std::move(*current));
        current.reset();
    }
    // Reports a last header whose pattern never came.
    finishHeader();
    return file;
}

bool readLinetypeFile(const std::string& path, LinetypeFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Çizgi tipi dosyası açılamadı: " + path;
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // Problems inside the text do not fail the read; they are listed in out.problems, and out is
    // replaced as a whole.
    out = parseLinetypes(buf.str());
    return true;
}

} // namespace dvp
