// Pixel checks of the renderer: colours, layers, linetypes, weights, block references,
// text heights, hatches, pictures and selection.
#include <QDir>
#include <QTemporaryDir>

#include <random>

#include "render/aci_palette.h"
#include "render_fixture.h"

namespace dvp::render::test {
namespace {

// Pure green is slightly darkened on white so that it reads well; the tests expect what the
// palette shows.
const QColor kGreen = displayColour(3, Qt::white);

Entity insertEntity(BlockId block, Point at, double rotation = 0) {
    InsertGeom g;
    g.block = block;
    g.position = at;
    g.rotation = rotation;
    Entity e;
    e.geom = g;
    return e;
}

class RenderPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { requireGui(); }
};

TEST_F(RenderPixels, RedLineIsRedWhereItLiesAndNowhereElse) {
    Drawing d;
    d.add(lineEntity({10.5, 20.5}, {90.5, 20.5}, 1));
    const auto r = render(d, pixelView(100, 50), crisp());
    for (double x : {11.0, 50.0, 89.0})
        EXPECT_EQ(at(r.image, x, 20.5), QColor(Qt::red)) << "x=" << x;
    EXPECT_TRUE(isBackground(at(r.image, 50, 22.5)));
    EXPECT_TRUE(isBackground(at(r.image, 95, 20.5)));
    EXPECT_EQ(inkCount(r.image), 80); // 80 units long: 80 pixels
}

// Without antialiasing thin lines are written straight into an image's pixels; through the
// paint engine (here forced by a clip) they must come out the same.
TEST_F(RenderPixels, DirectPixelLinesMatchThePaintEngine) {
    Drawing d;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(-20, 220);
    Linetype lt;
    lt.name = "KESIK";
    lt.pattern = {6, -3, 0, -3};
    d.addLinetype(lt);
    for (int i = 0; i < 60; ++i) {
        Entity e = lineEntity({pos(rng), pos(rng)}, {pos(rng), pos(rng)}, 1 + i % 6);
        if (i % 3 == 1)
            e.linetype = "KESIK";
        if (i % 3 == 2)
            e.lineWeight = 50; // two pixels
        d.add(e);
    }
    d.add(Entity{.colour = 3, .geom = CircleGeom{{100, 100}, 60}});
    const ViewTransform view = pixelView(200, 200);
    const auto direct = render(d, view, crisp());
    QImage engine(200, 200, QImage::Format_RGB32);
    engine.fill(Qt::white);
    {
        QPainter p(&engine);
        p.setClipRect(QRect(0, 0, 200, 200));
        Renderer(d).paint(p, view, crisp());
    }
    // Two rasterisers may pick the neighbouring pixel where a line passes between two, and
    // colours may differ where lines of different pens cross (the engine paints pen by
    // pen): every inked pixel of one must have ink next to it in the other.
    const QRgb white = QColor(Qt::white).rgb();
    auto inkNear = [&](const QImage& img, int x, int y) {
        for (int v = std::max(0, y - 1); v <= std::min(199, y + 1); ++v)
            for (int u = std::max(0, x - 1); u <= std::min(199, x + 1); ++u)
                if (img.pixel(u, v) != white)
                    return true;
        return false;
    };
    int inkDirect = 0, inkEngine = 0, strays = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool d1 = direct.image.pixel(x, y) != white, d2 = engine.pixel(x, y) != white;
            inkDirect += d1;
            inkEngine += d2;
            strays += (d1 && !inkNear(engine, x, y)) + (d2 && !inkNear(direct.image, x, y));
        }
    ASSERT_GT(inkEngine, 3000);
    EXPECT_EQ(strays, 0);
    EXPECT_NEAR(inkDirect, inkEngine, inkEngine / 50);
}

TEST_F(RenderPixels, ColourSevenFollowsTheBackground) {
    struct Case {
        QColor background, expected;
    } cases[] = {{Qt::white, Qt::black}, {Qt::black, Qt::white}, {QColor(33, 40, 48), Qt::white}};
    for (const auto& c : cases) {
        Drawing d;
        d.add(lineEntity({5.5, 5.5}, {30.5, 5.5}, 7));
        d.add(lineEntity({5.5, 10.5}, {30.5, 10.5})); // by layer: layer "0" has colour 7
        const auto r = render(d, pixelView(40, 20), crisp(c.background));
        EXPECT_EQ(at(r.image, 15, 5.5), c.expected) << c.background.name().toStdString();
        EXPECT_EQ(at(r.image, 15, 10.5), c.expected) << c.background.name().toStdString();
    }
}

