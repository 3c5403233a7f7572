// Safe file writing and temporary files (see safe_file.h).
#include "files/safe_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace dvp {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, std::string_view content, const WriteFault& fault, int& err) {
    size_t done = 0;
    while (done < content.size()) {
        size_t chunk = std::min<size_t>(content.size() - done, 1 << 20);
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

mode_t newFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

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
    default:
        return std::string("sistem hatası: ") + std::strerror(err);
    }
}

bool writeFileSafely(const std::string& target, std::string_view content, std::string& error,
                     const WriteFault& fault) {
    std::string tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = target + " yazılamadı: " + systemErrorText(errno) + ".";
        return false;
    }
    int err = 0;
    bool ok = writeAll(fd, content, fault, err);
    if (ok)
        (void)::fchmod(fd, newFileMode(target));  // a nicety: the content is what matters
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = target + " yazılamadı: " + systemErrorText(err) + ".";
        return false;
    }
    syncFolder(target);
    return true;
}

bool copyFileSafely(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = from + " okunamadı: " + systemErrorText(errno) + ".";
        return false;
    }
    std::string content;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = from + " okunamadı: " + systemErrorText(errno) + ".";
            ::close(in);
            return false;
        }
        if (n == 0)
            break;
        content.append(buf, static_cast<size_t>(n));
    }
    ::close(in);
    return writeFileSafely(to, content, error);
}

bool replaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = to + " yazılamadı: " + systemErrorText(errno) + ".";
        return false;
    }
    syncFolder(to);
    return true;
}

std::optional<TempFile> TempFile::create(std::string_view suffix, std::string& error) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    std::string name = (dir / "devreplan-XXXXXX").string();
    name.append(suffix);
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

}  // namespace dvp
