// The walks' view of a drawing and their probe (see trace_view.h).
#include "topology/trace_view.h"

#include <algorithm>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "model/layer_names.h"
#include "model/layer_table.h"

namespace dvp {

namespace {

// Exact compares bytes; any other mode ignores case.
bool sameName(std::string_view a, std::string_view b, NameMatch match) {
    return match == NameMatch::Exact ? a == b : equalsIgnoreCase(a, b);
}

// The exact branch compares the first prefix.size() characters. substr clamps, so a shorter text
// simply fails to match.
bool startsWithName(std::string_view text, std::string_view prefix, NameMatch match) {
    if (match == NameMatch::IgnoreCase)
        return startsWithIgnoreCase(text, prefix);
    return text.substr(0, prefix.size()) == prefix;
}

bool isExcluded(EntityId id, std::initializer_list<EntityId> exclude) {
    return std::find(exclude.begin(), exclude.end(), id) != exclude.end();
}

// Entity kinds the count's copy of the installation holds.
bool copiedKind(EntityKind k) {
    switch (k) {
    case EntityKind::Line:
    case EntityKind::Polyline:
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
    case EntityKind::Text:
    case EntityKind::MText:
    case EntityKind::Insert:
        return true;
    default:
        return false;
    }
}

} // namespace

// Corners of the axis-aligned square of half side h around c, from top-left clockwise: c =
// (10,10), h = 0.5 gives (9.5,10.5), (10.5,10.5), (10.5,9.5), (9.5,9.5).
std::vector<Point> probeSquare(Point c, double h) {
    return {{c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}, {c.x - h, c.y - h}};
}

// Lighting and socket layers match by whole name, risers by prefix.
bool isCircuitLayer(std::string_view layer, NameMatch match) {
    return sameName(layer, layer::kLighting, match) || sameName(layer, layer::kSocket, match) ||
           startsWithName(layer, layer::kRiserPrefix, match);
}

TraceView::TraceView(const Drawing& drawing, TraceScope scope) : m_d(drawing), m_scope(scope) {}

const Layer* TraceView::layerOf(const Entity& e) const {
    return m_d.layer(e.layer);
}

// In WholeDrawing scope, entities without a layer and those on visible, unfrozen layers are shown.
// In Installation scope, only copied kinds on unlocked layers are shown, and only on the texts
// layer or an installation layer compared exactly.
bool TraceView::shows(const Entity& e) const {
    const Layer* l = layerOf(e);
    if (m_scope == TraceScope::WholeDrawing)
        return !l || (!l->hidden && !l->frozen);
    if (!l || l->locked || !copiedKind(e.kind()))
        return false;
    return l->name == layer::kTexts || isInstallationLayer(l->name, NameMatch::Exact);
}

// Returns null for missing entities and for those the scope hides; the isLine and isBlock
// overloads taking an id inherit this.
const Entity* TraceView::entity(EntityId id) const {
    const Entity* e = m_d.entity(id);
    return e && shows(*e) ? e : nullptr;
}

bool TraceView::isLine(const Entity& e) const {
    // A non-empty polyline counts as a line on any layer. A straight line counts only on an
    // installation layer other than the symbols layer.
    if (e.kind() == EntityKind::Polyline)
        return !e.as<PolylineGeom>().vertices.empty();
    if (e.kind() != EntityKind::Line)
        return false;
    const Layer* l = layerOf(e);
    if (!l)
        return false;
    return isInstallationLayer(l->name, nameMatch()) &&
           !sameName(l->name, layer::kSymbols, nameMatch());
}

bool TraceView::isLine(EntityId id) const {
    const Entity* e = entity(id);
    return e && isLine(*e);
}

bool TraceView::isBlock(EntityId id) const {
    const Entity* e = entity(id);
    return e && e->kind() == EntityKind::Insert;
}

std::vector<EntityId> TraceView::query(std::span<const Point> polygon,
                                       std::initializer_list<EntityId> exclude,
                                       bool tracedOnly) const {
    QueryOptions opt;
    // The engine's polygon query includes hidden layers only in Installation scope. The results
    // then drop excluded ids and entities the scope hides; with tracedOnly, everything but block
    // references and isLine lines is dropped as well.
    opt.includeHiddenLayers = m_scope == TraceScope::Installation;
    std::vector<EntityId> found = queryPolygon(m_d, polygon, opt);
    std::erase_if(found, [&](EntityId id) {
        if (isExcluded(id, exclude))
            return true;
        const Entity* e = m_d.entity(id);
        if (!e || !shows(*e))
            return true;
        return tracedOnly && e->kind() != EntityKind::Insert && !isLine(*e);
    });
    return found;
}

std::vector<EntityId> TraceView::probe(Point c, double h,
                                       std::initializer_list<EntityId> exclude) const {
    const std::vector<Point> sq = probeSquare(c, h);
    // probe and probePolygon keep only traced kinds; select keeps every shown entity.
    return query(sq, exclude, true);
}

std::vector<EntityId> TraceView::probePolygon(std::span<const Point> polygon,
                                              std::initializer_list<EntityId> exclude) const {
    return query(polygon, exclude, true);
}

std::vector<EntityId> TraceView::select(std::span<const Point> polygon,
                                        std::initializer_list<EntityId> exclude) const {
    return query(polygon, exclude, false);
}

size_t TraceView::selectCount(Point c, double h) const {
    const std::vector<Point> sq = probeSquare(c, h);
    // Counts every shown entity in the square, with nothing excluded.
    return query(sq, {}, false).size();
}

std::string TraceView::layerName(EntityId id) const {
    // Unlike entity(), the accessors from here on also read entities the scope hides. A missing
    // entity or layer gives the empty name.
    const Entity* e = m_d.entity(id);
    const Layer* l = e ? layerOf(*e) : nullptr;
    return l ? l->name : std::string();
}

bool TraceView::layerLocked(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const Layer* l = e ? layerOf(*e) : nullptr;
    return l && l->locked;
}

std::string TraceView::blockName(EntityId id) const {
    const Entity* e = m_d.entity(id);
    if (!e || e->kind() != EntityKind::Insert)
        return {};
    const Block* b = m_d.block(e->as<InsertGeom>().block);
    return b ? b->name : std::string();
}

bool TraceView::nameEndsWith(EntityId id, std::string_view ending) const {
    return blockNameEndsWith(blockName(id), ending, nameMatch());
}

bool TraceView::nameStartsWith(EntityId id, std::string_view prefix) const {
    // Block names are trimmed of blanks before nameStartsWith and nameIs compare them.
    return startsWithName(trimBlanks(blockName(id)), prefix, nameMatch());
}

bool TraceView::nameIs(EntityId id, std::string_view name) const {
    return sameName(trimBlanks(blockName(id)), name, nameMatch());
}

bool TraceView::isMultiLine(EntityId id) const {
    return isBlock(id) && isMultiLineSymbol(blockName(id), nameMatch());
}

int TraceView::vertexCount(EntityId id) const {
    const Entity* e = m_d.entity(id);
    if (!e)
        return 0;
    if (const auto* p = e->tryAs<PolylineGeom>())
        return static_cast<int>(p->vertices.size());
    return e->tryAs<LineGeom>() ? 2 : 0;
}

// An out-of-range polyline index or a missing entity gives a default Point. For a straight line,
// any index other than 0 gives its end b; a block reference gives its position for every index.
Point TraceView::vertex(EntityId id, int i) const {
    const Entity* e = m_d.entity(id);
    if (!e)
        return {};
    if (const auto* p = e->tryAs<PolylineGeom>()) {
        if (i >= 0 && i < static_cast<int>(p->vertices.size()))
            return p->vertices[i].p;
        return {};
    }
    if (const auto* l = e->tryAs<LineGeom>())
        return i == 0 ? l->a : l->b;
    if (const auto* ins = e->tryAs<InsertGeom>())
        return ins->position;
    return {};
}

Point TraceView::lastVertex(EntityId id) const {
    // An entity with no vertices asks for index 0, which still yields a block's position or a
    // default point.
    return vertex(id, std::max(0, vertexCount(id) - 1));
}

double TraceView::length(EntityId id) const {
    const Entity* e = m_d.entity(id);
    if (!e)
        return 0;
    if (const auto* l = e->tryAs<LineGeom>())
        return distance(l->a, l->b);
    const auto* p = e->tryAs<PolylineGeom>();
    if (!p)
        return 0;
    double len = 0;
    const size_t n = p->vertices.size();
    // A closed polyline adds the segment from its last vertex back to the first. A segment that
    // bulgeArc turns into an arc adds sweep × radius, so a half circle of radius 5 adds about
    // 15.71 instead of the chord 10.
    const size_t segments = p->closed ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < segments; ++i) {
        const Vertex& a = p->vertices[i];
        const Vertex& b = p->vertices[(i + 1) % n];
        if (auto arc = bulgeArc(a.p, b.p, a.bulge)) {
            double sweep = arc->end - arc->start;
            len += std::abs(sweep) * arc->radius;
        } else {
            len += distance(a.p, b.p);
        }
    }
    return len;
}

Point TraceView::insertPoint(EntityId id) const {
    const Entity* e = m_d.entity(id);
    if (!e)
        return {};
    // A block reference gives its position; anything else gives its vertex 0.
    if (const auto* ins = e->tryAs<InsertGeom>())
        return ins->position;
    return vertex(id, 0);
}

double TraceView::rotation(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins ? ins->rotation : 0;
}

// An entity that is not a block reference gets rotation 0 and scales of 1.
double TraceView::xScale(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins ? ins->xScale : 1;
}

double TraceView::yScale(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins ? ins->yScale : 1;
}

// A reference without attributes gives nullopt, where firstAttributeTag gives an empty string.
// Both read only the first attribute.
std::optional<std::string> TraceView::firstAttribute(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    if (!ins || ins->attributes.empty())
        return std::nullopt;
    return ins->attributes.front().text.text;
}

std::string TraceView::firstAttributeTag(EntityId id) const {
    const Entity* e = m_d.entity(id);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    if (!ins || ins->attributes.empty())
        return {};
    return ins->attributes.front().tag;
}

// A missing entity gives tag 0.
int32_t TraceView::tag(EntityId id) const {
    const Entity* e = m_d.entity(id);
    return e ? e->tag : 0;
}

} // namespace dvp
