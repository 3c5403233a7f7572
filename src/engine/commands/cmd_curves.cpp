// Curve commands: circles (centre and radius, two points, three points), arcs in their eight
// ways of being given, ellipses and splines through points.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/commands/intersect.h"
#include "engine/commands/spline_fit.h"

namespace dvp {

namespace {

constexpr double kTwoPi = 2 * kPi;

Entity circleEntity(Point c, double r) {
    Entity e;
    e.geom = CircleGeom{c, r};
    return e;
}

// Maps both angles into [0, 2π) with fmod, adding a full turn when fmod leaves them negative. For
// example, a start of -π/2 is stored as 3π/2, so arcs built clockwise with a negative start still
// store angles in range.
Entity arcEntity(const Arc& a) {
    Entity e;
    double start = std::fmod(a.start, kTwoPi);
    if (start < 0)
        start += kTwoPi;
    double end = std::fmod(a.end, kTwoPi);
    if (end < 0)
        end += kTwoPi;
    e.geom = ArcGeom{a.centre, a.radius, start, end};
    return e;
}

// ---- Circle ---------------------------------------------------------------------------------

class CircleCommand : public Command {
public:
    // CentreRadius takes a centre, then a radius point or a typed value. TwoPoints takes the ends
    // of a diameter. ThreePoints takes three points on the circle.
    enum class Mode { CentreRadius, TwoPoints, ThreePoints };
    explicit CircleCommand(Mode m) : m_mode(m) {}

    void start(CommandContext& c) override { askNext(c); }

    // In CentreRadius mode the second click is never stored: its distance from the centre becomes
    // the radius (halved once the diameter option was chosen) and the circle is made at once. The
    // other modes collect points until two or three are held.
    void point(CommandContext& c, Point p) override {
        if (m_mode == Mode::CentreRadius && m_pts.size() == 1) {
            const double r = distance(m_pts[0], p);
            make(c, m_pts[0], m_diameter ? r / 2 : r, p);
            return;
        }
        m_pts.push_back(p);
        const int needed = m_mode == Mode::ThreePoints ? 3 : 2;
        if (static_cast<int>(m_pts.size()) < needed) {
            c.reportPoint(static_cast<int>(m_pts.size()) + 1, p);
            askNext(c);
            return;
        }
        // The two points are diameter ends, so the centre is their midpoint and the radius half
        // their distance: (0,0) and (10,0) give centre (5,0) and radius 5.
        if (m_mode == Mode::TwoPoints) {
            make(c, {(m_pts[0].x + p.x) / 2, (m_pts[0].y + p.y) / 2}, distance(m_pts[0], p) / 2, p);
            return;
        }
        // With three points held, the centre is their circumcentre. When none is returned, the
        // third point is removed again so the next click replaces it.
        const auto centre = circumcentre(m_pts[0], m_pts[1], m_pts[2]);
        if (!centre) {
            m_pts.pop_back();
            invalid(c);
            return;
        }
        make(c, *centre, distance(*centre, p), p);
    }

    // A typed number is accepted only as the radius or diameter after the centre in CentreRadius
    // mode, and only when positive. The reported point is on the circle at angle 0: centre (2,3)
    // with a typed diameter of 10 gives r = 5 and point (7,3).
    void value(CommandContext& c, double v) override {
        if (m_mode != Mode::CentreRadius || m_pts.size() != 1 || v <= 0) {
            invalid(c);
            return;
        }
        const double r = m_diameter ? v / 2 : v;
        make(c, m_pts[0], r, polar(m_pts[0], 0, r));
    }

    // Mode keys are accepted only before the first point, and the key offered with OptDiameter
    // only while the radius is asked. Anything else is rejected without changing state.
    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (m_pts.empty() && (key == "3N" || key == "2N")) {
            m_mode = key == "3N" ? Mode::ThreePoints : Mode::TwoPoints;
        } else if (m_mode == Mode::CentreRadius && m_pts.size() == 1 && key == "Ç") {
            m_diameter = true;
        } else {
            invalid(c);
            return;
        }
        askNext(c);
    }

    // Enter cancels, since every mode needs its points or a value to finish.
    void enter(CommandContext& c) override { c.cancel(); }

