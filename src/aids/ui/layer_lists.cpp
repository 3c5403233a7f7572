// Layer grid entries and the layer-list files.
#include "aids/ui/layer_lists.h"

#include <algorithm>
#include <fstream>

#include "engine/text_case.h"

namespace dvp {

namespace fs = std::filesystem;

namespace {

// The index file of list names, reached through file() in the same way as each list's "<name>.txt"
// fragment file.
const char* const kNamesFile = "varsay.ktm";

// The lines of a text file without their line ends and blank lines.
std::vector<std::string> readLines(const fs::path& path) {
    // A missing or unreadable file leaves the stream failed, so the loop never runs and the result
    // is empty. Each kept line stays as read, leading and trailing blanks included; only the
    // blankness test trims it.
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The line end is stripped in a loop, so a CRLF file read in binary mode gives the same
        // text as an LF file.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!trimBlanks(line).empty())
            out.push_back(line);
    }
    return out;
}

// Written next to the target and renamed over it, so a failed write keeps the old list.
bool writeLines(const fs::path& path, const std::vector<std::string>& lines, std::string& error) {
    // The temporary file sits beside the target, so the rename stays within one folder.
    const fs::path temp = path.string() + ".yeni";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines)
            out << l << "\n";
        out.flush();
        // A failed write or flush leaves the stream failed. The partial temporary file is removed
        // and the target is not touched.
        if (!out) {
            error = path.string() + " Dosyasına Kaydedilemedi  ";
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // Failures come back through ec instead of being thrown. On failure the temporary file is
    // removed and the old list stays.
    fs::rename(temp, path, ec);
    if (ec) {
        error = path.string() + " Dosyasına Kaydedilemedi  ";
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

std::string gridName(std::string_view name) {
    // Count UTF-8 characters: a lead byte starts each one.
    size_t chars = 0, i = 0;
    for (; i < name.size(); ++i) {
        // A byte whose top two bits are not 10 starts a character. The loop stops at the fifteenth
        // lead byte, so the continuation bytes of the fourteenth character are kept. A 20-letter
        // ASCII name stops at i = 14, a name of fourteen two-byte letters keeps all 28 bytes, and
        // a name of 14 characters or fewer comes back whole.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) {
            if (chars == kGridNameLength)
                break;
            ++chars;
        }
    }
    return std::string(name.substr(0, i));
}

std::vector<LayerListEntry> layerEntries(const Drawing& d) {
    std::vector<LayerListEntry> out;
    for (const Layer& l : d.layers())
        out.push_back({l.handle, gridName(l.name), l.colour, !l.hidden, l.locked});
    return out;
}

bool inLayerList(std::string_view layerName, const std::vector<std::string>& fragments) {
    return std::any_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
        // The match is a substring test with exact case. Empty fragments are skipped so they
        // cannot match every layer, and an empty fragment list matches nothing.
        return !f.empty() && layerName.find(f) != std::string_view::npos;
    });
}

bool LayerListStore::validListName(std::string_view name) {
    const std::string_view t = trimBlanks(name);
    // The name must already be trimmed, non-empty and must not start with a dot: " a" and ".x"
    // fail, "a" passes. Control bytes and path or wildcard characters are refused below, so "a/b"
    // and "..\\x" fail.
    if (t.empty() || t.front() == '.' || t != name)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

std::optional<fs::path> LayerListStore::file(const std::string& relative,
                                             std::string& error) const {
    return m_paths.writableFile(relative, error);
}

std::vector<std::string> LayerListStore::names() const {
    std::string error;
    std::vector<std::string> out;
    // When no path can be had, the error is dropped and the list starts empty, so the result is
    // just Genel.
    if (auto path = file(kNamesFile, error))
        out = readLines(*path);
    for (std::string& n : out)
        n = std::string(trimBlanks(n));
    // Names that cannot be files are not lists.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const std::string& n) { return !validListName(n); }),
              out.end());
    // Genel is put at the front only when it is absent; when present it keeps its place. Duplicate
    // names are kept.
    if (std::find(out.begin(), out.end(), kGeneralList) == out.end())
        out.insert(out.begin(), kGeneralList);
    return out;
}

bool LayerListStore::writeNames(const std::vector<std::string>& names, std::string& error) const {
    auto path = file(kNamesFile, error);
    return path && writeLines(*path, names, error);
}

std::vector<std::string> LayerListStore::fragments(const std::string& list) const {
    // An invalid name gives no fragments, just as a missing file does.
    if (!validListName(list))
        return {};
    std::string error;
    auto path = file(list + ".txt", error);
    return path ? readLines(*path) : std::vector<std::string>{};
}

bool LayerListStore::writeFragments(const std::string& list,
                                    const std::vector<std::string>& fragments,
                                    std::string& error) const {
    // The name is checked here too, because it becomes a file name next to the names file.
    if (!validListName(list)) {
        error = layerlistmsg::kBadListName;
        return false;
    }
    auto path = file(list + ".txt", error);
    return path && writeLines(*path, fragments, error);
}

void LayerListStore::removeFragments(const std::string& list) const {
    if (!validListName(list))
        return;
    std::error_code ec;
    // The file is deleted straight from the user folder, not through file(). A missing file or a
    // failure is ignored through ec.
    fs::remove(m_paths.userDir() / (list + ".txt"), ec);
}

} // namespace dvp
