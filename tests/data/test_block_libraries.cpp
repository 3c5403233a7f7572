// The riser and irrigation block libraries and the cover template: every block the
// generators name is there, and the texts the generators write at fixed points fall inside
// the cells and beside the symbols drawn for them, never across a line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/explode.h"
#include "library_fixture.h"

namespace dvp::datatest {
namespace {

// A text written at a fixed point, as the box it covers: left-aligned texts from (x, y) to
// (x + width, y + height); texts read upwards from (x - height, y) to (x, y + width).
struct TextBox {
    double x, y, width, height;
    bool upwards = false;
    std::vector<Point> corners() const {
        const Box b =
            upwards ? Box{{x - height, y}, {x, y + width}} : Box{{x, y}, {x + width, y + height}};
        return {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
    }
};

// The entities of the drawing under a text's box, as a readable list.
std::string crossings(const Drawing& d, const TextBox& t) {
    std::string out;
    for (EntityId id : queryPolygon(d, t.corners()))
        out += std::string(kindName(d.entity(id)->kind())) + " ";
    return out;
}

TEST(BlockLibraries, HoldEveryBlockTheGeneratorsInsert) {
    struct Library {
        const char* file;
        std::vector<const char*> names;
    };
    const Library libraries[] = {
        {"sembol/kolon.dxf",
         {"tekkat tekfaz kolon",
          "tekkat üçfaz kolon",
          "Kaçak Akım 2 Rölesi",
          "Manyetik Şalter Rölesi",
          "Tek Faz Otm Sigorta",
          "Üç Faz Otm Sigorta",
          "Tek Faz Sayaç",
          "Üç Faz Sayaç",
          "Tali Işık Panosu",
          "Merdiven Panosu",
          "Buat ile Besleme",
          "Sensörlü Armatür",
          "Adi Anahtar",
          "Duy Armatür",
          "Ana Kuvvet Panosu",
          "2x Kesit",
          "1x Kesit",
          "Zil Trafosu zyf",
          "Kapı Otomatği zyf",
          "Kapı Oto Butonu zyf",
          "Çoklu Zil Butonu zyf",
          "zzksag",
          "zzksol",
          "DiafonSantral",
          "DiafonKapi",
          "DiafonSag",
          "DiafonSol"}},
        {"sembol/sulama.dxf",
         {"Sulama kolon tek faz", "Sulama kolon üç faz", "Direk Yol Verme Üç Faz", "Yildizucgen",
          "Yildizucgenyok", "Tek Faz Otm Sigorta", "Üç Faz Otm Sigorta", "Kondansator",
          "Kapak sulama"}},
    };
    for (const Library& lib : libraries) {
        SCOPED_TRACE(lib.file);
        Cad cad;
        ASSERT_TRUE(load(cad, lib.file));
        for (const char* name : lib.names)
            EXPECT_TRUE(cad.cadBlockByName(name)) << name;
        // Each block has its reference at the origin, so purging the library keeps it.
        std::vector<BlockId> ids;
        for (const Block& b : cad.drawing().blocks())
            ids.push_back(b.handle);
        for (BlockId id : ids)
            cad.cadPurgeBlock(id);
        EXPECT_EQ(cad.drawing().blocks().size(), ids.size());
    }
}

// Another CAD program's reader (ezdxf) reads the shipped libraries without a fault and
// finds the same blocks with the same attribute definitions.
TEST(BlockLibraries, AnIndependentReaderSeesTheSameBlocks) {
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for b in doc.blocks:\n"
        "    if not b.name.startswith('*'):\n"
        "        print('%s|%s' % (b.name, ','.join(a.dxf.tag for a in b.query('ATTDEF'))))\n"
        "print('AUDIT %d' % len(doc.audit().errors))\n";
    const std::string scriptPath = (std::filesystem::temp_directory_path() /
                                    ("dvp-datatest-ezdxf-" + std::to_string(::getpid()) + ".py"))
                                       .string();
    std::ofstream(scriptPath) << script;
    for (const char* file : {"sembol/sembol.dxf", "sembol/kolon.dxf", "sembol/sulama.dxf"}) {
        SCOPED_TRACE(file);
        std::set<std::string> theirs, ours;
        std::string audit;
        const std::string cmd =
            "/usr/bin/python3 " + scriptPath + " '" + (dataDir() / file).string() + "' 2>&1";
        if (FILE* f = popen(cmd.c_str(), "r")) {
            char buf[1024];
            while (fgets(buf, sizeof buf, f)) {
                std::string line(buf);
                if (!line.empty() && line.back() == '\n')
                    line.pop_back();
                if (line.rfind("AUDIT ", 0) == 0)
                    audit = line;
                else
                    theirs.insert(line);
            }
            pclose(f);
        }
        Cad cad;
        ASSERT_TRUE(load(cad, file));
        for (const Block& b : cad.drawing().blocks()) {
            std::string tags;
            for (const Entity& e : b.entities)
                if (const auto* a = e.tryAs<AttDefGeom>())
                    tags += (tags.empty() ? "" : ",") + a->tag;
            ours.insert(b.name + "|" + tags);
        }
        EXPECT_EQ(audit, "AUDIT 0");
        EXPECT_EQ(theirs, ours);
    }
    std::filesystem::remove(scriptPath);
}

// The irrigation diagram inserted at (-51 + o, 75) and exploded, as the irrigation command
// does: its fixed texts (here with typical values) cover no line or symbol of the diagram.
TEST(BlockLibraries, IrrigationDiagramsMeetTheirFixedLabelPoints) {
    for (const char* diagram : {"Sulama kolon tek faz", "Sulama kolon üç faz"})
        for (double o : {0.0, -550.0, -900.0}) {
            SCOPED_TRACE(std::string(diagram) + " o=" + std::to_string(o));
            Cad cad;
            ASSERT_TRUE(load(cad, "sembol/sulama.dxf"));
            for (EntityId id : cad.drawing().entityIds())
                cad.cadEraseEntity(id);
            const EntityId ref = cad.cadInsertBlock(diagram, -51 + o, 75);
            ASSERT_TRUE(ref);
            explodeInPlace(cad.drawing(), ref);
            const TextBox labels[] = {
                {30 + o, -124, 45, 10, true},  // "2x6  mm"
                {25 + o, -70, 6, 8, true},     // "2"
                {30 + o, -48, 55, 10, true},   // "NYY   30 m"
                {113 + o, -158, 80, 8},        // meter
                {105 + o, -220, 20, 8},        // P3
                {280 + o, -200, 20, 8},        // P4
                {412 + o, -231, 20, 8},        // P2
                {500 + o, -510, 16, 8},        // P2 of the pump board
                {485 + o, -584, 20, 8},        // P1
                {500 + o, -383, 45, 10, true}, // riser
                {500 + o, -317, 50, 10, true}, {500 + o, -791, 45, 10, true}, // motor cable
                {500 + o, -725, 55, 10, true}, {457 + o, -988, 30, 10},       // motor power
            };
            for (const TextBox& t : labels)
                EXPECT_EQ(crossings(cad.drawing(), t), "") << "text at " << t.x << ", " << t.y;
            // The check sees the diagram: a box across the riser does cross it.
            EXPECT_NE(crossings(cad.drawing(), {515 + o, -400, 10, 8}), "");
            // The compensation branch starts on the motor cable.
            const Point tap{520 + o, -918};
            EXPECT_FALSE(queryPolygon(cad.drawing(), square(tap, 0.1)).empty());
        }
}

// The cover template: each value the cover form writes (height 15) lies inside its cell.
TEST(CoverTemplate, ValuesLandInsideTheirCells) {
    Cad cad;
    ASSERT_TRUE(load(cad, "sembol/kapak.dvp"));
    EXPECT_TRUE(cad.cadLayerId("0"));
    EXPECT_GT(cad.drawing().entityCount(), 50u);
    const TextBox values[] = {
        {28, 290, 160, 15},  {200, 290, 110, 15}, {320, 290, 245, 15}, {575, 290, 150, 15},
        {735, 290, 130, 15}, {875, 290, 65, 15},  {210, 250, 800, 15}, {56, 0, 180, 15, true},
        {105, 38, 50, 15},   {165, 38, 55, 15},   {230, 38, 95, 15},   {335, 38, 135, 15},
        {480, 38, 125, 15},  {615, 38, 55, 15},   {680, 38, 115, 15},  {850, 108, 160, 15},
    };
    for (const TextBox& t : values)
        EXPECT_EQ(crossings(cad.drawing(), t), "") << "value at " << t.x << ", " << t.y;
    // A value too long for its cell runs across the next cell's side.
    EXPECT_NE(crossings(cad.drawing(), {28, 290, 200, 15}), "");
}

} // namespace
} // namespace dvp::datatest
