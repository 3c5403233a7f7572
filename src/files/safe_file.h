// Writing files so that a failure or a crash never leaves the target missing or
// half-written: the content goes to a temporary file in the target's folder, is flushed to
// the disk, and then replaces the target in one rename. Also unique temporary files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dvp {

// Test hook: writing fails after this many bytes (a full disk, a pulled drive).
struct WriteFault {
    size_t failAfterBytes = SIZE_MAX;
};

// Writes `content` to `target` (see above). The new file gets the old file's permissions,
// or the usual ones for a new file. False with a Turkish message; the target is unchanged.
bool writeFileSafely(const std::string& target, std::string_view content, std::string& error,
                     const WriteFault& fault = {});

// Copies `from` to `to` the same way (backup copies).
bool copyFileSafely(const std::string& from, const std::string& to, std::string& error);

// Renames `from` over `to` in one step and makes the rename durable.
bool replaceFile(const std::string& from, const std::string& to, std::string& error);

// A file with a unique name in the system's temporary folder, removed when the object
// goes (also when the command that made it fails half-way).
class TempFile {
public:
    // `suffix` such as ".dxf". Nothing, with a Turkish message, when it cannot be made.
    static std::optional<TempFile> create(std::string_view suffix, std::string& error);
    TempFile(TempFile&& o) noexcept : m_path(std::move(o.m_path)) { o.m_path.clear(); }
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    ~TempFile();
    const std::string& path() const { return m_path; }

private:
    explicit TempFile(std::string path) : m_path(std::move(path)) {}
    std::string m_path;
};

// The Turkish text of a system error number (file not found, no permission, disk full...).
std::string systemErrorText(int err);

}  // namespace dvp
