// Button pictures drawn on a 24 × 24 grid.
#include "render/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include <functional>
#include <map>

namespace dvp {

namespace {

// Draws named button pictures, each described on a 24 × 24 unit grid with y growing downwards,
// into pixmaps and icons. A table built on first use maps each name to a lambda. The lambda sets
// pen and brush through the helpers pen, dot and arrowHead, or through QPainter directly, and then
// draws its shapes. toolPixmap looks the name up, prepares a transparent, antialiased pixmap
// scaled from 24 units to the requested size, and runs the lambda on it. toolIcon combines the 24-
// and 48-pixel results into one QIcon. The helpers leave the painter's pen and brush changed, so
// the order of calls inside a lambda decides how later shapes look.
const QColor kInk(30, 30, 30);
const QColor kBlue(20, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kYellow(240, 200, 40);

using Painter = std::function<void(QPainter&)>;

// Outline state: a round-capped, round-joined pen and no brush, so later rectangles, ellipses and
// polygons are drawn hollow until the brush is set again. The width is in grid units, so it scales
// with the pixmap: 1.6 units becomes 3.2 pixels at 48 pixels.
void pen(QPainter& p, const QColor& c, double w = 1.6) {
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A filled circle of radius 2 units with no outline. It leaves the pen off and the brush set, so
// anything drawn after it needs pen() or setPen before it shows an outline. That is why most
// pictures draw their dots last.
void dot(QPainter& p, QPointF c, const QColor& colour = kRed) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, 2, 2);
}

// A filled triangle whose point is at `tip`, aimed along the direction from `from` to `tip`. Its
// base lies 5 units back from the point and is 6 units wide. For example, tip (12, 2) and from
// (12, 8) give u = (0, −1), n = (1, 0) and the corners (12, 2), (15, 7), (9, 7). Only the
// direction of `from` matters, not its distance.
void arrowHead(QPainter& p, QPointF tip, QPointF from, const QColor& c) {
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    // Equal points give no direction, and dividing by a zero length would produce NaN corners, so
    // nothing is drawn.
    if (len == 0)
        return;
    // u is the unit vector towards the tip and n is u turned a quarter turn, used to spread the
    // base to either side.
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - u * 5 + n * 3 << tip - u * 5 - n * 3;
    // Like dot, this leaves the pen off and the brush set to c.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// The table is a function-local static, so it is built once on the first call and C++ initialises
// it once even when several threads call at the same time. Lookups use the exact, case-sensitive
// name. Each lambda starts on a fresh QPainter from toolPixmap, with default pen and brush.
const std::map<QString, Painter>& painters() {
    static const std::map<QString, Painter> table = {
        {"line",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(4, 19), QPointF(20, 5));
             dot(p, {4, 19});
             dot(p, {20, 5});
         }},
        {"kalem", // a pen drawing a line from a symbol
         [](QPainter& p) {
             pen(p, kInk);
             // The symbol circle has radius 2.5, so the line starts at its right edge, x = 7.5,
             // and runs on to the corner at (13, 19), where the nib polygon begins.
             p.drawEllipse(QPointF(5, 19), 2.5, 2.5);
             p.drawLine(QPointF(7.5, 19), QPointF(13, 19));
             p.drawLine(QPointF(13, 19), QPointF(13, 13));
             pen(p, kRed, 1.4);
             QPolygonF nib;
             nib << QPointF(13, 13) << QPointF(15, 9) << QPointF(22, 2) << QPointF(24, 4)
                 << QPointF(17, 11);
             p.drawPolygon(nib);
         }},
        {"linyenum", // an installation line with its circuit number in a circle
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(2, 20), QPointF(13, 9));
             p.drawEllipse(QPointF(17, 7), 5.5, 5.5);
             // The font size is set in grid units. The painter's scale enlarges the text with the
             // rest of the picture: 8 units become 16 pixels on a 48-pixel pixmap.
             QFont f = p.font();
             f.setPixelSize(8);
             f.setBold(true);
             p.setFont(f);
             // The circle is centred at (17, 7) with radius 5.5. The text box from (11.5, 1.5) to
             // (22.5, 12.5) is the circle's bounding square, so the centred text sits inside the
             // circle.
             p.drawText(QRectF(11.5, 1.5, 11, 11), Qt::AlignCenter, "1");
         }},
        {"SSCommand18", // a board with a stub and a feed circle at every slot
         [](QPainter& p) {
             pen(p, kInk);
             p.drawRect(QRectF(3, 14, 18, 6));
             // Three slots at x = 6, 12 and 18. Each stub rises from the board's top edge at y =
             // 14 to y = 7, and the feed circle of radius 2 centred at y = 5 just touches the
             // stub's end.
             for (int i = 0; i < 3; ++i) {
                 const double x = 6 + i * 6;
                 p.drawLine(QPointF(x, 14), QPointF(x, 7));
                 p.drawEllipse(QPointF(x, 5), 2, 2);
             }
         }},
        {"kes", // a board with its circuits leaving it, counted
         [](QPainter& p) {
             pen(p, kInk);
             p.drawRect(QRectF(3, 3, 18, 6));
             // Four circuit stubs at x = 6, 10, 14 and 18 hang from the bottom of the board at y =
             // 9. The blue ticks below cross the counting line at the same x values.
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(6 + i * 4, 9), QPointF(6 + i * 4, 15));
             pen(p, kBlue);
             p.drawLine(QPointF(4, 19), QPointF(20, 19));
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(6 + i * 4, 17), QPointF(6 + i * 4, 21));
         }},
        {"GerilimHesap", // a socket fed over a line, with the drop marked "%e"
         [](QPainter& p) {
             pen(p, kInk);
             p.drawEllipse(QPointF(18, 16), 4.5, 4.5);
             // The line ends at x = 13.5, the left edge of the socket circle, which is centred at
             // x = 18 with radius 4.5.
             p.drawLine(QPointF(2, 16), QPointF(13.5, 16));
             pen(p, kBlue);
             QFont f = p.font();
             f.setPixelSize(9);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRectF(1, 1, 22, 11), Qt::AlignCenter, "%e");
         }},
        {"kesit", // an installation line crossed by three conductor strokes
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(2, 18), QPointF(22, 6));
             // Each stroke is centred near the slanted line and is shifted 4 units right and 2.4
             // units up per step. For i = 0 it runs from (6, 16) to (10, 8), and for i = 1 from
             // (10, 13.6) to (14, 5.6).
             for (int i = 0; i < 3; ++i) {
                 const double x = 8 + i * 4;
                 p.drawLine(QPointF(x - 2, 11 - i * 2.4 + 5), QPointF(x + 2, 11 - i * 2.4 - 3));
             }
         }},
        {"kopyala", // the load schedule's header: a title over a ruled two-row head
         [](QPainter& p) {
             pen(p, kBlue, 2);
             p.drawLine(QPointF(7, 4), QPointF(17, 4));
             pen(p, kInk, 1.2);
             p.drawRect(QRectF(2, 8, 20, 12));
             p.drawLine(QPointF(2, 14), QPointF(22, 14));
             // Column rules at x = 7, 12 and 17 split the 20-unit-wide head into four columns. The
             // rule at y = 14 splits it into two rows.
             for (double x : {7.0, 12.0, 17.0})
                 p.drawLine(QPointF(x, 8), QPointF(x, 20));
         }},
        {"SSCommand19", // a board's detail: the board and its circuits with their breakers
         [](QPainter& p) {
             pen(p, kInk, 1.4);
             p.drawRect(QRectF(2, 3, 4, 18));
             // One circuit every 6 units, at y = 6, 12 and 18. Each is a lead from the board, a
             // breaker blade tilted up, and an outgoing line. The gap between x = 14 and 15 keeps
             // the blade open.
             for (int i = 0; i < 3; ++i) {
                 const double y = 6 + i * 6;
                 p.drawLine(QPointF(6, y), QPointF(11, y));
                 p.drawLine(QPointF(11, y), QPointF(14, y - 3));
                 p.drawLine(QPointF(15, y), QPointF(21, y));
             }
             dot(p, {21, 18}, kBlue);
         }},
        {"priz", // a socket against a wall: half circle with its earth stroke
         [](QPainter& p) {
             pen(p, kInk, 2.2);
             p.drawLine(QPointF(3, 3), QPointF(3, 21));
             pen(p, kBlue);
             // QPainter arc angles are in sixteenths of a degree, counted anticlockwise from 3
             // o'clock. Starting at −90° and sweeping 180° draws the right half of the ellipse
             // centred at (8, 12), with its flat side against the wall line.
             p.drawArc(QRectF(0, 6, 16, 12), -90 * 16, 180 * 16);
             p.drawLine(QPointF(8, 12), QPointF(21, 12));
             p.drawLine(QPointF(14, 8), QPointF(14, 16));
         }},
        {"Pano", // a distribution board against a wall
         [](QPainter& p) {
             pen(p, kInk, 2.2);
             p.drawLine(QPointF(2, 21), QPointF(22, 21));
             p.setPen(QPen(kBlue, 1.4));
             // The fill is the brush set here, and the diagonal that follows uses the same
             // 1.4-unit pen because nothing changes it.
             p.setBrush(QColor(40, 200, 220));
             p.drawRect(QRectF(4, 11, 16, 7));
             p.drawLine(QPointF(4, 11), QPointF(20, 18));
         }},
        {"Aplik", // a wall luminaire: a lamp cross on a wall bracket
         [](QPainter& p) {
             pen(p, kInk, 2.2);
             p.drawLine(QPointF(3, 3), QPointF(3, 21));
             pen(p, kBlue);
             p.drawLine(QPointF(3, 12), QPointF(9, 12));
             p.drawEllipse(QPointF(15, 12), 6, 6);
             p.drawLine(QPointF(11, 8), QPointF(19, 16));
             p.drawLine(QPointF(11, 16), QPointF(19, 8));
         }},
        {"Anahtar", // a switch: a circle with its lever
         [](QPainter& p) {
             pen(p, kGreen);
             p.drawLine(QPointF(2, 19), QPointF(8, 15));
             pen(p, kBlue);
             // The lever starts at (12.5, 11.5), about on the circle's rim towards the upper
             // right, and bends at (19, 5) into a short hook.
             p.drawEllipse(QPointF(10, 14), 3.5, 3.5);
             p.drawLine(QPointF(12.5, 11.5), QPointF(19, 5));
             p.drawLine(QPointF(19, 5), QPointF(22, 8));
         }},
        {"zayif", // weak current: a bell
         [](QPainter& p) {
             pen(p, kBlue);
             QPainterPath bell;
             // Two cubic curves make the bell's sides, meeting at the crown (12, 5). closeSubpath
             // draws the rim back from (19, 17) to (5, 17).
             bell.moveTo(5, 17);
             bell.cubicTo(7, 16, 7, 5, 12, 5);
             bell.cubicTo(17, 5, 17, 16, 19, 17);
             bell.closeSubpath();
             p.drawPath(bell);
             dot(p, {12, 19.5}, kBlue);
         }},
        {"buat", // a junction box on a line
         [](QPainter& p) {
             pen(p, kRed);
             p.drawLine(QPointF(2, 12), QPointF(22, 12));
             p.setPen(QPen(kBlue, 1.6));
             // The white fill covers the red line inside the circle. This works because the line
             // is drawn first; swapping the two would draw the line over the box.
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(12, 12), 5, 5);
         }},
        {"sec", // the special selection: an arrow over a symbol with its label
         [](QPainter& p) {
             pen(p, kBlue);
             p.drawEllipse(QPointF(8, 15), 5, 5);
             QPolygonF arrow;
             // The polygon traces a mouse-pointer outline clockwise from its point at (12, 3). The
             // white brush keeps the symbol circle from showing through it.
             arrow << QPointF(12, 3) << QPointF(12, 17) << QPointF(15, 14) << QPointF(18, 20)
                   << QPointF(20, 19) << QPointF(17, 13) << QPointF(21, 13);
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::white);
             p.drawPolygon(arrow);
         }},
        {"oztasi", // the special move: a symbol going back to its wall
         [](QPainter& p) {
             pen(p, kInk, 2.2);
             p.drawLine(QPointF(3, 3), QPointF(3, 21));
             pen(p, kBlue);
             p.drawEllipse(QPointF(9, 12), 3.5, 3.5);
             pen(p, kInk, 1.2);
             p.drawLine(QPointF(21, 12), QPointF(14, 12));
             // The shaft runs from x = 21 to 14, and the head points at (13, 12), just past the
             // shaft's end, towards the symbol by the wall.
             arrowHead(p, {13, 12}, {21, 12}, kInk);
             p.drawEllipse(QPointF(19, 6), 2.5, 2.5);
         }},
        {"ittir", // the push: a symbol and a short arrow
         [](QPainter& p) {
             pen(p, kBlue);
             p.drawEllipse(QPointF(8, 12), 4.5, 4.5);
             pen(p, kInk, 1.6);
             p.drawLine(QPointF(14, 12), QPointF(20, 12));
             arrowHead(p, {22, 12}, {15, 12}, kInk);
         }},
        {"lamba", // a ceiling luminaire: a circle crossed
         [](QPainter& p) {
             pen(p, kBlue);
             p.drawEllipse(QPointF(12, 12), 7, 7);
             p.drawLine(QPointF(7, 7), QPointF(17, 17));
             p.drawLine(QPointF(7, 17), QPointF(17, 7));
         }},
        {"lambayam", // an angled room outline with a ceiling luminaire inside
         [](QPainter& p) {
             pen(p, kInk);
             QPolygonF room;
             // The last point repeats the first, so drawPolyline closes the outline without
             // needing drawPolygon and a brush.
             room << QPointF(3, 20) << QPointF(3, 9) << QPointF(10, 3) << QPointF(21, 3)
                  << QPointF(21, 20) << QPointF(3, 20);
             p.drawPolyline(room);
             pen(p, kBlue);
             p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
             p.drawLine(QPointF(9, 9), QPointF(15, 15));
             p.drawLine(QPointF(9, 15), QPointF(15, 9));
         }},
        {"teklicokluhat", // parallel lines gathered by a crossing stroke into one
         [](QPainter& p) {
             pen(p, kBlue, 1.4);
             // Three parallel lines end at the stroke x = 13. A second stroke at x = 16 leads to
             // one thick line, so the gap between x = 13 and 16 stays empty.
             for (double y : {6.0, 10.0, 14.0})
                 p.drawLine(QPointF(3, y), QPointF(13, y));
             pen(p, kInk, 1.6);
             p.drawLine(QPointF(13, 4), QPointF(13, 16));
             p.drawLine(QPointF(16, 4), QPointF(16, 16));
             pen(p, kBlue, 2.2);
             p.drawLine(QPointF(16, 10), QPointF(21, 20));
         }},
        {"onceki", // like the selected one: two equal shapes, the second picked out
         [](QPainter& p) {
             pen(p, kBlue);
             p.drawRect(QRectF(3, 5, 7, 7));
             pen(p, kRed);
             p.drawRect(QRectF(13, 12, 7, 7));
             // A thin dashed frame, 2 units larger on each side, marks the second square as the
             // picked-out one.
             p.setPen(QPen(kRed, 1, Qt::DashLine));
             p.drawRect(QRectF(11, 10, 11, 11));
         }},
        {"SSCommand3", // everything on the layer: a sheet with all its shapes picked out
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(240, 200, 120));
             QPolygonF sheet;
             // A diamond with corners at the middle of each side, read as a sheet seen at an
             // angle. The four red dots sit inside it.
             sheet << QPointF(12, 5) << QPointF(22, 11) << QPointF(12, 17) << QPointF(2, 11);
             p.drawPolygon(sheet);
             dot(p, {8, 11});
             dot(p, {12, 9});
             dot(p, {16, 11});
             dot(p, {12, 13});
         }},
        {"SSCommand6", // every reference of a block: three equal symbols
         [](QPainter& p) {
             pen(p, kBlue);
             // Three circles of radius 4, each crossed by a 6-unit bar through its centre.
             for (QPointF c : {QPointF(6, 7), QPointF(17, 7), QPointF(11.5, 17)}) {
                 p.drawEllipse(c, 4, 4);
                 p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
             }
         }},
        {"SSCommand14", // the installation out of a selection: a window keeping one line
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(QRectF(3, 3, 18, 18));
             // The grey line is the one the window drops; the thick red line is the one it keeps.
             pen(p, QColor(170, 170, 170), 1.2);
             p.drawLine(QPointF(6, 8), QPointF(18, 8));
             pen(p, kRed, 2.2);
             p.drawLine(QPointF(6, 15), QPointF(18, 15));
         }},
        {"tefris", // onto the target layer: a shape going down onto a sheet
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(200, 220, 240));
             QPolygonF sheet;
             // The sheet lies 8 units lower than the one in SSCommand3, so that the arrow from the
             // shape can end on it. The arrow tip at (12, 15) is just past the shaft's end at y =
             // 13.
             sheet << QPointF(12, 13) << QPointF(22, 18) << QPointF(12, 23) << QPointF(2, 18);
             p.drawPolygon(sheet);
             pen(p, kBlue);
             p.drawRect(QRectF(8, 2, 8, 6));
             pen(p, kInk, 1.4);
             p.drawLine(QPointF(12, 8), QPointF(12, 13));
             arrowHead(p, {12, 15}, {12, 9}, kInk);
         }},
        {"polyline",
         [](QPainter& p) {
             pen(p, kInk);
             QPolygonF pl;
             pl << QPointF(3, 19) << QPointF(9, 7) << QPointF(15, 16) << QPointF(21, 5);
             p.drawPolyline(pl);
         }},
        {"rectangle",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawRect(QRectF(4, 6, 16, 12));
         }},
        {"polygon",
         [](QPainter& p) {
             pen(p, kInk);
             QPolygonF pl;
             for (int i = 0; i < 6; ++i) {
                 // Six corners every π/3 radians on a circle of radius 8 around (12, 12). i = 0
                 // gives (20, 12), and because y grows downwards the corners go clockwise on
                 // screen.
                 const double a = i * 3.14159265358979 / 3;
                 pl << QPointF(12 + 8 * std::cos(a), 12 + 8 * std::sin(a));
             }
             p.drawPolygon(pl);
         }},
        {"arc",
         [](QPainter& p) {
             pen(p, kInk);
             // Sweeping 180° from 3 o'clock draws the upper half of the circle around (12, 14).
             // Its ends are (20, 14) and (4, 14), where the two dots mark them.
             p.drawArc(QRectF(4, 6, 16, 16), 0 * 16, 180 * 16);
             dot(p, {4, 14});
             dot(p, {20, 14});
         }},
        {"circle",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawEllipse(QPointF(12, 12), 8, 8);
             dot(p, {12, 12});
         }},
        {"circlearc",
         [](QPainter& p) {
             pen(p, kInk);
             // The arc runs from 30° for 240°, leaving a 90° gap on the lower right. The blue
             // radius to (19, 8) points roughly at the arc's start.
             p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 240 * 16);
             pen(p, kBlue, 1);
             p.drawLine(QPointF(12, 12), QPointF(19, 8));
             dot(p, {12, 12});
         }},
        {"ellipse",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawEllipse(QPointF(12, 12), 9, 5.5);
         }},
        {"hatch",
         [](QPainter& p) {
             pen(p, kInk);
             const QRectF box(4, 5, 16, 14);
             p.drawRect(box);
             // save and restore keep the clip to the hatch lines only. Without restore, the clip
             // would stay on this painter, although here nothing else is drawn afterwards.
             p.save();
             p.setClipRect(box);
             pen(p, kBlue, 1);
             // Nine 45° lines, with i running from −16 to 16 in steps of 4, each shifted 4 units
             // right. Lines or parts outside the box are cut off by the clip, so the box is filled
             // edge to edge.
             for (int i = -16; i < 20; i += 4)
                 p.drawLine(QPointF(4 + i, 19), QPointF(18 + i, 5));
             p.restore();
         }},
        {"text",
         [](QPainter& p) {
             pen(p, kInk);
             QFont f("Liberation Serif");
             f.setPixelSize(18);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "A");
         }},
        {"copy",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawRect(QRectF(3, 3, 11, 11));
             pen(p, kBlue);
             p.drawRect(QRectF(10, 10, 11, 11));
         }},
        {"move",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(12, 3), QPointF(12, 21));
             p.drawLine(QPointF(3, 12), QPointF(21, 12));
             // Each head's tip lies one unit beyond the end of the cross's arm, for example at
             // (12, 2) for the arm ending at y = 3, and points outward.
             arrowHead(p, {12, 2}, {12, 8}, kInk);
             arrowHead(p, {12, 22}, {12, 16}, kInk);
             arrowHead(p, {2, 12}, {8, 12}, kInk);
             arrowHead(p, {22, 12}, {16, 12}, kInk);
         }},
        {"rotate",
         [](QPainter& p) {
             pen(p, kInk);
             // From 12 o'clock the arc turns 270° anticlockwise and ends at 3 o'clock, leaving the
             // upper-right quarter open. The head at (12, 4) sits on the arc's start at the top.
             p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
             arrowHead(p, {12, 4}, {8, 4.5}, kInk);
             dot(p, {12, 12});
         }},
        {"mirror",
         [](QPainter& p) {
             pen(p, kBlue, 1);
             p.setPen(QPen(kBlue, 1, Qt::DashLine));
             p.drawLine(QPointF(12, 2), QPointF(12, 22));
             pen(p, kInk);
             QPolygonF l, r;
             // The two triangles mirror each other about the dashed axis x = 12: for example, (9,
             // 6) on one side matches (15, 6) on the other.
             l << QPointF(9, 6) << QPointF(3, 18) << QPointF(9, 18);
             r << QPointF(15, 6) << QPointF(21, 18) << QPointF(15, 18);
             p.drawPolygon(l);
             p.drawPolygon(r);
         }},
        {"explode",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(4, 4), QPointF(9, 9));
             p.drawLine(QPointF(20, 4), QPointF(15, 9));
             p.drawLine(QPointF(4, 20), QPointF(9, 15));
             p.drawLine(QPointF(20, 20), QPointF(15, 15));
             dot(p, {12, 12});
         }},
        {"trim",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(14, 3), QPointF(14, 21));
             p.drawLine(QPointF(3, 12), QPointF(14, 12));
             // The dashed red part is the piece of the line that lies beyond the cutting edge at x
             // = 14.
             p.setPen(QPen(kRed, 1.4, Qt::DashLine));
             p.drawLine(QPointF(14, 12), QPointF(22, 12));
         }},
        {"extend",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(20, 3), QPointF(20, 21));
             p.drawLine(QPointF(3, 12), QPointF(11, 12));
             // The dashed green part shows the growth from the line's end at x = 11 up to the
             // boundary at x = 20.
             p.setPen(QPen(kGreen, 1.4, Qt::DashLine));
             p.drawLine(QPointF(11, 12), QPointF(20, 12));
         }},
        {"baski",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(3, 17), QPointF(17, 3));
             pen(p, kBlue);
             p.drawLine(QPointF(7, 21), QPointF(21, 7));
             // The arrow goes from the first line towards the parallel blue one, at 45° because
             // from and tip differ by (5, 5).
             arrowHead(p, {15, 15}, {10, 10}, kBlue);
         }},
        {"kir",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(2, 12), QPointF(10, 12));
             p.drawLine(QPointF(14, 12), QPointF(22, 12));
             pen(p, kRed, 1);
             p.drawLine(QPointF(12, 5), QPointF(12, 19));
             // Dots mark the two new ends on either side of the red cut at x = 12.
             dot(p, {10, 12});
             dot(p, {14, 12});
         }},
        {"fillet",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(4, 20), QPointF(4, 6));
             p.drawLine(QPointF(6, 4), QPointF(20, 4));
             // The dashed corner closes the 2-unit gap between the two solid lines at the point
             // (4, 4), where the dot sits.
             p.setPen(QPen(kGreen, 1.4, Qt::DashLine));
             p.drawLine(QPointF(4, 6), QPointF(4, 4));
             p.drawLine(QPointF(4, 4), QPointF(6, 4));
             dot(p, {4, 4});
         }},
        {"mercek",
         [](QPainter& p) {
             pen(p, kInk, 2);
             p.drawEllipse(QPointF(10, 10), 6, 6);
             p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
             pen(p, kBlue, 1);
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
         }},
        {"arri",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(3, 3, 18, 18));
             p.setBrush(Qt::NoBrush);
             pen(p, kBlue, 1);
             p.drawRect(QRectF(8, 8, 8, 6));
             pen(p, kInk, 1);
             p.drawLine(QPointF(5, 18), QPointF(11, 6));
             p.drawLine(QPointF(11, 6), QPointF(19, 16));
         }},
        {"mline",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(3, 9), QPointF(21, 9));
             p.drawLine(QPointF(3, 15), QPointF(21, 15));
         }},
        {"block",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(QRectF(3, 3, 18, 18));
             pen(p, kBlue);
             p.drawEllipse(QPointF(9, 10), 3, 3);
             p.drawRect(QRectF(12, 12, 6, 6));
         }},
        {"insertblock",
         [](QPainter& p) {
             pen(p, kBlue);
             p.drawEllipse(QPointF(15, 9), 3, 3);
             p.drawRect(QRectF(12, 12, 7, 7));
             pen(p, kInk);
             p.drawLine(QPointF(3, 21), QPointF(11, 13));
             arrowHead(p, {12, 12}, {4, 20}, kInk);
         }},
        {"pan",
         [](QPainter& p) {
             pen(p, kInk);
             QPainterPath hand;
             // The palm is a rectangle rounded with a 3-unit radius. The four fingers at x = 7.5,
             // 10.5, 13.5 and 16.5 rise from its top edge at y = 9.
             hand.addRoundedRect(QRectF(6, 9, 12, 11), 3, 3);
             p.drawPath(hand);
             for (int i = 0; i < 4; ++i)
                 p.drawLine(QPointF(7.5 + i * 3, 9), QPointF(7.5 + i * 3, 4));
         }},
        {"zoomrt",
         [](QPainter& p) {
             pen(p, kInk, 2);
             p.drawEllipse(QPointF(10, 10), 6, 6);
             p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
             pen(p, kInk, 1.4);
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
         }},
        {"zoomwin",
         [](QPainter& p) {
             p.setPen(QPen(kBlue, 1, Qt::DashLine));
             p.drawRect(QRectF(3, 3, 12, 10));
             pen(p, kInk, 2);
             p.drawEllipse(QPointF(13, 13), 5, 5);
             p.drawLine(QPointF(16.5, 16.5), QPointF(21, 21));
         }},
        {"zoomall",
         [](QPainter& p) {
             pen(p, kInk, 1.2);
             p.drawRect(QRectF(3, 3, 18, 18));
             pen(p, kInk, 2);
             p.drawEllipse(QPointF(11, 11), 5, 5);
             p.drawLine(QPointF(14.5, 14.5), QPointF(19, 19));
         }},
        {"offset",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(4, 16), QPointF(20, 6));
             pen(p, kBlue);
             p.drawLine(QPointF(6, 21), QPointF(22, 11));
         }},
        {"break",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(3, 12), QPointF(10, 12));
             p.drawLine(QPointF(14, 12), QPointF(21, 12));
             pen(p, kRed, 1.2);
             p.drawLine(QPointF(10, 7), QPointF(14, 17));
         }},
        {"fillet",
         [](QPainter& p) {
             pen(p, kInk);
             p.drawLine(QPointF(4, 20), QPointF(4, 8));
             p.drawArc(QRectF(4, 4, 8, 8), 90 * 16, 90 * 16);
             p.drawLine(QPointF(8, 4), QPointF(20, 4));
         }},
        {"undo",
         [](QPainter& p) {
             pen(p, kInk, 2);
             // A negative sweep runs clockwise: from 12 o'clock by 200°, past 3 and 6 o'clock, to
             // about 8 o'clock. redo's positive sweep mirrors it anticlockwise.
             p.drawArc(QRectF(5, 6, 14, 12), 90 * 16, -200 * 16);
             arrowHead(p, {4, 8}, {10, 6}, kInk);
         }},
        {"redo",
         [](QPainter& p) {
             pen(p, kInk, 2);
             p.drawArc(QRectF(5, 6, 14, 12), 90 * 16, 200 * 16);
             arrowHead(p, {20, 8}, {14, 6}, kInk);
         }},
        {"layers",
         [](QPainter& p) {
             // Three diamonds with centres 4.5 units apart, each 8 units tall, so they overlap.
             // Each lower one is drawn later and covers the bottom of the one above. Drawing them
             // in the other order would stack them the other way.
             for (int i = 0; i < 3; ++i) {
                 QPolygonF d;
                 const double y = 7 + i * 4.5;
                 d << QPointF(12, y - 4) << QPointF(21, y) << QPointF(12, y + 4) << QPointF(3, y);
                 p.setPen(QPen(kInk, 1));
                 // The top diamond is yellow, the middle one light blue and the bottom one light
                 // green.
                 p.setBrush(i == 0   ? kYellow
                            : i == 1 ? QColor(120, 180, 240)
                                     : QColor(150, 210, 150));
                 p.drawPolygon(d);
             }
         }},
        {"shown",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawEllipse(QPointF(12, 9), 6, 6);
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(9, 15, 6, 5));
         }},
        {"hidden",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(90, 90, 110));
             p.drawEllipse(QPointF(12, 9), 6, 6);
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(9, 15, 6, 5));
         }},
        {"unlocked",
         [](QPainter& p) {
             pen(p, kInk, 1.8);
             // The shackle is the upper half of an ellipse on the right side of the body, left
             // open on one side. In locked it is centred over the body, with short legs down to
             // the body's top edge at y = 11.
             p.drawArc(QRectF(11, 3, 9, 10), 0, 180 * 16);
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawRect(QRectF(4, 11, 12, 9));
         }},
        {"locked",
         [](QPainter& p) {
             pen(p, kInk, 1.8);
             p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
             p.drawLine(QPointF(7, 9), QPointF(7, 11));
             p.drawLine(QPointF(17, 9), QPointF(17, 11));
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(200, 150, 40));
             p.drawRect(QRectF(5, 11, 14, 9));
         }},
        {"clean",
         [](QPainter& p) {
             // A plan sheet being swept: the sheet, and a brush across its corner.
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(3, 3, 13, 16));
             pen(p, kBlue, 1);
             p.drawLine(QPointF(5, 7), QPointF(13, 7));
             p.drawLine(QPointF(5, 10), QPointF(13, 10));
             pen(p, QColor(150, 90, 40), 2.2);
             // The handle is drawn before the brush head, so the yellow head covers the handle's
             // lower end.
             p.drawLine(QPointF(21, 4), QPointF(13, 16));
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             QPolygonF brush;
             brush << QPointF(11, 14) << QPointF(16, 17) << QPointF(13, 22) << QPointF(8, 19);
             p.drawPolygon(brush);
         }},
        {"isolate",
         [](QPainter& p) {
             // One layer kept, the others faded.
             for (int i = 0; i < 3; ++i) {
                 QPolygonF d;
                 const double y = 7 + i * 4.5;
                 d << QPointF(12, y - 4) << QPointF(21, y) << QPointF(12, y + 4) << QPointF(3, y);
                 // Only the middle diamond, i == 1, gets the dark outline and the orange fill. The
                 // other two are drawn in light greys.
                 p.setPen(QPen(i == 1 ? kInk : QColor(180, 180, 180), 1));
                 p.setBrush(i == 1 ? QColor(240, 120, 40) : QColor(235, 235, 235));
                 p.drawPolygon(d);
             }
         }},
        {"new",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             QPolygonF page;
             // Five points with the corner at (19, 3) cut away. The two lines that follow draw the
             // folded corner.
             page << QPointF(5, 3) << QPointF(15, 3) << QPointF(19, 7) << QPointF(19, 21)
                  << QPointF(5, 21);
             p.drawPolygon(page);
             p.drawLine(QPointF(15, 3), QPointF(15, 7));
             p.drawLine(QPointF(15, 7), QPointF(19, 7));
         }},
        {"open",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             QPolygonF folder;
             folder << QPointF(3, 7) << QPointF(9, 7) << QPointF(11, 9) << QPointF(21, 9)
                    << QPointF(21, 19) << QPointF(3, 19);
             p.drawPolygon(folder);
         }},
        {"save",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRect(QRectF(4, 4, 16, 16));
             p.setBrush(Qt::white);
             // On the blue body, the white label at the top and the grey shutter below are drawn
             // over it in this order.
             p.drawRect(QRectF(7, 4, 10, 6));
             p.setBrush(QColor(220, 220, 220));
             p.drawRect(QRectF(7, 13, 10, 7));
         }},
        {"print",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 3, 10, 7));
             p.setBrush(QColor(160, 160, 160));
             p.drawRect(QRectF(3, 10, 18, 8));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(7, 15, 10, 6));
         }},
        {"preview",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(4, 3, 12, 16));
             pen(p, kInk, 2);
             p.drawEllipse(QPointF(14, 13), 4, 4);
             p.drawLine(QPointF(17, 16), QPointF(21, 20));
         }},
    };
    return table;
}

} // namespace

