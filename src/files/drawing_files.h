// The engine's file reader and writer (`DrawingFileIo`): what `Cad::cadLoadFile`,
// `cadSaveFile` and `cadLoadBlocks` use. Loading recognises the file by its content:
// a program drawing (.dvp, leading block restored in memory), ASCII or binary DXF, or DWG
// (through the converter). Saving writes the engine's native text, our DXF R2000, safely
// (temporary file, flush, rename); the program file's leading-block transform is a step of
// the save command on top of it (program_file.h). There is no DWG writer.
#pragma once

#include <string>

#include "engine/cad.h"
#include "files/dwg_import.h"
#include "files/load_report.h"
#include "files/safe_file.h"

namespace dvp {

class DrawingFiles : public DrawingFileIo {
public:
    bool load(Drawing& d, const std::string& path, std::string& error) override;
    bool save(const Drawing& d, const std::string& path, std::string& error) override;

    // What the last load met (skipped entities, repairs).
    const LoadReport& lastReport() const { return m_report; }
    LoadReport& lastReport() { return m_report; }
    DwgConverterSettings& dwgConverter() { return m_dwg; }
    // Test hook: saves fail after writing this many bytes.
    void setWriteFault(WriteFault fault) { m_fault = fault; }

private:
    bool loadContent(Drawing& d, const std::string& path, std::string& error);
    LoadReport m_report;
    DwgConverterSettings m_dwg;
    WriteFault m_fault;
};

// The file name part of a path ("/a/b/plan.dxf" → "plan.dxf").
std::string fileNameOf(const std::string& path);

} // namespace dvp
