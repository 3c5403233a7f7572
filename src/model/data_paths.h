// Where the program's data files are: the program data folder (shipped reference files,
// read-only once installed) and the user folder that holds every file the program writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dvp {

class DataPaths {
public:
    DataPaths(std::filesystem::path programDir, std::filesystem::path userDir)
        : m_program(std::move(programDir)), m_user(std::move(userDir)) {}

    // The folders of this run. Program data: DEVREPLAN_DATA_DIR when set, else
    // `besideExecutable` (the data folder next to the program) when given and present, else
    // the data folder of the installed program (`installedDataDir` of the running
    // executable's folder), else the source tree's data folder. User folder:
    // $XDG_DATA_HOME/devreplan, else ~/.local/share/devreplan.
    static DataPaths fromEnvironment(const std::filesystem::path& besideExecutable = {});

    // The data folder of a program installed in `executableDir`: "data" beside it, or
    // "share/devreplan/data" of its prefix (the program in "<prefix>/bin"). Empty when neither
    // exists.
    static std::filesystem::path installedDataDir(const std::filesystem::path& executableDir);

    const std::filesystem::path& programDir() const { return m_program; }
    const std::filesystem::path& userDir() const { return m_user; }

    // A reference file of the program data folder ("cizgitip.lin", "sembol/sembol.dxf").
    std::filesystem::path programFile(std::string_view relative) const;

    // The user's copy of a file the program reads and writes (aydinlatma.xlsx, ayar.ayr).
    // On first use it is copied from the program data folder; when the program folder has
    // no such file either, the path is returned all the same so that a writer can create it.
    // Nothing (with a Turkish message) when the user folder or the copy cannot be made.
    std::optional<std::filesystem::path> writableFile(std::string_view relative,
                                                      std::string& error) const;

private:
    std::filesystem::path m_program;
    std::filesystem::path m_user;
};

// Names of the data files.
inline constexpr std::string_view kLuminaireWorkbookFile = "aydinlatma.xlsx";
inline constexpr std::string_view kLinetypeFile = "cizgitip.lin";
inline constexpr std::string_view kSymbolLibraryFile = "sembol/sembol.dxf";

} // namespace dvp