    // Draws the circle the cursor would produce. In ThreePoints mode with one point only a
    // rubber-band segment is shown; with two points nothing is drawn while the cursor gives no
    // circumcentre.
    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_pts.empty())
            return;
        if (m_mode == Mode::CentreRadius) {
            const double r = distance(m_pts[0], cursor);
            out.arcs.push_back({m_pts[0], m_diameter ? r / 2 : r, 0, kTwoPi});
            out.addSegment(m_pts[0], cursor);
        } else if (m_mode == Mode::TwoPoints) {
            out.arcs.push_back({{(m_pts[0].x + cursor.x) / 2, (m_pts[0].y + cursor.y) / 2},
                                distance(m_pts[0], cursor) / 2,
                                0,
                                kTwoPi});
        } else if (m_pts.size() == 2) {
            if (auto cc = circumcentre(m_pts[0], m_pts[1], cursor))
                out.arcs.push_back({*cc, distance(*cc, cursor), 0, kTwoPi});
        } else {
            out.addSegment(m_pts[0], cursor);
        }
    }

private:
    // Shared finisher for all modes. `!(r > 0)` rejects zero, negative and NaN radii. In the
    // point-collecting modes the last stored point is popped so it can be given again; in
    // CentreRadius the radius point was never stored. On success the circle is added, `last` is
    // reported as point 1 and the command finishes.
    void make(CommandContext& c, Point centre, double r, Point last) {
        if (!(r > 0)) {
            if (m_mode != Mode::CentreRadius)
                m_pts.pop_back();
            invalid(c);
            return;
        }
        c.add(circleEntity(centre, r));
        c.reportPoint(1, last);
        c.finish();
    }
    // Picks the prompt from the mode and the count of points held. `base` is the most recent
    // point, or none before the first, and it is passed to every prompt.
    void askNext(CommandContext& c) {
        const size_t n = m_pts.size();
        const std::optional<Point> base = n ? std::optional<Point>(m_pts.back()) : std::nullopt;
        Prompt p;
        switch (m_mode) {
        case Mode::CentreRadius:
            if (n == 0) {
                p = makePrompt(c, Str::CircleCentre, Expect::Point);
                addOption(c, p, Str::OptThreePoint, "3N");
                addOption(c, p, Str::OptTwoPoint, "2N");
            } else if (m_diameter) {
                p = makePrompt(c, Str::CircleDiameter, Expect::Distance, base);
            } else {
                p = makePrompt(c, Str::CircleRadius, Expect::Distance, base);
                addOption(c, p, Str::OptDiameter, "Ç");
            }
            break;
        case Mode::TwoPoints:
            p = makePrompt(c, n == 0 ? Str::CircleDiameterFirst : Str::CircleDiameterSecond,
                           Expect::Point, base);
            break;
        case Mode::ThreePoints:
            p = makePrompt(c,
                           n == 0   ? Str::CircleFirst
                           : n == 1 ? Str::CircleSecond
                                    : Str::CircleThird,
                           Expect::Point, base);
            break;
        }
        c.ask(std::move(p));
    }

    Mode m_mode;
    // Set by the diameter option after the centre. It halves every later clicked distance and
    // typed value.
    bool m_diameter = false;
    // Points given so far, in click order. In CentreRadius mode it holds at most the centre.
    std::vector<Point> m_pts;
};

// ---- Arc --------------------------------------------------------------------------------------

enum class ArcInput { Start, Second, End, Centre, Angle, Length };

// Builds an arc from three inputs whose kinds and order come from m_order. Each point given before
// the last is stored in m_given at the same index as its kind. The final input, a point or a
// value, is not stored but used directly to make the arc.
class ArcCommand : public Command {
public:
    explicit ArcCommand(std::vector<ArcInput> order) : m_order(std::move(order)) {}

    void start(CommandContext& c) override { askNext(c); }

    // The input due is m_order[m_given.size()]. An angle or length may also be shown with a point,
    // and the last input of any order finishes the arc. Otherwise the point is stored and the next
    // input asked. On failure m_given is unchanged, so the same input is asked again.
    void point(CommandContext& c, Point p) override {
        const ArcInput in = m_order[m_given.size()];
        if (in == ArcInput::Angle || in == ArcInput::Length) {
            if (auto a = arcFor(p, std::nullopt))
                make(c, *a, p);
            else
                invalid(c);
            return;
        }
        if (m_given.size() + 1 == m_order.size()) {
            if (auto a = arcFor(p, std::nullopt))
                make(c, *a, p);
            else
                invalid(c);
            return;
        }
        m_given.push_back(p);
        c.reportPoint(static_cast<int>(m_given.size()) + 1, p);
        askNext(c);
    }

