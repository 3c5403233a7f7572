// Workbook reading (liborcus for .xlsx/.ods, FreeXL for .xls) and writing (libxlsxwriter).
#include "files/workbook.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <freexl.h>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <xlsxwriter.h>
#include <zlib.h>

#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp {

namespace fs = std::filesystem;
namespace ss = orcus::spreadsheet;

// ---- Cells and sheets ----------------------------------------------------------------------

std::string Cell::asText() const {
    switch (type) {
    case Type::Number:
        return formatNumber(number);
    case Type::Text:
        return text;
    default:
        return {};
    }
}

std::optional<double> Cell::asNumber() const {
    if (type == Type::Number)
        return number;
    if (type == Type::Text)
        return parseDialogNumber(text);
    return std::nullopt;
}

// One shared empty cell lives for the whole program, so the returned reference stays valid for
// callers that keep it.
const Cell& Sheet::at(size_t row, size_t column) const {
    static const Cell empty;
    // Rows can differ in length, so the column is checked against this row only; anything past the
    // data reads as the empty cell.
    if (row >= rows.size() || column >= rows[row].size())
        return empty;
    return rows[row][column];
}

void Sheet::set(size_t row, size_t column, Cell value) {
    // Growing fills with default (Empty) cells: set(2, 3, x) on an empty sheet makes three rows,
    // leaves rows 0 and 1 as empty vectors, and gives row 2 four cells of which only the last
    // holds x.
    if (rows.size() <= row)
        rows.resize(row + 1);
    if (rows[row].size() <= column)
        rows[row].resize(column + 1);
    rows[row][column] = std::move(value);
}

namespace {

// Only one trailing "$" is removed: "Sayfa4$" gives "Sayfa4", "A$$" gives "A$".
std::string_view plainSheetName(std::string_view name) {
    if (!name.empty() && name.back() == '$')
        name.remove_suffix(1);
    return name;
}

} // namespace

// The first sheet whose name matches wins, so when two names differ only by case or a trailing "$"
// the later one is never found. Pointers returned here point into the sheets vector and become
// invalid once a sheet is added.
const Sheet* Workbook::sheet(std::string_view name) const {
    for (const Sheet& s : sheets)
        if (equalsIgnoreCase(plainSheetName(s.name), plainSheetName(name)))
            return &s;
    return nullptr;
}

Sheet* Workbook::sheet(std::string_view name) {
    // Reuses the const search so both overloads match names the same way.
    return const_cast<Sheet*>(std::as_const(*this).sheet(name));
}

Sheet& Workbook::sheetOrAdd(std::string_view name) {
    if (Sheet* s = sheet(name))
        return *s;
    // The stored name has its trailing "$" removed. push_back may move every sheet, so pointers or
    // references obtained earlier from sheet() or sheetOrAdd() must not be kept across this call.
    sheets.push_back({std::string(plainSheetName(name)), {}});
    return sheets.back();
}

