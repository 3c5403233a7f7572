// The program's own drafting commands: break a line at a point (`kir`), bring two lines to
// their corner (`fillet`), repair the texts and attribute positions of a mirror, and place a
// room or floor name.
//
// Lines and polylines are both handled: installation lines are polylines that run from the
// fed element (vertex 0) towards the board, and tracing follows that direction. So a break
// and a corner keep every piece's direction and its layer and look; only plain drawing lines
// are given their layer's look again.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"

namespace dvp {

// Breaks the line or open polyline `e` at the foot of the perpendicular from `p` (the
// direction rounded to whole degrees): two pieces S→X and X→T take its place. Nothing
// happens when the foot does not fall inside the line. Returns the two pieces, or none.
std::vector<EntityId> breakLine(Cad& cad, EntityId e, Point p);

// Brings two lines to their corner X, the crossing of the lines picked at p1 and p2 (for a
// polyline, its segment nearest the pick): a line that passes X is cut there, keeping the
// piece on the picked side; a line that stops short of X is extended to it from its far end.
// Parallel lines, or pieces that cannot be told, are left alone. True when something changed.
bool cornerLines(Cad& cad, EntityId l1, Point p1, EntityId l2, Point p2);

// Adds the text at (0, 0) on "elkmetin" (when the layer exists) with the style "Elektrik",
// the given height, width factor 1 and angle 0, and selects it alone. Returns the text.
EntityId addNameText(Cad& cad, const std::string& text, double height);

// The room and floor names of the "Oda isimleri" and "Kat İsimleri" menus.
struct NameText {
    const char* menu;
    const char* caption;
    const char* text;
    double height;
};
const std::vector<NameText>& roomNames();
const std::vector<NameText>& floorNames();

// What a mirror command's selection was before it ran: block references with their
// insertion points and texts with their rotation and position, in selection order.
struct MirrorSnapshot {
    struct Insert {
        EntityId entity;
        Point insertion;
    };
    struct Text {
        EntityId entity;
        double rotation = 0;
        Point position;
    };
    std::vector<Insert> inserts;
    std::vector<Text> texts;
    void clear() {
        inserts.clear();
        texts.clear();
    }
    bool empty() const { return inserts.empty() && texts.empty(); }
};

// The selection's block references and texts, or those among `entities`.
MirrorSnapshot takeMirrorSnapshot(const Cad& cad);
MirrorSnapshot takeMirrorSnapshot(const Cad& cad, const std::vector<EntityId>& entities);

// After a mirror across the line a–b: each reference's first attribute is mirrored back to
// the reference's side so that it stays by its symbol, and every text that now reads upside
// down is turned by half a turn about its middle so that it reads normally over the place of
// its mirror image.
void repairMirror(Cad& cad, const MirrorSnapshot& snapshot, Point a, Point b);

} // namespace dvp
