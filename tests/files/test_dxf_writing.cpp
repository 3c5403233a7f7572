// Writing DXF: what the program writes reads back the same (entity by entity, with
// handles, tags, feed records and extended data), and an independent reader (ezdxf) sees
// the same layers, blocks, attributes and extended data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/cad.h"
#include "engine/dump.h"
#include "files/dxf_reader.h"
#include "files/dxf_writer.h"
#include "files_test_support.h"

namespace dvp {
namespace {

using ::testing::HasSubstr;

// What the dumps do not show: handles of table rows, styles, patterns, flags.
void expectSameDetails(const Drawing& a, const Drawing& b) {
    // Each layer of a is looked up by name in b. ASSERT_NE returns from the helper at the first
    // missing name, because m is dereferenced on the next lines. The handle and plot flag must
    // come back as well as the name.
    for (const Layer& l : a.layers()) {
        const Layer* m = b.layer(b.layerByName(l.name));
        ASSERT_NE(m, nullptr) << l.name;
        EXPECT_EQ(m->handle, l.handle) << l.name;
        EXPECT_EQ(m->plot, l.plot) << l.name;
    }
    // Blocks are matched by name in the same way. Handle and flags are compared because the dumps
    // do not show them.
    for (const Block& bl : a.blocks()) {
        const Block* m = b.block(b.blockByName(bl.name));
        ASSERT_NE(m, nullptr) << bl.name;
        EXPECT_EQ(m->handle, bl.handle) << bl.name;
        EXPECT_EQ(m->flags, bl.flags) << bl.name;
    }
    // Text styles are matched by name. Oblique is a double that passes through text, so a 1e-12
    // tolerance is used instead of exact equality.
    for (const TextStyle& s : a.textStyles()) {
        const TextStyle* m = b.textStyle(b.textStyleByName(s.name));
        ASSERT_NE(m, nullptr) << s.name;
        EXPECT_EQ(m->handle, s.handle);
        EXPECT_NEAR(m->oblique, s.oblique, 1e-12);
    }
    EXPECT_EQ(b.currentTextStyle(), a.currentTextStyle());
    // Entities are paired by position in forEachEntity order, so this only holds if reading keeps
    // the written order. The size check comes first so that eb[i] is valid for every i in ea.
    std::vector<const Entity*> ea, eb;
    a.forEachEntity([&](const Entity& e) { ea.push_back(&e); });
    b.forEachEntity([&](const Entity& e) { eb.push_back(&e); });
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) {
        EXPECT_EQ(eb[i]->xdata, ea[i]->xdata) << i;
        // The geometry kind is taken from a with tryAs, and as<> on b assumes the entity at the
        // same index has that kind. The caller compares the dumps first, which is what lines the
        // kinds up.
        if (const auto* s = ea[i]->tryAs<SplineGeom>()) {
            EXPECT_EQ(eb[i]->as<SplineGeom>().knots, s->knots);
            EXPECT_EQ(eb[i]->as<SplineGeom>().weights, s->weights);
        }
        if (const auto* t = ea[i]->tryAs<TextGeom>())
            EXPECT_NEAR(eb[i]->as<TextGeom>().oblique, t->oblique, 1e-12);
        if (const auto* m = ea[i]->tryAs<MTextGeom>())
            EXPECT_EQ(eb[i]->as<MTextGeom>().lineSpacing, m->lineSpacing);
        if (const auto* dm = ea[i]->tryAs<DimensionGeom>()) {
            EXPECT_EQ(eb[i]->as<DimensionGeom>().defPoint2, dm->defPoint2);
            EXPECT_EQ(eb[i]->as<DimensionGeom>().defPoint3, dm->defPoint3);
        }
    }
}

// Writes the sample drawing, checks the head and the encoding of the text, reads it back, and
// compares the dump, the hidden details, the scale and the load report with the original.
TEST(DxfWriting, WhatIsWrittenReadsBackTheSame) {
    Drawing d;
    test::buildSampleDrawing(d);
    const std::string text = writeDxf(d);
    // The written text must begin with the whole kNativePreamble, compared byte for byte.
    EXPECT_EQ(text.substr(0, kNativePreamble.size()), kNativePreamble);
    // Turkish letters as code page 1254 bytes, what the code page lacks as an escape.
    EXPECT_THAT(text, HasSubstr("ANSI_1254"));
    EXPECT_THAT(text, HasSubstr("Ayd\xFDnlatma Hatt\xFD"));
    EXPECT_THAT(text, HasSubstr("\\U+03A9"));

    Drawing back;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(text, back, report, error)) << error;
    // The dumps with the true flag cover the visible content; expectSameDetails then covers
    // handles, flags and styles, which the dumps leave out.
    EXPECT_EQ(dumpDrawing(back, true), dumpDrawing(d, true));
    expectSameDetails(d, back);
    // buildSampleDrawing gives the drawing scale 2, so reading 2 back shows that the scale
    // survived the round trip.
    EXPECT_EQ(back.drawingScale(), 2);
    // An empty skipped list means the reader met nothing in its own output that it could not take
    // in.
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(report.duplicateHandles, 0u);
    // Writing the read drawing again gives the same file.
    EXPECT_EQ(writeDxf(back), text);
}