TEST_F(RenderPixels, HiddenAndFrozenLayersDrawNothing) {
    struct Case {
        bool hidden, frozen;
        bool drawn;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        Drawing d;
        Layer l;
        l.name = "elkprizhat";
        l.colour = 1;
        l.hidden = c.hidden;
        l.frozen = c.frozen;
        const LayerId id = d.addLayer(l);
        d.add(lineEntity({5.5, 5.5}, {30.5, 5.5}, kColourByLayer, id));
        // A block reference on the layer hides its whole content too.
        Block b;
        b.name = "Priz";
        Entity child = lineEntity({0, 0.5}, {20, 0.5}, 3);
        child.layer = d.layerByName("0");
        b.entities.push_back(child);
        const BlockId bid = d.addBlock(b);
        Entity ins = insertEntity(bid, {5, 12});
        ins.layer = id;
        d.add(ins);
        const auto r = render(d, pixelView(40, 20), crisp());
        EXPECT_EQ(inkCount(r.image) > 0, c.drawn);
        EXPECT_EQ(r.stats.hidden, c.drawn ? 0u : 2u);
    }
}

TEST_F(RenderPixels, DashedLinetypeLeavesGapsAlongTheLine) {
    Drawing d;
    Linetype lt;
    lt.name = "KESIKLI";
    lt.pattern = {10, -5}; // drawing units
    d.addLinetype(lt);
    Entity e = lineEntity({0, 5.5}, {120, 5.5}, 5);
    e.linetype = "kesikli"; // names match ignoring case
    d.add(e);
    // The same pattern through the layer, at linetype scale 2 (dash 20, gap 10).
    Layer l;
    l.name = "elkisikhat";
    l.colour = 5;
    l.linetype = "KESIKLI";
    const LayerId lid = d.addLayer(l);
    Entity scaled = lineEntity({0, 15.5}, {120, 15.5}, kColourByLayer, lid);
    scaled.linetypeScale = 2;
    d.add(scaled);
    const auto r = render(d, pixelView(120, 20), crisp());
    const QColor blue(Qt::blue);
    for (double x : {1.0, 8.0, 16.0, 23.0, 31.0})
        EXPECT_EQ(at(r.image, x, 5.5), blue) << "dash at x=" << x;
    for (double x : {11.0, 13.0, 26.0, 28.0})
        EXPECT_TRUE(isBackground(at(r.image, x, 5.5))) << "gap at x=" << x;
    for (double x : {1.0, 18.0, 31.0, 48.0})
        EXPECT_EQ(at(r.image, x, 15.5), blue) << "scaled dash at x=" << x;
    for (double x : {21.0, 28.0, 51.0})
        EXPECT_TRUE(isBackground(at(r.image, x, 15.5))) << "scaled gap at x=" << x;
}

TEST_F(RenderPixels, LineWeightWidths) {
    struct Case {
        int weight; // hundredths of mm
        bool show;
        double pixelsPerMm;
        int expectedRows;
    } cases[] = {
        {25, true, 0, 1},              // thin lines stay one pixel on the screen
        {50, true, 0, 2},              // the installation lines' 0.5 mm
        {100, true, 0, 4},             // 1 mm at 96 dpi
        {211, true, 0, 6},             // clamped to the screen maximum
        {100, false, 0, 1},            // weights not shown
        {100, true, 10, 10},           // true width: 1 mm at 10 px/mm
        {kWeightDefault, true, 10, 2}, // the default pen is thin
    };
    for (const auto& c : cases) {
        Drawing d;
        Entity e = lineEntity({10, 25}, {90, 25}, 1);
        e.lineWeight = c.weight;
        d.add(e);
        RenderOptions o = crisp();
        o.showLineWeights = c.show;
        o.pixelsPerMm = c.pixelsPerMm;
        const auto r = render(d, pixelView(100, 50), o);
        int rows = 0;
        for (int y = 0; y < 50; ++y)
            rows += r.image.pixelColor(50, y) == QColor(Qt::red);
        EXPECT_NEAR(rows, c.expectedRows, 1)
            << "weight " << c.weight << " show " << c.show << " px/mm " << c.pixelsPerMm;
    }
}

