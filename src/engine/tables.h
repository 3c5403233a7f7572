// The drawing's named tables: layers, linetypes, text styles and block definitions.
#pragma once

#include <string>
#include <vector>

#include "engine/entity.h"

namespace dvp {

inline constexpr const char* kContinuous = "Continuous";

struct Linetype {
    LinetypeId handle;
    std::string name;
    std::string description;
    // Dash lengths in drawing units: positive a dash, negative a gap, 0 a dot.
    std::vector<double> pattern;
    double patternLength() const;
};

struct Layer {
    LayerId handle;
    std::string name;
    int colour = 7; // 1..255 of the colour index
    std::string linetype = kContinuous;
    int lineWeight = kWeightDefault;
    bool hidden = false; // "off": not shown, still selectable by name
    bool frozen = false;
    bool locked = false;
    bool plot = true;
};

struct TextStyle {
    StyleId handle;
    std::string name;
    std::string font = "arial"; // font name or file as given
    std::string bigFont;
    double height = 0; // 0: the height is given per text
    double widthFactor = 1;
    double oblique = 0;
};

struct Block {
    BlockId handle;
    std::string name;
    Point base;
    int flags = 0; // DXF block flags (1 anonymous, 2 has attributes, 4 xref, ...)
    std::string description;
    std::vector<Entity> entities; // in definition order
};

} // namespace dvp
