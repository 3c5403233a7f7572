// Linetype definition files in the common .lin text form: "*NAME,description" followed by
// "A,dash,gap,..." (positive a dash, negative a gap, 0 a dot, drawing units).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables.h"

namespace dvp {

struct LinetypeFile {
    std::vector<Linetype> linetypes; // in file order; the first of two equal names wins
    // Lines that could not be read, as "satır N: ..." texts (the rest of the file is kept).
    std::vector<std::string> problems;

    // The definition of a linetype by name, ignoring letter case.
    std::optional<Linetype> find(std::string_view name) const;
};

// Parses the text of a .lin file. Comments (";;") and blank lines are skipped; shape and
// text elements in brackets are left out of the pattern, the dashes and gaps around them
// kept. A file in code page 1254 (not valid UTF-8) is converted.
LinetypeFile parseLinetypes(std::string_view text);

// Reads and parses a .lin file; false with a Turkish message when it cannot be read.
bool readLinetypeFile(const std::string& path, LinetypeFile& out, std::string& error);

} // namespace dvp
