// Reading DXF: code pages and escapes, the tolerances real files need, broken input, and
// the entities whose reading is not a plain copy of values (blocks, attributes, polylines,
// hatch edges, object coordinate systems, extended data).
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/cad.h"
#include "files/dxf_reader.h"
#include "files/dxf_text.h"
#include "files/dxf_tokenizer.h"
#include "files/mapped_file.h"
#include "files_test_support.h"

namespace dvp {
namespace {

using ::testing::HasSubstr;

// DXF text from lines "code", "value", ... joined with line feeds.
std::string dxf(std::initializer_list<const char*> lines) {
    // Every line, the last one too, gets a line feed, so dxf({"0", "EOF"}) gives "0\nEOF\n".
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

// The body must be whole code/value pairs ending in a line feed, because the closing ENDSEC and
// EOF groups are added straight after it.
std::string entitiesSection(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// Everything one readDxf call fills in: the drawing, its report, the error text and whether the
// read succeeded.
struct Loaded {
    Drawing d;
    LoadReport report;
    std::string error;
    bool ok = false;
};

// Returned through a unique_ptr, so the filled drawing stays where readDxf wrote it and later
// moves only shift the pointer.
std::unique_ptr<Loaded> load(std::string_view text) {
    auto l = std::make_unique<Loaded>();
    // Every error message must name the display name "deneme.dxf";
    // BrokenInputFailsWithATurkishMessage checks this.
    l->ok = readDxf(text, l->d, l->report, l->error, {"deneme.dxf"});
    return l;
}

// The pointers stay valid only while the drawing lives. Tests index the result by position and
// rely on the entities arriving in file order.
std::vector<const Entity*> entities(const Drawing& d) {
    std::vector<const Entity*> out;
    d.forEachEntity([&](const Entity& e) { out.push_back(&e); });
    return out;
}

TEST(DxfText, CodePagesAndEscapesDecodeToUtf8) {
    struct Case {
        const char* name;
        DxfCodePage cp;
        std::string raw;
        std::string expected;
    };
    // With no code page, valid UTF-8 is kept and other bytes are read as code page 1254. \U+
    // escapes are decoded in any code page: a surrogate pair joins into one four-byte character, a
    // lone surrogate becomes the replacement character, and \U+ with too few hex digits, \P and
    // \M+ stay as written.
    const Case cases[] = {
        {"1254 Turkish letters", DxfCodePage::Cp1254, "\xDE\xFE\xD0\xF0\xDD\xFD", "ŞşĞğİı"},
        {"1252 same bytes", DxfCodePage::Cp1252, "\xDE\xFE\xD0", "ÞþÐ"},
        {"1250 Central European", DxfCodePage::Cp1250, "\x8A\xB9\xE8", "Šąč"},
        {"1251 Cyrillic", DxfCodePage::Cp1251, "\xCF\xF0\xE8", "При"},
        {"UTF-8 file", DxfCodePage::Utf8, "Şebeke", "Şebeke"},
        {"broken UTF-8 in a UTF-8 file", DxfCodePage::Utf8, "A\xE7", "Aç"},
        {"no code page: Turkish", DxfCodePage::Unknown, "I\xFE\xFDk", "Işık"},
        {"no code page: UTF-8 kept", DxfCodePage::Unknown, "Işık", "Işık"},
        {"escape", DxfCodePage::Cp1252, "\\U+0130stanbul", "İstanbul"},
        {"lower-case escape", DxfCodePage::Cp1252, "\\u+015f", "ş"},
        {"surrogate pair", DxfCodePage::Cp1252, "\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
        {"lone surrogate", DxfCodePage::Cp1252, "\\U+D83D!", "\xEF\xBF\xBD!"},
        {"not an escape", DxfCodePage::Cp1252, "\\P\\U+12", "\\P\\U+12"},
        {"double-byte escape left as written", DxfCodePage::Other, "\\M+18140", "\\M+18140"},
    };
    for (const Case& c : cases) {
        DxfTextDecoder dec;
        dec.setCodePage(c.cp);
        EXPECT_EQ(dec.decode(c.raw), c.expected) << c.name;
    }
    // Code page names are matched without regard to case, and names the decoder has no table for
    // map to Other.
    EXPECT_EQ(dxfCodePageFromName("ANSI_1254"), DxfCodePage::Cp1254);
    EXPECT_EQ(dxfCodePageFromName("ansi_1251"), DxfCodePage::Cp1251);
    EXPECT_EQ(dxfCodePageFromName("dos850"), DxfCodePage::Other);
    // Writing: code page 1254 bytes, escapes for what it lacks; both decode back.
    const std::string text = "Çizim İĞÜŞÖÇ ığüşöç € Ω";
    // Characters that code page 1254 has are written as single bytes; the rest become \U+ escapes
    // with four upper-case hex digits, as Ω shows.
    const std::string written = dxfEncodeText(text);
    EXPECT_EQ(written, "\xC7izim \xDD\xD0\xDC\xDE\xD6\xC7 \xFD\xF0\xFC\xFE\xF6\xE7 \x80 \\U+03A9");
    DxfTextDecoder dec;
    dec.setCodePage(DxfCodePage::Cp1254);
    EXPECT_EQ(dec.decode(written), text);
    // A line feed would end the DXF value line early, so it is written as a space.
    EXPECT_EQ(dxfEncodeText("a\nb"), "a b");
}

TEST(DxfReading, TurkishNamesInCodePage1254) {
    MappedFile f;
    std::string err;
    ASSERT_TRUE(f.open(DEVREPLAN_TEST_DATA_DIR "/turkce_ansi1254.dxf", err)) << err;
    auto l = load(f.data());
    ASSERT_TRUE(l->ok) << l->error;
    const Drawing& d = l->d;
    // The report keeps the code page name exactly as the header gives it.
    EXPECT_EQ(l->report.codePage, "ANSI_1254");

    const Layer* lighting = d.layer(d.layerByName("Aydınlatma Hattı"));
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(lighting->name, "Aydınlatma Hattı");
    EXPECT_TRUE(lighting->hidden); // negative colour: the layer is off
    EXPECT_EQ(lighting->colour, 3);
    EXPECT_EQ(lighting->lineWeight, 50);
    EXPECT_EQ(lighting->linetype, "KESİKLİ");
    // The file's current layer resolves to the handle of the layer read from the table, not to a
    // fresh copy.
    EXPECT_EQ(d.currentLayer(), lighting->handle);
    const Layer* sockets = d.layer(d.layerByName("Priz Hattı"));
    ASSERT_NE(sockets, nullptr);
    EXPECT_TRUE(sockets->frozen);
    EXPECT_TRUE(sockets->locked);
    // A default LayerId stands for "no such layer", so any other value means the all-Turkish name
    // was found.
    EXPECT_NE(d.layerByName("ŞEBEKE ĞÜŞİÖÇ"), LayerId());

    const Linetype* dashed = d.linetype(d.linetypeByName("KESİKLİ"));
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->description, "Kesik çizgi __ __ __");
    // Dash lengths are positive and gaps negative: a 10-unit dash, then a 5-unit gap.
    EXPECT_EQ(dashed->pattern, (std::vector<double>{10, -5}));
    const TextStyle* style = d.textStyle(d.textStyleByName("Elektrik"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->font, "arial.ttf");
    EXPECT_DOUBLE_EQ(style->widthFactor, 0.8);

    const Block* block = d.block(d.blockByName("Işık Anahtarı"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->name, "Işık Anahtarı");
    ASSERT_EQ(block->entities.size(), 2u);
    // The attribute definition is the block's second entity; its tag, prompt and default text are
    // all decoded from 1254.
    const auto& def = block->entities[1].as<AttDefGeom>();
    EXPECT_EQ(def.tag, "GÜÇ");
    EXPECT_EQ(def.prompt, "Gücü girin");
    EXPECT_EQ(def.text.text, "varsayılan");

    const auto ents = entities(d);
    ASSERT_EQ(ents.size(), 2u);
    // The handle written in the file is kept.
    EXPECT_EQ(ents[0]->handle, EntityId(0x2A));
    const auto& ins = ents[0]->as<InsertGeom>();
    EXPECT_EQ(ins.block, block->handle);
    EXPECT_NEAR(ins.rotation, kPi / 2, 1e-12); // 90 degrees in the file
    ASSERT_EQ(ins.attributes.size(), 1u);
    EXPECT_EQ(ins.attributes[0].tag, "GÜÇ");
    EXPECT_EQ(ins.attributes[0].text.text, "Ağ Şöyle");
    // The attribute keeps its own file handle, separate from its insert's handle 0x2A.
    EXPECT_EQ(ins.attributes[0].handle, EntityId(0x2B));
    EXPECT_EQ(ents[1]->as<TextGeom>().text, "Çizim Ölçeği İstanbul");
}

TEST(DxfReading, LineEndsBlanksAndTrailingDataDoNotMatter) {
    // Six spellings of the same line, each of which must give the same entity.
    const std::string lf =
        dxf({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",  "8", "Duvar",  "10", "1.5",
             "20", "2",       "11", "3",        "21", "-4.25", "0", "ENDSEC", "0",  "EOF"});
    std::string crlf; // built below
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Codes and values are trimmed of blanks, and "2.0" and "+3" read as the numbers in the plain
    // text.
    const std::string padded = dxf(
        {"  0  ", "SECTION", "  2", "ENTITIES ", "  0", "LINE  ", "  8", "Duvar",  " 10", " 1.5 ",
         " 20",   "2.0",     " 11", "+3",        " 21", "-4.25",  "  0", "ENDSEC", "  0", "EOF"});
    // Anything after the EOF group is never read.
    const std::string trash = lf + "bu satırlar\nEOF sonrası\nçöp\x01\x02";
    // A UTF-8 byte order mark before the first group is skipped.
    const std::string bom = "\xEF\xBB\xBF" + lf;
    // No EOF at all is accepted, as long as the last section was closed with ENDSEC.
    const std::string noEof = dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "Duvar", "10",
                                   "1.5", "20", "2", "11", "3", "21", "-4.25", "0", "ENDSEC"});
    for (const std::string* text :
         std::vector<const std::string*>{&lf, &crlf, &padded, &trash, &bom, &noEof}) {
        auto l = load(*text);
        ASSERT_TRUE(l->ok) << l->error;
        const auto ents = entities(l->d);
        ASSERT_EQ(ents.size(), 1u);
        const auto& line = ents[0]->as<LineGeom>();
        EXPECT_EQ(line.a, (Point{1.5, 2}));
        EXPECT_EQ(line.b, (Point{3, -4.25}));
        EXPECT_EQ(l->d.layer(ents[0]->layer)->name, "Duvar");
    }
}

TEST(DxfReading, LongFilesReportHowFarReadingHasCome) {
    std::string body;
    // 30000 lines cross 8192, 16384 and 24576 entities, hence three reports. None comes at the
    // end, so the last stays below 100.
    for (int i = 0; i < 30000; ++i)
        body += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n1\n21\n1\n";
    std::vector<int> seen;
    DxfReadOptions opt;
    opt.displayName = "uzun.dxf";
    opt.progress = [&](int percent) {
        seen.push_back(percent);
        return true;
    };
    Loaded l;
    ASSERT_TRUE(readDxf(entitiesSection(body), l.d, l.report, l.error, opt)) << l.error;
    EXPECT_EQ(l.d.entityCount(), 30000u);
    // Every 8192 entities: three reports, rising, within 0-100.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    EXPECT_LT(seen.back(), 100);

    // A progress report answered with false stops the read there: it fails, saying so.
    seen.clear();
    // The callback answers true to the first report and false to the second. A third call would
    // make seen hold three values.
    opt.progress = [&](int percent) {
        seen.push_back(percent);
        return seen.size() < 2;
    };
    Loaded stopped;
    EXPECT_FALSE(readDxf(entitiesSection(body), stopped.d, stopped.report, stopped.error, opt));
    EXPECT_EQ(seen.size(), 2u) << "no report after the stop";
    // A stopped read is a failure, and the message names the display name from the options.
    EXPECT_EQ(stopped.error, "uzun.dxf okunması durduruldu.");
}

TEST(DxfReading, BinaryFilesOfR12AndR2000) {
    for (const char* name :
         {"integration_tests_data_bin_dxf_r12.dxf", "integration_tests_data_bin_dxf_r2000.dxf"}) {
        MappedFile f;
        std::string err;
        // Binary DXF data begins with a sentinel, not text groups; the report marks the format as
        // binary.
        ASSERT_TRUE(f.open(std::string(DEVREPLAN_TEST_DATA_DIR "/fixtures/") + name, err));
        auto l = load(f.data());
        ASSERT_TRUE(l->ok) << name << ": " << l->error;
        EXPECT_EQ(l->report.format, "DXF (ikili)");
        EXPECT_GE(l->d.entityCount(), 1u) << name;
        // Both files carry an AC10 version string; only that prefix is checked.
        EXPECT_THAT(l->report.version, HasSubstr("AC10")) << name;
    }
}

TEST(DxfReading, BrokenInputFailsWithATurkishMessage) {
    // The file ends after group code 10, with no value line.
    const std::string cut = dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10"});
    const std::string badCode = dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "on", "1"});
    // Every group is complete, but the ENTITIES section never reaches ENDSEC; this is reported as
    // cut off, unlike noEof above, whose section was closed.
    const std::string openSection = dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1"});
    const struct {
        const char* name;
        std::string text;
        const char* expect;
    } cases[] = {
        {"empty", "", "geçerli bir DXF dosyası değil"},
        {"not DXF", "Merhaba dünya\nbu bir çizim değil\n", "geçerli bir DXF dosyası değil"},
        {"cut inside a group", cut, "bozuk"},
        {"group code not a number", badCode, "bozuk"},
        {"cut inside a section", openSection, "yarıda kesilmiş"},
        {"binary sentinel only", std::string(kBinaryDxfSentinel), "geçerli bir DXF"},
    };
    for (const auto& c : cases) {
        auto l = load(c.text);
        EXPECT_FALSE(l->ok) << c.name;
        EXPECT_THAT(l->error, HasSubstr("deneme.dxf")) << c.name;
        EXPECT_THAT(l->error, HasSubstr(c.expect)) << c.name;
    }
}

TEST(DxfReading, BlockReferencesAreKeptWhateverTheDefinitions) {
    // A missing definition, a block containing itself, a cycle of two, and a chain deeper
    // than any drawing nests: all load, the impossible references are dropped and counted.
    std::string blocks = "0\nSECTION\n2\nBLOCKS\n";
    // Each block holds a line, and an insert of ref unless ref is empty, so every block has
    // something to draw even when its reference is dropped.
    auto block = [&](const std::string& name, const std::string& ref) {
        blocks += "0\nBLOCK\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n";
        blocks += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
        if (!ref.empty())
            blocks += "0\nINSERT\n8\n0\n2\n" + ref + "\n10\n1\n20\n0\n";
        blocks += "0\nENDBLK\n";
    };
    block("KENDI", "KENDI");
    block("A", "B");
    block("B", "A");
    // The chain runs Z0 → Z1 → … → Z1999, and only the last block has no insert: 2000 levels deep.
    for (int i = 0; i < 2000; ++i)
        block("Z" + std::to_string(i), i + 1 < 2000 ? "Z" + std::to_string(i + 1) : "");
    blocks += "0\nENDSEC\n";
    const std::string text = blocks + "0\nSECTION\n2\nENTITIES\n"
                                      "0\nINSERT\n8\n0\n2\nYOK\n10\n5\n20\n5\n"
                                      "0\nINSERT\n8\n0\n2\nKENDI\n10\n0\n20\n0\n"
                                      "0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n"
                                      "0\nINSERT\n8\n0\n2\nZ0\n10\n0\n20\n0\n"
                                      "0\nENDSEC\n0\nEOF\n";
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    // All four top-level inserts are kept, even those whose definitions are missing, cyclic or too
    // deep.
    EXPECT_EQ(l->d.entityCount(), 4u);
    // A missing definition is reported by name and stands as an empty block, so the insert still
    // refers to a real block.
    EXPECT_EQ(l->report.missingBlocks, std::vector<std::string>{"YOK"});
    const Block* missing = l->d.block(l->d.blockByName("YOK"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->entities.empty());
    // The self-insert inside KENDI is dropped, leaving only its line.
    EXPECT_EQ(l->d.block(l->d.blockByName("KENDI"))->entities.size(), 1u);
    // At least three references are dropped: KENDI's self-insert, the A–B cycle and the too-deep
    // chain. Exactly where the cycle and the chain are cut is left open, hence GE.
    EXPECT_GE(l->report.skipped["Döngüsel ya da çok derin blok başvurusu"], 3u);
    // The extents come out non-empty, which means measuring the kept inserts came to an end.
    EXPECT_FALSE(l->d.extents().empty());
}

TEST(DxfReading, DuplicateHandlesGetFreshOnes) {
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n" +
        entitiesSection("0\nLINE\n5\n2F\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                        "0\nLINE\n5\n2F\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n"
                        "0\nLINE\n5\n30\n8\nYENİ\n10\n0\n20\n0\n11\n3\n21\n0\n");
    // The first two lines share handle 2F, and $HANDSEED is hexadecimal 100.
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    const auto ents = entities(l->d);
    ASSERT_EQ(ents.size(), 3u);
    // The first owner of a handle keeps it; only the later duplicate is given a new one.
    EXPECT_EQ(ents[0]->handle, EntityId(0x2F));
    EXPECT_EQ(ents[1]->handle, EntityId(0x100)); // fresh, from $HANDSEED on
    // The layer made for the third line took no handle the file uses.
    EXPECT_EQ(ents[2]->handle, EntityId(0x30));
    // Exactly one duplicate is counted: the second 2F.
    EXPECT_EQ(l->report.duplicateHandles, 1u);
}

TEST(DxfReading, OldPolylinesAndWhatIsSkipped) {
    // In order: a closed 2D polyline with a bulge and a frame point, a 3D polyline, two solids, a
    // circle with a negative radius, and a line with 67 set to 1.
    const std::string text = entitiesSection(
        // A closed 2D polyline with a bulge, and a spline frame point that is not on it.
        "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n"
        "0\nVERTEX\n8\n0\n10\n0\n20\n0\n42\n1\n"
        "0\nVERTEX\n8\n0\n10\n10\n20\n0\n"
        "0\nVERTEX\n8\n0\n10\n99\n20\n99\n70\n16\n"
        "0\nVERTEX\n8\n0\n10\n10\n20\n10\n"
        "0\nSEQEND\n8\n0\n"
        // A 3D polyline: skipped with its vertices.
        "0\nPOLYLINE\n8\n0\n66\n1\n70\n8\n"
        "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n5\n"
        "0\nSEQEND\n8\n0\n"
        "0\n3DSOLID\n8\n0\n1\nacis\n"
        "0\n3DSOLID\n8\n0\n1\nacis\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n-1\n"
        "0\nLINE\n67\n1\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n");
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    const auto ents = entities(l->d);
    ASSERT_EQ(ents.size(), 1u);
    const auto& pl = ents[0]->as<PolylineGeom>();
    EXPECT_TRUE(pl.closed);
    // The vertex with flag 16 is dropped, so four vertices give three, and 70=1 closes the
    // polyline.
    ASSERT_EQ(pl.vertices.size(), 3u);
    EXPECT_EQ(pl.vertices[0].bulge, 1);
    EXPECT_EQ(pl.vertices[2].p, (Point{10, 10}));
    // A 3D polyline is counted once, not once for each vertex.
    EXPECT_EQ(l->report.skipped.at("POLYLINE (3B)"), 1u);
    EXPECT_EQ(l->report.skipped.at("3DSOLID"), 2u);
    EXPECT_EQ(l->report.skipped.at("CIRCLE (geçersiz)"), 1u);
    // Group 67 set to 1 puts the line in paper space, so it is skipped with its own reason.
    EXPECT_EQ(l->report.skipped.at("Kağıt alanı nesnesi"), 1u);
    // The 3D polyline's vertices go with it and never count as stray vertices.
    EXPECT_EQ(l->report.skipped.count("VERTEX (POLYLINE dışında)"), 0u);
}

TEST(DxfReading, HatchEdgesBecomeLoopsWithBulges) {
    // A square with a counter-clockwise half circle on its top side, written as edges, and
    // the same arc as a clockwise edge (angles stored negated).
    auto hatch = [](const char* arc) {
        // One external loop of four edges (93=4): line (0,0)-(10,0), line (10,0)-(10,10), the arc
        // centred at (5,10) with radius 5, and line (0,10)-(0,0). 73 is the arc's
        // counter-clockwise flag.
        return std::string("0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n4\n") +
               "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n"
               "72\n1\n10\n10\n20\n0\n11\n10\n21\n10\n" +
               arc + "72\n1\n10\n0\n20\n10\n11\n0\n21\n0\n97\n0\n75\n0\n76\n1\n98\n0\n";
    };
    const std::string ccw = "72\n2\n10\n5\n20\n10\n40\n5\n50\n0\n51\n180\n73\n1\n";
    const std::string cw = "72\n2\n10\n5\n20\n10\n40\n5\n50\n0\n51\n180\n73\n0\n";
    for (const std::string* arc : {&ccw, &cw}) {
        auto l = load(entitiesSection(hatch(arc->c_str())));
        ASSERT_TRUE(l->ok) << l->error;
        const auto ents = entities(l->d);
        ASSERT_EQ(ents.size(), 1u);
        const auto& h = ents[0]->as<HatchGeom>();
        EXPECT_TRUE(h.solid);
        ASSERT_EQ(h.loops.size(), 1u);
        const auto& v = h.loops[0].vertices;
        // Each edge becomes the vertex at its start, and the arc's bulge sits on its start vertex
        // (10,10).
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[1].p, (Point{10, 0}));
        EXPECT_NEAR(v[2].p.x, 10, 1e-9);
        EXPECT_NEAR(v[2].p.y, 10, 1e-9);
        // Counter-clockwise from (10,10) over the top to (0,10): a half circle, bulge 1.
        // The clockwise edge runs the other way round: bulge −1 (below the top side).
        EXPECT_NEAR(v[2].bulge, arc == &ccw ? 1 : -1, 1e-9);
    }
}

// Extrusion (0,0,-1) means the entities are drawn as seen from below. Seen from above, x changes
// sign: centre (5,2) becomes (-5,2).
TEST(DxfReading, MirroredExtrusionIsSeenFromAbove) {
    const std::string text = entitiesSection(
        "0\nCIRCLE\n8\n0\n10\n5\n20\n2\n40\n1\n210\n0\n220\n0\n230\n-1\n"
        "0\nARC\n8\n0\n10\n5\n20\n2\n40\n1\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-1\n"
        "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n1\n20\n1\n42\n0.5\n10\n2\n20\n1\n"
        "210\n0\n220\n0\n230\n-1\n");
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    const auto ents = entities(l->d);
    ASSERT_EQ(ents.size(), 3u);
    EXPECT_EQ(ents[0]->as<CircleGeom>().centre, (Point{-5, 2}));
    const auto& arc = ents[1]->as<ArcGeom>();
    EXPECT_EQ(arc.centre, (Point{-5, 2}));
    // 0°..90° seen from below is 90°..180° seen from above.
    EXPECT_NEAR(arc.start, kPi / 2, 1e-12);
    EXPECT_NEAR(arc.end, kPi, 1e-12);
    const auto& pl = ents[2]->as<PolylineGeom>();
    // Mirroring reverses the turning direction, so vertex (1,1) becomes (-1,1) and bulge 0.5
    // becomes -0.5.
    EXPECT_EQ(pl.vertices[0].p, (Point{-1, 1}));
    EXPECT_EQ(pl.vertices[0].bulge, -0.5);
}

TEST(DxfReading, MultiLineTextSeenFromBelowIsMirroredOnce) {
    const std::string text =
        entitiesSection("0\nMTEXT\n8\n0\n10\n5\n20\n2\n40\n2.5\n50\n30\n1\nYazi\n"
                        "210\n0\n220\n0\n230\n-1\n"
                        "0\nMTEXT\n8\n0\n10\n5\n20\n2\n40\n2.5\n11\n0\n21\n1\n1\nYazi\n"
                        "210\n0\n220\n0\n230\n-1\n");
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    const auto ents = entities(l->d);
    ASSERT_EQ(ents.size(), 2u);
    // The insertion point is a world point: it stays; 30° seen from below is 150° from above.
    const auto& byAngle = ents[0]->as<MTextGeom>();
    EXPECT_EQ(byAngle.position, (Point{5, 2}));
    // 50 is in degrees: 180° − 30° = 150°, that is 5π/6.
    EXPECT_NEAR(byAngle.rotation, 5 * kPi / 6, 1e-12);
    // A direction vector is a world direction.
    EXPECT_NEAR(ents[1]->as<MTextGeom>().rotation, kPi / 2, 1e-12);
}

TEST(DxfReading, ProgramDataInExtendedData) {
    // The DEVREPLAN record gives the tag (1071), the kind DIKDORTGEN with a point and three reals,
    // and a binary item (1004). BASKA is another application's data. The vertices span -2..2 by
    // -1..1, which matches width 4 and height 2 about the origin.
    const std::string text =
        entitiesSection("0\nLWPOLYLINE\n5\n40\n8\n0\n90\n4\n70\n1\n"
                        "10\n-2\n20\n-1\n10\n2\n20\n-1\n10\n2\n20\n1\n10\n-2\n20\n1\n"
                        "1001\nDEVREPLAN\n1071\n77\n1000\nDIKDORTGEN\n1010\n0\n1020\n0\n1030\n0\n"
                        "1040\n4\n1040\n2\n1040\n0\n1004\n4C3A41542D33000000\n"
                        "1001\nBASKA\n1000\nx\n"
                        // The same rectangle moved by another program: it stays a polyline.
                        "0\nLWPOLYLINE\n5\n41\n8\n0\n90\n4\n70\n1\n"
                        "10\n8\n20\n-1\n10\n12\n20\n-1\n10\n12\n20\n1\n10\n8\n20\n1\n"
                        "1001\nDEVREPLAN\n1071\n78\n1000\nDIKDORTGEN\n1010\n0\n1020\n0\n1030\n0\n"
                        "1040\n4\n1040\n2\n1040\n0\n");
    auto l = load(text);
    ASSERT_TRUE(l->ok) << l->error;
    const auto ents = entities(l->d);
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_EQ(ents[0]->tag, 77);
    const auto* r = ents[0]->tryAs<RectangleGeom>();
    ASSERT_NE(r, nullptr);
    // Width and height come from the first two 1040 values of the record.
    EXPECT_EQ(r->width, 4);
    EXPECT_EQ(r->height, 2);
    // The program's record stays as extended data with only its binary item left, beside BASKA's
    // data, which is kept as read.
    ASSERT_EQ(ents[0]->xdata.size(), 2u);
    EXPECT_EQ(ents[0]->xdata[0].application, kAppId);
    ASSERT_EQ(ents[0]->xdata[0].items.size(), 1u);
    // The length 9 makes std::string keep the trailing zero bytes, which a C-string constructor
    // would cut off.
    EXPECT_EQ(ents[0]->xdata[0].items[0].text, std::string("L:AT-3\0\0\0", 9));
    EXPECT_EQ(ents[0]->xdata[1].application, "BASKA");
    // The tag is taken even when the shape cannot be rebuilt.
    EXPECT_EQ(ents[1]->tag, 78);
    // The vertices lie at x 8..12 and no longer match the recorded rectangle, so the entity stays
    // a polyline and none of its record is kept as extended data.
    EXPECT_NE(ents[1]->tryAs<PolylineGeom>(), nullptr);
    EXPECT_TRUE(ents[1]->xdata.empty());
}

} // namespace
} // namespace dvp