// A block with a horizontal line from its base point, inserted rotated by 90°: the line
// must come out vertical, going up from the insertion point.
TEST_F(RenderPixels, RotatedBlockReferenceDrawsItsLineWhereExpected) {
    Drawing d;
    Block b;
    b.name = "Anahtar";
    b.base = {100, 100}; // the base point maps to the insertion point
    b.entities.push_back(lineEntity({100, 100}, {140, 100}, 1));
    const BlockId bid = d.addBlock(b);
    d.add(insertEntity(bid, {50.5, 10.5}, kPi / 2));
    const auto r = render(d, pixelView(100, 60), crisp());
    for (double y : {12.0, 30.0, 49.0})
        EXPECT_EQ(at(r.image, 50.5, y), QColor(Qt::red)) << "y=" << y;
    EXPECT_TRUE(isBackground(at(r.image, 70, 10.5)));
    EXPECT_TRUE(isBackground(at(r.image, 50.5, 52)));
    // Mirrored (x scale −1): the same line goes to the left.
    d.modify(d.firstEntity(), [](Entity& e) {
        auto& gi = e.as<InsertGeom>();
        gi.rotation = 0;
        gi.xScale = -1;
    });
    const auto m = render(d, pixelView(100, 60), crisp());
    EXPECT_EQ(at(m.image, 30, 10.5), QColor(Qt::red));
    EXPECT_TRUE(isBackground(at(m.image, 70, 10.5)));
}

TEST_F(RenderPixels, ByBlockAndLayerZeroTakeTheReferencesLook) {
    struct Case {
        int childColour;
        bool childOnLayerZero;
        int insertColour;
        QColor expected;
    } cases[] = {
        {kColourByBlock, false, 3, kGreen},               // by block: the reference's colour
        {kColourByLayer, true, kColourByLayer, Qt::blue}, // layer 0: the reference's layer
        {1, true, 3, Qt::red},                            // an own colour stays
    };
    for (const auto& c : cases) {
        Drawing d;
        Layer l;
        l.name = "elksembol";
        l.colour = 5;
        const LayerId sym = d.addLayer(l);
        Layer other;
        other.name = "diger";
        other.colour = 6;
        const LayerId otherId = d.addLayer(other);
        Block b;
        b.name = "Armatür";
        Entity child = lineEntity({0, 0.5}, {30, 0.5}, c.childColour,
                                  c.childOnLayerZero ? d.layerByName("0") : otherId);
        b.entities.push_back(child);
        const BlockId bid = d.addBlock(b);
        Entity ins = insertEntity(bid, {5, 5});
        ins.layer = sym;
        ins.colour = c.insertColour;
        d.add(ins);
        const auto r = render(d, pixelView(40, 10), crisp());
        EXPECT_EQ(at(r.image, 15, 5.5), c.expected) << "child colour " << c.childColour;
    }
}

// A reference shows its own attributes (not hidden ones) and the values of its block's
// constant attribute definitions; other definitions only show outside blocks, by their tag.
TEST_F(RenderPixels, AttributesOfReferences) {
    auto attdef = [](const char* tag, int flags, Point at) {
        AttDefGeom g;
        g.tag = tag;
        g.flags = flags;
        g.text.position = at;
        g.text.height = 10;
        g.text.text = "HHH";
        Entity e;
        e.colour = 1;
        e.geom = g;
        return e;
    };
    Drawing d;
    Block b;
    b.name = "Pano";
    b.entities.push_back(attdef("SABIT", AttributeFlags::Constant, {0, 0}));
    b.entities.push_back(attdef("DEGISKEN", 0, {0, 20}));
    b.entities.push_back(
        attdef("GIZLI", AttributeFlags::Constant | AttributeFlags::Hidden, {0, 40}));
    const BlockId bid = d.addBlock(b);
    Entity ins = insertEntity(bid, {10, 10});
    auto& g = ins.as<InsertGeom>();
    for (int i = 0; i < 2; ++i) {
        Attribute a;
        a.colour = 5;
        a.flags = i == 0 ? 0 : AttributeFlags::Hidden;
        a.text.position = {60, 10 + i * 20.0};
        a.text.height = 10;
        a.text.text = "HHH";
        g.attributes.push_back(a);
    }
    d.add(ins);
    const auto r = render(d, pixelView(120, 80), crisp());
    // Glyph edges are blended with the background: count pixels by their leading hue.
    auto inkIn = [&](int x0, int y0, int x1, int y1, QColor c) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QColor p = at(r.image, x + 0.5, y + 0.5);
                n += c == QColor(Qt::red) ? p.red() > p.blue() + 60 : p.blue() > p.red() + 60;
            }
        return n;
    };
    EXPECT_GT(inkIn(10, 10, 40, 20, QColor(Qt::red)), 40) << "constant value";
    EXPECT_EQ(inkIn(10, 30, 60, 80, QColor(Qt::red)), 0) << "other definitions";
    EXPECT_GT(inkIn(60, 10, 100, 20, QColor(Qt::blue)), 40) << "the reference's attribute";
    EXPECT_EQ(inkIn(60, 30, 100, 40, QColor(Qt::blue)), 0) << "hidden attribute";
}

