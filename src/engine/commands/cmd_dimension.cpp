// Dimensions: linear (horizontal or vertical), aligned, radius and diameter. Each is a
// dimension entity plus an anonymous "*D" block holding its picture (extension and dimension
// lines, arrows, text), so that it draws and survives a DXF round trip.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"

namespace dvp {

namespace {

// Sizes on paper, in drawing units. One drawing unit is 1 cm at 1/50 and 2 cm at 1/100, so one
// paper millimetre is 5 units at both scales.
constexpr double kTextHeight = 12.5;  // 2.5 mm
constexpr double kArrowLength = 12.5; // 2.5 mm
// Half the base width of each arrowhead, in drawing units like the sizes above.
constexpr double kArrowHalfWidth = 2.2;
constexpr double kExtensionBeyond = 6.25; // past the dimension line
constexpr double kExtensionGap = 3.125;   // left open at the measured point
constexpr double kTextGap = 3.125;        // between the dimension line and its text

// DXF dimension types, with the flag saying the block belongs to this dimension alone.
constexpr int kRotated = 0, kAligned = 1, kDiameter = 3, kRadius = 4, kOwnBlock = 32;

// A dimension's pieces and its entity data, built together and split when added: the pieces go
// into the block and the data into the entity.
struct DimPicture {
    std::vector<Entity> entities; // in drawing coordinates (the block's base is the origin)
    DimensionGeom geom;
};

// Pieces take their colour from the block reference, so the dimension's own colour applies to its
// whole picture.
Entity piece(Geometry g) {
    Entity e;
    e.colour = kColourByBlock;
    e.geom = std::move(g);
    return e;
}

// A filled triangle with its tip at `tip` and its base kArrowLength back along `towards`. The
// fourth corner repeats the third, since a solid holds four corners.
void arrow(DimPicture& d, Point tip, Vec towards) {
    const Vec u = towards * (1 / towards.length());
    const Vec n{-u.y, u.x};
    const Point back = tip + u * kArrowLength;
    SolidGeom s;
    s.corners[0] = tip;
    s.corners[1] = back + n * kArrowHalfWidth;
    s.corners[2] = back - n * kArrowHalfWidth;
    s.corners[3] = back - n * kArrowHalfWidth;
    d.entities.push_back(piece(s));
}

// Text along `angle`, turned so that it never reads upside down, centred above `at`.
void label(DimPicture& d, const std::string& text, Point at, double angle) {
    // The angle is brought into [0, 2π), and any angle in (π/2, 3π/2] is turned half round:
    // leftward text at π becomes 0, and downward text at 3π/2 becomes π/2. The small tolerance
    // keeps text at exactly π/2 unturned.
    double a = std::fmod(angle, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    if (a > kPi / 2 + 1e-9 && a <= 3 * kPi / 2 + 1e-9)
        a -= kPi;
    if (a < 0)
        a += 2 * kPi;
    TextGeom t;
    t.height = kTextHeight;
    t.rotation = a;
    t.halign = 1;
    t.valign = 0;
    // The text sits kTextGap to the left of the dimension direction, and textMid records its
    // middle, half a text height further out.
    t.alignPoint = at + unitVector(a + kPi / 2) * kTextGap;
    t.position = t.alignPoint;
    t.text = text;
    d.geom.textMid = t.alignPoint + unitVector(a + kPi / 2) * (kTextHeight / 2);
    d.entities.push_back(piece(t));
}

// Builds the picture for a linear dimension between p1 and p2 with its line through `at`. It fails
// for coincident points or a zero measured distance.
std::optional<DimPicture> linearDim(Point p1, Point p2, Point at, bool aligned) {
    if (p1 == p2)
        return std::nullopt;
    double angle = 0;
    if (aligned) {
        angle = angleOf(p1, p2);
    } else {
        // The dimension line runs horizontal unless the location lies beside the two points
        // rather than above or below them.
        const Box span = [&] {
            Box b;
            b.add(p1);
            b.add(p2);
            return b;
        }();
        // Example: p1 (0,0), p2 (100,50) and at (150,20) lie beside the span, so the line is
        // vertical and measures 50.
        const bool beside =
            (at.x < span.min.x || at.x > span.max.x) && at.y >= span.min.y && at.y <= span.max.y;
        angle = beside ? kPi / 2 : 0;
    }
    const Vec u = unitVector(angle);
    // The measured value is the projection on the dimension direction, so a horizontal dimension
    // between points of equal x is rejected.
    const double measured = std::abs((p2 - p1).dot(u));
    if (measured <= 0)
        return std::nullopt;
    // Feet of the extension lines on the dimension line through `at`.
    const Point f1 = at + u * (p1 - at).dot(u);
    const Point f2 = at + u * (p2 - at).dot(u);
    DimPicture d;
    for (auto [from, foot] : {std::pair{p1, f1}, std::pair{p2, f2}}) {
        const Vec out = foot - from;
        const double len = out.length();
        // An extension line is drawn only when the measured point lies more than the gap from the
        // dimension line. It starts the gap away from that point and runs past the foot.
        if (len > kExtensionGap) {
            const Vec v = out * (1 / len);
            d.entities.push_back(
                piece(LineGeom{from + v * kExtensionGap, foot + v * kExtensionBeyond}));
        }
    }
    d.entities.push_back(piece(LineGeom{f1, f2}));
    // Arrow tips sit at the feet, with their bases toward the other foot.
    arrow(d, f1, f2 - f1);
    arrow(d, f2, f1 - f2);
    label(d, numberText(measured, 2), {(f1.x + f2.x) / 2, (f1.y + f2.y) / 2}, angle);
    // The type combines the aligned or rotated kind with the own-block flag. Only the rotated kind
    // stores its angle.
    d.geom.dimType = (aligned ? kAligned : kRotated) | kOwnBlock;
    d.geom.defPoint = f2;
    d.geom.defPoint2 = p1;
    d.geom.defPoint3 = p2;
    d.geom.rotation = aligned ? 0 : angle;
    return d;
}

std::optional<DimPicture> radialDim(Point centre, double r, Point at, bool diameter) {
    if (r <= 0 || at == centre)
        return std::nullopt;
    const double a = angleOf(centre, at);
    const Point onCurve = polar(centre, a, r);
    const Point opposite = polar(centre, a + kPi, r);
    DimPicture d;
    // With the location outside the curve, the line reaches out to it and the text goes there.
    // Inside, the line stops at the curve and the text is centred on the line.
    const bool outside = distance(centre, at) > r;
    const Point from = diameter ? opposite : centre;
    d.entities.push_back(piece(LineGeom{from, outside ? at : onCurve}));
    arrow(d, onCurve, centre - onCurve);
    if (diameter)
        arrow(d, opposite, centre - opposite);
    // Example: a radius of 12.5 is labelled "R" plus numberText(12.5, 2), and as a diameter "Ø"
    // plus numberText(25, 2).
    const std::string value = numberText(diameter ? 2 * r : r, 2);
    label(d, (diameter ? "Ø" : "R") + value,
          outside ? at : Point{(from.x + onCurve.x) / 2, (from.y + onCurve.y) / 2}, a);
    d.geom.dimType = (diameter ? kDiameter : kRadius) | kOwnBlock;
    d.geom.defPoint = diameter ? opposite : centre;
    d.geom.defPoint4 = onCurve;
    return d;
}

// The dimension entity with its own block.
void addDimension(CommandContext& c, DimPicture d) {
    // Picks the first "*D" name, counting from 1, that no block uses; for example *D2 when only
    // *D1 exists. The pieces move into that anonymous block and the entity names it.
    Drawing& dwg = c.drawing();
    std::string name;
    for (int n = 1;; ++n) {
        name = "*D" + std::to_string(n);
        if (!dwg.blockByName(name))
            break;
    }
    Block b;
    b.name = name;
    b.flags = 1; // anonymous
    b.entities = std::move(d.entities);
    dwg.addBlock(std::move(b));
    d.geom.blockName = name;
    const TextStyle* st = dwg.textStyle(dwg.currentTextStyle());
    // Falls back to "Standard" when the current text style is not found.
    d.geom.styleName = st ? st->name : "Standard";
    Entity e;
    e.geom = std::move(d.geom);
    c.add(std::move(e));
}

// Draws the would-be dimension's pieces, or nothing when it cannot be built at this cursor.
void previewPicture(CommandContext& c, const std::optional<DimPicture>& d, Preview& out) {
    if (!d)
        return;
    for (const Entity& e : d->entities)
        out.addEntity(c.drawing(), e);
}

class LinearDimCommand : public Command {
public:
    explicit LinearDimCommand(bool aligned) : m_aligned(aligned) {}

    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::DimFirstOrigin, Expect::Point));
    }

