// Text dumps of entities and drawings for comparisons.
#include "engine/dump.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace dvp {

namespace {

// Values closer to zero than 5e-10 are printed as 0, so round-off residue and negative zero both
// give "0". The %.9g format keeps nine significant digits, so 0.1+0.2 prints as "0.3" and -1e-12
// prints as "0".
std::string num(double v) {
    if (std::abs(v) < 5e-10)
        v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Prints a point as "(x,y)" with no spaces, for example "(1.5,0)".
std::string pt(Point p) {
    return "(" + num(p.x) + "," + num(p.y) + ")";
}

// Prints "?" when the drawing returns no layer for the id, so a dangling layer id still gives a
// line instead of failing.
std::string layerName(const Drawing& d, LayerId id) {
    const Layer* l = d.layer(id);
    return l ? l->name : "?";
}

// Gives an empty name when no style is found, so the line then reads "style=" with nothing after
// it.
std::string styleName(const Drawing& d, StyleId id) {
    const TextStyle* s = d.textStyle(id);
    return s ? s->name : "";
}

// TEXT entities, block-reference attributes and attribute definitions all print their text fields
// through this function, so the three share one field order. Alignment codes print as plain
// integers.
std::string text(const Drawing& d, const TextGeom& t) {
    return " pos=" + pt(t.position) + " align=" + pt(t.alignPoint) + " h=" + num(t.height) +
           " rot=" + num(t.rotation) + " wf=" + num(t.widthFactor) + " obl=" + num(t.oblique) +
           " ha=" + std::to_string(t.halign) + " va=" + std::to_string(t.valign) +
           " style=" + styleName(d, t.style) + " text=\"" + t.text + "\"";
}

// Each vertex prints as " (x,y)". A "b" and the bulge are added only for a non-zero bulge, so a
// straight vertex gives " (0,0)" and a bulged one gives " (0,0)b0.5".
std::string vertices(const std::vector<Vertex>& vs) {
    std::string s;
    for (const Vertex& v : vs)
        s += " " + pt(v.p) + (v.bulge != 0 ? "b" + num(v.bulge) : "");
    return s;
}

// Each byte becomes two upper-case hex digits, high nibble first. A byte of value 60 gives "3C",
// and the bytes 1 and 255 give "01FF".
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

} // namespace

// Builds the line in three parts: the kind name with the handle only if asked, then the common
// properties, then the geometry, then any extended data. Colour and line weight always print,
// while linetype, linetype scale and tag appear only when they differ from empty, 1 and 0, so
// plain entities give short lines.
std::string dumpEntity(const Drawing& d, const Entity& e, bool withHandle) {
    std::ostringstream o;
    o << kindName(e.kind());
    if (withHandle)
        o << " #" << e.handle.value;
    o << " layer=" << layerName(d, e.layer) << " colour=" << e.colour;
    if (!e.linetype.empty())
        o << " lt=" << e.linetype;
    o << " lw=" << e.lineWeight;
    if (e.linetypeScale != 1)
        o << " ltscale=" << num(e.linetypeScale);
    if (e.tag != 0)
        o << " tag=" << e.tag;
    // Each geometry alternative has its own compile-time branch. The branches print only the
    // fields a comparison uses. Dimension points 2 to 4, dimension rotation, spline weights and
    // spline flags are not printed.
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                o << " a=" << pt(g.a) << " b=" << pt(g.b);
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                o << (g.closed ? " closed" : " open") << vertices(g.vertices);
                if (g.constantWidth != 0)
                    o << " width=" << num(g.constantWidth);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                o << " c=" << pt(g.centre) << " r=" << num(g.radius);
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                o << " c=" << pt(g.centre) << " r=" << num(g.radius) << " a0=" << num(g.start)
                  << " a1=" << num(g.end);
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                // majorAxis is a Vec, so its components are braced into a Point for pt(). The
                // image's u and v vectors below are handled the same way.
                o << " c=" << pt(g.centre) << " major=" << pt({g.majorAxis.x, g.majorAxis.y})
                  << " ratio=" << num(g.ratio) << " t0=" << num(g.start) << " t1=" << num(g.end);
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                o << text(d, g);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                o << " pos=" << pt(g.position) << " h=" << num(g.height) << " w=" << num(g.width)
                  << " rot=" << num(g.rotation) << " attach=" << g.attachment
                  << " style=" << styleName(d, g.style) << " text=\"" << g.text << "\"";
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                // The block is named through the drawing, and "?" is printed when the id finds no
                // block, as for layers.
                const Block* b = d.block(g.block);
                o << " block=\"" << (b ? b->name : "?") << "\" pos=" << pt(g.position)
                  << " scale=" << num(g.xScale) << "," << num(g.yScale) << "," << num(g.zScale)
                  << " rot=" << num(g.rotation);
                // Each attribute follows the reference as a bracketed group. Its handle appears
                // under the same withHandle switch as the entity's own handle.
                for (const Attribute& a : g.attributes) {
                    o << " [attr";
                    if (withHandle)
                        o << " #" << a.handle.value;
                    o << " tag=" << a.tag << " flags=" << a.flags
                      << " layer=" << layerName(d, a.layer) << text(d, a.text) << "]";
                }
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                o << " tag=" << g.tag << " prompt=\"" << g.prompt << "\" flags=" << g.flags
                  << text(d, g.text);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                o << " c=" << pt(g.centre) << " w=" << num(g.width) << " h=" << num(g.height)
                  << " rot=" << num(g.rotation);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                o << " p=" << pt(g.p);
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                // " solid" is added only when the flag is set. Each boundary loop is written as
                // "loop" followed by its vertices.
                o << " pattern=" << g.pattern << (g.solid ? " solid" : "")
                  << " angle=" << num(g.patternAngle) << " scale=" << num(g.patternScale);
                for (const HatchLoop& l : g.loops)
                    o << " loop" << vertices(l.vertices);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                o << " type=" << g.dimType << " block=" << g.blockName << " style=" << g.styleName
                  << " text=\"" << g.text << "\" def=" << pt(g.defPoint)
                  << " mid=" << pt(g.textMid);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // Knots and fit points are only counted, while control points are printed in full.
                o << " degree=" << g.degree << " knots=" << g.knots.size() << " cp";
                for (Point p : g.controlPoints)
                    o << " " << pt(p);
                o << " fit=" << g.fitPoints.size();
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                o << " pos=" << pt(g.position) << " u=" << pt({g.u.x, g.u.y})
                  << " v=" << pt({g.v.x, g.v.y}) << " px=" << num(g.pixelsWide) << "x"
                  << num(g.pixelsHigh) << " path=" << g.path;
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                for (Point p : g.corners)
                    o << " " << pt(p);
            }
        },
        e.geom);
    // Each application's data goes in braces, with items written as "code:value". The code chooses
    // how the value is read: 1004 as hex bytes, 1010–1033 as a point, 1040–1042 as a real, 1070
    // and 1071 as an integer, and every other code as text. For example, code 1040 with real 2.5
    // prints " 1040:2.5".
    for (const XData& x : e.xdata) {
        o << " {" << x.application;
        for (const XDataItem& it : x.items) {
            o << " " << it.code << ":";
            if (it.code == 1004)
                o << hex(it.text);
            else if (it.code >= 1010 && it.code <= 1033)
                o << pt(it.point);
            else if (it.code >= 1040 && it.code <= 1042)
                o << num(it.real);
            else if (it.code == 1070 || it.code == 1071)
                o << it.integer;
            else
                o << it.text;
        }
        o << "}";
    }
    return o.str();
}