// Deep zoom: geometry reaching millions of pixels beyond the window is clipped before it
// reaches the rasteriser, so it still shows where it crosses the window.
TEST_F(RenderPixels, FarAwayGeometryIsClippedNotLost) {
    // 1 000 pixels per unit around the origin: drawing (x, y) is pixel (50 + 1000x, 50 − 1000y)
    // and the ends of the geometry lie 10¹⁰ pixels away.
    Drawing d;
    d.add(lineEntity({-1e7, 0.0205}, {1e7, 0.0205}, 1)); // row 29
    Linetype lt;
    lt.name = "KESIK";
    lt.pattern = {0.01, -0.01}; // 10 pixels on, 10 off
    d.addLinetype(lt);
    Entity dashed = lineEntity({0.0205, -1e7}, {0.0205, 1e7}, 5); // column 70
    dashed.linetype = "KESIK";
    d.add(dashed);
    HatchGeom h; // everything left of column 30
    h.loops.push_back({{{{-1e6, -1e6}}, {{-0.02, -1e6}}, {{-0.02, 1e6}}, {{-1e6, 1e6}}}});
    Entity fill;
    fill.colour = 3;
    fill.geom = h;
    d.add(fill);
    ViewTransform view;
    view.setWindowSize(100, 100);
    view.setView({0, 0}, 1000);
    for (const bool antialias : {false, true}) {
        RenderOptions o = crisp();
        o.antialias = antialias; // pixels written directly, or through the paint engine
        const auto r = render(d, view, o);
        EXPECT_EQ(r.image.pixelColor(50, 29), QColor(Qt::red)) << antialias;
        EXPECT_EQ(r.image.pixelColor(99, 29), QColor(Qt::red)) << antialias;
        int blue = 0, green = 0;
        for (int y = 0; y < 100; ++y) {
            blue += r.image.pixelColor(70, y) == QColor(Qt::blue);
            for (int x = 0; x < 100; ++x)
                green += r.image.pixelColor(x, y) == kGreen;
        }
        EXPECT_NEAR(blue, 50, 6) << antialias << ": dashes, half of the column";
        EXPECT_EQ(green, 30 * 100) << antialias << ": the fill left of column 30";
    }
}

TEST_F(RenderPixels, SelfContainingBlockEndsAndDrawsItsOwnLines) {
    Drawing d;
    Block b;
    b.name = "Dongu";
    b.entities.push_back(lineEntity({0, 0.5}, {30, 0.5}, 1));
    const BlockId bid = d.addBlock(b);
    d.modifyBlock(bid, [&](Block& blk) { blk.entities.push_back(insertEntity(bid, {0, 5})); });
    d.add(insertEntity(bid, {5, 5}));
    const auto r = render(d, pixelView(40, 20), crisp());
    EXPECT_EQ(at(r.image, 15, 5.5), QColor(Qt::red));
}

// The height of a CAD text is the height of its capital letters.
TEST_F(RenderPixels, TextHeightIsTheCapHeight) {
    for (const char* font : {"arial", "txt", "simplex.shx", "arial.ttf"}) {
        for (double height : {12.0, 40.0}) {
            Drawing d;
            TextStyle s;
            s.name = "Elektrik";
            s.font = font;
            const StyleId sid = d.addTextStyle(s);
            Entity e;
            e.colour = 7;
            TextGeom t;
            t.position = {10, 10};
            t.height = height;
            t.style = sid;
            t.text = "HEH";
            e.geom = t;
            d.add(e);
            const auto r = render(d, pixelView(200, 80), crisp());
            const auto [top, bottom] = inkRows(r.image);
            ASSERT_GE(top, 0) << font;
            EXPECT_NEAR(bottom - top + 1, height, 1.5) << font << " height " << height;
            EXPECT_EQ(bottom, 80 - 10 - 1) << font << ": the baseline lies on y = 10";
        }
    }
}

