// Shared helpers of the drawing-file tests: a scratch folder per test, file reading and
// writing, and a sample drawing that holds every kind of entity and table row.
#pragma once

#include <filesystem>
#include <string>

#include "engine/drawing.h"

namespace dvp::test {

// A fresh folder under the system temporary folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// Every entity kind, Turkish names, tags, a feed record, extended data of another
// application, nested blocks with attributes, drawing scale 2.
void buildSampleDrawing(Drawing& d);

// Files the program's temporary-file helper made in the system temporary folder
// ("devreplan-*"), to check that none is left behind.
size_t leftoverTempFiles();

} // namespace dvp::test
