// Loading and saving drawings for the engine (see drawing_files.h).
#include "files/drawing_files.h"

#include <algorithm>
#include <optional>
#include <unistd.h>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "files/dxf_reader.h"
#include "files/dxf_tokenizer.h"
#include "files/dxf_writer.h"
#include "files/mapped_file.h"
#include "files/program_file.h"
#include "model/cp1254.h"

namespace dvp {

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// References that the renderer and the hit tests show as their extents frame, because
// their blocks nest more entities than any plan has (shape.h).
void noteOversizedBlocks(const Drawing& d, LoadReport& report) {
    size_t n = 0;
    d.forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>();
            ins && d.blockSize(ins->block) > kBlockPrimitiveBudget)
            ++n;
    });
    if (n)
        report.notes.push_back(std::to_string(n) +
                               " blok başvurusu çizilemeyecek kadar çok iç içe nesne içeriyor; "
                               "yerlerine sınır çerçeveleri çizilir.");
}

// A text file in UTF-16 with its byte-order mark (as some Windows tools save DXF), as UTF-8.
// Nothing when the data has no such mark.
std::optional<std::string> utf16AsUtf8(std::string_view data) {
    if (data.size() < 2)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big)
        return std::nullopt;
    auto unit = [&](size_t i) -> char32_t {
        const auto lo = static_cast<unsigned char>(data[i + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(data[i + (little ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(data.size() / 2 + data.size() / 8);
    for (size_t i = 2; i + 1 < data.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < data.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD; // a lone half of a pair
        appendUtf8(out, cp);
    }
    return out;
}

// Line ends of a single carriage return (old Macintosh text) become line feeds, in place.
void carriageReturnsAsLineEnds(char* data, size_t size) {
    const std::string_view text(data, size);
    if (text.find('\n') != std::string_view::npos || text.find('\r') == std::string_view::npos)
        return;
    std::replace(data, data + size, '\r', '\n');
}

} // namespace

bool DrawingFiles::load(Drawing& d, const std::string& path, std::string& error) {
    if (!loadContent(d, path, error))
        return false;
    noteOversizedBlocks(d, m_report);
    return true;
}

bool DrawingFiles::loadContent(Drawing& d, const std::string& path, std::string& error) {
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
        // The converted copy is needed only through the open mapping: it goes from the
        // folder now, so that a run killed while reading leaves nothing behind.
        ::unlink(tmp->path().c_str());
        if (!readDxf(dxf.data(), d, m_report, error, opt))
            return false;
        for (const auto& [type, count] : converted.skipped)
            m_report.skip(type, count);
        for (const std::string& note : converted.notes)
            m_report.notes.push_back(note);
        m_report.format = "DWG";
        m_report.version = version;
        return true;
    }
    // DXF as text in UTF-16, or with carriage returns alone for line ends, reads as any other.
    std::optional<std::string> decoded = utf16AsUtf8(file.data());
    if (decoded) {
        file = MappedFile();
        carriageReturnsAsLineEnds(decoded->data(), decoded->size());
        if (looksLikeDxf(*decoded))
            return readDxf(*decoded, d, m_report, error, opt);
    } else if (file.data().substr(0, kBinaryDxfSentinel.size()) != kBinaryDxfSentinel) {
        carriageReturnsAsLineEnds(file.mutableData(), file.size());
    }
    if (!decoded && looksLikeDxf(file.data()))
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

} // namespace dvp
