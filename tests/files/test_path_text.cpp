// "The path without its last four characters" and the names made from it, for Turkish
// file names and for paths too short to have an extension.
#include <gtest/gtest.h>

#include "files/path_text.h"

namespace dvp {
namespace {

TEST(PathText, LastCharactersAreCharactersNotBytes) {
    const struct {
        const char* path;
        const char* withoutExtension;
    } cases[] = {
        {"/proje/kat1.dvp", "/proje/kat1"},
        {"/proje/Aydınlatma Şeması.DWG", "/proje/Aydınlatma Şeması"},
        {"/proje/ığüş", "/proje/"}, // four Turkish letters, eight bytes
        {"/proje/çizimğ", "/proje/çi"},
        {"abc", ""},
        {"abcd", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutLastCharacters(c.path, 4), c.withoutExtension) << c.path;
    EXPECT_EQ(backupFileFor("/proje/kat1.dvp"), "/proje/kat1.dvb");
    EXPECT_EQ(backupFileFor("/proje/Şema.DVP"), "/proje/Şema.dvb");
}

} // namespace
} // namespace dvp
