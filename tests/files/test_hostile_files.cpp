// Hostile and damaged inputs: files that are not files, text encodings other programs
// write, curves whose knots do not fit, and block structures that would cost more than
// linear time or memory. Each opens, or fails with a Turkish message, in bounded time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "engine/cad.h"
#include "engine/dump.h"
#include "engine/shape.h"
#include "files/drawing_files.h"
#include "files/dxf_reader.h"
#include "files/dxf_writer.h"
#include "files_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kHostile = DEVREPLAN_TEST_DATA_DIR "/hostile/";

struct Loaded {
    bool ok = false;
    std::string error;
    std::unique_ptr<Drawing> drawing = std::make_unique<Drawing>();
    LoadReport report;
};

Loaded load(const std::string& path) {
    Loaded r;
    DrawingFiles files;
    r.ok = files.load(*r.drawing, path, r.error);
    r.report = files.lastReport();
    return r;
}

TEST(HostileFiles, WhatIsNotARegularFileIsRefusedWithoutReadingIt) {
    // /dev/zero never ends and a FIFO without a writer never answers: both used to hang.
    test::ScratchDir dir;
    const std::string fifo = dir.file("boru.dxf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom")}) {
        const Loaded r = load(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.error, fs::path(path).filename().string() +
                               " okunamadı: bu bir dosya değil (aygıt, boru ya da soket).");
    }
}

TEST(HostileFiles, DxfWithCarriageReturnLineEndsOrInUtf16Reads) {
    const Loaded reference = load(kHostile + "plain_reference.dxf");
    ASSERT_TRUE(reference.ok) << reference.error;
    const std::string expected = dumpDrawing(*reference.drawing);
    EXPECT_THAT(expected, HasSubstr("Şalter İĞÜ ığü"));
    for (const char* name : {"cr_line_ends.dxf", "utf16le_bom.dxf", "utf16be_bom.dxf"}) {
        const Loaded r = load(kHostile + name);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(dumpDrawing(*r.drawing), expected) << name;
    }
}

// Reads `text`, writes it, reads that again: the spline must be there both times with
// knots that fit its control points and degree.
void expectSplineSurvives(const std::string& text, size_t controlPoints, int degree) {
    Drawing d;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(text, d, report, error)) << error;
    EXPECT_EQ(report.repaired["Düğüm dizisi düzeltilen eğri (SPLINE)"], 1u);
    for (int round = 0; round < 2; ++round) {
        size_t splines = 0;
        d.forEachEntity([&](const Entity& e) {
            if (const auto* s = e.tryAs<SplineGeom>()) {
                ++splines;
                EXPECT_EQ(s->controlPoints.size(), controlPoints);
                EXPECT_EQ(s->degree, degree);
                EXPECT_EQ(s->knots, clampedUniformKnots(controlPoints, degree));
            }
        });
        EXPECT_EQ(splines, 1u) << "round " << round;
        Drawing again;
        LoadReport second;
        ASSERT_TRUE(readDxf(writeDxf(d), again, second, error)) << error;
        EXPECT_TRUE(second.skipped.empty());
        EXPECT_TRUE(second.repaired.empty());
        d.takeContents(again);
    }
}

TEST(HostileFiles, SplinesWhoseKnotsDoNotFitAreRepairedAndKept) {
    // The file that lost its curve on the next open: 5 knots for 4 points of degree 3.
    expectSplineSurvives(test::readFile(kHostile + "spline_knots_misfit.dxf"), 4, 3);

    auto spline = [](int degree, std::vector<double> knots, int points) {
        std::string s =
            "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n70\n8\n71\n" + std::to_string(degree) + "\n";
        for (double k : knots)
            s += "40\n" + std::to_string(k) + "\n";
        for (int i = 0; i < points; ++i)
            s += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n30\n0\n";
        return s + "0\nENDSEC\n0\nEOF\n";
    };
    expectSplineSurvives(spline(3, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, 4), 4, 3); // too many
    expectSplineSurvives(spline(2, {0, 0, 0, 2, 1, 3, 3, 3}, 5), 5, 2);          // out of order
    expectSplineSurvives(spline(5, {}, 3), 3, 2); // more degree than its points allow
}

