// The leading-block transform of program drawing files (see program_file.h).
#include "files/program_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "files/dxf_writer.h"
#include "files/mapped_file.h"
#include "files/safe_file.h"

namespace dvp {

static_assert(kNativePreamble.size() > kLeadingBlockSize + 2,
              "the marker must replace bytes of the fixed preamble");

namespace {

constexpr char kMarkerLow = static_cast<char>(kProgramFileMarker & 0xFF);
constexpr char kMarkerHigh = static_cast<char>(kProgramFileMarker >> 8);

// The leading block and marker of every program file, computed from the preamble.
std::string wrappedHead() {
    std::string head(kNativePreamble.substr(0, kLeadingBlockSize));
    std::reverse(head.begin(), head.end());
    head += kMarkerLow;
    head += kMarkerHigh;
    return head;
}

}  // namespace

bool wrapProgramBytes(std::string& bytes) {
    if (bytes.size() < kLeadingBlockSize + 2 ||
        std::string_view(bytes).substr(0, kLeadingBlockSize + 2) !=
            kNativePreamble.substr(0, kLeadingBlockSize + 2))
        return false;
    std::reverse(bytes.begin(), bytes.begin() + kLeadingBlockSize);
    bytes[kLeadingBlockSize] = kMarkerLow;
    bytes[kLeadingBlockSize + 1] = kMarkerHigh;
    return true;
}

bool isProgramFile(std::string_view data) {
    static const std::string head = wrappedHead();
    return data.size() >= head.size() && data.substr(0, head.size()) == head;
}

bool unwrapProgramBytes(char* data, size_t size) {
    if (!isProgramFile({data, size}))
        return false;
    std::reverse(data, data + kLeadingBlockSize);
    data[kLeadingBlockSize] = kNativePreamble[kLeadingBlockSize];
    data[kLeadingBlockSize + 1] = kNativePreamble[kLeadingBlockSize + 1];
    return true;
}

bool wrapProgramFileInPlace(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = path + " açılamadı: " + systemErrorText(errno) + ".";
        return false;
    }
    std::string head(kLeadingBlockSize + 2, '\0');
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    bool ok = n == static_cast<ssize_t>(head.size()) && wrapProgramBytes(head);
    if (!ok)
        error = path + " beklenen çizim metnini içermiyor.";
    if (ok && ::pwrite(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) {
        error = path + " yazılamadı: " + systemErrorText(errno) + ".";
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = path + " yazılamadı: " + systemErrorText(errno) + ".";
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool restoreProgramFileCopy(const std::string& from, const std::string& to, std::string& error) {
    MappedFile file;
    if (!file.open(from, error, true)) {
        error = from + " okunamadı: " + error + ".";
        return false;
    }
    if (!unwrapProgramBytes(file.mutableData(), file.size())) {
        error = from + " bir Devreplan çizim dosyası değil.";
        return false;
    }
    return writeFileSafely(to, file.data(), error);
}

}  // namespace dvp