    // Takes three points: two measured points, then the line location. A second point equal to the
    // first, or a location giving no dimension, is removed again so it can be given anew.
    void point(CommandContext& c, Point p) override {
        m_pts.push_back(p);
        if (m_pts.size() == 1) {
            c.reportPoint(2, p);
            c.ask(makePrompt(c, Str::DimSecondOrigin, Expect::Point, p));
        } else if (m_pts.size() == 2) {
            if (p == m_pts[0]) {
                m_pts.pop_back();
                invalid(c);
                return;
            }
            c.reportPoint(3, p);
            c.ask(makePrompt(c, Str::DimLineLocation, Expect::Point, p));
        } else {
            auto d = linearDim(m_pts[0], m_pts[1], p, m_aligned);
            if (!d) {
                m_pts.pop_back();
                invalid(c);
                return;
            }
            addDimension(c, std::move(*d));
            c.reportPoint(1, p);
            c.finish();
        }
    }

    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext& c, Point cursor, Preview& out) override {
        if (m_pts.size() == 1)
            out.addSegment(m_pts[0], cursor);
        else if (m_pts.size() == 2)
            previewPicture(c, linearDim(m_pts[0], m_pts[1], cursor, m_aligned), out);
    }

private:
    bool m_aligned;
    std::vector<Point> m_pts;
};

