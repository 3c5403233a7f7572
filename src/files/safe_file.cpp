// Safe file writing, working files and temporary files (see safe_file.h).
#include "files/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/text_case.h"
#include "files/dxf_writer.h"
#include "files/mapped_file.h"
#include "files/program_file.h"

namespace dvp {

namespace {

// Every save writes to a hidden file of this form in the target's folder. mkstemp makes
// the six characters unique and never opens a file that exists.
constexpr std::string_view kWorkingPrefix = ".devreplan-save-";
// The count of 'X' characters that mkstemp replaces.
constexpr size_t kRandomLength = 6;

// "a.dvp" gives ".", "/a" gives "/", and "x/y/a.dvp" gives "x/y".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An empty or "." folder gives the bare name. A trailing slash is not doubled.
std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty() || folder == ".")
        return std::string(name);
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

// The folder is flushed so that the rename itself reaches the disk. A folder that cannot be opened
// is passed over, and fsync's result is ignored.
void syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes in pieces of at most 1 MiB (1 << 20) and retries after EINTR.
bool writeAll(int fd, std::string_view content, const WriteFault& fault, int& err) {
    size_t done = 0;
    while (done < content.size()) {
        size_t chunk = std::min<size_t>(content.size() - done, 1 << 20);
        // The fault caps each piece so that exactly `failAfterBytes` bytes are written, then
        // reports ENOSPC. For example, a limit of 100 with 300 bytes writes 100, and the next
        // round fails.
        if (fault.failAfterBytes != SIZE_MAX) {
            if (done >= fault.failAfterBytes) {
                err = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, fault.failAfterBytes - done);
        }
        const ssize_t n = ::write(fd, content.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// ASCII letters and digits.
bool isRandomCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isRandomPart(std::string_view s) {
    return s.size() == kRandomLength && std::all_of(s.begin(), s.end(), isRandomCharacter);
}

// Earlier versions wrote "<target>.XXXXXX" beside a .dvp, .dxf or .dvb (backup) target. Such a name
// can also be a user's own file ("plan.dvp.backup"), so it counts only when its six characters mix
// at least two of lower case, upper case and digits, as mkstemp's nearly always do.
bool isEarlierWorkingFileName(std::string_view name) {
    // At least 12 characters: six random ones, their dot and a stem of five or more, such as
    // "a.dvp".
    if (name.size() < kRandomLength + 6 || name[name.size() - kRandomLength - 1] != '.')
        return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    const std::string_view stem = name.substr(0, name.size() - kRandomLength - 1);
    if (!isRandomPart(random) ||
        !(endsWithIgnoreCase(stem, ".dvp") || endsWithIgnoreCase(stem, ".dxf") ||
          endsWithIgnoreCase(stem, ".dvb")))
        return false;
    const bool lower =
        std::any_of(random.begin(), random.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool upper =
        std::any_of(random.begin(), random.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool digit =
        std::any_of(random.begin(), random.end(), [](char c) { return c >= '0' && c <= '9'; });
    // "plan.dvp.T0mk6c" mixes all three kinds and counts. "plan.dvp.backup" has only lower case
    // and does not.
    return lower + upper + digit >= 2;
}

// What an earlier version's working file holds: nothing yet, or the start of our DXF text,
// plain or with the program file's leading block.
bool looksLikeOurOutput(int fd) {
    // Up to 64 bytes are read. A shorter file is compared only over the bytes it has.
    char head[64];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    if (n < 0)
        return false;
    const std::string_view got(head, static_cast<size_t>(n));
    if (got.empty())
        return true;
    const std::string_view plain =
        kNativePreamble.substr(0, std::min(got.size(), kNativePreamble.size()));
    if (got.substr(0, plain.size()) == plain)
        return true;
    // The wrap cannot fail here: the static_assert in program_file.cpp keeps the preamble longer
    // than the 34 bytes it checks.
    std::string wrapped(kNativePreamble);
    wrapProgramBytes(wrapped);
    const size_t k = std::min(got.size(), wrapped.size());
    return got.substr(0, k) == std::string_view(wrapped).substr(0, k);
}

mode_t newFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and then restored. With a mask
    // of 022 the mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Opens a fresh working file beside `resolvedTarget`, locked for as long as it is open so
// that no other save takes it for a leftover. -1 with errno set when it cannot be made.
int createWorkingFile(const std::string& resolvedTarget, std::string& path) {
    path = joinPath(folderOf(resolvedTarget), std::string(kWorkingPrefix) + "XXXXXX");
    // mkstemp fills in the Xs inside `path`'s buffer, so `path` ends up holding the name that was
    // made.
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

} // namespace

std::string systemErrorText(int err) {
    switch (err) {
    case ENOENT:
        return "dosya veya klasör bulunamadı";
    case EACCES:
    case EPERM:
        return "erişim izni yok";
    case ENOSPC:
        return "diskte yer kalmadı";
    case EROFS:
        return "salt okunur bir yere yazılamaz";
    case EISDIR:
        return "bu bir klasör";
    case ENOTDIR:
        return "yolun bir parçası klasör değil";
    case EDQUOT:
        return "disk kotası doldu";
    case ENAMETOOLONG:
        return "dosya adı çok uzun";
    case ELOOP:
        return "bağlantılar bir döngü oluşturuyor";
    default:
        // Numbers not listed fall back to the system's own text.
        return std::string("sistem hatası: ") + std::strerror(err);
    }
}

std::string resolveWriteTarget(const std::string& path) {
    std::string p = path;
    // Follows at most 40 links. A path that is missing, or not a link, is returned as it is, so a
    // dangling link yields the path it points to.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        // Some file systems report a size of 0 for links, so 4096 bytes are used then. The extra
        // byte is room beyond the reported length.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0)
            return p;
        link.resize(static_cast<size_t>(n));
        // A relative link is taken from the folder of the link itself. For example, "proj/a.dvp"
        // pointing to "../b.dvp" gives "proj/../b.dvp".
        p = link.front() == '/' ? link : joinPath(folderOf(p), link);
    }
    return p;
}

bool checkWritableTarget(const std::string& target, std::string& error) {
    const std::string real = resolveWriteTarget(target);
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0)
        return true; // a new file: the folder decides, when it is written
    if (S_ISDIR(st.st_mode)) {
        error = target + " bir klasör; üzerine kaydedilemez.";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = target + " sıradan bir dosya değil; üzerine kaydedilemez.";
        return false;
    }
    // A file with no write bit at all is refused even when access() would allow the write.
    if ((st.st_mode & 0222) == 0) {
        error = target + " salt okunur bir dosya; üzerine kaydedilemez.";
        return false;
    }
    if (::access(real.c_str(), W_OK) != 0) {
        error = target + " dosyasına yazma izniniz yok; üzerine kaydedilemez.";
        return false;
    }
    return true;
}

bool isWorkingFilePath(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The name must be the prefix followed by exactly six letters or digits.
    return name.size() == kWorkingPrefix.size() + kRandomLength &&
           name.substr(0, kWorkingPrefix.size()) == kWorkingPrefix &&
           isRandomPart(name.substr(kWorkingPrefix.size()));
}

size_t removeStaleWorkingFiles(const std::string& folder) {
    // An empty folder means the current one.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    size_t removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        const bool earlier = isEarlierWorkingFileName(name);
        if (!earlier && !isWorkingFilePath(name))
            continue;
        // O_NOFOLLOW skips links that carry such a name. O_NONBLOCK keeps a pipe with such a name
        // from stalling the open.
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only regular files of the effective user are considered.
        const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
        // A save still writing holds the lock; a killed one released it with its process.
        bool stale = ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Earlier-style names must also still have mkstemp's mode 0600 and look like our output.
        if (stale && earlier)
            stale = (st.st_mode & 07777) == 0600 && looksLikeOurOutput(fd);
        // The lock taken above is held until close, so no save can pick up the file while it is
        // being removed.
        if (stale && ::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

std::optional<WorkingFile> WorkingFile::create(const std::string& target, std::string& error) {
    if (!checkWritableTarget(target, error))
        return std::nullopt;
    std::string real = resolveWriteTarget(target);
    // Leftovers are cleared in the folder where the new working file will be made, which is the
    // resolved file's folder, not the link's.
    removeStaleWorkingFiles(folderOf(real));
    std::string path;
    const int fd = createWorkingFile(real, path);
    if (fd < 0) {
        error = target + " yazılamadı: " + systemErrorText(errno) + ".";
        return std::nullopt;
    }
    return WorkingFile(target, std::move(real), std::move(path), fd);
}

// The source loses its path and descriptor, so its destructor neither removes nor closes anything.
WorkingFile::WorkingFile(WorkingFile&& o) noexcept
    : m_target(std::move(o.m_target)), m_real(std::move(o.m_real)), m_path(std::move(o.m_path)),
      m_fd(o.m_fd) {
    o.m_path.clear();
    o.m_fd = -1;
}

WorkingFile::~WorkingFile() {
    // A working file that was never committed is removed here. After commit `m_path` is empty, and
    // the renamed file stays.
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WorkingFile::commit(std::string& error) {
    struct stat old {};
    // `m_real` is the resolved path, so stat sees the file being replaced, not a link.
    const bool existed = ::stat(m_real.c_str(), &old) == 0;
    int err = 0;
    // The new file is the old one with new content: same group (where the user may set
    // it) and same permissions. The group goes first: changing it clears set-id bits.
    if (existed && old.st_gid != ::getegid())
        (void)::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
    // A replaced file keeps its permission bits, set-id bits included. A new file gets the mode a
    // plain create would have, in place of mkstemp's 0600.
    bool ok = ::fchmod(m_fd, existed ? (old.st_mode & 07777) : newFileMode()) == 0;
    if (!ok)
        err = errno;
    if (ok && ::fsync(m_fd) != 0) {
        err = errno;
        ok = false;
    }
    // Renamed while it is still open and locked, so no other save takes it for a leftover.
    if (ok && ::rename(m_path.c_str(), m_real.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        error = m_target + " yazılamadı: " + systemErrorText(err) + ".";
        return false;
    }
    // Clearing the path keeps the destructor from unlinking, but the descriptor is still closed
    // there.
    m_path.clear();
    syncFolder(m_real);
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view content, std::string& error,
                    const WriteFault& fault) {
    // Without O_CREAT the file must already exist. O_TRUNC empties it first, and O_NOFOLLOW
    // refuses a link as the last part of the path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = systemErrorText(errno);
        return false;
    }
    int err = 0;
    const bool ok = writeAll(fd, content, fault, err);
    ::close(fd);
    if (!ok)
        error = systemErrorText(err);
    return ok;
}

bool writeFileSafely(const std::string& target, std::string_view content, std::string& error,
                     const WriteFault& fault) {
    auto working = WorkingFile::create(target, error);
    if (!working)
        return false;
    int err = 0;
    if (!writeAll(working->fd(), content, fault, err)) {
        error = target + " yazılamadı: " + systemErrorText(err) + ".";
        // Returning drops `working`, whose destructor removes the partial file, so the target is
        // unchanged.
        return false;
    }
    return working->commit(error);
}

bool copyFileSafely(const std::string& from, const std::string& to, std::string& error) {
    MappedFile in;
    std::string why;
    if (!in.open(from, why)) {
        error = from + " okunamadı: " + why + ".";
        return false;
    }
    // The mapped bytes are written straight from `in`, which stays open until the write is done.
    return writeFileSafely(to, in.data(), error);
}

std::optional<TempFile> TempFile::create(std::string_view suffix, std::string& error) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // When the system's temporary folder cannot be found, "/tmp" is used.
    if (ec)
        dir = "/tmp";
    std::string name = (dir / "devreplan-XXXXXX").string();
    name.append(suffix);
    // mkstemps keeps the last `suffix.size()` characters and fills in the six Xs before them, so
    // "devreplan-XXXXXX.dxf" keeps ".dxf".
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        error = "Geçici dosya oluşturulamadı: " + systemErrorText(errno) + ".";
        return std::nullopt;
    }
    ::close(fd);
    return TempFile(std::move(name));
}

TempFile::~TempFile() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

} // namespace dvp