    // Numbers are accepted only where an angle or a length is due. The arc's own end point is
    // reported.
    void value(CommandContext& c, double v) override {
        const ArcInput in = m_order[m_given.size()];
        if (in != ArcInput::Angle && in != ArcInput::Length) {
            invalid(c);
            return;
        }
        if (auto a = arcFor(std::nullopt, v))
            make(c, *a, a->endPoint());
        else
            invalid(c);
    }

    void enter(CommandContext& c) override { c.cancel(); }

    // Once the next input would finish the arc, the arc the cursor would give is drawn. Earlier,
    // or when that arc cannot be built, a segment from the last given point to the cursor is
    // drawn.
    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_given.empty())
            return;
        if (m_given.size() + 1 == m_order.size()) {
            if (auto a = arcFor(cursor, std::nullopt)) {
                out.arcs.push_back(*a);
                return;
            }
        }
        out.addSegment(m_given.back(), cursor);
    }

private:
    // Finds a point by its kind rather than its position, so centre-first and start-first orders
    // share arcFor.
    std::optional<Point> given(ArcInput what) const {
        for (size_t i = 0; i < m_given.size(); ++i)
            if (m_order[i] == what)
                return m_given[i];
        return std::nullopt;
    }

    // The arc from the inputs given so far and the last one (a point or a value).
    std::optional<Arc> arcFor(std::optional<Point> p, std::optional<double> v) const {
        // `last` is the kind of input being given now, and together with the stored points it
        // picks the construction. Start, second and end give an arc through three points. Start,
        // centre and end sweep counter-clockwise to the end's direction. Start and centre with an
        // angle or length sweep by that amount. Start and end with an angle use the chord.
        const ArcInput last = m_order[m_given.size()];
        const auto S = given(ArcInput::Start), C = given(ArcInput::Centre);
        const auto M = given(ArcInput::Second), E = given(ArcInput::End);
        if (last == ArcInput::End && S && M && p)
            return arcThrough(*S, *M, *p);
        if (last == ArcInput::End && S && C && p)
            return arcFromAngle(*S, *C, sweepTo(*S, *C, *p));
        if (S && C && (last == ArcInput::Angle || last == ArcInput::Length)) {
            const double r = distance(*S, *C);
            if (r <= 0)
                return std::nullopt;
            double sweep = 0;
            // A length becomes an angle by dividing by the radius: a length of 15.7 on a radius of
            // 10 sweeps 1.57 radians.
            if (v)
                sweep = last == ArcInput::Angle ? *v : *v / r;
            else if (last == ArcInput::Angle)
                sweep = sweepTo(*S, *C, *p);
            else
                sweep = distance(*C, *p) / r; // a point gives the arc length as a distance
            return arcFromAngle(*S, *C, sweep);
        }
        if (S && E && last == ArcInput::Angle) {
            // With start and end known, a clicked point is used as a third point the arc passes
            // through.
            if (p)
                return arcThrough(*S, *p, *E);
            return arcFromChord(*S, *E, *v);
        }
        return std::nullopt;
    }

    // Counter-clockwise sweep from the start to the direction of p, in (0, 2π].
    static double sweepTo(Point s, Point c, Point p) {
        // Example: with the centre at the origin, start (1,0) and p (0,-1) give a difference of
        // -π/2, which is raised to 3π/2. Equal directions give a full 2π, which arcFromAngle then
        // rejects.
        double sweep = angleOf(c, p) - angleOf(c, s);
        while (sweep <= 0)
            sweep += kTwoPi;
        return sweep;
    }

    // An arc leaving `s` around `c` through `sweep` radians (negative: clockwise).
    static std::optional<Arc> arcFromAngle(Point s, Point c, double sweep) {
        const double r = distance(s, c);
        // Rejects a zero radius, a zero sweep and sweeps of a full turn or more. A negative sweep
        // is stored counter-clockwise from a0 + sweep to a0: a0 = 0 with sweep -π/2 gives start
        // -π/2 and end 0.
        if (r <= 0 || sweep == 0 || std::abs(sweep) >= kTwoPi)
            return std::nullopt;
        const double a0 = angleOf(c, s);
        Arc a{c, r, sweep > 0 ? a0 : a0 + sweep, sweep > 0 ? a0 + sweep : a0};
        return a;
    }

    // The arc from s to e whose included angle is `sweep` (counter-clockwise when positive).
    static std::optional<Arc> arcFromChord(Point s, Point e, double sweep) {
        const double chord = distance(s, e);
        if (chord <= 0 || sweep == 0 || std::abs(sweep) >= kTwoPi)
            return std::nullopt;
        const Vec d = (e - s) * (1 / chord);
        const Point m{(s.x + e.x) / 2, (s.y + e.y) / 2};
        // The centre lies on the chord's perpendicular bisector, to the left of s→e, at
        // (chord/2)/tan(sweep/2) from the midpoint. Example: s (0,0), e (2,0) and sweep π/2 give
        // offset 1, centre (1,1) and radius √2. A negative sweep puts the centre on the right.
        const Point c = m + Vec{-d.y, d.x} * ((chord / 2) / std::tan(sweep / 2));
        return arcFromAngle(s, c, sweep);
    }

    // Adds the normalised arc, reports `last` as point 1 and finishes.
    void make(CommandContext& c, const Arc& a, Point last) {
        c.add(arcEntity(a));
        c.reportPoint(1, last);
        c.finish();
    }

    // The prompt follows the kind of input due: angle and length prompts expect an angle or a
    // distance, and the last given point is the base.
    void askNext(CommandContext& c) {
        const ArcInput in = m_order[m_given.size()];
        const std::optional<Point> base =
            m_given.empty() ? std::nullopt : std::optional<Point>(m_given.back());
        switch (in) {
        case ArcInput::Start:
            c.ask(makePrompt(c, Str::ArcStart, Expect::Point, base));
            break;
        case ArcInput::Second:
            c.ask(makePrompt(c, Str::ArcSecond, Expect::Point, base));
            break;
        case ArcInput::End:
            c.ask(makePrompt(c, Str::ArcEnd, Expect::Point, base));
            break;
        case ArcInput::Centre:
            c.ask(makePrompt(c, Str::ArcCentre, Expect::Point, base));
            break;
        case ArcInput::Angle:
            c.ask(makePrompt(c, Str::ArcIncludedAngle, Expect::Angle, base));
            break;
        case ArcInput::Length:
            c.ask(makePrompt(c, Str::ArcLength, Expect::Distance, base));
            break;
        }
    }

    // Kinds of the inputs in order. Every order registered below has three entries.
    std::vector<ArcInput> m_order;
    // Points given so far. Its size is the index of the input due, and it stays below
    // m_order.size().
    std::vector<Point> m_given;
};