// ---- Reading .xlsx and .ods ----------------------------------------------------------------

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d) {
    // The year is counted from March so that the leap day falls at its end; January and February
    // belong to the previous year here.
    y -= m <= 2;
    // A 400-year era holds exactly 146097 days; subtracting 399 makes the division round down for
    // negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1: for January m + 9 = 10 gives (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, so daysFromCivil(1970, 1, 1) traces
    // to era 4, yoe 369, doy 306, doe 135080 and 4 × 146097 + 135080 − 719468 = 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// A date and time as the spreadsheet serial number (days since 1899-12-30).
double serialDate(int year, int month, int day, int hour, int minute, double second) {
    // daysFromCivil(1899, 12, 30) is −25569, so 2000-01-01 at 12:00 gives 10957 + 25569 = 36526
    // days plus 0.5 for the time, 36526.5.
    const long days = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
    return days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// Collects the shared strings in the order the reader supplies them; the position in `strings` is
// the id that set_string cells later refer to through PendingString.
class StringPool : public ss::iface::import_shared_strings {
public:
    std::vector<std::string> strings;

    // append never deduplicates: the same text appended twice gets two ids.
    size_t append(std::string_view s) override {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    // add reuses an existing id only for text that came in through add; texts from append or
    // commit_segments are not in m_index and are never matched here.
    size_t add(std::string_view s) override {
        auto it = m_index.find(std::string(s));
        if (it != m_index.end())
            return it->second;
        const size_t i = append(s);
        // The map keeps its own copy of the key, so the strings vector may reallocate later
        // without affecting lookups.
        m_index.emplace(strings.back(), i);
        return i;
    }
    // Rich-text formatting is dropped; only the segments' characters are kept.
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments += s; }
    // The segments of one rich-text string are joined in arrival order and stored as a single
    // entry; clearing afterwards starts the next string empty.
    size_t commit_segments() override {
        const size_t i = append(m_segments);
        m_segments.clear();
        return i;
    }

private:
    std::unordered_map<std::string, size_t> m_index;
    std::string m_segments;
};

// Text cells refer to the string pool; they are resolved when the import is finished.
struct PendingString {
    // An index into Workbook::sheets, not a pointer, because sheets are still being appended while
    // strings are pending.
    size_t sheet;
    size_t row, column;
    // An id into StringPool::strings; finalize ignores ids outside the pool.
    size_t index;
};

class SheetImport;

// Keeps only each formula's cached result and drops the formula text; the reader calls
// set_position, then a result setter, then commit for each formula cell.
class FormulaImport : public ss::iface::import_formula {
public:
    explicit FormulaImport(SheetImport& sheet) : m_sheet(sheet) {}
    void set_position(ss::row_t row, ss::col_t col) override {
        m_row = row;
        m_col = col;
        // Resetting here means a formula that reports no result commits an Empty cell instead of
        // the previous formula's value.
        m_result = Cell();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view v) override { m_result = Cell::of(std::string(v)); }
    void set_result_value(double v) override { m_result = Cell::of(v); }
    // Booleans become the numbers 1 and 0, as in set_bool.
    void set_result_bool(bool v) override { m_result = Cell::of(v ? 1.0 : 0.0); }
    void set_result_empty() override { m_result = Cell(); }
    void commit() override;

private:
    SheetImport& m_sheet;
    ss::row_t m_row = 0;
    ss::col_t m_col = 0;
    Cell m_result;
};

// Writes cells straight into one Sheet of the workbook being built; the sheet is addressed by
// index because Factory::append_sheet pushes further sheets onto the same vector, which can move
// them.
class SheetImport : public ss::iface::import_sheet {
public:
    SheetImport(std::vector<Sheet>& sheets, size_t index, std::vector<PendingString>& pending)
        : m_sheets(sheets), m_index(index), m_pending(pending), m_formula(*this) {}

    // Negative coordinates from the reader are dropped rather than cast to huge size_t values.
    void put(ss::row_t row, ss::col_t col, Cell c) {
        if (row >= 0 && col >= 0)
            m_sheets[m_index].set(static_cast<size_t>(row), static_cast<size_t>(col), std::move(c));
    }

    ss::iface::import_formula* get_formula() override { return &m_formula; }
    // A cell counts as a number only when from_chars consumes the whole text in its
    // locale-independent form: "12.5" gives 12.5 and "1e3" gives 1000, while "12,5", " 7" or "7
    // kg" stay text.
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        double v = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && ptr == s.data() + s.size() && !s.empty())
            put(row, col, Cell::of(v));
        else
            put(row, col, Cell::of(std::string(s)));
    }
    // The text is not known until the shared strings are complete, so an empty text cell holds the
    // place and the pool id is queued for Factory::finalize.
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
        if (row < 0 || col < 0)
            return;
        put(row, col, Cell::of(std::string()));
        m_pending.push_back({m_index, size_t(row), size_t(col), size_t(sindex)});
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override {
        put(row, col, Cell::of(value));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(row, col, Cell::of(value ? 1.0 : 0.0));
    }
    // Dates become serial numbers, so an .xlsx or .ods date cell reads as a Number, unlike the
    // .xls path where FreeXL's dates stay text.
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        put(row, col, Cell::of(serialDate(year, month, day, hour, minute, second)));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    // Copies the cell at (row, col) into the `count` rows below it: row 4 with count 3 fills rows
    // 5, 6 and 7.
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        if (row < 0 || col < 0)
            return;
        // A copy, not a reference: put may grow the rows and would invalidate a reference returned
        // by at().
        const Cell c = m_sheets[m_index].at(size_t(row), size_t(col));
        for (ss::row_t i = 1; i <= count; ++i)
            put(row + i, col, c);
    }
    // The same limits of 1048576 rows and 16384 columns that resolve_range uses for whole rows and
    // columns.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    std::vector<Sheet>& m_sheets;
    size_t m_index;
    std::vector<PendingString>& m_pending;
    FormulaImport m_formula;
};

