// Shared helpers of the drawing-file tests (see files_test_support.h).
#include "files_test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/cad.h"
#include "engine/shape.h"

namespace dvp::test {

namespace fs = std::filesystem;

// The directory is named with a random number under the system temp directory. create_directories
// does not fail if the name already exists.
ScratchDir::ScratchDir() {
    std::random_device rd;
    m_path = fs::temp_directory_path() / ("dvp-files-test-" + std::to_string(rd()));
    fs::create_directories(m_path);
}

// Owner permissions are restored first, so remove_all can delete contents even if a test made the
// directory read-only. The error_code overloads keep the destructor from throwing.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

// Binary mode returns the bytes unchanged, with no line-ending translation. A file that cannot be
// opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& content) {
    // The temporary stream truncates the file, writes in binary and closes at the end of the
    // statement.
    std::ofstream(path, std::ios::binary) << content;
}

// Only entries whose names start with "devreplan-" are counted; rfind at position 0 is a prefix
// test. If the temp directory cannot be read, the error code ends the loop at once and 0 is
// returned.
size_t leftoverTempFiles() {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec))
        if (e.path().filename().string().rfind("devreplan-", 0) == 0)
            ++n;
    return n;
}

// Builds one drawing with many kinds of table entries, blocks and entities, most with non-default
// properties, so that file tests can compare what is written with what is read back.
void buildSampleDrawing(Drawing& d) {
    Linetype dashed;
    dashed.name = "KESİKLİ";
    dashed.description = "Kesik çizgi";
    // The pattern mixes positive, negative and zero entries.
    dashed.pattern = {10, -5, 0, -5};
    d.addLinetype(dashed);

    Layer sockets;
    sockets.name = "elkprizhat";
    sockets.colour = 1;
    sockets.lineWeight = 50;
    const LayerId socketLayer = d.addLayer(sockets);
    Layer lighting;
    lighting.name = "Aydınlatma Hattı";
    lighting.colour = 3;
    lighting.linetype = "KESİKLİ";
    // The layers differ in visibility, locking, freezing and plotting, so that each flag must
    // survive on its own.
    lighting.hidden = true;
    const LayerId lightLayer = d.addLayer(lighting);
    Layer locked;
    locked.name = "Şebeke";
    locked.locked = true;
    locked.frozen = true;
    locked.plot = false;
    d.addLayer(locked);
    // A current layer other than "0" is set, so a current-layer setting that is not kept shows up.
    d.setCurrentLayer(socketLayer);

    TextStyle el;
    el.name = "Elektrik";
    el.font = "arial";
    el.widthFactor = 0.8;
    const StyleId style = d.addTextStyle(el);

    // A block with an attribute definition, and one that nests it.
    Block priz;
    priz.name = "Tek Faz Topraklı Priz";
    // A base point away from the origin, so that block placement depends on it.
    priz.base = {1, 2};
    priz.flags = 2;
    Entity circle;
    circle.geom = CircleGeom{{1, 2}, 5};
    priz.entities.push_back(circle);
    Entity def;
    AttDefGeom ad;
    // The tag has non-ASCII letters, so text encoding is exercised in tag fields.
    ad.tag = "GÜÇ";
    ad.prompt = "Güç (W)";
    ad.text.text = "100";
    ad.text.position = {7, 2};
    ad.text.height = 2.5;
    ad.text.style = style;
    def.geom = ad;
    priz.entities.push_back(def);
    // prizId must exist before the nesting block below can refer to it.
    const BlockId prizId = d.addBlock(priz);

    Block buat;
    buat.name = "Buat ile Besleme";
    Entity nested;
    InsertGeom ni;
    ni.block = prizId;
    ni.position = {10, 0};
    ni.rotation = 0.25;
    nested.geom = ni;
    buat.entities.push_back(nested);
    Entity box;
    box.geom = LineGeom{{0, 0}, {3, 4}};
    buat.entities.push_back(box);
    // The nested reference is rotated and offset, so nesting carries a full placement.
    const BlockId buatId = d.addBlock(buat);

    Block dimBlock;
    dimBlock.name = "*D1";
    // This block is found later by name from the dimension's blockName.
    dimBlock.flags = 1;
    Entity dl;
    dl.geom = LineGeom{{0, 0}, {50, 0}};
    dimBlock.entities.push_back(dl);
    d.addBlock(dimBlock);

    // Model space.
    Entity line;
    // Coordinates with many digits show whether full precision survives.
    line.geom = LineGeom{{0.1, 0.2}, {1234.5678901234, -987.654321}};
    line.tag = 4321;
    line.linetype = "KESİKLİ";
    line.colour = 3;
    line.lineWeight = 35;
    line.linetypeScale = 2.5;
    d.add(line);

    Entity pl;
    PolylineGeom pg;
    // Bulges of both signs on a closed polyline with a constant width.
    pg.vertices = {{{0, 0}, 0}, {{10, 0}, 0.5}, {{10, 10}, -0.25}, {{0, 10}, 0}};
    pg.closed = true;
    pg.constantWidth = 0.5;
    pl.geom = pg;
    pl.layer = lightLayer;
    d.add(pl);

    Entity c;
    c.geom = CircleGeom{{5, 5}, 2.5};
    c.colour = 0;
    d.add(c);
    Entity arc;
    arc.geom = ArcGeom{{-5, 5}, 3, 0.5, 4.0};
    d.add(arc);
    Entity ell;
    ell.geom = EllipseGeom{{20, 20}, {8, 2}, 0.5, 0.3, 5.9};
    d.add(ell);

    Entity text;
    TextGeom tg;
    tg.position = {1, 1};
    tg.alignPoint = {6, 1};
    tg.height = 3;
    tg.rotation = 0.5;
    tg.widthFactor = 0.9;
    tg.oblique = 0.2;
    tg.halign = 1;
    tg.valign = 2;
    tg.style = style;
    tg.text = "Çizim Ölçeği 1/50 — İĞÜŞÖÇ ığüşöç Ω";
    text.geom = tg;
    d.add(text);

    Entity mt;
    MTextGeom mg;
    mg.position = {30, 30};
    mg.height = 2.5;
    mg.width = 80;
    mg.rotation = 1.0;
    mg.attachment = 5;
    mg.style = style;
    // "\\P" in source is a backslash followed by P, the MText paragraph break. Forty lines make a
    // long text value.
    for (int i = 0; i < 40; ++i)
        mg.text += "Satır " + std::to_string(i) + " şöğüçı\\P";
    mt.geom = mg;
    d.add(mt);

    Entity ins;
    InsertGeom ig;
    ig.block = prizId;
    ig.position = {100, 50};
    ig.xScale = 2;
    // A negative y scale mirrors the reference, with unequal scales and a rotation on top.
    ig.yScale = -1.5;
    ig.rotation = 1.2;
    Attribute a;
    a.tag = "GÜÇ";
    a.text.text = "2x1.5 Işık";
    a.text.position = {106, 50};
    a.text.height = 2.5;
    a.text.style = style;
    ig.attributes.push_back(a);
    // The hidden attribute is copied from the first and differs in its tag, flags and value.
    Attribute hidden = a;
    hidden.tag = "GİZLİ";
    hidden.flags = AttributeFlags::Hidden;
    hidden.text.text = "x";
    ig.attributes.push_back(hidden);
    ins.geom = ig;
    ins.tag = 1500;
    // The 30-byte feed record: code page 1254 text, zero-filled.
    std::string feed = "L:AT-3 \xDE\xF0\xFD"; // "L:AT-3 Şğı"
    // Pads to the full 30 bytes with zeros.
    feed.resize(30, '\0');
    ins.xdata.push_back({kAppId, {XDataItem{1004, feed}}});
    // A second application's list uses the standard extended-data group codes for string, control
    // string, layer name, handle, point, real, 16-bit and 32-bit integer. The 1002 braces open and
    // close a nested list around the items.
    XData other{"ACME_TOOL", {}};
    other.items.push_back({1000, "değer"});
    other.items.push_back({1002, "{"});
    other.items.push_back({1003, "elkprizhat"});
    other.items.push_back({1005, "1F"});
    XDataItem pt{1010};
    pt.point = {1.5, -2.5};
    other.items.push_back(pt);
    XDataItem real{1040};
    real.real = 0.1;
    other.items.push_back(real);
    XDataItem i16{1070};
    i16.integer = -7;
    other.items.push_back(i16);
    XDataItem i32{1071};
    i32.integer = 123456789;
    other.items.push_back(i32);
    other.items.push_back({1002, "}"});
    ins.xdata.push_back(other);
    d.add(ins);

    Entity nestedRef;
    InsertGeom nr;
    nr.block = buatId;
    nr.position = {-50, -50};
    nestedRef.geom = nr;
    d.add(nestedRef);

    Entity rect;
    rect.geom = RectangleGeom{{40, 60}, 12, 6, 0.3};
    rect.tag = 77;
    d.add(rect);

    Entity point;
    point.geom = PointGeom{{3, 4}};
    d.add(point);

    Entity solidHatch;
    HatchGeom hs;
    // One edge has bulge 1, so the solid hatch's boundary includes an arc.
    hs.loops.push_back({{{{0, 0}, 0}, {{4, 0}, 1}, {{4, 4}, 0}, {{0, 4}, 0}}});
    solidHatch.geom = hs;
    d.add(solidHatch);
    Entity patHatch;
    HatchGeom hp;
    hp.pattern = "ANSI31";
    hp.solid = false;
    hp.patternAngle = 0.785;
    hp.patternScale = 2;
    hp.loops.push_back({{{{10, 10}, 0}, {{20, 10}, 0}, {{15, 18}, 0}}});
    // The second triangle lies inside the first, giving a hatch with an inner loop.
    hp.loops.push_back({{{{14, 12}, 0}, {{16, 12}, 0}, {{15, 14}, 0}}});
    patHatch.geom = hp;
    d.add(patHatch);

    Entity dim;
    DimensionGeom dg;
    dg.dimType = 32;
    // Refers by name to the "*D1" block added above.
    dg.blockName = "*D1";
    dg.styleName = "Standard";
    dg.defPoint = {50, 0};
    dg.textMid = {25, 5};
    dg.defPoint2 = {0, 0};
    dg.defPoint3 = {50, 0};
    dim.geom = dg;
    d.add(dim);

    Entity spline;
    SplineGeom sg;
    sg.degree = 3;
    sg.controlPoints = {{0, 0}, {1, 2}, {3, 3}, {4, 0}};
    // 8 knots = 4 control points + degree 3 + 1. Weights other than 1 make the spline rational.
    sg.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    sg.weights = {1, 0.5, 0.5, 1};
    sg.flags = 4;
    spline.geom = sg;
    d.add(spline);

    Entity image;
    ImageGeom im;
    im.position = {200, 200};
    im.u = {0.1, 0};
    im.v = {0, 0.1};
    im.pixelsWide = 640;
    im.pixelsHigh = 480;
    // A relative path with a space and non-ASCII letters.
    im.path = "resimler/kat planı.png";
    image.geom = im;
    d.add(image);

    Entity solid;
    SolidGeom sol;
    sol.corners[0] = {0, 0};
    sol.corners[1] = {1, 0};
    sol.corners[2] = {0, 1};
    sol.corners[3] = {1, 1};
    solid.geom = sol;
    d.add(solid);

    Entity modelDef;
    // The block's attribute definition is copied into model space with a new tag, so an attribute
    // definition also appears outside any block.
    AttDefGeom md = ad;
    md.tag = "NOT";
    modelDef.geom = md;
    d.add(modelDef);

    d.setDrawingScale(2);
}

} // namespace dvp::test
