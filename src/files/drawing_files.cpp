// Loading and saving drawings for the engine (see drawing_files.h).
#include "files/drawing_files.h"

#include "engine/text_case.h"
#include "files/dxf_reader.h"
#include "files/dxf_writer.h"
#include "files/mapped_file.h"
#include "files/program_file.h"

namespace dvp {

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DrawingFiles::load(Drawing& d, const std::string& path, std::string& error) {
    m_report.clear();
    const std::string name = fileNameOf(path);
    MappedFile file;
    std::string why;
    // Private writable pages: a program file's leading block is restored in memory.
    if (!file.open(path, why, true)) {
        error = name + " okunamadı: " + why + ".";
        return false;
    }
    DxfReadOptions opt;
    opt.displayName = name;
    opt.progress = progress;
    if (isProgramFile(file.data())) {
        unwrapProgramBytes(file.mutableData(), file.size());
        if (!readDxf(file.data(), d, m_report, error, opt))
            return false;
        m_report.format = "Devreplan çizimi";
        return true;
    }
    if (looksLikeDwg(file.data())) {
        auto tmp = TempFile::create(".dxf", error);
        if (!tmp)
            return false;
        const std::string version(file.data().substr(0, 6));
        file = MappedFile();
        LoadReport converted;
        if (!convertDwgToDxf(m_dwg, path, tmp->path(), converted, error))
            return false;
        MappedFile dxf;
        if (!dxf.open(tmp->path(), why)) {
            error = name + " dönüştürülemedi: " + why + ".";
            return false;
        }
        if (!readDxf(dxf.data(), d, m_report, error, opt))
            return false;
        for (const auto& [type, count] : converted.skipped)
            m_report.skip(type, count);
        m_report.format = "DWG";
        m_report.version = version;
        return true;
    }
    if (looksLikeDxf(file.data()))
        return readDxf(file.data(), d, m_report, error, opt);
    error = name + " tanınan bir çizim dosyası değil (Devreplan, DXF veya DWG).";
    return false;
}

bool DrawingFiles::save(const Drawing& d, const std::string& path, std::string& error) {
    if (endsWithIgnoreCase(path, ".dwg")) {
        error = "DWG biçiminde yazılamaz (DWG yazıcısı yok); çizim DXF olarak kaydedilebilir.";
        return false;
    }
    // The save command's working file (safe_file.h) is written as it is: it is already a
    // fresh file of its own that replaces the target only when it is complete.
    if (isWorkingFilePath(path)) {
        if (!writeWholeFile(path, writeDxf(d), error, m_fault))
            return false;
        return true;
    }
    return writeFileSafely(path, writeDxf(d), error, m_fault);
}

}  // namespace dvp