// ---- Ellipse ----------------------------------------------------------------------------------

class EllipseCommand : public Command {
public:
    // Steps run 0 centre, 1 major axis end, 2 other half-axis, 3 start angle, 4 end angle. Steps 3
    // and 4 are reached only when the arc option was chosen.
    void start(CommandContext& c) override { askNext(c); }

    void point(CommandContext& c, Point p) override {
        switch (m_step) {
        case 0:
            m_e.centre = p;
            c.reportPoint(2, p);
            break;
        case 1:
            // An axis end on the centre would give a zero-length axis, and later steps divide by
            // that length.
            if (p == m_e.centre) {
                invalid(c);
                return;
            }
            m_e.majorAxis = p - m_e.centre;
            c.reportPoint(3, p);
            break;
        case 2:
            // A point for the other axis counts as its distance from the major axis line.
            // setOtherAxis either finishes or moves to step 3.
            c.reportPoint(m_arc ? 4 : 1, p);
            setOtherAxis(c, distanceFromAxis(p));
            return;
        default:
            // At steps 3 and 4 a clicked point is turned into an ellipse parameter.
            angleGiven(c, parameterOf(p));
            return;
        }
        ++m_step;
        askNext(c);
    }

    // A typed number is the other half-axis at step 2, or an angle from the major axis at steps 3
    // and 4.
    void value(CommandContext& c, double v) override {
        if (m_step == 2)
            setOtherAxis(c, v);
        else if (m_step >= 3)
            angleGiven(c, parameterOfAngle(v));
        else
            invalid(c);
    }

