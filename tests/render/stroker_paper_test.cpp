// On paper the stroker writes chains of thick lines as single paths on the device grid;
// on screens every path stays its own.
#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <string>
#include <vector>

#include "render/gui_application.h"
#include "render/stroker.h"

namespace dvp::render {
namespace {

// A paint device that only records the polylines painted on it.
class RecordingEngine : public QPaintEngine {
public:
    // Each drawPolygon call appends one entry in call order, so a test sees one entry per path the
    // stroker painted.
    std::vector<std::vector<QPointF>> polylines;

    // Claiming every feature keeps QPainter from emulating features on its own, so strokes reach
    // drawPolygon as the polylines the stroker built.
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The draw mode is ignored, so closed and open shapes are recorded alike.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        polylines.emplace_back(points, points + count);
    }
    Type type() const override { return User; }
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingEngine engine;
    // paintEngine is const but QPainter needs a mutable engine; the engine is a member, so it
    // lives exactly as long as the device.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine); }

protected:
    // The device is 1000×1000 units at 2400 dpi, a printer-like grid; any metric not listed
    // reports 0.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 2400;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1 the scaled ratio is just Qt's scale factor.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// One polyline handed to the stroker, with the pen settings it is drawn with; defaults are opaque
// black with non-flat ends.
struct Path {
    std::vector<QPointF> points;
    bool flatCap = false;
    QRgb colour = 0xFF000000;
};

// Strokes the paths in order, each with a 12-wide pen of its own colour and cap; pixelWidths false
// is the paper case, true the screen case.
std::vector<std::vector<QPointF>> strokeAll(const std::vector<Path>& paths, bool pixelWidths) {
    RecordingDevice device;
    {
        QPainter painter(&device);
        Stroker stroker(painter, QRectF(0, 0, 1000, 1000), pixelWidths);
        for (const Path& p : paths) {
            StrokePen pen;
            pen.width = 12;
            pen.colour = p.colour;
            pen.flatCap = p.flatCap;
            stroker.setPen(pen);
            stroker.polyline(p.points.data(), p.points.size(), false);
        }
    }
    return device.engine.polylines;
}

TEST(StrokerOnPaper, ChainsOfOnePenBecomeOnePathOnTheGrid) {
    std::string error;
    ASSERT_TRUE(ensureGuiApplication(error)) << error;
    const QPointF a(10.2, 10.4), b(100.6, 10.4), c(100.6, 200.3), d(300, 200.3);
    struct Case {
        const char* name;
        std::vector<Path> paths;
        bool pixelWidths;
        std::vector<size_t> sizes; // points of each painted path
    };
    // In the first case, a-b, b-c and c-d meet end to end, so they come out as one path a, b, c, d
    // of 4 points.
    const std::vector<Case> cases = {
        {"three joined lines", {{{a, b}}, {{b, c}}, {{c, d}}}, false, {4}},
        {"a gap starts a new path", {{{a, b}}, {{c, d}}}, false, {2, 2}},
        {"another colour starts a new path",
         {{{a, b}}, {{b, c}, false, 0xFFFF0000}},
         false,
         {2, 2}},
        {"flat ends are never joined", {{{a, b}, true}, {{b, c}, true}}, false, {2, 2}},
        {"on screens every path is its own", {{{a, b}}, {{b, c}}}, true, {2, 2}},
    };
    for (const Case& k : cases) {
        const auto painted = strokeAll(k.paths, k.pixelWidths);
        ASSERT_EQ(painted.size(), k.sizes.size()) << k.name;
        for (size_t i = 0; i < painted.size(); ++i)
            EXPECT_EQ(painted[i].size(), k.sizes[i]) << k.name;
    }
    // On paper the points are whole device units; on screens they are kept as they are.
    const auto paper = strokeAll({{{a, b}}, {{b, c}}}, false);
    // a (10.2, 10.4) rounds to (10, 10), and c (100.6, 200.3), the end of the joined a-b-c, rounds
    // to (101, 200).
    EXPECT_EQ(paper.front().front(), QPointF(10, 10));
    EXPECT_EQ(paper.front().back(), QPointF(101, 200));
    const auto screen = strokeAll({{{a, b}}}, true);
    // With pixel widths, a keeps its fractions exactly.
    EXPECT_EQ(screen.front().front(), a);
}

TEST(StrokerOnPaper, StepsThatVanishOnTheGridAreLeftOut) {
    std::string error;
    ASSERT_TRUE(ensureGuiApplication(error)) << error;
    const QPointF a(10, 10), b(50, 10), tiny(50.2, 10.1), c(90, 10);
    // tiny (50.2, 10.1) rounds to (50, 10), the same point as b, so it is dropped; a, b and c are
    // whole already and stay unchanged.
    const auto painted = strokeAll({{{a, b, tiny, c}}}, false);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (std::vector<QPointF>{a, b, c}));
    // A path that is nothing but a vanishing step keeps two points, so its dot is painted.
    const auto dot = strokeAll({{{a, QPointF(10.2, 10.1)}}}, false);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_EQ(dot[0].size(), 2u);
}

} // namespace
} // namespace dvp::render
