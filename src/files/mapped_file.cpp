// Memory-mapped reading of whole files (see mapped_file.h).
#include "files/mapped_file.h"
#include "files/safe_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dvp {

MappedFile::~MappedFile() {
    release();
}

MappedFile::MappedFile(MappedFile&& o) noexcept {
    *this = std::move(o);
}

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    if (this != &o) {
        release();
        m_mapped = o.m_mapped;
        m_writable = o.m_writable;
        m_size = o.m_size;
        m_buffer = std::move(o.m_buffer);
        m_data = m_mapped ? o.m_data : m_buffer.data();
        o.m_data = nullptr;
        o.m_size = 0;
        o.m_mapped = false;
    }
    return *this;
}

void MappedFile::release() {
    if (m_mapped && m_data)
        ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
    m_buffer.clear();
}

bool MappedFile::open(const std::string& path, std::string& error, bool writableCopy) {
    release();
    // Without blocking: opening a FIFO for reading would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = systemErrorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = systemErrorText(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = systemErrorText(EISDIR);
        ::close(fd);
        return false;
    }
    // Devices, pipes and sockets are not files: /dev/zero never ends, a pipe may never
    // send anything. Only a regular file has a size that bounds what is read.
    if (!S_ISREG(st.st_mode)) {
        error = "bu bir dosya değil (aygıt, boru ya da soket)";
        ::close(fd);
        return false;
    }
    m_writable = writableCopy;
    if (st.st_size > 0) {
        const int prot = writableCopy ? (PROT_READ | PROT_WRITE) : PROT_READ;
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), prot, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, static_cast<size_t>(st.st_size), MADV_SEQUENTIAL);
            m_data = static_cast<char*>(p);
            m_size = static_cast<size_t>(st.st_size);
            m_mapped = true;
            ::close(fd);
            return true;
        }
    }
    // Not mappable (or empty, as the files of /proc say they are): read it, never more
    // than a bound, for what says it is empty may be endless.
    constexpr size_t kUnmappedLimit = size_t{64} << 20;
    char chunk[65536];
    for (;;) {
        if (m_buffer.size() > kUnmappedLimit) {
            error = "dosya okunurken büyümeye devam ediyor";
            ::close(fd);
            m_buffer.clear();
            return false;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = systemErrorText(errno);
            ::close(fd);
            m_buffer.clear();
            return false;
        }
        if (n == 0)
            break;
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    m_data = m_buffer.data();
    m_size = m_buffer.size();
    return true;
}

} // namespace dvp
