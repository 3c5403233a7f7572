// Legacy Excel 97 workbooks (.xls) are read through FreeXL. The test builds a small one byte
// by byte: a compound file holding a BIFF8 "Workbook" stream with two sheets.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/workbook.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

struct Bytes {
    std::string b;
    // Appends only the low eight bits, and u16, u32 and f64 are built from it, so every value is
    // written least significant byte first, which is the byte order of both the BIFF records and
    // the compound file.
    void u8(unsigned v) { b += static_cast<char>(v & 0xFF); }
    void u16(unsigned v) { u8(v), u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    // The double's eight bytes are copied into an integer so the number is written bit for bit,
    // low word first, and reads back exactly, as 0.25 does in the second sheet.
    void f64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        u32(static_cast<uint32_t>(v)), u32(static_cast<uint32_t>(v >> 32));
    }
    // UTF-16 characters of an ASCII-or-Turkish text given as code points.
    void utf16(const std::u16string& s) {
        // Each char16_t is written as one 16-bit unit, so the texts used here, Ç and ı included,
        // are each one unit per character.
        for (char16_t c : s)
            u16(c);
    }
    // Frames every record of both streams: the type, the body length in 16 bits, then the body
    // bytes, so a body must stay under 65536 bytes.
    void record(unsigned type, const Bytes& body) {
        u16(type), u16(static_cast<unsigned>(body.b.size()));
        b += body.b;
    }
};

// The globals (kind 0x0005) and each sheet (kind 0x0010) open with this same body, and only the
// kind field differs.
Bytes bof(unsigned kind) {
    Bytes r;
    r.u16(0x0600), r.u16(kind), r.u16(0x0DBB), r.u16(0x07CC), r.u32(0), r.u32(0x06);
    return r;
}

// One worksheet substream: cells as (row, column, SST index) or (row, column, number).
std::string sheetStream(const std::vector<std::tuple<int, int, int>>& labels,
                        const std::vector<std::tuple<int, int, double>>& numbers, int rows,
                        int cols) {
    Bytes s;
    s.record(0x0809, bof(0x0010));
    Bytes dim;
    // Rows and columns are counts one past the last index used: the second sheet passes 2 and 3
    // because its last cell is row 1, column 2.
    dim.u32(0), dim.u32(rows), dim.u16(0), dim.u16(cols), dim.u16(0);
    s.record(0x0200, dim);
    for (auto [r, c, i] : labels) {
        Bytes l;
        // The last field is an index into the string table of workbookStream, so index 1 at (1, 0)
        // reads back as "Çocuk Odası".
        l.u16(r), l.u16(c), l.u16(15), l.u32(i);
        s.record(0x00FD, l);
    }
    for (auto [r, c, v] : numbers) {
        Bytes n;
        n.u16(r), n.u16(c), n.u16(15), n.f64(v);
        s.record(0x0203, n);
    }
    // Every substream, sheet or globals, closes with this record, whose body is empty.
    s.record(0x000A, {});
    return s.b;
}

std::string workbookStream() {
    const std::vector<std::u16string> names = {u"Sayfa1", u"Sayfa4"};
    const std::vector<std::u16string> strings = {u"Etiket", u"Çocuk Odası", u"elktoprak"};
    // These cells are exactly what the test expects: Etiket, Çocuk Odası and 72 in the first
    // sheet, and elktoprak, 8 and 0.25 on row 1 of the second.
    const std::string sheet1 = sheetStream({{0, 0, 0}, {1, 0, 1}}, {{1, 1, 72}}, 2, 2);
    const std::string sheet2 = sheetStream({{1, 0, 2}}, {{1, 1, 8}, {1, 2, 0.25}}, 2, 3);

    // The globals, with the sheet offsets filled in once the globals' size is known.
    auto globals = [&](uint32_t first, uint32_t second) {
        Bytes g;
        g.record(0x0809, bof(0x0005));
        Bytes cp;
        cp.u16(1200);
        g.record(0x0042, cp);
        for (int xf = 0; xf < 16; ++xf) { // the default cell formats
            Bytes x;
            x.u16(0), x.u16(0), x.u16(xf < 15 ? 0xFFF5 : 0x0001);
            for (int k = 0; k < 14; ++k)
                x.u8(0);
            g.record(0x00E0, x);
        }
        const uint32_t offsets[] = {first, second};
        for (size_t i = 0; i < names.size(); ++i) {
            Bytes bs;
            // Each sheet entry holds where its sheet's first record starts in the stream, two zero
            // bytes, the name's character count, a flag byte and the name in UTF-16.
            bs.u32(offsets[i]), bs.u8(0), bs.u8(0), bs.u8(names[i].size()), bs.u8(1);
            bs.utf16(names[i]);
            g.record(0x0085, bs);
        }
        Bytes sst;
        // The total and the unique count are both 3, because no string repeats.
        sst.u32(strings.size()), sst.u32(strings.size());
        for (const auto& s : strings) {
            sst.u16(s.size()), sst.u8(1);
            sst.utf16(s);
        }
        g.record(0x00FC, sst);
        g.record(0x000A, {});
        return g.b;
    };
    // The offsets sit in fixed four-byte fields, so a pass with zeros gives the globals' exact
    // size: the first sheet starts there, and the second starts after the first sheet's bytes.
    const size_t size = globals(0, 0).size();
    std::string all = globals(size, size + sheet1.size()) + sheet1 + sheet2;
    all.resize(std::max<size_t>(all.size(), 4096), '\0'); // past the small-stream limit
    return all;
}