QPixmap toolPixmap(const QString& name, int size) {
    // The table is searched once, and the iterator is compared with end() from the same static
    // table.
    auto it = painters().find(name);
    // An unknown name gives a null QPixmap, which callers can test with isNull.
    if (it == painters().end())
        return {};
    QPixmap pm(size, size);
    // A new QPixmap has undefined contents, so it is cleared to transparent before anything is
    // drawn. Otherwise the uncovered parts of the grid would show stray pixels.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto the pixmap. At size 48 the factor is 2, so the point (12, 12)
    // lands at (24, 24) and a pen 1.6 units wide becomes 3.2 pixels.
    p.scale(size / 24.0, size / 24.0);
    it->second(p);
    return pm;
}

QIcon toolIcon(const QString& name) {
    QIcon icon;
    // Only the 24-pixel result is checked for an unknown name. In that case an empty QIcon is
    // returned and no 48-pixel pixmap is made.
    const QPixmap pm = toolPixmap(name, 24);
    if (pm.isNull())
        return icon;
    // QIcon picks the stored pixmap nearest to the size it is asked for, so the 48-pixel one
    // serves larger buttons and high-density screens instead of an enlarged 24-pixel one.
    icon.addPixmap(pm);
    icon.addPixmap(toolPixmap(name, 48));
    return icon;
}

} // namespace dvp
