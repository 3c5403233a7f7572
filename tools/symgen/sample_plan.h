// The architectural floor plan of the sample project: walls drawn as the outline of the
// union of wall rectangles with door and window openings cut out, door leaves with their
// swings, window panes, stairs and room names with their areas.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"

namespace dvp::symgen {

struct Rect {
    double x1, y1, x2, y2; // x1 < x2, y1 < y2
};

struct Door {
    Rect opening;     // the cut through the wall
    Point hinge;      // where the leaf turns, on the room side of the wall
    double leafAngle; // direction of the open leaf from the hinge, degrees
    double sweep;     // from the open leaf to the closed position, degrees (+ ccw)
};

class FloorPlan {
public:
    void wall(Rect r) { m_walls.push_back(r); }
    void window(Rect opening) { m_windows.push_back(opening); }
    void door(const Door& d) { m_doors.push_back(d); }
    // A room name with its floor area (m²) written at `at`.
    void room(const std::string& name, Point at, double areaM2);
    // A straight flight of stairs: `steps` treads across the rectangle, rising along +y.
    void stairs(Rect flight, int steps, bool up);
    void furniture(std::vector<Point> outline, bool closed = true);
    void furnitureCircle(Point centre, double r);

    // Draws everything: walls, windows and doors on "elkDuvar", room names on "elkmahal",
    // furniture on "elkTefris".
    void draw(Cad& cad) const;

private:
    struct Label {
        std::string name;
        Point at;
        double area;
    };
    struct Flight {
        Rect r;
        int steps;
        bool up;
    };
    std::vector<Rect> m_walls, m_windows;
    std::vector<Door> m_doors;
    std::vector<Label> m_rooms;
    std::vector<Flight> m_stairs;
    std::vector<std::pair<std::vector<Point>, bool>> m_furniture;
    std::vector<std::pair<Point, double>> m_circles;
};

} // namespace dvp::symgen