class RadialDimCommand : public Command {
public:
    explicit RadialDimCommand(bool diameter) : m_diameter(diameter) {}

    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::DimPickCurve, Expect::EntityPick));
    }

    // Only circles and arcs are taken, and their centre and radius are copied into the command.
    void pick(CommandContext& c, EntityId id, Point) override {
        const Entity* e = c.drawing().entity(id);
        if (const auto* ci = e ? e->tryAs<CircleGeom>() : nullptr) {
            m_centre = ci->centre;
            m_radius = ci->radius;
        } else if (const auto* a = e ? e->tryAs<ArcGeom>() : nullptr) {
            m_centre = a->centre;
            m_radius = a->radius;
        } else {
            invalid(c);
            return;
        }
        c.ask(makePrompt(c, Str::DimLineLocation, Expect::Point, m_centre));
    }

    void point(CommandContext& c, Point p) override {
        auto d = radialDim(m_centre, m_radius, p, m_diameter);
        if (!d) {
            invalid(c);
            return;
        }
        addDimension(c, std::move(*d));
        c.reportPoint(1, p);
        c.finish();
    }

    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext& c, Point cursor, Preview& out) override {
        // m_radius stays 0 until a curve is picked, which keeps the preview off.
        if (m_radius > 0)
            previewPicture(c, radialDim(m_centre, m_radius, cursor, m_diameter), out);
    }

private:
    bool m_diameter;
    Point m_centre;
    double m_radius = 0;
};

} // namespace

void registerDimensionCommands(CommandRegistry& r) {
    r.add(cmd::DimLinear, Str::NameDimension,
          [] { return std::make_unique<LinearDimCommand>(false); }, {"DLI"});
    r.add(cmd::DimAligned, Str::NameDimension,
          [] { return std::make_unique<LinearDimCommand>(true); }, {"DAL"});
    r.add(cmd::DimRadius, Str::NameDimension,
          [] { return std::make_unique<RadialDimCommand>(false); }, {"DRA"});
    r.add(cmd::DimDiameter, Str::NameDimension,
          [] { return std::make_unique<RadialDimCommand>(true); }, {"DDI"});
}

} // namespace dvp
