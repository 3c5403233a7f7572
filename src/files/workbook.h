// Spreadsheet workbooks as plain data: every sheet with its rows of cell texts and numbers.
// Read from .xlsx and .ods (liborcus) and legacy .xls (FreeXL); written as .xlsx
// (libxlsxwriter) through a working file that replaces the target only when complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvp {

struct Cell {
    enum class Type { Empty, Number, Text };
    Type type = Type::Empty;
    double number = 0;
    std::string text;

    static Cell of(double v) { return {Type::Number, v, {}}; }
    static Cell of(std::string s) { return {Type::Text, 0, std::move(s)}; }
    bool empty() const { return type == Type::Empty; }
    // The cell as text; numbers in the system's Turkish form ("0,8").
    std::string asText() const;
    // The cell as a number; a text holding one number (either decimal separator) counts.
    std::optional<double> asNumber() const;
    bool operator==(const Cell&) const = default;
};

struct Sheet {
    std::string name;
    std::vector<std::vector<Cell>> rows; // rows may be shorter than the widest one

    // The cell at (row, column), numbered from 0; an empty cell outside the data.
    const Cell& at(size_t row, size_t column) const;
    void set(size_t row, size_t column, Cell value);
};

struct Workbook {
    std::vector<Sheet> sheets;

    // The sheet of that name, ignoring letter case and a trailing "$" (the name the old
    // database layer used, "Sayfa4$").
    const Sheet* sheet(std::string_view name) const;
    Sheet* sheet(std::string_view name);
    // The sheet of that name, added at the end when missing.
    Sheet& sheetOrAdd(std::string_view name);
};

// Reads every sheet of an .xlsx, .ods or .xls workbook (recognised by content). Formula
// cells give their stored results. False with a Turkish message when the file cannot be read.
bool readWorkbook(const std::string& path, Workbook& out, std::string& error);

// Writes the workbook as .xlsx. The file is written beside the target under a working name
// and renamed over it only when complete, so a failed write leaves the old file as it was.
bool writeWorkbook(const std::string& path, const Workbook& workbook, std::string& error);

} // namespace dvp
