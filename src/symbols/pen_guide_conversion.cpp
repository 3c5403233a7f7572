// Converting guide lines at a symbol (see pen_guide_conversion.h).
#include "symbols/pen_guide_conversion.h"

#include <set>
#include <vector>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "symbols/pen_symbols.h"

namespace dvp {

namespace {

// A line end closer than this to the point a line was reached from is that point.
constexpr double kSameEnd = 2;

// Telephone and television sockets always get their own layers. Data and UPS sockets get their own
// layers only when reached by a straight line; every other case goes to the socket layer. A value
// is always returned, so the dereference in run holds.
std::optional<std::string> socketLayer(std::string_view block, bool straight) {
    if (equalsIgnoreCase(block, "Telefon Priz"))
        return layer::kTelephone;
    if (equalsIgnoreCase(block, "Televizyon Priz"))
        return layer::kTelevision;
    if (straight && (equalsIgnoreCase(block, "Data Priz") || equalsIgnoreCase(block, "Data2 Priz")))
        return layer::kData;
    if (straight && equalsIgnoreCase(block, "UPS Priz"))
        return layer::kUps;
    return layer::kSocket;
}

class Converter {
public:
    Converter(Cad& cad, ProgramState& state) : m_cad(cad), m_state(state) {}

    // Returns an empty result for symbols of any other kind, and convertedLines is then left
    // untouched. Only one chain is converted per call: the loop below stops at the first guide
    // line whose chain converts.
    GuideConversion run(EntityId symbol, Point p) {
        const PenItem y = penItem(m_cad, symbol);
        if (y.kind != PenEntity::Symbol)
            return m_out;
        const ElementKind k = elementKindOf(y.block);
        const bool converts = k == ElementKind::Panel || k == ElementKind::Box ||
                              k == ElementKind::Socket || k == ElementKind::Luminaire ||
                              k == ElementKind::WallLuminaire || k == ElementKind::Feed ||
                              k == ElementKind::Switch || blockNameEndsWith(y.block, " zyf");
        if (!converts)
            return m_out;
        m_state.convertedLines.clear();
        // Half the side of the probe square around `p`, sized to the symbol. The three named
        // luminaires are larger than the 2.46 default.
        double half = 2.46;
        if (equalsIgnoreCase(y.block, "Avize Armatür"))
            half = 9;
        else if (equalsIgnoreCase(y.block, "Sensörlü Armatür"))
            half = 10;
        else if (equalsIgnoreCase(y.block, "Fluoresant Simit Armatür"))
            half = 25.6;
        const std::vector<EntityId> found = around(p, half);
        // The other symbols at the point preset the layer.
        for (EntityId e : found) {
            if (e == symbol)
                continue;
            const PenItem s = penItem(m_cad, e);
            if (s.kind != PenEntity::Symbol)
                continue;
            const ElementKind sk = elementKindOf(s.block);
            if (sk == ElementKind::Socket)
                m_state.guideTargetLayer = *socketLayer(s.block, false);
            else if (sk == ElementKind::Luminaire || sk == ElementKind::WallLuminaire ||
                     sk == ElementKind::Switch)
                m_state.guideTargetLayer = layer::kLighting;
        }
        for (EntityId e : found) {
            if (!isGuideLine(e) || m_visited.count(e))
                continue;
            if (follow(e, p) || m_out.overflow)
                break;
        }
        return m_out;
    }

private:
    bool isGuideLine(EntityId e) const {
        const PenItem it = penItem(m_cad, e);
        return (it.kind == PenEntity::Line || it.kind == PenEntity::Polyline) &&
               equalsIgnoreCase(it.layer, layer::kWalls);
    }

    // What crosses the square p ± half, and the references whose insertion point lies in it.
    std::vector<EntityId> around(Point p, double half) const {
        // queryRect gives what crosses the box. References whose insertion point is inside are
        // added once more only if not already found, so `seen` keeps each id single.
        const Drawing& d = m_cad.drawing();
        const Box box = Box::around(p, half);
        std::vector<EntityId> out = queryRect(d, box);
        std::set<EntityId> seen(out.begin(), out.end());
        for (EntityId id : d.queryBox(box)) {
            const Entity* e = d.entity(id);
            const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
            if (ins && box.contains(ins->position) && selectable(d, *e) && seen.insert(id).second)
                out.push_back(id);
        }
        return out;
    }

    // The layer a symbol at a line's far end gives the line.
    std::optional<std::string> farDecision(const PenItem& s, bool straight) const {
        // A result of nothing means this symbol does not decide, and follow tries the next one.
        // Multi-line symbols pass on their own layer, and a board decides only for a straight
        // line.
        if (isMultiLineSymbol(s.block))
            return s.layer;
        const ElementKind k = elementKindOf(s.block);
        if (k == ElementKind::Panel)
            return straight ? std::optional<std::string>(layer::kRiser3F) : std::nullopt;
        if (k == ElementKind::Box)
            return layer::kTelephone;
        if (blockNameEndsWith(s.block, " zyf"))
            return layer::kBell;
        if (k == ElementKind::Socket)
            return socketLayer(s.block, straight);
        if (k == ElementKind::Feed)
            return feedDecision(s, straight);
        if (k == ElementKind::Luminaire || k == ElementKind::WallLuminaire ||
            k == ElementKind::Switch)
            return layer::kLighting;
        return std::nullopt;
    }

