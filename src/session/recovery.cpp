// Recovery files in the user folder: each session's entry is written whole and replaces the
// previous one in one rename (safe_file.h); a lock held for the session's life tells a
// running session's entry from one that a crash left behind.
#include "session/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/drawing.h"
#include "files/dxf_writer.h"
#include "files/program_file.h"
#include "files/safe_file.h"

namespace dvp {

namespace fs = std::filesystem;

namespace {

// Opens (creating) a lock file and takes its lock without waiting; -1 when another session
// holds it or the file cannot be made.
int lockFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string newId() {
    std::random_device rd;
    std::ostringstream s;
    s << "oturum-" << ::getpid() << '-' << std::hex << (static_cast<uint64_t>(rd()) << 32 | rd());
    return s.str();
}

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

RecoveryStore::RecoveryStore(fs::path folder) : m_folder(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
    // The entry stays: a session that ends without a clean close keeps its copy for the next
    // start. Closing the descriptor frees the lock.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

fs::path RecoveryStore::file(const std::string& id, const char* ext) const {
    return m_folder / (id + ext);
}

fs::path RecoveryStore::drawingFile() const {
    return m_id.empty() ? fs::path() : file(m_id, ".dvp");
}

bool RecoveryStore::ensureEntry(std::string& error) {
    if (m_lockFd >= 0)
        return true;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    for (int attempt = 0; attempt < 4 && m_lockFd < 0; ++attempt) {
        m_id = newId();
        m_lockFd = lockFile(file(m_id, ".kilit"));
    }
    if (m_lockFd < 0) {
        error = "Kurtarma klasörüne yazılamıyor: " + m_folder.string();
        m_id.clear();
        return false;
    }
    return true;
}

bool RecoveryStore::write(const Drawing& d, const std::string& originalPath, std::string& error) {
    if (!ensureEntry(error))
        return false;
    std::string bytes = writeDxf(d);
    if (!wrapProgramBytes(bytes)) {
        error = "Kurtarma dosyası hazırlanamadı.";
        return false;
    }
    // What the copy belongs to first, then the drawing: a run killed between the two leaves
    // the previous complete copy (or none) with its drawing's path. The other order lost the
    // path when the first write of an entry was killed between the two files, and the copy
    // came back as an untitled drawing.
    const nlohmann::json info = {{"asil", originalPath}, {"zaman", nowSeconds()}};
    if (!writeFileSafely(file(m_id, ".json").string(), info.dump(), error))
        return false;
    return writeFileSafely(file(m_id, ".dvp").string(), bytes, error);
}

void RecoveryStore::remove() {
    if (m_lockFd < 0)
        return;
    std::error_code ec;
    fs::remove(file(m_id, ".dvp"), ec);
    fs::remove(file(m_id, ".json"), ec);
    fs::remove(file(m_id, ".kilit"), ec);
    ::close(m_lockFd);
    m_lockFd = -1;
    m_id.clear();
}

void RecoveryStore::release() {
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
    m_id.clear();
}

std::vector<RecoveryEntry> RecoveryStore::orphans() const {
    std::vector<RecoveryEntry> out;
    std::error_code ec;
    if (!fs::is_directory(m_folder, ec))
        return out;
    std::vector<std::string> ids;
    for (const fs::directory_entry& e : fs::directory_iterator(m_folder, ec)) {
        const fs::path& p = e.path();
        if (p.extension() == ".kilit" || p.extension() == ".dvp")
            ids.push_back(p.stem().string());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const std::string& id : ids) {
        if (id == m_id || isWorkingFilePath(id))
            continue;
        const int fd = lockFile(file(id, ".kilit"));
        if (fd < 0)
            continue; // a running session's entry
        RecoveryEntry entry{.id = id, .drawingFile = file(id, ".dvp")};
        if (!fs::is_regular_file(entry.drawingFile, ec)) {
            // A session that never wrote its copy, or one removed half-way.
            fs::remove(file(id, ".json"), ec);
            fs::remove(file(id, ".kilit"), ec);
            ::close(fd);
            continue;
        }
        std::ifstream in(file(id, ".json"));
        const nlohmann::json info = nlohmann::json::parse(in, nullptr, false);
        if (info.is_object()) {
            if (info.contains("asil") && info["asil"].is_string())
                entry.originalPath = info["asil"].get<std::string>();
            if (info.contains("zaman") && info["zaman"].is_number_integer())
                entry.savedAt = info["zaman"].get<int64_t>();
        }
        if (entry.savedAt == 0) {
            const auto t = fs::last_write_time(entry.drawingFile, ec);
            if (!ec)
                entry.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::file_clock::to_sys(t).time_since_epoch())
                                    .count();
        }
        ::close(fd);
        out.push_back(std::move(entry));
    }
    std::stable_sort(out.begin(), out.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.savedAt > b.savedAt;
    });
    return out;
}

bool RecoveryStore::adopt(const RecoveryEntry& entry) {
    const int fd = lockFile(file(entry.id, ".kilit"));
    if (fd < 0)
        return false;
    remove();
    m_id = entry.id;
    m_lockFd = fd;
    return true;
}

bool RecoveryStore::discard(const RecoveryEntry& entry) const {
    const int fd = lockFile(file(entry.id, ".kilit"));
    if (fd < 0)
        return false;
    std::error_code ec;
    fs::remove(file(entry.id, ".dvp"), ec);
    fs::remove(file(entry.id, ".json"), ec);
    fs::remove(file(entry.id, ".kilit"), ec);
    ::close(fd);
    return true;
}

} // namespace dvp
