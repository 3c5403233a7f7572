// Workbooks: writing .xlsx, reading it back with orcus and with the independent xlsx2csv,
// safe replacement of the target, .ods reading, and the errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/workbook.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("dvp-workbook-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string run(const std::string& command) {
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
                out.append(buf.data(), n);
            ::pclose(p);
        }
        return out;
    }
    // Only the files of the test folder, to see that no working file is left behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_dir;
};

Workbook threeSheets() {
    Workbook wb;
    Sheet& s1 = wb.sheetOrAdd("Sayfa1");
    s1.set(0, 0, Cell::of(std::string("Etiket")));
    s1.set(0, 1, Cell::of(std::string("Güç")));
    s1.set(1, 0, Cell::of(std::string("Floresan-2x36W")));
    s1.set(1, 1, Cell::of(72.0));
    s1.set(2, 0, Cell::of(std::string("Çocuk Odası ışığı")));
    s1.set(2, 1, Cell::of(0.8));
    Sheet& s2 = wb.sheetOrAdd("Sayfa2");
    s2.set(0, 0, Cell::of(std::string("Mahal")));
    s2.set(3, 2, Cell::of(-12.5)); // sparse: rows and columns left empty in between
    Sheet& s4 = wb.sheetOrAdd("Sayfa4");
    s4.set(0, 0, Cell::of(std::string("Katman")));
    s4.set(1, 0, Cell::of(std::string("elktoprak")));
    s4.set(1, 1, Cell::of(5400.0));
    return wb;
}

TEST_F(WorkbookTest, ThreeSheetsRoundTrip) {
    const std::string path = (m_dir / "aydinlatma.xlsx").string();
    std::string error;
    ASSERT_TRUE(writeWorkbook(path, threeSheets(), error)) << error;
    EXPECT_EQ(files(), std::vector<std::string>{"aydinlatma.xlsx"});

    Workbook back;
    ASSERT_TRUE(readWorkbook(path, back, error)) << error;
    ASSERT_EQ(back.sheets.size(), 3u);
    EXPECT_EQ(back.sheets[0].name, "Sayfa1");
    EXPECT_EQ(back.sheets[2].name, "Sayfa4");
    const Sheet& s1 = *back.sheet("Sayfa1");
    EXPECT_EQ(s1.at(0, 1), Cell::of(std::string("Güç")));
    EXPECT_EQ(s1.at(2, 0), Cell::of(std::string("Çocuk Odası ışığı")));
    EXPECT_EQ(s1.at(1, 1), Cell::of(72.0));
    EXPECT_EQ(s1.at(2, 1), Cell::of(0.8));
    EXPECT_EQ(s1.at(2, 1).asText(), "0,8");
    const Sheet& s2 = *back.sheet("sayfa2$"); // the old database name of the sheet
    EXPECT_EQ(s2.at(3, 2), Cell::of(-12.5));
    EXPECT_TRUE(s2.at(1, 1).empty());
    EXPECT_TRUE(s2.at(99, 99).empty());
    EXPECT_EQ(back.sheet("Sayfa4")->at(1, 1).asNumber(), 5400.0);
    EXPECT_EQ(back.sheet("Sayfa3"), nullptr);
}

TEST_F(WorkbookTest, IndependentReaderSeesWhatWeWrote) {
    const std::string path = (m_dir / "tablo.xlsx").string();
    std::string error;
    ASSERT_TRUE(writeWorkbook(path, threeSheets(), error)) << error;
    EXPECT_EQ(run("xlsx2csv -n Sayfa1 '" + path + "'"),
              "Etiket,Güç\nFloresan-2x36W,72\nÇocuk Odası ışığı,0.8\n");
    EXPECT_EQ(run("xlsx2csv -n Sayfa4 '" + path + "'"), "Katman,\nelktoprak,5400\n");
}

TEST_F(WorkbookTest, FailedWriteLeavesTheOldFileAndNoWorkingFile) {
    const std::string path = (m_dir / "aydinlatma.xlsx").string();
    std::string error;
    ASSERT_TRUE(writeWorkbook(path, threeSheets(), error));
    const auto before = fs::file_size(path);

    Workbook bad = threeSheets();
    bad.sheetOrAdd("Kötü[ad]").set(0, 0, Cell::of(1.0)); // "[" is not allowed in sheet names
    EXPECT_FALSE(writeWorkbook(path, bad, error));
    EXPECT_NE(error.find("Çalışma kitabı yazılamadı"), std::string::npos);
    EXPECT_EQ(fs::file_size(path), before);
    EXPECT_EQ(files(), std::vector<std::string>{"aydinlatma.xlsx"});

    EXPECT_FALSE(writeWorkbook((m_dir / "yok" / "x.xlsx").string(), threeSheets(), error));
}