void FormulaImport::commit() {
    // Results go through put, so a formula at a negative position is dropped like any other cell.
    m_sheet.put(m_row, m_col, m_result);
}

// Cell addresses in the A1 form of the xlsx files ("B3", "$C$10", "Sayfa1!A1:C4").
class A1Resolver : public ss::iface::import_reference_resolver {
public:
    // Any sheet prefix up to the last "!" is dropped and the sheet index stays 0. "$C$10" traces
    // to column C = 3 and row 10, returned as column 2 and row 9 counted from 0; a missing part
    // stays −1, so "AA" gives column 26 with row −1.
    ss::src_address_t resolve_address(std::string_view a) override {
        const size_t bang = a.rfind('!');
        if (bang != std::string_view::npos)
            a.remove_prefix(bang + 1);
        ss::src_address_t out{0, -1, -1};
        size_t i = 0;
        if (i < a.size() && a[i] == '$')
            ++i;
        long col = 0;
        bool haveCol = false;
        // Letters build a base-26 number with A = 1: "AB" is 1 × 26 + 2 = 28. A value past 1 << 20
        // ends the loop with an exception before the long can grow further.
        for (; i < a.size() && std::isalpha(static_cast<unsigned char>(a[i])); ++i) {
            col = col * 26 + (std::toupper(static_cast<unsigned char>(a[i])) - 'A' + 1);
            haveCol = true;
            if (col > 1 << 20)
                throw std::invalid_argument("hücre adresi okunamadı");
        }
        if (i < a.size() && a[i] == '$')
            ++i;
        long row = 0;
        bool haveRow = false;
        for (; i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])); ++i) {
            row = row * 10 + (a[i] - '0');
            haveRow = true;
            if (row > 1 << 21)
                throw std::invalid_argument("hücre adresi okunamadı");
        }
        // Trailing characters, an address with neither letters nor digits, and row 0 (there is no
        // "A0") are all refused by exception, which readWithOrcus turns into the error detail.
        if (i != a.size() || (!haveCol && !haveRow) || (haveRow && row == 0))
            throw std::invalid_argument("hücre adresi okunamadı");
        out.column = haveCol ? static_cast<ss::col_t>(col - 1) : -1;
        out.row = haveRow ? static_cast<ss::row_t>(row - 1) : -1;
        return out;
    }
    ss::src_range_t resolve_range(std::string_view r) override {
        const size_t colon = r.find(':');
        ss::src_range_t out;
        // Without a colon, substr(0, npos) takes the whole text and the range is that one cell.
        out.first = resolve_address(r.substr(0, colon));
        out.last =
            colon == std::string_view::npos ? out.first : resolve_address(r.substr(colon + 1));
        // Whole rows or columns ("A:C", "2:5").
        if (out.first.row < 0 || out.last.row < 0) {
            // If either end lacks a row, both ends span all rows: "A:C" becomes rows 0 to 1048575
            // in columns 0 to 2.
            out.first.row = 0;
            out.last.row = 1048575;
        }
        if (out.first.column < 0 || out.last.column < 0) {
            // Likewise "2:5" spans columns 0 to 16383 in rows 1 to 4.
            out.first.column = 0;
            out.last.column = 16383;
        }
        return out;
    }
};

// Hands liborcus the pool, the resolver and one SheetImport per sheet; the text of set_string
// cells is filled in only by finalize, when the import is finished.
class Factory : public ss::iface::import_factory {
public:
    explicit Factory(Workbook& wb) : m_wb(wb) {}