TEST(HostileFiles, TheWriterNeverWritesASplineTheReaderRejects) {
    Drawing d;
    Entity e;
    SplineGeom s;
    s.degree = 3;
    s.controlPoints = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, 1}};
    s.knots = {0, 1}; // made in code, not read: knots that do not fit
    e.geom = s;
    d.add(e);
    Drawing back;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(writeDxf(d), back, report, error)) << error;
    ASSERT_EQ(back.entityIds().size(), 1u);
    const auto& read = back.entity(back.entityIds().front())->as<SplineGeom>();
    EXPECT_EQ(read.controlPoints.size(), 5u);
    EXPECT_EQ(read.knots, clampedUniformKnots(5, 3));
    EXPECT_TRUE(report.skipped.empty());
}

// The deepest nesting of block references under `id`.
int nestingOf(const Drawing& d, BlockId id, std::unordered_map<uint32_t, int>& memo) {
    if (auto it = memo.find(id.value); it != memo.end())
        return it->second;
    memo[id.value] = 1;
    int deepest = 1;
    if (const Block* b = d.block(id))
        for (const Entity& e : b->entities)
            if (const auto* ins = e.tryAs<InsertGeom>())
                deepest = std::max(deepest, 1 + nestingOf(d, ins->block, memo));
    return memo[id.value] = deepest;
}

TEST(HostileFiles, AChainOf100000BlocksLoadsWithItsNestingCutAt32Levels) {
    // Each block inserts the next: a lookup of blocks by name that scanned every block made
    // this take many minutes. Generated here: 10 MB.
    constexpr int kBlocks = 100000;
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    text.reserve(size_t{110} * kBlocks);
    for (int i = kBlocks - 1; i >= 0; --i) {
        const std::string name = "C" + std::to_string(i);
        text += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        if (i == kBlocks - 1)
            text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
        else
            text += "0\nINSERT\n8\n0\n2\nC" + std::to_string(i + 1) + "\n10\n0.001\n20\n0\n30\n0\n";
        text += "0\nENDBLK\n8\n0\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nC0\n10\n0\n20\n0\n30\n0\n"
            "0\nENDSEC\n0\nEOF\n";
    Drawing d;
    LoadReport report;
    std::string error;
    ASSERT_TRUE(readDxf(text, d, report, error)) << error;
    EXPECT_EQ(d.blocks().size(), size_t{kBlocks});
    // Every 32nd link of the chain is dropped, so no reference nests deeper than 32.
    EXPECT_EQ(report.skipped["Döngüsel ya da çok derin blok başvurusu"],
              size_t{(kBlocks - 1) / 32});
    std::unordered_map<uint32_t, int> memo;
    int deepest = 0;
    for (const Block& b : d.blocks())
        deepest = std::max(deepest, nestingOf(d, b.handle, memo));
    EXPECT_EQ(deepest, 32);
    EXPECT_EQ(d.blockByName("c12345"), d.blocks()[kBlocks - 1 - 12345].handle);
}

TEST(HostileFiles, BlocksTooLargeToDrawAreNamedInTheLoadReport) {
    const Loaded r = load(kHostile + "nested_10x10.dxf");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_THAT(r.report.notes,
                ElementsAre("1 blok başvurusu çizilemeyecek kadar çok iç içe nesne içeriyor; "
                            "yerlerine sınır çerçeveleri çizilir."));
    const BlockId top = r.drawing->blockByName("L1");
    EXPECT_GT(r.drawing->blockSize(top), kBlockPrimitiveBudget);
    EXPECT_LT(r.drawing->blockSize(r.drawing->blockByName("L5")), kBlockPrimitiveBudget);
}

} // namespace
} // namespace dvp
