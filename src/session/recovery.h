// Recovery files: while a drawing has unsaved changes, the session writes a copy of it every
// few minutes into the user folder ("kurtarma"), so that a crash loses at most those minutes.
// The drawing's own file is never touched. Each running session owns one entry, named
// "<id>.dvp" (the drawing as a program file) and "<id>.json" (the path of the drawing it
// copies and when it was written), and holds a lock on "<id>.kilit" while it runs. An entry
// whose lock is free belongs to a session that ended without removing it (a crash, a kill):
// the next start offers to open it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dvp {

class Drawing;

// An entry that a session left behind.
struct RecoveryEntry {
    std::string id;
    std::filesystem::path drawingFile; // "<id>.dvp"
    std::string originalPath;          // the drawing it copies; empty for an unsaved one
    int64_t savedAt = 0;               // seconds since the epoch
};

class RecoveryStore {
public:
    explicit RecoveryStore(std::filesystem::path folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // Writes `d` to this session's entry, atomically (a complete old or a complete new copy
    // stays on the disk whatever happens). False with a Turkish reason in `error`.
    bool write(const Drawing& d, const std::string& originalPath, std::string& error);
    // Removes this session's entry (after a clean save or close). Nothing when there is none.
    void remove();
    // Lets this session's entry go without removing it (it becomes an orphan again).
    void release();
    bool hasEntry() const { return m_lockFd >= 0; }
    std::filesystem::path drawingFile() const;

    // The entries of sessions that are no longer running, newest first. Lock files without a
    // drawing are removed on the way.
    std::vector<RecoveryEntry> orphans() const;
    // Makes an orphaned entry this session's own (its files stay until `remove`); false when
    // another session took it meanwhile. This session's previous entry is removed.
    bool adopt(const RecoveryEntry& entry);
    // Removes an orphaned entry (the user declined it). False when it is in use.
    bool discard(const RecoveryEntry& entry) const;

private:
    bool ensureEntry(std::string& error);
    std::filesystem::path file(const std::string& id, const char* ext) const;

    std::filesystem::path m_folder;
    std::string m_id;
    int m_lockFd = -1;
};

// The folder of the recovery files in the user folder.
inline constexpr const char* kRecoveryFolder = "kurtarma";

} // namespace dvp