    ss::iface::import_shared_strings* get_shared_strings() override { return &m_pool; }
    ss::iface::import_reference_resolver*
    get_reference_resolver(ss::formula_ref_context_t) override {
        return &m_resolver;
    }
    // wb.sheets and m_imports grow together, so index i names the same sheet in both; this relies
    // on the workbook starting empty, as readWorkbook passes a fresh one.
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
        m_wb.sheets.push_back({std::string(name), {}});
        m_imports.push_back(
            std::make_unique<SheetImport>(m_wb.sheets, m_wb.sheets.size() - 1, m_pending));
        return m_imports.back().get();
    }
    // An exact, case-sensitive name match, unlike Workbook::sheet.
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (size_t i = 0; i < m_wb.sheets.size(); ++i)
            if (m_wb.sheets[i].name == name)
                return m_imports[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        // Negative or unknown indexes give nullptr.
        return index >= 0 && size_t(index) < m_imports.size() ? m_imports[index].get() : nullptr;
    }
    void finalize() override {
        // Pending entries whose id lies outside the pool keep their empty text placeholder.
        for (const PendingString& p : m_pending)
            if (p.index < m_pool.strings.size())
                m_wb.sheets[p.sheet].set(p.row, p.column, Cell::of(m_pool.strings[p.index]));
        // Cleared so that a second finalize does not rewrite the cells.
        m_pending.clear();
    }

private:
    Workbook& m_wb;
    StringPool m_pool;
    A1Resolver m_resolver;
    std::vector<PendingString> m_pending;
    std::vector<std::unique_ptr<SheetImport>> m_imports;
};

enum class Format { Unknown, Xlsx, Ods, Xls };

// Decides by the leading bytes, never by extension; an unreadable file, or one shorter than the
// checked prefixes, yields Unknown because gcount is then short.
Format detectFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[128] = {};
    in.read(head, sizeof head);
    const std::string_view h(head, static_cast<size_t>(in.gcount()));
    // These eight leading bytes select the .xls reader.
    if (h.size() >= 8 && h.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return Format::Xls;
    // A zip local header is 30 bytes and the entry name follows it, so a first entry named
    // "mimetype" puts that word at offset 30; the media type text must also appear within the
    // first 128 bytes.
    if (h.size() >= 4 && h.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        // An OpenDocument package starts with its uncompressed "mimetype" entry.
        if (h.size() >= 38 && h.substr(30, 8) == "mimetype" &&
            h.find("opendocument.spreadsheet") != std::string_view::npos)
            return Format::Ods;
        // Any other zip package, including one that is no workbook at all, goes on to the xlsx
        // reader, which then reports its own error.
        return Format::Xlsx;
    }
    return Format::Unknown;
}

// Any exception from liborcus or the A1 resolver becomes `detail`; sheets already added to wb stay
// there, and readWorkbook then discards that workbook.
bool readWithOrcus(const std::string& path, Format format, Workbook& wb, std::string& detail) {
    try {
        Factory factory(wb);
        if (format == Format::Ods) {
            orcus::orcus_ods reader(&factory);
            reader.read_file(path);
        } else {
            orcus::orcus_xlsx reader(&factory);
            reader.read_file(path);
        }
        return true;
    } catch (const std::exception& e) {
        detail = e.what();
    } catch (...) {
        detail = "bilinmeyen hata";
    }
    return false;
}

// ---- Reading .xls --------------------------------------------------------------------------

