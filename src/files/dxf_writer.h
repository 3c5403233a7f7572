// Our DXF writer: the drawing as an R2000 (AC1015) ASCII DXF file that other CAD programs
// read: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS with the engine's persistent
// handles. Text is written as ASCII with \U+XXXX escapes (see dxf_text.h); the program's own
// data goes into extended data under its application id (see dxf_program_data.h).
//
// The same text, with the leading-block transform of program_file.h, is the program's own
// drawing file (.dvp). It always starts with the comment `kNativePreamble`, so that the
// bytes the transform replaces are known.
#pragma once

#include <string>
#include <string_view>

#include "engine/drawing.h"

namespace dvp {

// The first line pair of every file we write: a 999 comment of fixed text.
inline constexpr std::string_view kNativePreamble =
    "999\nDevreplan cizim dosyasi - DXF R2000 (AC1015)\n";

// The whole file as text.
std::string writeDxf(const Drawing& d);

} // namespace dvp
