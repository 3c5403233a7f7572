// The automatic luminaire layout: a grid of luminaires centred in A × B equal cells of a
// dragged or rectangle room, the luminaires of an outlined room inserted at its vertex mean,
// luminaires spaced along a guide line, and the two counts of the menu "Olaylar" that propose
// a number of circuits. Each layout runs in the caller's undo step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"

namespace dvp {

// What the luminaire tab gives the layout: the symbol, its angle in degrees, the label, the
// counts across and along and the spacing boxes (cm of the building; empty or 0: equal cells),
// and the simple-calculation box.
struct LayoutChoice {
    std::string block;
    double angleDegrees = 0;
    std::string label;
    int across = 1;
    int along = 1;
    std::string spacingAcross;
    std::string spacingAlong;
    bool simpleCalculation = false;
};

inline constexpr const char* kDragTooShortMessage = "Fare tuşu basılı iken bir alan seçmelisiniz.";
inline constexpr double kMinimumDrag = 60;

// The drawing scale s from the scale caption: 1 for "50", 2 for "100", nothing otherwise.
std::optional<int> layoutScale(const std::string& scaleCaption);

// The luminaire positions of the grid in the room with corners s and r, column by column from
// the lower left, each coordinate rounded to 2 decimals.
std::vector<Point> gridPositions(Point s, Point r, const LayoutChoice& choice, int scale);

// Inserts the grid on layer "elksembol" with the label in each first attribute, and with the
// simple calculation ticked its two texts. Returns the luminaires inserted.
std::vector<EntityId> layGrid(Cad& cad, Point s, Point r, const LayoutChoice& choice, int scale);

// The two texts of the simple calculation under the room: "Alan=axb=..." and "Alanx12W=...".
void writeSimpleCalculation(Cad& cad, Point s, Point r, int scale);

// The room an outline polyline takes in, with the building columns ("elkKolon") inside it
// taken off: net area in m², net perimeter in whole metres, width = length = √area (both
// doubled with the perimeter at scale 2), the first vertex and the vertex mean.
struct OutlineRoom {
    double netArea = 0;
    int perimeter = 0;
    double width = 0;
    double length = 0;
    Point reference;
    Point centre;
};
OutlineRoom measureOutline(Cad& cad, EntityId outline, int scale);

// Inserts across × along luminaires at the outline's centre, each label placed by the
// luminaire-label rule. Returns them.
std::vector<EntityId> layAtCentre(Cad& cad, Point centre, const LayoutChoice& choice);

// Spacing along a guide line: the selection's lines and block references; asks how many to
// place and moves them to Ln/(2M), 3Ln/(2M), ... along the line, then deletes the line. True
// when something moved.
bool distributeAlongGuide(Cad& cad, Interaction& ui);

// "Armatürleri Say" and "Prizleri Say" on the selection (at least 20 entities).
inline constexpr const char* kNoAreaMessage =
    "Seçili Alan Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Alanı Seçiniz";
void countLuminaires(Cad& cad, Interaction& ui);
void countSockets(Cad& cad, Interaction& ui);

} // namespace dvp
