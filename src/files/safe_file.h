// Writing files so that a failure or a crash never leaves the target missing or
// half-written: the content goes to a working file with a unique name in the target's
// folder, is flushed to the disk, and then replaces the target in one rename. The new file
// keeps the old one's permissions and group; a symbolic link is followed, so the file it
// points to is written and the link stays. Working files that a killed run left behind are
// removed by the next write into their folder. Also unique temporary files.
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

// A working file beside a target: a fresh file with a unique name in the target's folder
// (the folder of the file a link points to), locked while it is open. `commit` gives it
// the target's permissions and group, flushes it and renames it over the target; a working
// file that is not committed is removed when the object goes.
class WorkingFile {
public:
    // Nothing, with a Turkish message naming `target`, when the target may not be written
    // (checkWritableTarget) or no file can be made in its folder. Removes the leftovers of
    // killed saves in that folder first.
    static std::optional<WorkingFile> create(const std::string& target, std::string& error);
    WorkingFile(WorkingFile&& o) noexcept;
    WorkingFile& operator=(WorkingFile&&) = delete;
    WorkingFile(const WorkingFile&) = delete;
    ~WorkingFile();

    const std::string& path() const { return m_path; }
    int fd() const { return m_fd; }
    bool commit(std::string& error);

private:
    WorkingFile(std::string target, std::string real, std::string path, int fd)
        : m_target(std::move(target)), m_real(std::move(real)), m_path(std::move(path)), m_fd(fd) {}
    std::string m_target, m_real, m_path;
    int m_fd = -1;
};

// Writes `content` to the file at `path` as it is, from the start, with the test hook's
// fault: the direct write into a working file. False with the system's reason in `error`.
bool writeWholeFile(const std::string& path, std::string_view content, std::string& error,
                    const WriteFault& fault = {});

// Writes `content` to `target` (see above). False with a Turkish message that names
// `target`; the target is unchanged.
bool writeFileSafely(const std::string& target, std::string_view content, std::string& error,
                     const WriteFault& fault = {});

// Copies `from` to `to` the same way (backup copies).
bool copyFileSafely(const std::string& from, const std::string& to, std::string& error);

// Whether `target` may be written: it is a regular file (or a link to one) that is not
// read-only, or it does not exist yet. False with a Turkish message that names `target`.
bool checkWritableTarget(const std::string& target, std::string& error);

// The file a write to `path` changes: `path` itself, or for a symbolic link the file the
// link points to (through every link of a chain, existing or not).
std::string resolveWriteTarget(const std::string& path);

// Whether the last part of `path` is the name of a working file (WorkingFile). No user file
// has such a name: it starts with ".devreplan-save-".
bool isWorkingFilePath(std::string_view path);

// Removes the working files in `folder` that a killed save left behind. A working file
// of a save that is still running is locked and stays. Earlier versions named their
// working files "<target>.XXXXXX" ("plan.dvp.T0mk6c", "a.dxf.aVb3q8"); those are removed
// only when they are private to the user (mode 0600, as made) and hold nothing or the
// start of our DXF text, so that a user's "plan.dvp.Yedek1" stays.
// Returns how many were removed.
size_t removeStaleWorkingFiles(const std::string& folder);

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

} // namespace dvp
