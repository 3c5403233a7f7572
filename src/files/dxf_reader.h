// Our own DXF reader: ASCII and binary DXF (R12 to R2018) read in one streaming pass into the
// engine's drawing. What it does not model is skipped and counted in the load report.
//
// Persistent data: entity handles (code 5) become the engine's handles; the extended data of
// every application is kept; under the program's application id the first item, an integer
// (1071), is the entity tag, and a closed LWPOLYLINE carrying the rectangle marker reads back
// as the program's rectangle. The drawing scale is read from the program's extended data on
// the *Model_Space block record (see dxf_writer.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/drawing.h"
#include "files/load_report.h"

namespace dvp {

struct DxfReadOptions {
    // Name used in messages (the file name); empty gives "Dosya".
    std::string displayName;
    // Told how far reading has come (0-100) now and then while the entities are read;
    // returning false stops the read, which then fails ("... okunması durduruldu.").
    std::function<bool(int percent)> progress;
};

// Reads a whole DXF file held in memory into `d`, which should be empty (a new Drawing).
// False with a Turkish message in `error` when the data is not DXF or is broken; `d` is
// then in an unspecified state and must be discarded.
bool readDxf(std::string_view data, Drawing& d, LoadReport& report, std::string& error,
             const DxfReadOptions& options = {});

// Whether the data starts like a DXF file (ASCII or binary).
bool looksLikeDxf(std::string_view data);

} // namespace dvp