// A version 3 compound file: header, one FAT sector, one directory sector, then the stream.
std::string compoundFile(const std::string& stream) {
    // Rounds up to whole sectors: a stream of 4096 bytes takes 8 sectors, and one of 4097 bytes
    // would take 9.
    const size_t streamSectors = (stream.size() + 511) / 512;
    Bytes h;
    h.b += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.b += std::string(16, '\0');
    h.u16(0x003E), h.u16(0x0003), h.u16(0xFFFE), h.u16(9), h.u16(6);
    h.b += std::string(6, '\0');
    h.u32(0), h.u32(1), h.u32(1), h.u32(0), h.u32(4096);
    h.u32(0xFFFFFFFE), h.u32(0), h.u32(0xFFFFFFFE), h.u32(0);
    h.u32(0); // the FAT is sector 0
    // The 108 unused slots bring the header to 512 bytes: 76 bytes written so far, plus 109 slots
    // of four bytes.
    for (int i = 1; i < 109; ++i)
        h.u32(0xFFFFFFFF);

    Bytes fat;
    fat.u32(0xFFFFFFFD); // sector 0: FAT
    fat.u32(0xFFFFFFFE); // sector 1: directory
    // Stream sector i lies in file sector i + 2, after the FAT and the directory, so its entry
    // points to i + 3. With 8 stream sectors, sector 2 leads to 3 and sector 9 ends the chain.
    for (size_t i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? static_cast<uint32_t>(i + 3) : 0xFFFFFFFE);
    while (fat.b.size() < 512)
        fat.u32(0xFFFFFFFF);

    // Each entry is 128 bytes: a 64-byte name field, the name's length in bytes with its
    // terminator ("Workbook" gives 18), type and a flag byte, three links, 36 zero bytes, then
    // start sector, size and a zero.
    auto entry = [](const std::u16string& name, int type, uint32_t child, uint32_t start,
                    uint32_t size) {
        Bytes e;
        e.utf16(name);
        e.b += std::string(64 - 2 * name.size(), '\0');
        e.u16(name.empty() ? 0 : 2 * (name.size() + 1)), e.u8(type), e.u8(1);
        e.u32(0xFFFFFFFF), e.u32(0xFFFFFFFF), e.u32(child);
        e.b += std::string(16 + 4 + 16, '\0');
        e.u32(start), e.u32(size), e.u32(0);
        return e.b;
    };
    // The root's child link 1 names the Workbook entry, and the stream starts at sector 2, the
    // first one after the FAT and the directory.
    std::string dir = entry(u"Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                      entry(u"Workbook", 2, 0xFFFFFFFF, 2, static_cast<uint32_t>(stream.size()));
    // Two empty entries fill the directory to 4 × 128 = 512 bytes, one sector.
    dir += entry(u"", 0, 0xFFFFFFFF, 0, 0) + entry(u"", 0, 0xFFFFFFFF, 0, 0);

    std::string body = stream;
    body.resize(streamSectors * 512, '\0');
    return h.b + fat.b + dir + body;
}

TEST(WorkbookXls, SheetsTextsAndNumbersOfALegacyWorkbook) {
    const fs::path path =
        fs::temp_directory_path() / ("dvp-legacy-" + std::to_string(::getpid()) + ".xls");
    std::ofstream(path, std::ios::binary) << compoundFile(workbookStream());
    Workbook wb;
    std::string error;
    const bool ok = readWorkbook(path.string(), wb, error);
    // The file is removed before any assertion, so a failing check still leaves no file in the
    // temporary folder.
    fs::remove(path);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(wb.sheets.size(), 2u);
    EXPECT_EQ(wb.sheets[0].name, "Sayfa1");
    EXPECT_EQ(wb.sheets[0].at(0, 0), Cell::of(std::string("Etiket")));
    EXPECT_EQ(wb.sheets[0].at(1, 0), Cell::of(std::string("Çocuk Odası")));
    EXPECT_EQ(wb.sheets[0].at(1, 1), Cell::of(72.0));
    // The sheet was written as Sayfa4, so this checks that the name with a trailing $ still finds
    // it.
    const Sheet* s4 = wb.sheet("Sayfa4$");
    ASSERT_NE(s4, nullptr);
    EXPECT_EQ(s4->at(1, 0), Cell::of(std::string("elktoprak")));
    EXPECT_EQ(s4->at(1, 1).asNumber(), 8.0);
    EXPECT_EQ(s4->at(1, 2), Cell::of(0.25));
}

} // namespace
} // namespace dvp
