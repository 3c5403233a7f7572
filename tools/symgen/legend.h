// A legend sheet of a block library: every block inserted at true size in reading order,
// each with its name and description beneath it, for reviewing the symbols by eye.
#pragma once

#include "engine/cad.h"
#include "sym_format.h"

namespace dvp::symgen {

// Adds the legend of `lib` to `cad`, whose drawing already holds the library's blocks. With
// `scale` above 1 the symbols are drawn larger on a sheet of the same width, for a closer
// look at small symbols.
void drawLegend(Cad& cad, const SymLibrary& lib, const std::string& title, double scale = 1);

// Review sheets of the irrigation library: the single-phase project and the three-phase
// projects with direct and star-delta starting, each with its blocks inserted where the
// irrigation command inserts them and the command's fixed texts written with example
// values, to see that every text falls beside its symbol.
// `variant` 0: single-phase; 1: three-phase, direct start; 2: three-phase, star-delta.
void drawIrrigationPreview(Cad& cad, int variant);

} // namespace dvp::symgen