bool readWithFreeXl(const std::string& path, Workbook& wb, std::string& detail) {
    const void* handle = nullptr;
    // A failed open may still hand back a handle, which is closed here because Closer is set up
    // only after success.
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        detail = "dosya Excel 97 biçiminde okunamadı";
        return false;
    }
    // Closes the handle on every return below, including the early failures.
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};

    // If the password query itself fails the file is read anyway; only a reported non-plain state
    // refuses it.
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info != FREEXL_BIFF_PLAIN) {
        detail = "dosya parola ile korunuyor";
        return false;
    }
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        detail = "sayfa sayısı okunamadı";
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        // Sheet indexes are passed to FreeXL as unsigned short.
        const unsigned short index = static_cast<unsigned short>(i);
        if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle, index) != FREEXL_OK) {
            detail = "sayfa okunamadı";
            return false;
        }
        Sheet sheet;
        sheet.name = name ? name : "";
        unsigned int rows = 0;
        unsigned short cols = 0;
        // When FreeXL reports no dimensions, rows and cols stay 0 and the sheet is added without
        // cells.
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // Cells FreeXL cannot return are skipped and stay Empty.
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    continue;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    sheet.set(r, c, Cell::of(static_cast<double>(v.value.int_value)));
                    break;
                case FREEXL_CELL_DOUBLE:
                    sheet.set(r, c, Cell::of(v.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times arrive as text from FreeXL and are kept as text, not converted
                // to serial numbers as on the .xlsx path.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    const char* t = v.value.text_value;
                    sheet.set(r, c, Cell::of(std::string(t ? t : "")));
                    break;
                }
                // Other types, such as blank cells, leave the cell unset.
                default:
                    break;
                }
            }
        // Sheets are appended in FreeXL's order; a failure on a later sheet returns false with
        // earlier sheets already in wb, which readWorkbook then discards.
        wb.sheets.push_back(std::move(sheet));
    }
    return true;
}

} // namespace

namespace {

// The sizes that the zip directory of an .xlsx or .ods claims, checked before the reader
// trusts them: a damaged or hostile file that claims an entry larger than the whole file, or
// one that would inflate beyond any workbook, is refused instead of the reader reserving
// gigabytes for it; so is an entry whose data does not unpack to what the directory says.
// A file without a readable directory is left to the reader.
constexpr uint64_t kMaxWorkbookEntry = 256u << 20;

// Reads four bytes little-endian, as zip stores them: 50 4B 05 06 gives 0x06054b50. The caller
// must ensure at + 3 is inside the string.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
// Two bytes little-endian; the caller must ensure at + 1 is inside the string.
uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Whether an entry's data, at `at` in the file, unpacks to exactly `unpacked` bytes with the
// directory's check sum. Stored and deflated entries are all a workbook holds.
bool entrySound(const std::string& bytes, size_t at, uint64_t packed, uint64_t unpacked,
                uint16_t method, uint32_t crc) {
    // The entry's data must lie wholly inside the file.
    if (at + packed > bytes.size())
        return false;
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data() + at);
    // Method 0 is stored data, which must be exactly as long as the unpacked size and match the
    // CRC-32.
    if (method == 0)
        return packed == unpacked && ::crc32(0, data, static_cast<uInt>(packed)) == crc;
    // Method 8 is deflate; any other method is refused.
    if (method != 8)
        return false;
    // The output buffer is exactly the claimed size, which the caller has capped at
    // kMaxWorkbookEntry, so that cap bounds what is allocated.
    std::string out(unpacked, '\0');
    z_stream z{};
    // Negative window bits select raw deflate without a zlib header, which is how zip stores
    // deflated data.
    if (::inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(packed);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(unpacked);
    // A single Z_FINISH call: data that would unpack to more than the buffer ends without
    // Z_STREAM_END, and data that ends early leaves produced below unpacked; both count as
    // unsound.
    const int rc = ::inflate(&z, Z_FINISH);
    const uint64_t produced = z.total_out;
    ::inflateEnd(&z);
    return rc == Z_STREAM_END && produced == unpacked &&
           ::crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(unpacked)) ==
               crc;
}