TEST_F(WorkbookTest, ReadingErrorsAreReportedInTurkish) {
    Workbook wb;
    std::string error;
    EXPECT_FALSE(readWorkbook((m_dir / "yok.xlsx").string(), wb, error));
    EXPECT_NE(error.find("bulunamadı"), std::string::npos);

    std::ofstream(m_dir / "metin.xlsx") << "this is not a workbook";
    EXPECT_FALSE(readWorkbook((m_dir / "metin.xlsx").string(), wb, error));
    EXPECT_NE(error.find("biçimi tanınmadı"), std::string::npos);

    // A zip package that is not a workbook.
    std::ofstream(m_dir / "bozuk.xlsx", std::ios::binary)
        << std::string("PK\x03\x04", 4) << std::string(200, '\0');
    EXPECT_FALSE(readWorkbook((m_dir / "bozuk.xlsx").string(), wb, error));
    EXPECT_NE(error.find("okunamadı"), std::string::npos);

    // A damaged package whose zip directory claims a 3 GB entry (found by fuzzing): refused
    // from the directory, without the reader reserving the memory it claims.
    const fs::path claims = fs::path(DEVREPLAN_TEST_DATA_DIR) / "hostile" / "zip_dizini_3gb.xlsx";
    EXPECT_FALSE(readWorkbook(claims.string(), wb, error));
    EXPECT_NE(error.find("zip dizinindeki boyutlar dosyayla uyuşmuyor"), std::string::npos)
        << error;
    // Damaged data in a sound directory (found by fuzzing: liborcus died on it once in a long
    // run): every entry is unpacked and its check sum compared before liborcus reads any.
    const fs::path damaged = fs::path(DEVREPLAN_TEST_DATA_DIR) / "hostile" / "zip_bozuk_akis.xlsx";
    EXPECT_FALSE(readWorkbook(damaged.string(), wb, error));
    EXPECT_NE(error.find("(zip içeriği bozuk)"), std::string::npos) << error;
    // An end record that counts no entry while the directory holds twelve, one of them
    // claiming 4 GB (found by fuzzing: liborcus allocated it): the directory is walked by its
    // size, so the 4 GB entry is seen.
    const fs::path uncounted =
        fs::path(DEVREPLAN_TEST_DATA_DIR) / "hostile" / "zip_sayisi_sifir.xlsx";
    EXPECT_FALSE(readWorkbook(uncounted.string(), wb, error));
    EXPECT_NE(error.find("(zip dizinindeki boyutlar dosyayla uyuşmuyor)"), std::string::npos)
        << error;

    // An end record that counts no entry and a directory of no bytes, while the headers lie
    // at its offset (found by fuzzing: liborcus read them and allocated 4 GB).
    const fs::path empty = fs::path(DEVREPLAN_TEST_DATA_DIR) / "hostile" / "zip_dizini_bos.xlsx";
    EXPECT_FALSE(readWorkbook(empty.string(), wb, error));
    EXPECT_NE(error.find("(zip dizini boş ya da bozuk)"), std::string::npos) << error;

    std::ofstream(m_dir / "eski.xls", std::ios::binary)
        << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(600, '\0');
    EXPECT_FALSE(readWorkbook((m_dir / "eski.xls").string(), wb, error));
    EXPECT_NE(error.find("okunamadı"), std::string::npos);
}

TEST_F(WorkbookTest, OpenDocumentSpreadsheetIsRead) {
    // A minimal .ods package made with Python's zip module (the mimetype entry first and
    // stored, as the format asks).
    const std::string content =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
        R"(<office:body><office:spreadsheet><table:table table:name="Sayfa2">)"
        R"(<table:table-row><table:table-cell office:value-type="string"><text:p>Mahal</text:p>)"
        R"(</table:table-cell><table:table-cell office:value-type="float" office:value="2.5">)"
        R"(<text:p>2,5</text:p></table:table-cell></table:table-row>)"
        R"(<table:table-row><table:table-cell office:value-type="string">)"
        R"(<text:p>Banyo ışığı</text:p>)"
        R"(</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>)"
        R"(</office:document-content>)";
    std::ofstream(m_dir / "content.xml") << content;
    const std::string ods = (m_dir / "oda.ods").string();
    const std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w')\n"
        "z.writestr('mimetype','application/vnd.oasis.opendocument.spreadsheet',"
        "compress_type=zipfile.ZIP_STORED)\n"
        "z.write(sys.argv[2],'content.xml',compress_type=zipfile.ZIP_DEFLATED)\n"
        "z.writestr('META-INF/manifest.xml','<?xml version=\"1.0\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>')\n"
        "z.close()\n";
    std::ofstream(m_dir / "make.py") << script;
    ASSERT_EQ(std::system(("python3 '" + (m_dir / "make.py").string() + "' '" + ods + "' '" +
                           (m_dir / "content.xml").string() + "'")
                              .c_str()),
              0);
    Workbook wb;
    std::string error;
    ASSERT_TRUE(readWorkbook(ods, wb, error)) << error;
    ASSERT_NE(wb.sheet("Sayfa2"), nullptr);
    const Sheet& s = *wb.sheet("Sayfa2");
    EXPECT_EQ(s.at(0, 0), Cell::of(std::string("Mahal")));
    EXPECT_EQ(s.at(0, 1), Cell::of(2.5));
    EXPECT_EQ(s.at(1, 0), Cell::of(std::string("Banyo ışığı")));
}

} // namespace
} // namespace dvp
