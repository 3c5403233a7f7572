// Program data folder and user folder (see data_paths.h).
#include "model/data_paths.h"

#include <cstdlib>
#include <system_error>

#ifndef DEVREPLAN_SOURCE_DATA_DIR
// Last fallback for the program data folder, used when no other folder is found; a build may
// define it differently.
#define DEVREPLAN_SOURCE_DATA_DIR "data"
#endif

namespace dvp {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to an empty value both give an empty string, which the callers
// treat alike.
std::string envVar(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

DataPaths DataPaths::fromEnvironment(const fs::path& besideExecutable) {
    fs::path program;
    std::error_code ec;
    // The checks share ec; the error-code overloads return false or an empty path instead of
    // throwing when a path cannot be examined.
    if (const std::string env = envVar("DEVREPLAN_DATA_DIR"); !env.empty())
        program = env;
    else if (!besideExecutable.empty() && fs::is_directory(besideExecutable, ec))
        program = besideExecutable;
    else if (const fs::path exe = fs::canonical("/proc/self/exe", ec); !ec)
        program = installedDataDir(exe.parent_path());
    // Also reached when the running executable's folder has neither data folder, since
    // installedDataDir then returns an empty path.
    if (program.empty())
        program = DEVREPLAN_SOURCE_DATA_DIR;

    // With neither XDG_DATA_HOME nor HOME set, the user folder falls back to a devreplan folder in
    // the temporary directory.
    fs::path user;
    if (const std::string xdg = envVar("XDG_DATA_HOME"); !xdg.empty())
        user = fs::path(xdg) / "devreplan";
    else if (const std::string home = envVar("HOME"); !home.empty())
        user = fs::path(home) / ".local" / "share" / "devreplan";
    else
        user = fs::temp_directory_path(ec) / "devreplan";
    return DataPaths(program, user);
}

fs::path DataPaths::installedDataDir(const fs::path& executableDir) {
    std::error_code ec;
    // Tried in this order; the first existing one wins, returned with its ".." resolved lexically.
    for (const fs::path& candidate :
         {executableDir / "data", executableDir / ".." / "share" / "devreplan" / "data"})
        if (fs::is_directory(candidate, ec))
            return candidate.lexically_normal();
    return {};
}

fs::path DataPaths::programFile(std::string_view relative) const {
    return m_program / fs::path(relative);
}

std::optional<fs::path> DataPaths::writableFile(std::string_view relative,
                                                std::string& error) const {
    const fs::path target = m_user / fs::path(relative);
    std::error_code ec;
    // An existing user copy is returned as it is, never compared with or refreshed from the
    // program's file.
    if (fs::exists(target, ec))
        return target;
    // create_directories reports no error when the folder already exists.
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "Kullanıcı veri klasörü oluşturulamadı: " + target.parent_path().string();
        return std::nullopt;
    }
    const fs::path source = programFile(relative);
    // No reference file to copy: the path is still returned so that a writer can create the file.
    if (!fs::exists(source, ec))
        return target;
    // Copy beside the target first and rename, so a half-copied file is never taken for
    // the user's copy.
    fs::path partial = target;
    partial += ".kopya";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    // Owner read and write are added to the copy so that the program can later rewrite it.
    if (!ec)
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
    if (!ec)
        fs::rename(partial, target, ec);
    if (ec) {
        // The cleanup reuses ec; the message names the source file whichever step failed.
        fs::remove(partial, ec);
        error = "Veri dosyası kullanıcı klasörüne kopyalanamadı: " + source.string();
        return std::nullopt;
    }
    return target;
}

} // namespace dvp