// Returns true both for a sound package and for a file with no end record at all, leaving the
// latter to liborcus; every false return sets detail. The whole file is read into memory for the
// checks.
bool zipSizesPlausible(const std::string& path, std::string& detail) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t size = bytes.size();
    // Too short to hold an end record, so there is nothing to check.
    if (size < 22)
        return true;
    // The end-of-directory record: the last 22 bytes plus a comment of up to 65535.
    size_t end = std::string::npos;
    // Scans backward from the last possible start; the post-decrement in the condition makes the
    // first i equal size − 22, so for a 1000-byte file it is 978, and the scan stops once the
    // largest comment is covered.
    for (size_t i = size - 22 + 1; i-- > 0 && size - i <= 22 + 65535;)
        if (le32(bytes, i) == 0x06054b50) {
            end = i;
            break;
        }
    if (end == std::string::npos)
        return true;
    // Offsets within the end record: 10 total entries, 12 directory size, 16 directory offset; 8
    // is the entry count on this disk and 4 and 6 the disk numbers, checked below.
    const size_t entries = le16(bytes, end + 10);
    const uint64_t dirSize = le32(bytes, end + 12);
    const uint64_t dirOffset = le32(bytes, end + 16);
    // Both values are 32-bit, held in 64 bits, so their sum cannot wrap.
    if (dirOffset + dirSize > size) {
        detail = "zip dizini dosyanın dışını gösteriyor";
        return false;
    }
    // The directory is walked by its size, not by the count the end record gives: a count
    // that disagrees with the headers there (a damaged count of 0 hid a 4 GB entry) is refused.
    if (le16(bytes, end + 8) != entries) {
        detail = "zip dizini bozuk";
        return false;
    }
    size_t at = dirOffset;
    size_t n = 0;
    // n counts the headers actually walked, compared with `entries` after the loop.
    for (; at < dirOffset + dirSize; ++n) {
        // Each directory header has 46 fixed bytes starting with its signature; a walk that runs
        // off the file or lands elsewhere is refused.
        if (at + 46 > size || le32(bytes, at) != 0x02014b50) {
            detail = "zip dizini bozuk";
            return false;
        }
        // Header offsets: 10 method, 16 CRC-32, 20 packed size, 24 unpacked size, 28, 30 and 32
        // the name, extra and comment lengths, 42 the offset of the entry's local header.
        const uint64_t packed = le32(bytes, at + 20);
        const uint64_t unpacked = le32(bytes, at + 24);
        // A packed size larger than the file cannot be real, and an unpacked size over
        // kMaxWorkbookEntry (256 MiB) is refused before entrySound allocates it.
        if (packed > size || unpacked > kMaxWorkbookEntry) {
            detail = "zip dizinindeki boyutlar dosyayla uyuşmuyor";
            return false;
        }
        // Every entry must unpack whole with its check sum: the reader is never handed the
        // garbage of a damaged stream (a broken download, a bad disk).
        const size_t local = le32(bytes, at + 42);
        // The local header has 30 fixed bytes followed by its own name and extra field, whose
        // lengths at 26 and 28 can differ from the directory's, so the data offset is taken from
        // the local header.
        if (local + 30 > size || le32(bytes, local) != 0x04034b50 ||
            !entrySound(bytes,
                        local + 30 + size_t(le16(bytes, local + 26)) + le16(bytes, local + 28),
                        packed, unpacked, le16(bytes, at + 10), le32(bytes, at + 16))) {
            detail = "zip içeriği bozuk";
            return false;
        }
        // Steps over the fixed part and the three variable fields to the next header.
        at += 46 + size_t(le16(bytes, at + 28)) + le16(bytes, at + 30) + le16(bytes, at + 32);
    }
    // A workbook package always holds entries, and on one disk: an end record that counts none
    // (found by fuzzing: liborcus then read the headers past it and allocated 4 GB) or that
    // names another disk is no workbook.
    if (entries == 0 || le16(bytes, end + 4) != 0 || le16(bytes, end + 6) != 0) {
        detail = "zip dizini boş ya da bozuk";
        return false;
    }
    // A directory header right after the claimed end means the directory is longer than the
    // end record says: another reader would walk on into entries this check never saw.
    const bool more = at + 4 <= size && le32(bytes, at) == 0x02014b50;
    // The walk must land exactly on the directory's end after exactly `entries` headers; a walk
    // that overshoots, or a count that disagrees, is refused.
    if (n != entries || at != dirOffset + dirSize || more) {
        detail = "zip dizini bozuk";
        return false;
    }
    return true;
}

} // namespace

// `out` is replaced only on success; on any failure it is left as it was and `error` holds the
// path and the reason.
bool readWorkbook(const std::string& path, Workbook& out, std::string& error) {
    std::error_code ec;
    // A missing path, a directory or a status error all give the not-found message.
    if (!fs::is_regular_file(path, ec)) {
        error = "Çalışma kitabı bulunamadı: " + path;
        return false;
    }
    const Format format = detectFormat(path);
    if (format == Format::Unknown) {
        error = "Çalışma kitabının biçimi tanınmadı: " + path;
        return false;
    }
    Workbook wb;
    std::string detail;
    // .xls files skip the zip checks; for zip packages && makes liborcus run only after
    // zipSizesPlausible accepts the file.
    const bool ok = format == Format::Xls ? readWithFreeXl(path, wb, detail)
                                          : zipSizesPlausible(path, detail) &&
                                                readWithOrcus(path, format, wb, detail);
    if (!ok) {
        error = "Çalışma kitabı okunamadı: " + path + " (" + detail + ")";
        return false;
    }
    out = std::move(wb);
    return true;
}

