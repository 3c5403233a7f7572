// Small installation drawings built in code. The symbol blocks have the geometry the walks'
// probes expect (the symbol library is authored to the same measures), and boards, boxes,
// feeds, sockets, luminaires and lines are placed the way the electrical pen draws them:
// every line runs from the fed element (vertex 0) towards its board (last vertex), into
// the board's slots along the edge on the board's +90° side.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/cad.h"

namespace dvp::fixture {

// Symbol names used by the fixtures.
inline constexpr const char* kSubBoard = "Tali Işık Panosu";
inline constexpr const char* kMainBoard = "Ana Işık Panosu";
inline constexpr const char* kSocket = "Tek Faz Topraklı Priz";
inline constexpr const char* kMotor3 = "Motor 3 Faz Priz";
inline constexpr const char* kThreePhaseSocket = "Üç Faz Topraklı Priz";
inline constexpr const char* kLuminaire = "Etanj Armatür";
inline constexpr const char* kChandelier = "Avize Armatür";       // circle r 9
inline constexpr const char* kSensor = "Sensörlü Armatür";        // circle r 10
inline constexpr const char* kRing = "Fluoresant Simit Armatür";  // circle r 25
inline constexpr const char* kFluo40 = "Fluoresant 40 W Armatür"; // 100 × 4
inline constexpr const char* kFluo20 = "Fluoresant 20 W Armatür"; // 50 × 4
inline constexpr const char* kSwitch = "Adi Anahtar";
inline constexpr const char* kJunction = "Buat ile Besleme"; // circle r 2.4
inline constexpr const char* kSend = "Linye Gonderme ile Besleme";
inline constexpr const char* kTake = "Linye Alma ile Besleme";
inline constexpr const char* kTerminalBox = "Klemens Kutusu Besleme";
inline constexpr const char* kBell = "Zil Trafosu zyf";
inline constexpr const char* kMultiLine = "cokluhat1";

// Feed symbols are circles of this radius; lines stop on them.
inline constexpr double kFeedRadius = 2.4;

// Adds the electrical layers and the symbol blocks to a drawing.
void addSymbolLibrary(Cad& cad);

class Installation {
public:
    Installation();
    explicit Installation(Cad& external);

    Cad& cad() { return *m_cad; }
    Drawing& drawing() { return m_cad->drawing(); }

    // A board: insertion point, label (first attribute), rotation, scale (along its axis),
    // demand (the attribute's tag).
    EntityId board(Point at, const std::string& label, double angle = 0, double scale = 1,
                   const std::string& demand = "", const char* name = kSubBoard);
    // Where a line enters slot k of a board: on its edge, 12·sy off the axis.
    Point slotPoint(EntityId board, int slot) const;
    // The point `out` units outside the edge above slot k.
    Point slotApproach(EntityId board, int slot, double out = 20) const;

    EntityId socket(Point at, const std::string& power = "300W", const char* name = kSocket);
    EntityId luminaire(Point at, const std::string& label, const char* name = kLuminaire,
                       double angle = 0);
    EntityId junctionBox(Point at);
    EntityId feed(Point at, const char* name, const std::string& label, double angle = 0);
    EntityId bellTransformer(Point at, int32_t tag = 0);
    // A multi-line symbol with its base point at `base`: the base line through it and the
    // exit line 3 units off on the +90° side, both 2·halfWidth long.
    EntityId multiLine(Point base, double angle = 0, double halfWidth = 10);

