// What one press of the electrical pen does, worked out before anything is drawn: the lines
// (each from the consumer side towards the supply side), the guide line replaced, the
// junction box inserted, the message shown, the conversion and where the chain goes on. The
// press draws the plan; the preview shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/handle.h"

namespace dvp {

struct PenPlan {
    enum class Outcome {
        Nothing,   // nothing to draw, no message
        Draw,      // draw the lines (and the box)
        RouteCopy, // the guide runs along the picked line: copy that route to its board
        Refused,   // show the message; the drawing stays as it was
    };
    enum class Chain {
        Keep,    // the chain end stays (a refused press)
        NewLine, // the last line drawn continues the chain
        Target,  // the symbol reached continues the chain
        End,     // the chain ends
    };

    Outcome outcome = Outcome::Nothing;
    std::vector<Segment> lines;
    bool replaceGuide = false; // the guide line (the chain end) is deleted
    std::optional<Point> box;  // a "Buat ile Besleme" inserted here, the lines cut at it
    double boxRotation = 0;
    std::string message;
    Chain chain = Chain::Keep;
    // The guide lines are converted at this symbol (the new box when `convertAtBox`).
    EntityId convertSymbol;
    bool convertAtBox = false;
    Point convertAt;
    bool switchTool = false; // Shift: the switch tool `Anahtar` becomes the active one

    static PenPlan refused(std::string message) {
        PenPlan p;
        p.outcome = Outcome::Refused;
        p.message = std::move(message);
        return p;
    }
};

} // namespace dvp