// ---- Writing .xlsx -------------------------------------------------------------------------

namespace {

const char* lxwText(lxw_error e) {
    return lxw_strerror(e);
}

// Opens the finished file by name and asks the system to write its data to the disk; a failure to
// open or to sync gives false.
bool flushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Whenever a step before the rename fails, the target stays untouched and the working file is
// removed through `fail`.
bool writeWorkbook(const std::string& path, const Workbook& workbook, std::string& error) {
    const fs::path target(path);
    fs::path dir = target.parent_path();
    // A bare file name gets "." so the working file lands in the current directory: "proje.xlsx"
    // gives "./.proje.xlsx.XXXXXX".
    if (dir.empty())
        dir = ".";
    // A unique working name beside the target, so the rename stays on one file system.
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X's and creates the file, so two writes to the same target never
    // share a working name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "Çalışma kitabı yazılamadı: " + path + " (klasöre yazılamıyor)";
        return false;
    }
    ::close(fd);
    const std::string working = pattern;
    // Every failure after mkstemp goes through here, so the working file does not outlive a failed
    // write.
    auto fail = [&](const std::string& detail) {
        std::error_code ec;
        fs::remove(working, ec);
        error = "Çalışma kitabı yazılamadı: " + path + " (" + detail + ")";
        return false;
    };

    lxw_workbook* wb = workbook_new(working.c_str());
    if (!wb)
        return fail("dosya oluşturulamadı");
    std::string problem;
    // The first problem stops all three loops: the column loop breaks, the row loop checks
    // problem.empty(), and the sheet loop breaks below.
    for (const Sheet& sheet : workbook.sheets) {
        // A name libxlsxwriter rejects gives a null worksheet.
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
        if (!ws) {
            problem = "geçersiz sayfa adı \"" + sheet.name + "\"";
            break;
        }
        for (size_t r = 0; r < sheet.rows.size() && problem.empty(); ++r)
            for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const Cell& cell = sheet.rows[r][c];
                lxw_error e = LXW_NO_ERROR;
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                // Empty cells are skipped; only finite numbers are written as numbers, while other
                // Number cells and all Text cells are written through asText.
                if (cell.type == Cell::Type::Number && std::isfinite(cell.number))
                    e = worksheet_write_number(ws, row, col, cell.number, nullptr);
                else if (cell.type != Cell::Type::Empty)
                    e = worksheet_write_string(ws, row, col, cell.asText().c_str(), nullptr);
                if (e != LXW_NO_ERROR) {
                    // Rows are reported counted from 1: r = 0 is "satır 1".
                    problem = std::string(sheet.name) + " sayfası, satır " + std::to_string(r + 1) +
                              ": " + lxwText(e);
                    break;
                }
            }
        if (!problem.empty())
            break;
    }
    // workbook_close runs even after a problem, since it is what releases `wb`; its own error is
    // reported only when no earlier problem was found.
    const lxw_error closed = workbook_close(wb);
    if (!problem.empty())
        return fail(problem);
    if (closed != LXW_NO_ERROR)
        return fail(lxwText(closed));
    // The data is synced before the rename makes the file the target.
    if (!flushToDisk(working))
        return fail("dosya diske yazılamadı");
    // The new file keeps the permissions of the one it replaces (mkstemp made it private).
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    // Without an existing target the file gets owner read and write plus read for group and others
    // (0644).
    const fs::perms perms = fs::exists(old) ? old.permissions()
                                            : fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read;
    fs::permissions(working, perms, ec);
    // A rename within one directory replaces the target in one step. The error_code from
    // permissions is overwritten here, as rename clears it on success, so only a failed rename
    // reaches fail.
    fs::rename(working, target, ec);
    if (ec)
        return fail(ec.message());
    return true;
}

} // namespace dvp
