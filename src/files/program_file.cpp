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

// The two bytes the marker overwrites, at indexes kLeadingBlockSize and kLeadingBlockSize + 1,
// must exist in the preamble so that unwrapping can restore them.
static_assert(kNativePreamble.size() > kLeadingBlockSize + 2,
              "the marker must replace bytes of the fixed preamble");

namespace {

// The low byte comes first, so the file stores the marker little-endian.
constexpr char kMarkerLow = static_cast<char>(kProgramFileMarker & 0xFF);
constexpr char kMarkerHigh = static_cast<char>(kProgramFileMarker >> 8);

// The leading block and marker of every program file, computed from the preamble.
std::string wrappedHead() {
    // The 32 preamble bytes are reversed and the two marker bytes appended: the 34 bytes every
    // program file starts with.
    std::string head(kNativePreamble.substr(0, kLeadingBlockSize));
    std::reverse(head.begin(), head.end());
    head += kMarkerLow;
    head += kMarkerHigh;
    return head;
}

} // namespace

bool wrapProgramBytes(std::string& bytes) {
    // The text needs at least 34 bytes, and all 34 must equal the preamble's first 34. A shorter
    // or different text is left untouched.
    if (bytes.size() < kLeadingBlockSize + 2 ||
        std::string_view(bytes).substr(0, kLeadingBlockSize + 2) !=
            kNativePreamble.substr(0, kLeadingBlockSize + 2))
        return false;
    // Only the first N bytes are reversed. The next two are replaced by the marker.
    std::reverse(bytes.begin(), bytes.begin() + kLeadingBlockSize);
    bytes[kLeadingBlockSize] = kMarkerLow;
    bytes[kLeadingBlockSize + 1] = kMarkerHigh;
    return true;
}

bool isProgramFile(std::string_view data) {
    // Built once, on the first call.
    static const std::string head = wrappedHead();
    return data.size() >= head.size() && data.substr(0, head.size()) == head;
}

bool unwrapProgramBytes(char* data, size_t size) {
    // The check comes before any change, so data that is not a program file stays as it was.
    if (!isProgramFile({data, size}))
        return false;
    std::reverse(data, data + kLeadingBlockSize);
    // The marker's two bytes are put back from the fixed preamble, not from the data.
    data[kLeadingBlockSize] = kNativePreamble[kLeadingBlockSize];
    data[kLeadingBlockSize + 1] = kNativePreamble[kLeadingBlockSize + 1];
    return true;
}

bool wrapProgramFileInPlace(int fd, std::string& error) {
    // pread at offset 0 reads the 34 bytes without moving the file offset. A short read, such as a
    // file under 34 bytes, or a start that is not the preamble gives the Turkish error.
    std::string head(kLeadingBlockSize + 2, '\0');
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    if (n != static_cast<ssize_t>(head.size()) || !wrapProgramBytes(head)) {
        error = "beklenen çizim metni yazılmamış";
        return false;
    }
    // Only the first 34 bytes are written back, at offset 0, and the rest of the file stays as the
    // engine wrote it.
    if (::pwrite(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) {
        error = systemErrorText(errno);
        return false;
    }
    return true;
}

bool checkProgramFile(const std::string& path, std::string& error) {
    MappedFile file;
    std::string why;
    // The reason from MappedFile is wrapped in a message that names the path.
    if (!file.open(path, why)) {
        error = path + " okunamadı: " + why + ".";
        return false;
    }
    if (!isProgramFile(file.data())) {
        error = path + " bir Devreplan çizim dosyası değil.";
        return false;
    }
    return true;
}

} // namespace dvp
