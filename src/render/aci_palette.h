// The AutoCAD Colour Index palette (256 entries) and the colour an index is shown in against
// a given background: colour 7 follows the background, too faint colours are strengthened.
#pragma once

#include <QColor>

namespace dvp::render {

// The palette's RGB value of an index 0..255 (0 and out-of-range indexes give black).
QRgb aciRgb(int index);

// The colour to paint an index with on `background`: 7 is black on a light background and
// white on a dark one; other colours keep their hue but are darkened (light background) or
// lightened (dark background) when they would nearly vanish against it.
QColor displayColour(int index, const QColor& background);

// The same rule for a colour given as RGB (true colours, highlight colours).
QColor visibleAgainst(const QColor& colour, const QColor& background);

// Perceived brightness 0 (black) .. 1 (white).
double perceivedLuminance(const QColor& c);

} // namespace dvp::render