// After a file is read, a newly added entity must get an id at or above the original drawing's
// nextHandle(). Ids and file handles share one number space, so no new entity can reuse a handle
// taken from the file.
TEST(DxfWriting, NewEntitiesAfterLoadingTakeNoHandleOfTheFile) {
    Drawing d;
    test::buildSampleDrawing(d);
    Drawing back;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(writeDxf(d), back, report, error)) << error;
    Entity e;
    e.geom = LineGeom{{0, 0}, {1, 1}};
    const EntityId id = back.add(e);
    EXPECT_GE(id.value, d.nextHandle());
}

// line is a model-space entity whose handle is later reused on purpose. Two inserts of the inner
// block go into the outer one.
TEST(DxfWriting, EveryHandleIsWrittenOnce) {
    // A block edited in place can hold attributes without handles of their own, or with a
    // handle that another object has: the file still names every object once.
    Drawing d;
    const EntityId line = d.add(Entity{.geom = LineGeom{{0, 0}, {1, 1}}});
    Block inner;
    inner.name = "İÇ";
    const BlockId innerId = d.addBlock(inner);
    Block outer;
    outer.name = "DIŞ";
    const BlockId outerId = d.addBlock(outer);
    d.modifyBlock(outerId, [&](Block& b) {
        // The first attribute has handle 0, meaning none. The second carries the line's handle,
        // which makes a clash.
        for (uint32_t h : {0u, line.value}) {
            Entity ref;
            InsertGeom ig;
            ig.block = innerId;
            Attribute a;
            a.handle = EntityId(h);
            a.tag = "T";
            ig.attributes.push_back(a);
            ref.geom = ig;
            b.entities.push_back(ref);
        }
    });
    const std::string text = writeDxf(d);
    std::map<std::string, int> seen;
    std::istringstream in(text);
    std::string code, value;
    // Reads the text as code/value line pairs and counts each value written under the two handle
    // group codes. This works only if every record is exactly two lines; group codes are padded to
    // three characters.
    while (std::getline(in, code) && std::getline(in, value))
        if (code == "  5" || code == "105")
            ++seen[value];
    // No object may be written with handle 0, so the attribute that had no handle must have been
    // given a fresh one.
    EXPECT_EQ(seen.count("0"), 0u);
    for (const auto& [h, n] : seen)
        EXPECT_EQ(n, 1) << h;
    Drawing back;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(text, back, report, error)) << error;
    EXPECT_EQ(report.duplicateHandles, 0u);
    // Both inserts must still be in the outer block after reading, so neither is dropped to settle
    // the handle clash.
    EXPECT_EQ(back.block(back.blockByName("DIŞ"))->entities.size(), 2u);
}

// A small reader written with ezdxf prints what it finds; the test compares.
constexpr const char* kEzdxfScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = []
for layer in doc.layers:
    out.append("LAYER %s colour=%d off=%d frozen=%d locked=%d" % (
        layer.dxf.name, layer.color, layer.is_off(), layer.is_frozen(), layer.is_locked()))
