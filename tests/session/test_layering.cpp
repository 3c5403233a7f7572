// Each source folder may include only the folders below it: engine (with its interactive
// commands), model, files, symbols, topology, schedule, calc, generated, aids, session;
// then render; then app, cli and the subsystems' ui folders. A dialog folder never includes
// the main window's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(DEVREPLAN_SOURCE_DATA_DIR).parent_path() / "src";

// The folder a source file or an include belongs to, as it is ranked.
std::string layerOf(const std::string& relative) {
    if (relative.find("/ui/") != std::string::npos)
        return "ui";
    return relative.substr(0, relative.find('/'));
}

int rank(const std::string& layer) {
    static const std::map<std::string, int> ranks = {
        {"engine", 0},   {"model", 1}, {"files", 2},     {"symbols", 3}, {"topology", 4},
        {"schedule", 5}, {"calc", 6},  {"generated", 7}, {"aids", 8},    {"session", 9},
        {"render", 10},  {"ui", 11},   {"app", 12},      {"cli", 12}};
    auto it = ranks.find(layer);
    return it == ranks.end() ? -1 : it->second;
}

} // namespace

TEST(Layering, EveryIncludeGoesToAFolderBelow) {
    ASSERT_TRUE(fs::is_directory(kSource));
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        const std::string self = fs::relative(entry.path(), kSource).generic_string();
        const std::string from = layerOf(self);
        if (rank(from) < 0)
            continue; // files at the top of src/
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[1];
            if (target.find('/') == std::string::npos)
                continue; // a header beside the file, or a generated one
            const std::string to = layerOf(target);
            if (rank(to) < 0)
                continue;
            EXPECT_LE(rank(to), rank(from))
                << self << ":" << number << " includes " << target << " from a folder above";
            EXPECT_FALSE(from == "ui" && (to == "app" || to == "cli"))
                << self << ":" << number << " includes the main window's " << target;
        }
    }
    EXPECT_GT(files, 100u);
}