    // A feed passes on the layer of the installation line already touching it.
    std::optional<std::string> feedDecision(const PenItem& feed, bool straight) const {
        std::vector<EntityId> found;
        // A terminal box is probed by a rectangle 32 wide along its axis and 42 across, turned
        // with the box.
        if (isTerminalBox(feed)) {
            const Vec t = unitVector(feed.rotation), n = unitVector(feed.rotation + kPi / 2);
            const Point ring[4] = {feed.insert - t * 16 - n * 21, feed.insert + t * 16 - n * 21,
                                   feed.insert + t * 16 + n * 21, feed.insert - t * 16 + n * 21};
            found = queryPolygon(m_cad.drawing(), ring);
        } else {
            found = around(feed.insert, 2.46);
        }
        // An installation line already touching the feed wins over any symbol there.
        for (EntityId e : found) {
            const PenItem it = penItem(m_cad, e);
            if ((it.kind == PenEntity::Line || it.kind == PenEntity::Polyline) &&
                isInstallationLayer(it.layer))
                return it.layer;
        }
        for (EntityId e : found) {
            if (e == feed.id)
                continue;
            const PenItem s = penItem(m_cad, e);
            if (s.kind != PenEntity::Symbol)
                continue;
            const ElementKind k = elementKindOf(s.block);
            if (k == ElementKind::Socket)
                return socketLayer(s.block, straight);
            if (k == ElementKind::Luminaire || k == ElementKind::WallLuminaire ||
                k == ElementKind::Switch)
                return layer::kLighting;
        }
        // A feed on the symbol layer names no circuit: the layer chosen so far stays.
        if (isInstallationLayer(feed.layer))
            return feed.layer;
        // This may be empty; convert then falls back to the socket layer.
        return m_state.guideTargetLayer;
    }

    // Used when the far end is the line's end point. Here only boards, sockets, luminaires and
    // switches decide, and a board gives the socket layer.
    std::optional<std::string> nearDecision(const PenItem& s) const {
        const ElementKind k = elementKindOf(s.block);
        if (k == ElementKind::Panel || k == ElementKind::Socket)
            return layer::kSocket;
        if (k == ElementKind::Luminaire || k == ElementKind::WallLuminaire ||
            k == ElementKind::Switch)
            return layer::kLighting;
        return std::nullopt;
    }

    bool follow(EntityId line, Point arrival) {
        // Counts every call in the whole run, dead ends included, not the depth. The call numbered
        // kGuideFollowLimit + 1 sets overflow, and every caller up the chain then returns false.
        if (++m_followed > kGuideFollowLimit) {
            m_out.overflow = true;
            return false;
        }
        m_visited.insert(line);
        const PenItem it = penItem(m_cad, line);
        const bool straight = it.kind == PenEntity::Line;
        // Both branches pick the end farther than kSameEnd from `arrival`. fromFirst means that
        // end is the start point, which is probed with 0.2; the end point is probed with 1.
        const bool fromFirst = distance(it.start, arrival) > kSameEnd;
        // When both ends lie within kSameEnd of the arrival point, the line has no far end and the
        // chain stops here.
        if (!fromFirst && !(distance(it.end, arrival) > kSameEnd))
            return false;
        const Point at = fromFirst ? it.start : it.end;
        const std::vector<EntityId> found = around(at, fromFirst ? 0.2 : 1);
        // Depth first: a further guide line is followed before any symbol is looked at. This line
        // converts only if that chain converted, so the layer comes from the symbol at the chain's
        // end.
        for (EntityId e : found) {
            if (e == line || m_visited.count(e) || !isGuideLine(e))
                continue;
            if (follow(e, at)) {
                convert(line);
                return true;
            }
            if (m_out.overflow)
                return false;
        }
        // No further line led anywhere. The first symbol at this end that decides sets the layer
        // for this line and, on return, for every line before it.
        for (EntityId e : found) {
            const PenItem s = penItem(m_cad, e);
            if (s.kind != PenEntity::Symbol)
                continue;
            const auto decided = fromFirst ? farDecision(s, straight) : nearDecision(s);
            if (!decided)
                continue;
            m_state.guideTargetLayer = *decided;
            convert(line);
            return true;
        }
        return false;
    }

    void convert(EntityId line) {
        if (m_state.guideTargetLayer.empty())
            m_state.guideTargetLayer = layer::kSocket;
        // A missing target layer is created with colour 7 and linetype Continuous before the line
        // moves. applyLayerStyle then restyles the line for that layer.
        LayerId target = m_cad.cadLayerId(m_state.guideTargetLayer);
        if (!target)
            target = m_cad.cadAddLayer(m_state.guideTargetLayer, 7, "Continuous", 0);
        m_cad.cadSetEntityLayer(line, target);
        applyLayerStyle(m_cad, line);
        m_state.convertedLines.push_back(line);
        ++m_out.converted;
    }

    Cad& m_cad;
    ProgramState& m_state;
    GuideConversion m_out;
    std::set<EntityId> m_visited;
    int m_followed = 0;
};

} // namespace

GuideConversion convertGuideLines(Cad& cad, ProgramState& state, EntityId symbol, Point p) {
    return Converter(cad, state).run(symbol, p);
}

} // namespace dvp