for block in doc.blocks:
    if block.name.startswith("*Model") or block.name.startswith("*Paper"):
        continue
    tags = ",".join(a.dxf.tag for a in block.query("ATTDEF"))
    out.append("BLOCK %s entities=%d attdefs=%s" % (block.name, len(block), tags))
msp = doc.modelspace()
for e in msp:
    t = e.dxftype()
    if t == "INSERT":
        attribs = ";".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in e.attribs)
        out.append("INSERT %s #%s %s" % (e.dxf.name, e.dxf.handle, attribs))
    for app in ("DEVREPLAN", "ACME_TOOL"):
        if e.has_xdata(app):
            items = []
            for tag in e.get_xdata(app):
                v = tag.value
                if isinstance(v, bytes):
                    v = v.hex().upper()
                elif isinstance(v, tuple):
                    v = ",".join("%g" % c for c in v)
                items.append("%d:%s" % (tag.code, v))
            out.append("XDATA #%s %s %s" % (e.dxf.handle, app, " ".join(items)))
auditor = doc.audit()
out.append("AUDIT errors=%d" % len(auditor.errors))
print("\n".join(out))
)PY";

// Writes the sample drawing and the ezdxf script into a scratch folder and runs it with
// /usr/bin/python3. Its output, stderr included, goes to out.txt.
TEST(DxfWriting, EzdxfReadsTheSameLayersBlocksAttributesAndExtendedData) {
    test::ScratchDir dir;
    Drawing d;
    test::buildSampleDrawing(d);
    test::writeFile(dir.file("plan.dxf"), writeDxf(d));
    test::writeFile(dir.file("check.py"), kEzdxfScript);
    const std::string cmd = "/usr/bin/python3 " + dir.file("check.py") + " " +
                            dir.file("plan.dxf") + " > " + dir.file("out.txt") + " 2>&1";
    // std::system returns 0 only if the script exits cleanly. On failure the captured output, such
    // as a Python traceback, is printed with the assertion.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readFile(dir.file("out.txt"));
    const std::string out = test::readFile(dir.file("out.txt"));
    // The off, frozen and locked values are what ezdxf derives from the layer records. They show
    // that the colour and state flags were written where an outside reader looks for them.
    EXPECT_THAT(out, HasSubstr("LAYER elkprizhat colour=1 off=0 frozen=0 locked=0"));
    EXPECT_THAT(out, HasSubstr("LAYER Aydınlatma Hattı colour=3 off=1 frozen=0 locked=0"));
    EXPECT_THAT(out, HasSubstr("LAYER Şebeke colour=7 off=0 frozen=1 locked=1"));
    // The entity count is ezdxf's len(block), and the attribute definition tags are joined with
    // commas. An empty list after attdefs= means the block has none.
    EXPECT_THAT(out, HasSubstr("BLOCK Tek Faz Topraklı Priz entities=2 attdefs=GÜÇ"));
    EXPECT_THAT(out, HasSubstr("BLOCK Buat ile Besleme entities=2 attdefs="));
    EXPECT_THAT(out, HasSubstr("INSERT Tek Faz Topraklı Priz #"));
    // The attributes of the insert appear as tag=text pairs joined by ';' in the order ezdxf
    // returns them.
    EXPECT_THAT(out, HasSubstr("GÜÇ=2x1.5 Işık;GİZLİ=x"));
    // The tag, then the 30-byte feed record (code page 1254 bytes, zero-filled).
    EXPECT_THAT(out, HasSubstr("DEVREPLAN 1071:1500 1004:4C3A41542D3320DEF0FD0000"));
    // Each kind of extended-data item must come back under its own group code. Points are printed
    // with %g, and the 1002 braces enclose a nested list.
    EXPECT_THAT(out, HasSubstr("ACME_TOOL 1000:değer 1002:{ 1003:elkprizhat 1005:1F "
                               "1010:1.5,-2.5,0 1040:0.1 1070:-7 1071:123456789 1002:}"));
    // A second entity carries DEVREPLAN data with a 1071 integer and a 1000 string.
    EXPECT_THAT(out, HasSubstr("DEVREPLAN 1071:77 1000:DIKDORTGEN"));
    // ezdxf's audit must find no structural errors in the written file.
    EXPECT_THAT(out, HasSubstr("AUDIT errors=0"));
}

} // namespace
} // namespace dvp
