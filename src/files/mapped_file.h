// Read-only view of a whole file, memory-mapped so that large drawings are read without a
// copy. Only regular files are opened: devices, pipes and sockets are refused (they may never
// end or never answer). A file that cannot be mapped is read into memory instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dvp {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Opens `path`. False with the reason in Turkish in `error` when it cannot be read or is
    // not a regular file.
    // `writableCopy` maps the pages private and writable: changes stay in this process
    // (used to restore the leading block of a program file without touching the file).
    bool open(const std::string& path, std::string& error, bool writableCopy = false);

    std::string_view data() const { return {m_data, m_size}; }
    char* mutableData() { return m_writable ? m_data : nullptr; }
    size_t size() const { return m_size; }

private:
    void release();
    char* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
    bool m_writable = false;
    std::string m_buffer; // used when the file could not be mapped
};

} // namespace dvp