TEST_F(RenderPixels, TextAlignmentsPlaceTheTextAroundItsPoint) {
    struct Case {
        int halign, valign;
        // Expected ink box relative to the alignment point (50, 30), drawing units.
        double left, right, bottom, top;
    } cases[] = {
        {2, 0, -200, 0, 0, 20},     // right, baseline: ends at the point
        {1, 2, -100, 100, -10, 10}, // centre, middle
        {0, 3, 0, 200, -20, 0},     // left, top: hangs below the point
    };
    for (const auto& c : cases) {
        Drawing d;
        Entity e;
        e.colour = 7;
        TextGeom t;
        t.alignPoint = {150, 60};
        t.position = {0, 0};
        t.height = 20;
        t.halign = c.halign;
        t.valign = c.valign;
        t.text = "HHHH";
        e.geom = t;
        d.add(e);
        const auto r = render(d, pixelView(300, 120), crisp());
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        for (int y = 0; y < r.image.height(); ++y)
            for (int x = 0; x < r.image.width(); ++x)
                if (r.image.pixel(x, y) != QColor(Qt::white).rgb()) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0);
        // Only the sides the alignment fixes are exact; the others depend on glyph widths.
        const int px = 150, py = 120 - 60;
        if (c.halign == 2) {
            EXPECT_NEAR(maxX + 1, px, 4) << "right end";
        } else if (c.halign == 0) {
            EXPECT_NEAR(minX, px, 4) << "left end";
        } else {
            EXPECT_NEAR((minX + maxX + 1) / 2.0, px, 2) << "centre";
        }
        if (c.valign == 0) {
            EXPECT_EQ(maxY + 1, py) << "baseline";
        } else if (c.valign == 2) {
            EXPECT_NEAR((minY + maxY + 1) / 2.0, py, 1.5) << "middle";
        } else {
            EXPECT_NEAR(minY, py, 1.5) << "top";
        }
    }
}

// Multi-line texts: "\P" breaks and wrapping at the reference width make lines 5/3 of the
// height apart; the attachment point decides where the block of lines sits.
TEST_F(RenderPixels, MultiLineTextLinesAndAttachment) {
    struct Case {
        const char* text;
        double width;
        int attachment;
        int lines;
        double top, bottom; // expected ink rows, drawing y (position y = 100)
    } cases[] = {
        {"HH\\PHH", 0, 1, 2, 100, 100 - 10 - 50.0 / 3},    // top left: hangs below
        {"HH\\PHH", 0, 7, 2, 100 + 10 + 50.0 / 3, 100},    // bottom left: sits on it
        {"HH\\PHH", 0, 4, 2, 100 + 13.33, 100 - 13.33},    // middle left
        {"HH HH HH", 30, 1, 3, 100, 100 - 10 - 100.0 / 3}, // wrapped word by word
        {"HH HH HH", 0, 1, 1, 100, 90},                    // no width: one line
    };
    for (const auto& c : cases) {
        Drawing d;
        Entity e;
        e.colour = 7;
        MTextGeom m;
        m.position = {20, 100};
        m.height = 10;
        m.width = c.width;
        m.attachment = c.attachment;
        m.text = c.text;
        e.geom = m;
        d.add(e);
        const auto r = render(d, pixelView(200, 200), crisp());
        // Bands of rows with ink, top to bottom.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < 200; ++y) {
            bool ink = false;
            for (int x = 0; x < 200 && !ink; ++x)
                ink = r.image.pixel(x, y) != QColor(Qt::white).rgb();
            if (ink && (bands.empty() || bands.back().second != y - 1))
                bands.push_back({y, y});
            else if (ink)
                bands.back().second = y;
        }
        ASSERT_EQ(bands.size(), static_cast<size_t>(c.lines)) << c.text << " " << c.attachment;
        EXPECT_NEAR(200 - bands.front().first, c.top, 1.5) << c.text << " " << c.attachment;
        EXPECT_NEAR(200 - bands.back().second - 1, c.bottom, 1.5) << c.text << " " << c.attachment;
    }
}

