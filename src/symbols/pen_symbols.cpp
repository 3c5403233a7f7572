// What the electrical pen knows about the entities it meets (see pen_symbols.h).
#include "symbols/pen_symbols.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/layer_names.h"

namespace dvp {

namespace {

// Decides whether a reference counts as a pen Symbol. Multi-line symbols are checked first, then
// the eight element kinds listed below; any other block becomes OtherBlock in penItem.
bool isRecognisedKind(std::string_view block) {
    if (isMultiLineSymbol(block))
        return true;
    switch (elementKindOf(block)) {
    case ElementKind::Panel:
    case ElementKind::Box:
    case ElementKind::Feed:
    case ElementKind::Socket:
    case ElementKind::WallLuminaire:
    case ElementKind::Luminaire:
    case ElementKind::Switch:
    case ElementKind::WeakCurrent:
        return true;
    default:
        return false;
    }
}

} // namespace

// All comparisons ignore case: any layer starting with the riser prefix, any name in
// layer::kInstallationLines, or layer::kUps.
bool isInstallationLayer(std::string_view layer) {
    if (startsWithIgnoreCase(layer, layer::kRiserPrefix))
        return true;
    for (std::string_view l : layer::kInstallationLines)
        if (equalsIgnoreCase(layer, l))
            return true;
    return equalsIgnoreCase(layer, layer::kUps);
}

// Unlike isInstallationLayer, this list also holds kWalls and kSymbols, so guide lines (pen_tool
// sets kWalls current) and symbols pass. The other layers are named here one by one rather than
// taken from kInstallationLines.
bool isPenElectricalLayer(std::string_view layer) {
    if (startsWithIgnoreCase(layer, layer::kRiserPrefix))
        return true;
    for (std::string_view l :
         {layer::kLighting, layer::kTelephone, layer::kTelevision, layer::kSocket, layer::kBell,
          layer::kFireAlarm, layer::kLoudspeaker, layer::kData, layer::kWalls, layer::kSymbols})
        if (equalsIgnoreCase(layer, l))
            return true;
    return false;
}

// An id with no entity gives kind None and an empty id, which planPenStep treats as no target.
// References fill insert, rotation, scale and target; lines and polylines fill start and end;
// anything else is Other.
PenItem penItem(const Cad& cad, EntityId e) {
    PenItem out;
    const Drawing& d = cad.drawing();
    const Entity* ent = d.entity(e);
    if (!ent)
        return out;
    out.id = e;
    if (const Layer* l = d.layer(ent->layer))
        out.layer = l->name;
    if (const auto* ins = ent->tryAs<InsertGeom>()) {
        const Block* b = d.block(ins->block);
        // The name is blank-trimmed so that padded block names still match the case-insensitive
        // name tests. A missing block gives an empty name, which no test below matches.
        out.block = std::string(trimBlanks(b ? b->name : std::string()));
        out.insert = ins->position;
        out.rotation = ins->rotation;
        out.scaleX = ins->xScale;
        // The target defaults to the insertion point; only a recognised bell transformer moves it.
        out.target = out.insert;
        out.kind = isRecognisedKind(out.block) ? PenEntity::Symbol : PenEntity::OtherBlock;
        // The bell transformer is connected 38 units along its rotation.
        if (out.kind == PenEntity::Symbol && isBellTransformer(out))
            out.target = vuPolarPoint(out.insert, out.rotation, 38);
        return out;
    }
    if (ent->kind() == EntityKind::Line) {
        out.kind = PenEntity::Line;
        out.start = cad.cadLineStart(e);
        out.end = cad.cadLineEnd(e);
    } else if (ent->kind() == EntityKind::Polyline) {
        const int n = cad.cadVertexCount(e);
        // A polyline without vertices returns with kind None but keeps its id and layer.
        if (n < 1)
            return out;
        out.kind = PenEntity::Polyline;
        out.start = cad.cadGetVertex(e, 0);
        out.end = cad.cadGetVertex(e, n - 1);
    } else {
        out.kind = PenEntity::Other;
    }
    return out;
}

bool isBellTransformer(const PenItem& item) {
    return equalsIgnoreCase(item.block, "Zil Trafosu zyf");
}
bool isTerminalBox(const PenItem& item) {
    return equalsIgnoreCase(item.block, "Klemens Kutusu Besleme");
}
// Unlike the two name tests above, this and the next three also require the Symbol kind.
bool isFeed(const PenItem& item) {
    return item.kind == PenEntity::Symbol && elementKindOf(item.block) == ElementKind::Feed;
}
bool isLuminaire(const PenItem& item) {
    if (item.kind != PenEntity::Symbol)
        return false;
    const ElementKind k = elementKindOf(item.block);
    return k == ElementKind::Luminaire || k == ElementKind::WallLuminaire;
}
bool isBoardOrBox(const PenItem& item) {
    if (item.kind != PenEntity::Symbol)
        return false;
    const ElementKind k = elementKindOf(item.block);
    return k == ElementKind::Panel || k == ElementKind::Box;
}
bool isFluorescentBar(const PenItem& item) {
    return equalsIgnoreCase(item.block, "Fluoresant 40 W Armatür") ||
           equalsIgnoreCase(item.block, "Fluoresant 20 W Armatür");
}

// The name is trimmed again and matched ignoring case. The two fluorescent bars are rectangles 100
// or 50 long and 4 wide (radius 0); the next three names are circles of radius 25, 10 and 9.
std::optional<LuminaireOutline> luminaireOutline(std::string_view block) {
    const std::string_view name = trimBlanks(block);
    if (equalsIgnoreCase(name, "Fluoresant 40 W Armatür"))
        return LuminaireOutline{0, 100, 4};
    if (equalsIgnoreCase(name, "Fluoresant 20 W Armatür"))
        return LuminaireOutline{0, 50, 4};
    if (equalsIgnoreCase(name, "Fluoresant Simit Armatür"))
        return LuminaireOutline{25};
    if (equalsIgnoreCase(name, "Sensörlü Armatür"))
        return LuminaireOutline{10};
    if (equalsIgnoreCase(name, "Avize Armatür"))
        return LuminaireOutline{9};
    return std::nullopt;
}

// The ray direction is normalised. A circle's reach is its radius; a bar's reach is where the ray
// first meets its long or short sides. Example: the 100×4 bar at rotation 0, towards (0, 30) off
// the insertion point: along 0, across 1, reach min(1e300, 2) = 2.
std::optional<Point> outlineExit(const PenItem& lum, Point towards, bool bars) {
    const auto outline = luminaireOutline(lum.block);
    if (!outline)
        return std::nullopt;
    const Vec v = towards - lum.insert;
    const double len = v.length();
    // A `towards` point at the insertion point has no direction, so nothing is returned rather
    // than dividing by zero.
    if (!(len > 0))
        return std::nullopt;
    const Vec dir = v * (1 / len);
    double reach = 0;
    if (outline->radius > 0) {
        reach = outline->radius;
    } else {
        if (!bars)
            return std::nullopt;
        // The bar in its own frame: half-length along the rotation, half-width across it.
        const double along = std::abs(dir.dot(unitVector(lum.rotation)));
        const double across = std::abs(dir.dot(unitVector(lum.rotation + kPi / 2)));
        const double hl = outline->length / 2, hw = outline->width / 2;
        // A component near zero means the ray runs parallel to that pair of sides, so 1e300 lets
        // the other pair decide. At 45° on the 100×4 bar: min(50/0.707, 2/0.707) ≈ 2.83.
        reach = std::min(along > 1e-12 ? hl / along : 1e300, across > 1e-12 ? hw / across : 1e300);
    }
    // A `towards` point inside or on the outline gives nothing, so callers keep their uncut point.
    // The negated test also rejects NaN.
    if (!(reach < len))
        return std::nullopt;
    return lum.insert + dir * reach;
}

Point round2(Point p) {
    // Both coordinates are rounded with roundHalfEven to 2 places.
    return {roundHalfEven(p.x, 2), roundHalfEven(p.y, 2)};
}

} // namespace dvp