    // The arc option is accepted only before the centre is given.
    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (m_step == 0 && key == "Y") {
            m_arc = true;
            askNext(c);
        } else {
            invalid(c);
        }
    }

    void enter(CommandContext& c) override { c.cancel(); }

    // Step 2 previews the whole ellipse the cursor would give, and step 3 the whole ellipse
    // starting at the cursor's parameter. Step 4 shows the part from the start parameter to the
    // cursor's, raised by a full turn when it would not lie after the start.
    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_step == 1) {
            out.addSegment(m_e.centre, cursor);
        } else if (m_step == 2) {
            EllipseGeom e = m_e;
            if (!fitRatio(e, distanceFromAxis(cursor)))
                return;
            addEllipse(e, out);
        } else if (m_step >= 3) {
            EllipseGeom e = m_e;
            if (m_step == 3)
                e.start = e.end = parameterOf(cursor);
            else
                e.end = parameterOf(cursor);
            if (e.end <= e.start)
                e.end += kTwoPi;
            if (m_step == 3)
                e.end = e.start + kTwoPi;
            addEllipse(e, out);
        }
    }

private:
    static void addEllipse(const EllipseGeom& e, Preview& out) {
        const auto pts = ellipsePoints(e);
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            out.addSegment(pts[i], pts[i + 1]);
    }
    // Perpendicular distance of p from the major axis line, taken as its cross product with the
    // unit axis.
    double distanceFromAxis(Point p) const {
        const Vec u = m_e.majorAxis * (1 / m_e.majorAxis.length());
        return std::abs((p - m_e.centre).cross(u));
    }
    // The other half-axis `other` sets the ratio; a longer one becomes the major axis.
    static bool fitRatio(EllipseGeom& e, double other) {
        // Rejects zero, negative and NaN lengths. When the other half-axis is longer, the axes
        // swap: the major axis turns 90° counter-clockwise and takes that length. Example: major
        // (10,0) and other 20 give major (0,20) and ratio 0.5.
        const double major = e.majorAxis.length();
        if (!(other > 0) || major <= 0)
            return false;
        if (other <= major) {
            e.ratio = other / major;
        } else {
            const Vec u = e.majorAxis * (1 / major);
            e.majorAxis = Vec{-u.y, u.x} * other;
            e.ratio = major / other;
        }
        return true;
    }
    // Ellipse parameter of a point, and of a direction angle measured from the major axis.
    double parameterOf(Point p) const {
        // Coordinates along and across the major axis, each divided by its half-axis, give the
        // parameter through atan2. A point at the end of the minor axis gives π/2.
        const double major = m_e.majorAxis.length();
        const Vec u = m_e.majorAxis * (1 / major);
        const Vec d = p - m_e.centre;
        const double x = d.dot(u), y = u.cross(d);
        return std::atan2(y / (major * m_e.ratio), x / major);
    }
    double parameterOfAngle(double a) const {
        // Example: ratio 0.5 and a direction of π/4 give atan2(1.414, 0.707), about 1.107.
        return std::atan2(std::sin(a) / m_e.ratio, std::cos(a));
    }
    void setOtherAxis(CommandContext& c, double other) {
        if (!fitRatio(m_e, other)) {
            invalid(c);
            return;
        }
        // A full ellipse is made at once; an elliptical arc still needs its start and end angles.
        if (!m_arc) {
            make(c);
            return;
        }
        m_step = 3;
        askNext(c);
    }
    void angleGiven(CommandContext& c, double t) {
        if (m_step == 3) {
            m_e.start = t;
            m_step = 4;
            askNext(c);
            return;
        }
        m_e.end = t;
        // The end is raised by full turns until it lies after the start: start 1 and end -1 give
        // an end of about 5.28.
        while (m_e.end <= m_e.start)
            m_e.end += kTwoPi;
        make(c);
    }
    void make(CommandContext& c) {
        Entity e;
        e.geom = m_e;
        c.add(std::move(e));
        c.finish();
    }
    // Every prompt after the first uses the centre as its base. The arc option is offered only
    // until it has been chosen.
    void askNext(CommandContext& c) {
        switch (m_step) {
        case 0: {
            Prompt p = makePrompt(c, Str::EllipseCentre, Expect::Point);
            if (!m_arc)
                addOption(c, p, Str::OptArc, "Y");
            c.ask(std::move(p));
            break;
        }
        case 1:
            c.ask(makePrompt(c, Str::EllipseAxisEnd, Expect::Point, m_e.centre));
            break;
        case 2:
            c.ask(makePrompt(c, Str::EllipseOtherAxis, Expect::Distance, m_e.centre));
            break;
        case 3:
            c.ask(makePrompt(c, Str::StartAngle, Expect::Angle, m_e.centre));
            break;
        default:
            c.ask(makePrompt(c, Str::EndAngle, Expect::Angle, m_e.centre));
            break;
        }
    }

    int m_step = 0;
    bool m_arc = false;
    EllipseGeom m_e;
};

