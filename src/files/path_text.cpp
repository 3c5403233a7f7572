// Path texts of the file commands (see path_text.h).
#include "files/path_text.h"

#include "model/cp1254.h"

namespace dvp {

// The count first walks the whole text with nextCodePoint, so multi-byte characters count once.
// For example, "kat1.dvp" with `count` 4 has 8 characters and keeps the first 4, "kat1".
std::string withoutLastCharacters(std::string_view text, size_t count) {
    size_t chars = 0;
    for (size_t pos = 0; pos < text.size();) {
        nextCodePoint(text, pos);
        ++chars;
    }
    if (chars <= count)
        return {};
    return std::string(firstCharacters(text, chars - count));
}

// The name is whatever follows the last '/'. A last dot at index 0 means nothing comes before the
// extension, so ".dvp" is true. ".x.dvp" is false, because its last dot is at index 2.
bool hasEmptyBaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.empty() || name.find_last_of('.') == 0;
}

// A path of four characters or fewer gives just ".dvb".
std::string backupFileFor(const std::string& path) {
    return withoutLastCharacters(path, 4) + ".dvb";
}

} // namespace dvp
