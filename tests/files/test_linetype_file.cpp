// Reading .lin linetype files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/linetype_file.h"

namespace dvp {
namespace {

const char* const kLin = R"(;; Devreplan çizgi tipleri
;;
*ACAD_ISO02W100,ISO dash __ __ __ __ __
A,12,-3

*elkdata,Data hattı ----D----D----
A,5,-2,["D",STANDARD,S=2,R=0.0,X=-1,Y=-1],-2
*elkyangin,Yangın ihbar ---Y---
A,.5,-.25,[BOX,ltypeshp.shx,x=-.1,s=.1],-.1,0
*BOZUK,deseni okunamayan
A,5,iki,-2
*ACAD_ISO02W100,ikinci tanım yok sayılır
A,1,-1
*YALNIZ,deseni olmayan
*KARE,kapanmamış köşeli parantez
A,1,[BOX,x.shx,-1
)";

TEST(LinetypeFile, DashesGapsAndDotsWithComplexElementsLeftOut) {
    const LinetypeFile f = parseLinetypes(kLin);
    ASSERT_EQ(f.linetypes.size(), 3u);
    EXPECT_EQ(f.linetypes[0].name, "ACAD_ISO02W100");
    EXPECT_EQ(f.linetypes[0].description, "ISO dash __ __ __ __ __");
    EXPECT_EQ(f.linetypes[0].pattern, (std::vector<double>{12, -3}));
    EXPECT_EQ(f.linetypes[1].description, "Data hattı ----D----D----");
    EXPECT_EQ(f.linetypes[1].pattern, (std::vector<double>{5, -2, -2}));
    // The bracketed shape element is dropped. The trailing 0, a dot, is kept.
    EXPECT_EQ(f.linetypes[2].pattern, (std::vector<double>{0.5, -0.25, -0.1, 0}));
    // The lookup ignores case.
    EXPECT_EQ(f.find("ELKYANGIN")->name, "elkyangin");
    EXPECT_FALSE(f.find("BOZUK"));
    EXPECT_FALSE(f.find("YALNIZ"));
    EXPECT_FALSE(f.find("KARE"));
    // The three faulty definitions are reported with their lines; the duplicate is not.
    ASSERT_EQ(f.problems.size(), 3u);
    // rfind at position 0 tests that the message starts with the line number.
    EXPECT_EQ(f.problems[0].rfind("satır 11:", 0), 0u) << f.problems[0];
    EXPECT_EQ(f.problems[1].rfind("satır 14:", 0), 0u) << f.problems[1];
    EXPECT_EQ(f.problems[2].rfind("satır 16:", 0), 0u) << f.problems[2];
}

TEST(LinetypeFile, CodePageFileAndWindowsLineEndings) {
    // "Yangın" in code page 1254 (ı = FD), CR LF line ends.
    const std::string text = "*elkyangin,Yang\xFDn hatt\xFD\r\nA,4,-1\r\n";
    const LinetypeFile f = parseLinetypes(text);
    ASSERT_EQ(f.linetypes.size(), 1u);
    EXPECT_EQ(f.linetypes[0].description, "Yangın hattı");
    EXPECT_EQ(f.linetypes[0].pattern, (std::vector<double>{4, -1}));
    EXPECT_TRUE(f.problems.empty());
}

TEST(LinetypeFile, ReadFromDiskOrReportTheMissingFile) {
    const auto path = std::filesystem::temp_directory_path() / "dvp-cizgitip-test.lin";
    std::ofstream(path) << kLin;
    LinetypeFile f;
    std::string error;
    ASSERT_TRUE(readLinetypeFile(path.string(), f, error));
    EXPECT_EQ(f.linetypes.size(), 3u);
    std::filesystem::remove(path);
    // The same object is read again after the file is gone. The call fails and the error names the
    // unopened file.
    EXPECT_FALSE(readLinetypeFile(path.string(), f, error));
    EXPECT_NE(error.find("Çizgi tipi dosyası açılamadı"), std::string::npos);
}

} // namespace
} // namespace dvp