// Gives one string per entity, in the order forEachEntity visits them.
std::vector<std::string> dumpEntities(const Drawing& d, bool withHandles) {
    std::vector<std::string> out;
    d.forEachEntity([&](const Entity& e) { out.push_back(dumpEntity(d, e, withHandles)); });
    return out;
}

// The output starts with a header line, then linetypes, layers, text styles, blocks and model
// entities, one record per line. Block entities are indented two spaces under their BLOCK line.
// The drawing scale goes through the stream's default formatting rather than num(), so it prints
// with six significant digits.
std::string dumpDrawing(const Drawing& d, bool withHandles) {
    std::ostringstream o;
    o << "scale=" << d.drawingScale() << " current=" << layerName(d, d.currentLayer()) << "\n";
    for (const Linetype& lt : d.linetypes()) {
        o << "LTYPE " << lt.name;
        for (double v : lt.pattern)
            o << " " << num(v);
        o << "\n";
    }
    // The hidden, frozen and locked words are added only when set, so a plain layer line ends at
    // its line weight.
    for (const Layer& l : d.layers())
        o << "LAYER " << l.name << " colour=" << l.colour << " lt=" << l.linetype
          << " lw=" << l.lineWeight << (l.hidden ? " hidden" : "") << (l.frozen ? " frozen" : "")
          << (l.locked ? " locked" : "") << "\n";
    for (const TextStyle& s : d.textStyles())
        o << "STYLE " << s.name << " font=" << s.font << " h=" << num(s.height)
          << " wf=" << num(s.widthFactor) << "\n";
    for (const Block& b : d.blocks()) {
        o << "BLOCK " << b.name << " base=" << pt(b.base) << "\n";
        for (const Entity& e : b.entities)
            o << "  " << dumpEntity(d, e, withHandles) << "\n";
    }
    for (const std::string& line : dumpEntities(d, withHandles))
        o << line << "\n";
    return o.str();
}

} // namespace dvp