TEST_F(RenderPixels, SolidHatchIsFilledAndPatternHatchIsNot) {
    Drawing d;
    HatchGeom h;
    h.loops.push_back({{{{10, 10}}, {{50, 10}}, {{50, 50}}, {{10, 50}}}});
    Entity e;
    e.colour = 3;
    e.geom = h;
    d.add(e);
    // A square hole in a second hatch stays empty (odd-even rule).
    HatchGeom holed;
    holed.loops.push_back({{{{60, 10}}, {{100, 10}}, {{100, 50}}, {{60, 50}}}});
    holed.loops.push_back({{{{70, 20}}, {{90, 20}}, {{90, 40}}, {{70, 40}}}});
    Entity e2;
    e2.colour = 1;
    e2.geom = holed;
    d.add(e2);
    HatchGeom pattern;
    pattern.pattern = "ANSI31";
    pattern.solid = false;
    pattern.patternScale = 3;
    pattern.loops.push_back({{{{110, 10}}, {{150, 10}}, {{150, 50}}, {{110, 50}}}});
    Entity e3;
    e3.colour = 5;
    e3.geom = pattern;
    d.add(e3);
    const auto r = render(d, pixelView(160, 60), crisp());
    for (double x : {11.0, 30.0, 49.0})
        for (double y : {11.0, 30.0, 49.0})
            EXPECT_EQ(at(r.image, x, y), kGreen) << x << "," << y;
    EXPECT_TRUE(isBackground(at(r.image, 5, 30)));
    EXPECT_EQ(at(r.image, 65, 30), QColor(Qt::red));
    EXPECT_TRUE(isBackground(at(r.image, 80, 30)));
    // The pattern: ink on its boundary and some of its inside, not all of it.
    int inside = 0, inked = 0;
    for (int x = 112; x < 148; ++x)
        for (int y = 12; y < 48; ++y, ++inside)
            inked += at(r.image, x + 0.5, y + 0.5) == QColor(Qt::blue);
    EXPECT_GT(inked, inside / 20);
    EXPECT_LT(inked, inside / 2);
    // Nothing of the pattern outside the boundary.
    for (double x : {105.0, 155.0})
        for (double y = 12; y < 48; y += 1)
            EXPECT_TRUE(isBackground(at(r.image, x, y))) << x << "," << y;
    for (double x = 112; x < 148; x += 1)
        EXPECT_TRUE(isBackground(at(r.image, x, 55))) << x;
    // The boundary (on a pixel edge: either row may take it).
    EXPECT_TRUE(at(r.image, 130, 10.2) == QColor(Qt::blue) ||
                at(r.image, 130, 9.8) == QColor(Qt::blue));
}

TEST_F(RenderPixels, SolidsArcsAndBulgesDrawTheirShapes) {
    Drawing d;
    Entity solid;
    solid.colour = 1;
    solid.geom = SolidGeom{{{10, 10}, {40, 10}, {10, 40}, {40, 40}}}; // DXF crossed order
    d.add(solid);
    Entity arc;
    arc.colour = 5;
    arc.geom = ArcGeom{{80, 25}, 15, 0, kPi}; // upper half
    d.add(arc);
    // A polyline half circle by bulge 1 from (120,25) to (150,25), counter-clockwise: below.
    PolylineGeom pl;
    pl.vertices = {{{120, 25}, 1}, {{150, 25}, 0}};
    Entity poly;
    poly.colour = 3;
    poly.geom = pl;
    d.add(poly);
    // A full ellipse 40 × 20, and the left half of an upright one (parameters 0 to π).
    EllipseGeom full;
    full.centre = {190, 25};
    full.majorAxis = {20, 0};
    full.ratio = 0.5;
    d.add(Entity{.colour = 6, .geom = full});
    EllipseGeom half;
    half.centre = {240, 25};
    half.majorAxis = {0, 20};
    half.ratio = 0.5;
    half.start = 0;
    half.end = kPi;
    d.add(Entity{.colour = 6, .geom = half});
    const auto r = render(d, pixelView(260, 50), crisp());
    // Whether a pixel of the colour lies within a pixel of the point.
    auto near = [&](double x, double y, QColor c) {
        for (double dy : {-1.0, 0.0, 1.0})
            for (double dx : {-1.0, 0.0, 1.0})
                if (at(r.image, x + dx, y + dy) == c)
                    return true;
        return false;
    };
    EXPECT_EQ(at(r.image, 25, 25), QColor(Qt::red)); // the solid's inside
    EXPECT_EQ(at(r.image, 80, 39.7), QColor(Qt::blue));
    EXPECT_TRUE(isBackground(at(r.image, 80, 10.5)));
    EXPECT_EQ(at(r.image, 135, 10.3), kGreen);
    EXPECT_TRUE(isBackground(at(r.image, 135, 39.5)));
    const QColor magenta = displayColour(6, Qt::white);
    for (Point p : {Point{170, 25}, Point{210, 25}, Point{190, 35}, Point{190, 15}})
        EXPECT_TRUE(near(p.x, p.y, magenta)) << p.x << "," << p.y;
    EXPECT_TRUE(isBackground(at(r.image, 190, 25)));
    for (Point p : {Point{240, 45}, Point{230, 25}, Point{240, 5}})
        EXPECT_TRUE(near(p.x, p.y, magenta)) << p.x << "," << p.y;
    EXPECT_FALSE(near(250, 25, magenta)) << "the right half is not drawn";
}