    // A line through the points (vertex 0 first) on a layer.
    EntityId line(const std::vector<Point>& points, const char* layer = "elkprizhat");
    // A straight line (not a polyline), as the pen draws.
    EntityId straightLine(Point a, Point b, const char* layer = "elkprizhat");
    // A line from `from` into slot k of a board, via the point 20 units above the slot.
    EntityId lineToSlot(Point from, EntityId board, int slot, const char* layer = "elkprizhat");
    // The point on a feed symbol's circle on the way from its centre towards `towards`.
    Point onFeed(EntityId feed, Point towards) const;
    Point at(EntityId insert) const;

private:
    EntityId insert(const char* name, Point at, double angle, double scale);
    std::unique_ptr<Cad> m_own;
    Cad* m_cad;
};

namespace detail {

inline Entity lineEntity(Point a, Point b) {
    Entity e;
    e.geom = LineGeom{a, b};
    return e;
}

inline Entity ring(std::vector<Point> pts) {
    Entity e;
    PolylineGeom g;
    for (Point p : pts)
        g.vertices.push_back({p, 0});
    g.closed = true;
    e.geom = g;
    return e;
}

inline Entity circle(Point c, double r) {
    Entity e;
    e.geom = CircleGeom{c, r};
    return e;
}

inline Entity arc(Point c, double r, double a0, double a1) {
    Entity e;
    e.geom = ArcGeom{c, r, a0, a1};
    return e;
}

inline Entity attdef(const std::string& tag, const std::string& value, Point at, double height) {
    Entity e;
    AttDefGeom d;
    d.tag = tag;
    d.text.text = value;
    d.text.position = d.text.alignPoint = at;
    d.text.height = height;
    e.geom = d;
    return e;
}

inline void addBlock(Drawing& d, const std::string& name, std::vector<Entity> entities) {
    Block b;
    b.name = name;
    b.entities = std::move(entities);
    d.addBlock(std::move(b));
}

inline std::vector<Entity> boardShape() {
    // 50 × 24 around the insertion point: the circuits' edge is the side 12 off the axis;
    // the diagonal passes through the insertion point, where the feeding line ends.
    return {ring({{-25, -12}, {25, -12}, {25, 12}, {-25, 12}}), lineEntity({-25, -12}, {25, 12}),
            attdef("PANO", "X", {-25, -20}, 4)};
}

inline std::vector<Entity> socketShape() {
    return {lineEntity({-3, 0}, {3, 0}), arc({0, 0}, 3, 0, kPi),
            attdef("GUC", "300W", {4, -6}, 2.5)};
}

inline std::vector<Entity> smallLuminaireShape() {
    return {circle({0, 0}, 3), lineEntity({-3, 0}, {3, 0}), lineEntity({0, -3}, {0, 3}),
            attdef("ETIKET", "J-60W", {4, 4}, 2.5)};
}

inline std::vector<Entity> feedShape(bool withLabel) {
    std::vector<Entity> s{circle({0, 0}, kFeedRadius), lineEntity({-1.7, -1.7}, {1.7, 1.7})};
    if (withLabel)
        s.push_back(attdef("ETIKET", "L:", {3.5, 3.5}, 2.5));
    return s;
}

} // namespace detail

inline void addSymbolLibrary(Cad& cad) {
    using namespace detail;
    for (const char* l : {"elkprizhat", "elkisikhat", "elkkolonhat1F", "elkkolonhat3F", "elksembol",
                          "elkmetin", "elkDuvar", "elktelefonhat", "elktelevizhat", "elkzilhat",
                          "elkyangin", "elkdata", "elkhoperlor", "elktoprak", "elkupshat"})
        cad.cadAddLayer(l, 7, kContinuous, 20);
    Drawing& d = cad.drawing();
    for (const char* n : {kSubBoard, kMainBoard, "Merdiven Panosu"})
        addBlock(d, n, boardShape());
    for (const char* n :
         {kSocket, kMotor3, "Motor Tek Faz Priz", kThreePhaseSocket, "Telefon Priz"})
        addBlock(d, n, socketShape());
    for (const char* n : {kLuminaire, "Aplik Armatür"})
        addBlock(d, n, smallLuminaireShape());
    addBlock(d, kFluo40,
             {ring({{-50, -2}, {50, -2}, {50, 2}, {-50, 2}}), lineEntity({-50, 0}, {50, 0}),
              attdef("ETIKET", "T-1x40W", {-50, 4}, 2.5)});
    addBlock(d, kFluo20,
             {ring({{-25, -2}, {25, -2}, {25, 2}, {-25, 2}}), lineEntity({-25, 0}, {25, 0}),
              attdef("ETIKET", "T-1x20W", {-25, 4}, 2.5)});
    addBlock(d, kRing, {circle({0, 0}, 25), attdef("ETIKET", "S-1x32W", {26, 0}, 2.5)});
    addBlock(d, kSensor, {circle({0, 0}, 10), attdef("ETIKET", "C-1x60W", {11, 0}, 2.5)});
    addBlock(d, kChandelier, {circle({0, 0}, 9), attdef("ETIKET", "A-5x60W", {10, 0}, 2.5)});
    addBlock(d, kSwitch, {circle({0, 0}, 2), lineEntity({0, 0}, {3, 3})});
    addBlock(d, kJunction, feedShape(false));
    addBlock(d, kSend, feedShape(true));
    addBlock(d, kTake, feedShape(true));
    addBlock(
        d, kTerminalBox,
        {ring({{-15, 0}, {15, 0}, {15, 20}, {-15, 20}}), attdef("ETIKET", "T:", {-15, -5}, 2.5)});
    addBlock(d, kBell, {ring({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}), lineEntity({5, 0}, {38, 0})});
    for (int k = 1; k <= 5; ++k) { // section markers: k tick strokes across the line
        std::vector<Entity> ticks;
        for (int i = 0; i < k; ++i)
            ticks.push_back(lineEntity({-2.0 + 1.0 * i, -2}, {0.0 + 1.0 * i, 2}));
        ticks.push_back(attdef("KESIT", "3x2.5", {3, 3}, 2.5));
        addBlock(d, std::to_string(k) + "x Kesit", std::move(ticks));
    }
}

inline Installation::Installation() : m_own(std::make_unique<Cad>()), m_cad(m_own.get()) {
    addSymbolLibrary(*m_cad);
}

inline Installation::Installation(Cad& external) : m_cad(&external) {
    addSymbolLibrary(*m_cad);
}

inline EntityId Installation::insert(const char* name, Point at, double angle, double scale) {
    m_cad->cadSetCurrentLayerByName("elksembol");
    return m_cad->cadInsertBlock(name, at.x, at.y, scale, angle);
}

inline Point Installation::at(EntityId insert) const {
    return m_cad->cadInsertPoint(insert);
}

inline EntityId Installation::board(Point at, const std::string& label, double angle, double scale,
                                    const std::string& demand, const char* name) {
    // The program scales a board along its axis only: 10 circuit slots per unit of scale.
    const EntityId b = insert(name, at, angle, 1);
    m_cad->drawing().modify(b, [scale](Entity& e) { e.as<InsertGeom>().xScale = scale; });
    const EntityId attr = m_cad->cadFirstAttrib(b);
    m_cad->cadSetAttribValue(attr, label);
    m_cad->cadSetAttribTag(attr, demand);
    return b;
}

inline Point Installation::slotPoint(EntityId board, int slot) const {
    const Point ins = m_cad->cadInsertPoint(board);
    const double th = m_cad->cadInsertAngle(board);
    const Entity* e = m_cad->drawing().entity(board);
    const auto& g = e->as<InsertGeom>();
    return ins + unitVector(th) * (25 * g.xScale - 2.5 - 5 * (slot - 1)) +
           unitVector(th + kPi / 2) * (12 * g.yScale);
}

inline Point Installation::slotApproach(EntityId board, int slot, double out) const {
    return slotPoint(board, slot) + unitVector(m_cad->cadInsertAngle(board) + kPi / 2) * out;
}

inline EntityId Installation::socket(Point at, const std::string& power, const char* name) {
    const EntityId s = insert(name, at, 0, 1);
    m_cad->cadSetAttribValue(m_cad->cadFirstAttrib(s), power);
    return s;
}

inline EntityId Installation::luminaire(Point at, const std::string& label, const char* name,
                                        double angle) {
    const EntityId l = insert(name, at, angle, 1);
    m_cad->cadSetAttribValue(m_cad->cadFirstAttrib(l), label);
    return l;
}

inline EntityId Installation::junctionBox(Point at) {
    return insert(kJunction, at, 0, 1);
}

inline EntityId Installation::feed(Point at, const char* name, const std::string& label,
                                   double angle) {
    const EntityId f = insert(name, at, angle, 1);
    if (EntityId attr = m_cad->cadFirstAttrib(f))
        m_cad->cadSetAttribValue(attr, label);
    return f;
}

inline EntityId Installation::bellTransformer(Point at, int32_t tag) {
    const EntityId b = insert(kBell, at, 0, 1);
    m_cad->cadSetEntityTag(b, tag);
    return b;
}

inline EntityId Installation::multiLine(Point base, double angle, double halfWidth) {
    using namespace detail;
    Drawing& d = m_cad->drawing();
    std::string name = kMultiLine;
    for (int i = 2; d.blockByName(name); ++i)
        name = "cokluhat" + std::to_string(i);
    addBlock(
        d, name,
        {lineEntity({-halfWidth, 3}, {halfWidth, 3}), lineEntity({-halfWidth, 0}, {halfWidth, 0})});
    return insert(name.c_str(), base, angle, 1);
}

inline EntityId Installation::line(const std::vector<Point>& points, const char* layer) {
    m_cad->cadSetCurrentLayerByName(layer);
    m_cad->cadClearVertices();
    for (Point p : points)
        m_cad->cadAddVertex(p.x, p.y);
    const EntityId id = m_cad->cadAddPolyline();
    m_cad->cadClearVertices();
    return id;
}

inline EntityId Installation::straightLine(Point a, Point b, const char* layer) {
    m_cad->cadSetCurrentLayerByName(layer);
    return m_cad->cadAddLine(a.x, a.y, b.x, b.y);
}

inline EntityId Installation::lineToSlot(Point from, EntityId board, int slot, const char* layer) {
    return line({from, slotApproach(board, slot), slotPoint(board, slot)}, layer);
}

inline Point Installation::onFeed(EntityId feed, Point towards) const {
    const Point c = m_cad->cadInsertPoint(feed);
    return polar(c, angleOf(c, towards), kFeedRadius);
}

} // namespace dvp::fixture
