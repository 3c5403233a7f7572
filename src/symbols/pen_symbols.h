// What the electrical pen knows about the entities it meets: the electrical layers, the kinds
// of symbols it draws between, a symbol's target point and the outline a line to or from a
// luminaire is cut back to. Read-only helpers over the drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/cad.h"

namespace dvp {

// The pen's wrong-selection message (a line that does not meet what was picked, or a press
// whose geometry has no answer).
inline constexpr const char* kPenWrongSelection =
    "Hatalı bir şeçim yaptınız.Lütfen tekrar deneyiniz.";

// The layers an entity may lie on to take part in a pen step: the installation layers, the
// guide layer and the symbol layer.
bool isPenElectricalLayer(std::string_view layer);
// The installation layers (lines a conversion leaves alone).
bool isInstallationLayer(std::string_view layer);

enum class PenEntity { None, Symbol, OtherBlock, Line, Polyline, Other };

// One entity as the pen sees it.
struct PenItem {
    PenEntity kind = PenEntity::None;
    EntityId id;
    std::string layer;
    std::string block; // blank-trimmed block name of a reference
    Point insert;
    double rotation = 0;
    double scaleX = 1;
    Point start, end; // a line's ends; a polyline's first and last vertex
    Point target;     // a symbol's target point
};

PenItem penItem(const Cad& cad, EntityId e);

bool isBellTransformer(const PenItem& item);
bool isTerminalBox(const PenItem& item);
bool isFeed(const PenItem& item);
bool isLuminaire(const PenItem& item);
bool isBoardOrBox(const PenItem& item);
bool isFluorescentBar(const PenItem& item);

// A luminaire's outline: a circle (radius) or a bar (length, width) centred on the insertion
// point and turned by its rotation. Nothing for luminaires without one.
struct LuminaireOutline {
    double radius = 0; // 0 for a bar
    double length = 0, width = 0;
};
std::optional<LuminaireOutline> luminaireOutline(std::string_view block);

// The point where the ray from the luminaire's insertion point towards `towards` leaves its
// outline; nothing when the luminaire has no outline, or a bar is asked for and `bars` is
// false, or `towards` lies inside it.
std::optional<Point> outlineExit(const PenItem& lum, Point towards, bool bars);

Point round2(Point p);

} // namespace dvp