TEST_F(RenderPixels, ImageShowsThePictureOrItsFrame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("kat.png");
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(QColor(255, 128, 0));
    pic.setPixelColor(0, 0, QColor(0, 0, 255)); // top-left pixel blue
    ASSERT_TRUE(pic.save(png));
    for (const bool present : {true, false}) {
        Drawing d;
        Entity e;
        e.colour = 7;
        ImageGeom g;
        g.position = {10.5, 10.5};
        g.u = {20, 0}; // one picture pixel is 20 units wide and high
        g.v = {0, 20};
        g.pixelsWide = 4;
        g.pixelsHigh = 2;
        g.path = (present ? png : dir.filePath("yok.png")).toStdString();
        e.geom = g;
        d.add(e);
        const auto r = render(d, pixelView(100, 60), crisp());
        if (present) {
            EXPECT_EQ(at(r.image, 50, 20), QColor(255, 128, 0));
            EXPECT_EQ(at(r.image, 15, 45), QColor(0, 0, 255)) << "top row stays on top";
        } else {
            EXPECT_EQ(at(r.image, 50, 10.5), QColor(Qt::black)) << "frame";
            EXPECT_TRUE(isBackground(at(r.image, 85, 45))) << "inside stays empty";
        }
    }
}

// A tool's preview is painted with the drawing's own layers and blocks, without being in it.
TEST_F(RenderPixels, PreviewEntitiesUseTheDrawingsTables) {
    Drawing d;
    Layer l;
    l.name = "elkprizhat";
    l.colour = 1;
    const LayerId lid = d.addLayer(l);
    Block b;
    b.name = "Priz";
    b.entities.push_back(lineEntity({0, 0.5}, {20, 0.5}, kColourByBlock));
    const BlockId bid = d.addBlock(b);
    std::vector<Entity> preview = {lineEntity({10.5, 10.5}, {40.5, 10.5}, kColourByLayer, lid),
                                   insertEntity(bid, {10, 20})};
    preview[1].colour = 5;
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        Renderer(d).paintEntities(p, pixelView(60, 30), preview, crisp());
    }
    EXPECT_EQ(at(img, 20, 10.5), QColor(Qt::red));
    EXPECT_EQ(at(img, 20, 20.5), QColor(Qt::blue));
    EXPECT_EQ(d.entityCount(), 0u);
}

TEST_F(RenderPixels, SelectedEntityIsHighlightedWithGrips) {
    Drawing d;
    const EntityId id = d.add(lineEntity({10.5, 20.5}, {90.5, 20.5}, 1));
    d.add(lineEntity({10.5, 40.5}, {90.5, 40.5}, 1));
    RenderOptions o = crisp();
    o.selected.insert(id);
    const auto r = render(d, pixelView(100, 60), o);
    EXPECT_EQ(r.stats.grips, 3u); // ends and middle
    int highlighted = 0;
    for (int x = 20; x < 40; ++x)
        highlighted += at(r.image, x + 0.5, 20.5) == o.highlightColour;
    EXPECT_GT(highlighted, 5);
    EXPECT_LT(highlighted, 20) << "dashed, not solid";
    EXPECT_EQ(at(r.image, 30, 40.5), QColor(Qt::red)) << "unselected line unchanged";
    EXPECT_EQ(at(r.image, 10.5, 20.5), o.gripColour);
}

} // namespace
} // namespace dvp::render::test
