// Placing symbols against walls and at line ends: the wall snap of sockets, boards, wall
// luminaires, wall-mounted switches and feeds, the line-end snap of switches and
// weak-current symbols, the line snap of junction boxes, and the outline preview of what a
// click would place. Every routine works on the neighbourhood cache the caller built (the
// radius is the tool's) and each placing is one undoable step.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "engine/shape.h"
#include "model/program_state.h"

namespace dvp {

// The wall tools and what each does at the wall.
enum class WallTool {
    Socket,        // `priz`
    Board,         // `Pano`
    WallLuminaire, // `Aplik`
    Switch,        // `Anahtar` with Shift
    Feed,          // `buat` with Shift
};

// Where a click would put a symbol: point, rotation (radians) and the block.
struct Placement {
    std::string block;
    Point at;
    double rotation = 0;
};

class SymbolPlacer {
public:
    SymbolPlacer(Cad& cad, Interaction& ui, ProgramState& state);

    // The wall snap and insert of a wall tool at click c; `picked` is the entity under the
    // cursor. Returns the new reference (0 when nothing was placed).
    EntityId placeOnWall(WallTool tool, Point c, EntityId picked);
    // The line-end snap of switches (`Anahtar` without Shift).
    EntityId placeSwitch(Point c, EntityId picked);
    // Line-end snap, then wall snap, of weak-current symbols (`zayif`).
    EntityId placeWeakCurrent(Point c, EntityId picked);
    // The line snap of junction boxes and feeds (`buat` without Shift).
    EntityId placeJunction(Point c, EntityId picked);

    // What a click of the tool at c would place, computed as the preview does (search
    // distances of the preview, wall offset 5, no message). Nothing when no snap is found.
    std::optional<Placement> previewPlacement(const std::string& tool, Point c, bool shift) const;
    // The outline of a block at a point and rotation: its lines, arcs and polylines.
    Primitives outlineOf(const Placement& p) const;

    // The symbol a tool inserts now.
    const std::string& currentSymbol(WallTool tool) const;

private:
    EntityId insertSymbol(const std::string& block, Point at, double rotation, bool layerStyle);
    void refuse(const char* message);
    // A symbol placed at the end of a guide line: the guide lines touching it move to their
    // circuit's layer. False (after the message) when the conversion followed too many lines.
    bool convertGuidesAt(EntityId symbol, Point at);

    Cad& m_cad;
    Interaction& m_ui;
    ProgramState& m_state;
};

// Insertion of a library symbol as the placing tools do it: at the point with scale 1 and the
// rotation, on "elksembol" (when the drawing has that layer) and, with `layerStyle`, with the
// layer's colour, linetype and weight. 0 when the drawing has no such block.
EntityId insertSymbolOnLayer(Cad& cad, const std::string& block, Point at, double rotation,
                             bool layerStyle = true);

} // namespace dvp
