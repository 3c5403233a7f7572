// Polar points, program angles, crossings and layer styles (see geometry_helpers.h).
#include "model/geometry_helpers.h"

#include <cmath>

#include "engine/numbers.h"

namespace dvp {

namespace {

constexpr double kDegPerRad = 180 / kPi;
constexpr double kTwoPiProgram = 2 * kPi;

// Degrees of an angle with the noise of the radian conversion removed, so that 15° given as
// 15·π/180 compares as exactly 15.
double cleanDegrees(double angle) {
    return roundHalfEven(angle * kDegPerRad, 9);
}

// Two directions are parallel when they are equal or opposite: the cross product of the
// direction vectors vanishes (relative to their lengths). Zero-length lines count as
// parallel to everything, since they have no direction.
bool parallel(Point p1, Point p2, Point p3, Point p4) {
    const Vec d1 = p2 - p1, d2 = p4 - p3;
    return std::abs(d1.cross(d2)) <= 1e-12 * d1.length() * d2.length();
}

// The crossing of two lines of directions a1 and a2 through p1 and p3, by slopes and
// intercepts, with the nearly-vertical first line handled by its x.
Point crossingBySlopes(Point p1, Point p2, Point p3, Point p4, double t1, double t2) {
    if (std::abs(p2.x - p1.x) <= 0.01 && p3.x != p4.x) {
        const double y = (p1.x - p3.x) * (p3.y - p4.y) / (p3.x - p4.x) + p3.y;
        return {p1.x, y};
    }
    const double b1 = p1.y - t1 * p1.x;
    const double b2 = p3.y - t2 * p3.x;
    const double x = (b2 - b1) / (t1 - t2);
    return {x, b1 + t1 * x};
}

// Whether c lies on the segment ab: within 0.01 of an end, or seen from the two ends in
// opposite directions (within tol).
bool onSegment(Point c, Point a, Point b, double tol) {
    if (distance(c, a) < 0.01 || distance(c, b) < 0.01)
        return true;
    return std::abs(std::abs(vuGetAngle(a, c) - vuGetAngle(b, c)) - kPi) <= tol;
}

} // namespace

Point polarPoint(double a, float d, Point p) {
    const double dist = d;
    return {p.x + dist * std::cos(a), p.y + dist * std::sin(a)};
}

double roundedAngle(Point p, Point q) {
    const double degrees = roundHalfEven(vuGetAngle(p, q) * kDegPerRad, 4);
    // Whole degrees (halves to even), remainder of 360 with the sign of the value.
    const long long whole = static_cast<long long>(roundHalfEven(degrees));
    return static_cast<double>(whole % 360) / kDegPerRad;
}

double snapAngleToAxes(double angle) {
    const double d = cleanDegrees(angle);
    if (d > 0 && d < 15)
        return 0;
    if (d > 75 && d < 105)
        return kPi / 2;
    if (d > 165 && d < 195)
        return kPi;
    if (d > 255 && d < 285)
        return 3 * kPi / 2;
    if (d > 345 && d < 360)
        return 0;
    return angle;
}

double normaliseAngle(double angle) {
    if (!std::isfinite(angle))
        return angle;
    const double d = cleanDegrees(angle);
    if (d > 360) {
        // Subtracting 360 while above 360 leaves a value in (0°, 360°].
        double r = std::fmod(d, 360.0);
        if (r == 0)
            r = 360;
        return r / kDegPerRad;
    }
    if (d < 0)
        return angle + kTwoPiProgram;
    return angle;
}

std::optional<Point> lineCrossing(Point p1, Point p2, Point p3, Point p4) {
    // True parallelism: equal or opposite directions never cross. (Comparing a1 with
    // 2π − a2 would also reject mirror-image directions such as 45° and 315°, which do.)
    if (parallel(p1, p2, p3, p4))
        return std::nullopt;
    const double t1 = std::tan(vuGetAngle(p1, p2));
    const double t2 = std::tan(vuGetAngle(p3, p4));
    if (std::abs(t1 - t2) <= kCrossTolerance)
        return std::nullopt;
    return crossingBySlopes(p1, p2, p3, p4, t1, t2);
}

std::optional<Point> segmentCrossing(Point p1, Point p2, Point p3, Point p4) {
    double tol = kCrossTolerance;
    const double a1 = vuGetAngle(p1, p2);
    const double a2 = vuGetAngle(p3, p4);
    std::optional<Point> candidate;
    const auto near = [&](double a, double b) { return std::abs(a - b) <= tol; };

    if (std::abs(a1 - a2) <= tol) {
        // Same direction along an axis: the segments can only meet end to start.
        if (a1 <= tol) {
            if (p1.x < p4.x)
                candidate = p2;
            else if (p3.x < p2.x)
                candidate = p4;
        } else if (near(a1, kPi)) {
            if (p4.x < p1.x)
                candidate = p2;
            else if (p2.x < p3.x)
                candidate = p4;
        } else if (near(a1, 3 * kPi / 2)) {
            if (p4.y < p1.y)
                candidate = p2;
            else if (p2.y < p3.y)
                candidate = p4;
        } else if (near(a1, kPi / 2)) {
            if (p1.y < p4.y)
                candidate = p2;
            else if (p3.y < p2.y)
                candidate = p4;
        }
    } else if (std::abs(std::abs(a1 - a2) - kPi) <= tol) {
        // Opposite directions along an axis.
        if (a1 <= tol) {
            if (p1.x < p3.x)
                candidate = p2;
            else if (p4.x < p2.x)
                candidate = Point{p1.x, p2.y};
        } else if (near(a1, kPi)) {
            if (p2.x < p4.x)
                candidate = p1;
            else if (p3.x < p1.x)
                candidate = p2;
        } else if (near(a1, kPi / 2)) {
            if (p1.y < p3.y)
                candidate = p2;
            else if (p4.y < p2.y)
                candidate = p1;
        } else if (near(a1, 3 * kPi / 2)) {
            if (p3.y < p1.y)
                candidate = p2;
            else if (p2.y < p4.y)
                candidate = p1;
        }
    }
    if (!candidate) {
        // General case, with the finer tolerance for the first segment. Exactly parallel
        // segments have no single crossing (their slopes may still differ in floating point
        // when one points up and the other down).
        tol = kCrossToleranceHalf;
        const double t1 = std::tan(a1), t2 = std::tan(a2);
        if (std::abs(t1 - t2) > kCrossToleranceHalf && !parallel(p1, p2, p3, p4))
            candidate = crossingBySlopes(p1, p2, p3, p4, t1, t2);
    }
    if (!candidate)
        return std::nullopt;
    if (!onSegment(*candidate, p1, p2, tol) || !onSegment(*candidate, p3, p4, kCrossTolerance))
        return std::nullopt;
    return candidate;
}

bool applyLayerStyle(Cad& cad, EntityId entity) {
    Drawing& d = cad.drawing();
    const Entity* e = d.entity(entity);
    const Layer* layer = e ? d.layer(e->layer) : nullptr;
    if (!layer)
        return false;
    const Layer style = *layer;
    d.modify(entity, [&](Entity& x) {
        x.linetype = style.linetype;
        x.lineWeight = style.lineWeight;
        x.colour = style.colour;
    });
    cad.cadRepaint();
    return true;
}

} // namespace dvp
