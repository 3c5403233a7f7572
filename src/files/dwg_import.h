// DWG import through the converter tools/dwg/dwg2dxf.mjs run with Node.js (LibreDWG compiled
// to WebAssembly). The converter writes DXF into a unique temporary file that our DXF reader
// then reads; the file is removed afterwards in every case.
#pragma once

#include <string>
#include <vector>

#include "files/load_report.h"

namespace dvp {

struct DwgConverterSettings {
    // The converter script; empty: looked for with findDwgConverter.
    std::string script;
    // The Node.js program, looked up in PATH when it has no '/'.
    std::string node = "node";
    // The converter is stopped after this time (a broken file must not hang the program).
    int timeLimitSeconds = 120;
    // ... and limited in memory: the WebAssembly memory of the DWG reader may grow to this
    // many megabytes, the JavaScript heap to half of it. A broken file that asks for more
    // fails instead of taking the machine's memory.
    int memoryLimitMb = 1024;
};

// The converter script in the usual places: `<dir>/tools/dwg/dwg2dxf.mjs` and
// `<dir>/../tools/dwg/dwg2dxf.mjs` for each folder given (the program data folder, the
// source tree), in order. Empty when none exists.
std::string findDwgConverter(const std::vector<std::string>& folders);

// Converts `dwgPath` to DXF at `dxfPath` (which may exist and is overwritten). What the
// converter skipped ("skipped TYPE N" on its error output) is added to `report`. False with a
// Turkish message, also when Node.js or the npm package is missing.
bool convertDwgToDxf(const DwgConverterSettings& settings, const std::string& dwgPath,
                     const std::string& dxfPath, LoadReport& report, std::string& error);

// Whether the data starts like a DWG file ("AC10xx" / "AC1.xx" version magic).
bool looksLikeDwg(std::string_view data);

} // namespace dvp
