// Path texts as the file commands use them: "the path without its last four characters"
// (the extension and its dot) and the backup name made from it.
#pragma once

#include <string>
#include <string_view>

namespace dvp {

// The text without its last `count` characters (UTF-8 characters, not bytes); empty when
// it has no more than `count` characters.
std::string withoutLastCharacters(std::string_view text, size_t count);

// Whether the file name part of `path` has nothing before its extension (".dvp",
// "proje/.dxf") or is missing ("proje/"): no file can be written under such a name.
bool hasEmptyBaseName(std::string_view path);

// "kat1.dvp" → "kat1.dvb": the backup of the previous version.
std::string backupFileFor(const std::string& path);

} // namespace dvp
