// Writing and checking the generated data files (see generated_set.h).
#include "generated_set.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/dump.h"
#include "files/drawing_files.h"
#include "files/dxf_writer.h"
#include "files/program_file.h"
#include "files/safe_file.h"

namespace dvp::symgen {

namespace fs = std::filesystem;

namespace {

// The size test comes first, so the offset given to compare can never wrap below zero.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// No message is returned here. checkGenerated reports an unreadable file as differing content.
std::optional<std::string> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The drawing in a file, as the program reads it back, in the text form the tests compare.
std::optional<std::string> dumpOfFile(const std::string& path, std::string& error) {
    // The file is loaded through the program's own reader, so files compare by what the program
    // sees rather than by their bytes.
    Drawing d;
    DrawingFiles io;
    if (!io.load(d, path, error))
        return std::nullopt;
    return dumpDrawing(d, true);
}

std::optional<std::string> dumpOfBytes(const std::string& bytes, const std::string& relative,
                                       std::string& error) {
    // The temporary file takes the target's extension, so bytes built for a ".dvp" name are read
    // back from a ".dvp" file.
    auto tmp = TempFile::create(fs::path(relative).extension().string(), error);
    if (!tmp || !writeFileSafely(tmp->path(), bytes, error))
        return std::nullopt;
    return dumpOfFile(tmp->path(), error);
}

// The first line where two texts differ, for the report.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    // Both texts advance one line at a time. The loop returns at the first line that differs or
    // when both texts end.
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(ia, la));
        const bool gb = static_cast<bool>(std::getline(ib, lb));
        if (!ga && !gb)
            return "aynı";
        if (!ga || !gb || la != lb)
            return "satır " + std::to_string(line) + ": \"" + (gb ? lb : "") + "\" yerine \"" +
                   (ga ? la : "") + "\"";
    }
}

} // namespace

std::string drawingBytes(const Drawing& d, const std::string& relative) {
    // The drawing is written as DXF first. For a ".dvp" name, those DXF bytes are then wrapped as
    // a program file.
    std::string bytes = writeDxf(d);
    if (endsWith(relative, ".dvp"))
        wrapProgramBytes(bytes);
    return bytes;
}

bool writeGenerated(const std::vector<GeneratedFile>& files, const std::string& dataDir,
                    std::string& error) {
    for (const GeneratedFile& f : files) {
        const fs::path target = fs::path(dataDir) / f.relative;
        std::error_code ec;
        // This error is ignored; a folder that could not be made surfaces as a failed write.
        fs::create_directories(target.parent_path(), ec);
        bool ok = true;
        std::string why;
        if (const auto* cad = std::get_if<std::shared_ptr<Cad>>(&f.content))
            ok = writeFileSafely(target.string(), drawingBytes((*cad)->drawing(), f.relative), why);
        else if (const auto* wb = std::get_if<Workbook>(&f.content))
            ok = writeWorkbook(target.string(), *wb, why);
        else
            ok = writeFileSafely(target.string(), std::get<std::string>(f.content), why);
        // The loop stops at the first failure, and files written before it stay in place.
        if (!ok) {
            error = f.relative + ": " + why;
            return false;
        }
    }
    return true;
}

std::vector<std::string> checkGenerated(const std::vector<GeneratedFile>& files,
                                        const std::string& dataDir) {
    std::vector<std::string> problems;
    for (const GeneratedFile& f : files) {
        const fs::path path = fs::path(dataDir) / f.relative;
        std::error_code ec;
        // A missing file is recorded and the file is skipped.
        if (!fs::exists(path, ec)) {
            problems.push_back(f.relative + ": dosya yok");
            continue;
        }
        std::string why;
        if (const auto* cad = std::get_if<std::shared_ptr<Cad>>(&f.content)) {
            // The generated drawing goes through the same bytes and load path as the kept file, so
            // the two dumps compare like with like.
            const auto made =
                dumpOfBytes(drawingBytes((*cad)->drawing(), f.relative), f.relative, why);
            // The kept file is read only if the made side succeeded, so why holds the message of
            // whichever step failed.
            const auto kept = made ? dumpOfFile(path.string(), why) : std::nullopt;
            if (!made || !kept)
                problems.push_back(f.relative + ": okunamadı (" + why + ")");
            else if (*made != *kept)
                problems.push_back(f.relative + ": çizim farklı, " + firstDifference(*made, *kept));
        } else if (const auto* wb = std::get_if<Workbook>(&f.content)) {
            Workbook kept;
            if (!readWorkbook(path.string(), kept, why))
                problems.push_back(f.relative + ": okunamadı (" + why + ")");
            else {
                // Compare as read back: the writer may store numbers and texts its own way.
                auto tmp = TempFile::create(".xlsx", why);
                Workbook made;
                // Both workbooks are compared after a round trip through the same reader. Sheets
                // are matched in order, by name and rows, so reordered sheets count as a
                // difference.
                if (!tmp || !writeWorkbook(tmp->path(), *wb, why) ||
                    !readWorkbook(tmp->path(), made, why))
                    problems.push_back(f.relative + ": yazılamadı (" + why + ")");
                else if (made.sheets.size() != kept.sheets.size())
                    problems.push_back(f.relative + ": sayfa sayısı farklı");
                else
                    for (size_t i = 0; i < made.sheets.size(); ++i)
                        if (made.sheets[i].name != kept.sheets[i].name ||
                            made.sheets[i].rows != kept.sheets[i].rows)
                            problems.push_back(f.relative + ": \"" + made.sheets[i].name +
                                               "\" sayfası farklı");
            }
        } else {
            // A file that cannot be read counts as different.
            const auto kept = readBytes(path);
            if (!kept || *kept != std::get<std::string>(f.content))
                problems.push_back(f.relative + ": içerik farklı");
        }
    }
    return problems;
}

} // namespace dvp::symgen
