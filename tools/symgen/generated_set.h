// The files of the program data folder as the generator makes them, and writing them into
// the folder or checking that the folder holds them.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/cad.h"
#include "files/workbook.h"

namespace dvp::symgen {

struct GeneratedFile {
    std::string relative; // path inside the data folder: "sembol/sembol.dxf"
    // Drawings are kept as the generated drawing (written as DXF, or as a program file
    // when the name ends in ".dvp"); workbooks as their cells; other files as bytes.
    std::variant<std::shared_ptr<Cad>, Workbook, std::string> content;
};

// Writes every file into `dataDir`, each replacing the old one in one step. False with a
// message naming the file that failed.
bool writeGenerated(const std::vector<GeneratedFile>& files, const std::string& dataDir,
                    std::string& error);

// Compares every file with the one in `dataDir`: drawings by their contents (tables, blocks
// and entities as read back), workbooks by their cells, other files byte for byte. Returns
// the names of the files that differ or are missing, each with a reason.
std::vector<std::string> checkGenerated(const std::vector<GeneratedFile>& files,
                                        const std::string& dataDir);

// The bytes a drawing is written as at that path (DXF, or the program file for ".dvp").
std::string drawingBytes(const Drawing& d, const std::string& relative);

} // namespace dvp::symgen