// ---- Spline through the clicked points ----------------------------------------------------------

class SplineCommand : public Command {
public:
    void start(CommandContext& c) override { askNext(c); }

    // A point equal to the last one is rejected, so consecutive fit points never coincide.
    void point(CommandContext& c, Point p) override {
        if (!m_pts.empty() && p == m_pts.back()) {
            invalid(c);
            return;
        }
        m_pts.push_back(p);
        c.reportPoint(static_cast<int>(m_pts.size()) + 1, p);
        askNext(c);
    }

    // The undo key removes the last point. With no points it is rejected.
    void option(CommandContext& c, const std::string& key, std::string_view) override {
        if (key == "G" && !m_pts.empty()) {
            m_pts.pop_back();
            askNext(c);
        } else {
            invalid(c);
        }
    }

    // Fewer than two points finish the command without adding anything.
    void enter(CommandContext& c) override {
        if (m_pts.size() >= 2) {
            Entity e;
            e.geom = splineThrough(m_pts);
            c.add(std::move(e));
        }
        c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_pts.empty())
            return;
        // The cursor becomes a provisional last point unless it sits on the last point, keeping
        // neighbouring points distinct.
        std::vector<Point> pts = m_pts;
        if (!(cursor == pts.back()))
            pts.push_back(cursor);
        // Long splines are previewed as their polygon: solving for them at every move costs.
        const std::vector<Point> along = pts.size() <= 100 ? splinePoints(splineThrough(pts)) : pts;
        for (size_t i = 0; i + 1 < along.size(); ++i)
            out.addSegment(along[i], along[i + 1]);
    }

private:
    void askNext(CommandContext& c) {
        if (m_pts.empty()) {
            c.ask(makePrompt(c, Str::SplineFirst, Expect::Point));
            return;
        }
        Prompt p = makePrompt(c, Str::SplineNext, Expect::Point, m_pts.back());
        addOption(c, p, Str::OptUndo, "G");
        c.ask(std::move(p));
    }

    std::vector<Point> m_pts;
};

// Each call of the returned factory copies the given kinds into a new ArcCommand, so every run
// starts with an empty m_given.
template <class... In> CommandFactory arcs(In... order) {
    return [=] { return std::make_unique<ArcCommand>(std::vector<ArcInput>{order...}); };
}

} // namespace

// Registers each curve command under its id and display name. The first circle and arc forms, the
// ellipse and the spline also get aliases.
void registerCurveCommands(CommandRegistry& r) {
    using M = CircleCommand::Mode;
    using I = ArcInput;
    r.add(cmd::Circle, Str::NameCircle,
          [] { return std::make_unique<CircleCommand>(M::CentreRadius); }, {"C"});
    r.add(cmd::Circle2P, Str::NameCircle,
          [] { return std::make_unique<CircleCommand>(M::TwoPoints); });
    r.add(cmd::Circle3P, Str::NameCircle,
          [] { return std::make_unique<CircleCommand>(M::ThreePoints); });
    // The eight arc forms differ only in the order of inputs handed to ArcCommand.
    r.add(cmd::Arc3P, Str::NameArc, arcs(I::Start, I::Second, I::End), {"A"});
    r.add(cmd::ArcSCE, Str::NameArc, arcs(I::Start, I::Centre, I::End));
    r.add(cmd::ArcSCA, Str::NameArc, arcs(I::Start, I::Centre, I::Angle));
    r.add(cmd::ArcSCL, Str::NameArc, arcs(I::Start, I::Centre, I::Length));
    r.add(cmd::ArcSEA, Str::NameArc, arcs(I::Start, I::End, I::Angle));
    r.add(cmd::ArcCSE, Str::NameArc, arcs(I::Centre, I::Start, I::End));
    r.add(cmd::ArcCSA, Str::NameArc, arcs(I::Centre, I::Start, I::Angle));
    r.add(cmd::ArcCSL, Str::NameArc, arcs(I::Centre, I::Start, I::Length));
    r.add(cmd::Ellipse, Str::NameEllipse, [] { return std::make_unique<EllipseCommand>(); },
          {"EL"});
    r.add(cmd::Spline, Str::NameSpline, [] { return std::make_unique<SplineCommand>(); }, {"SPL"});
}

} // namespace dvp
