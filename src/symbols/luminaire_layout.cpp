// The automatic luminaire layout (see luminaire_layout.h).
#include "symbols/luminaire_layout.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "symbols/symbol_labels.h"

namespace dvp {

namespace {

// Inserts one luminaire on "elksembol" with its layer's style and returns it.
EntityId insertLuminaire(Cad& cad, Point at, const LayoutChoice& choice) {
    // The angle is turned from degrees into radians. A failed insert returns a null id, which
    // every caller skips.
    const EntityId ref =
        cad.cadInsertBlock(choice.block, at.x, at.y, 1, choice.angleDegrees * kPi / 180);
    if (!ref)
        return ref;
    // The layer is set only when "elksembol" exists; the style is applied either way.
    if (const LayerId symbols = cad.cadLayerId(layer::kSymbols))
        cad.cadSetEntityLayer(ref, symbols);
    applyLayerStyle(cad, ref);
    return ref;
}

// Half the spacing of one direction: from the spacing box when its value is not 0, else half
// a cell of the room's extent.
double halfSpacing(const std::string& box, double extent, int count, int scale) {
    // A typed spacing is divided by 2·scale: "240" at scale 2 gives 60. Otherwise the extent is
    // split into equal cells: 600 over 3 gives 100.
    const double typed = parseLeadingNumber(box);
    if (typed != 0)
        return typed / (2.0 * scale);
    return extent / (2.0 * count);
}

} // namespace

// Only the captions "50" and "100" give a scale, 1 and 2; any other caption gives none.
std::optional<int> layoutScale(const std::string& scaleCaption) {
    if (scaleCaption == "50")
        return 1;
    if (scaleCaption == "100")
        return 2;
    return std::nullopt;
}

// The corners may come in any order, and counts below 1 are used as 1. Positions lie at odd
// multiples of the half spacing from the lower corner, rounded to two decimals, and x advances in
// the outer loop. Example: width 600 with three across gives x offsets 100, 300 and 500.
std::vector<Point> gridPositions(Point s, Point r, const LayoutChoice& choice, int scale) {
    const double dx = std::fabs(r.x - s.x), dy = std::fabs(r.y - s.y);
    const Point lower{std::min(s.x, r.x), std::min(s.y, r.y)};
    const int across = std::max(choice.across, 1), along = std::max(choice.along, 1);
    const double hx = halfSpacing(choice.spacingAcross, dx, across, scale);
    const double hy = halfSpacing(choice.spacingAlong, dy, along, scale);
    std::vector<Point> out;
    out.reserve(size_t(across) * size_t(along));
    for (int i = 1; i <= across; ++i)
        for (int j = 1; j <= along; ++j)
            out.push_back({roundHalfEven(lower.x + (2 * i - 1) * hx, 2),
                           roundHalfEven(lower.y + (2 * j - 1) * hy, 2)});
    return out;
}

// Failed inserts are skipped. Each placed luminaire's first attribute is shown with the label. The
// optional calculation text is written once, after all inserts, and the drawing is redrawn once.
std::vector<EntityId> layGrid(Cad& cad, Point s, Point r, const LayoutChoice& choice, int scale) {
    std::vector<EntityId> out;
    for (const Point p : gridPositions(s, r, choice, scale)) {
        const EntityId ref = insertLuminaire(cad, p, choice);
        if (!ref)
            continue;
        // The attribute keeps the place and angle its definition gives it.
        if (const EntityId attr = cad.cadFirstAttrib(ref)) {
            cad.cadSetAttribHidden(attr, false);
            cad.cadSetAttribValue(attr, choice.label);
        }
        out.push_back(ref);
    }
    if (choice.simpleCalculation)
        writeSimpleCalculation(cad, s, r, scale);
    cad.cadRedraw();
    return out;
}

void writeSimpleCalculation(Cad& cad, Point s, Point r, int scale) {
    const double dx = std::fabs(r.x - s.x), dy = std::fabs(r.y - s.y);
    // Sides are rounded to whole units, then multiplied by scale/100. Example: width 400 and
    // height 300 at scale 1 give 4 and 3, area 12, and a second line "Alanx12W=12x12=144W".
    const double a = roundHalfEven(dx, 0) * scale / 100, b = roundHalfEven(dy, 0) * scale / 100;
    const double area = roundHalfEven(a * b, 2);
    // The text is placed relative to s, not the lower corner; the second line goes 14 units below
    // the first, both with height 8.
    const Point at{s.x + dx / 4, s.y - 3 * dy / 4};
    cad.cadAddText("Alan=axb=" + formatNumber(a) + "x" + formatNumber(b) + "=" +
                       formatNumber(area) + " m2",
                   at.x, at.y, 8);
    cad.cadAddText("Alanx12W=" + formatNumber(area) + "x" + "12=" + formatNumber(12 * area) + "W",
                   at.x, at.y - 14, 8);
}

// The outline's vertices become the selection polygon. Polylines on the columns layer (name
// trimmed, case ignored) inside it, other than the outline itself, are subtracted from its area
// and perimeter. The selection is cleared before and after.
OutlineRoom measureOutline(Cad& cad, EntityId outline, int scale) {
    OutlineRoom room;
    const int count = cad.cadVertexCount(outline);
    cad.cadUnselectAll();
    cad.cadClearVertices();
    for (int i = 0; i < count; ++i) {
        const Point v = cad.cadGetVertex(outline, i);
        cad.cadAddVertex(v.x, v.y);
    }
    cad.cadSelectByPolygon2(true);
    double columnArea = 0, columnPerimeter = 0;
    const Drawing& d = cad.drawing();
    for (size_t i = 0; i < cad.cadSelectedCount(); ++i) {
        const EntityId id = cad.cadSelectedEntity(i);
        const Entity* e = d.entity(id);
        if (!e || id == outline || !e->tryAs<PolylineGeom>())
            continue;
        const std::string name = cad.cadLayerName(cad.cadEntityLayerId(id));
        if (!equalsIgnoreCase(trimBlanks(name), layer::kColumns))
            continue;
        columnArea += cad.cadPolylineArea(id) / 10000;
        columnPerimeter += cad.cadPolylineLength(id) / 100;
    }
    cad.cadUnselectAll();
    room.netArea = cad.cadPolylineArea(outline) / 10000 - columnArea;
    // The outline length is rounded, reduced by the columns' perimeter, and rounded again.
    room.perimeter = static_cast<int>(
        roundHalfEven(roundHalfEven(cad.cadPolylineLength(outline) / 100, 0) - columnPerimeter, 0));
    room.reference = count > 0 ? cad.cadGetVertex(outline, 0) : Point{};
    // Width and length are both the side of a square with the net area: 16 gives 4. A negative
    // area counts as 0.
    room.width = room.length = roundHalfEven(std::sqrt(std::max(room.netArea, 0.0)), 2);
    // Scale 2 doubles width, length and perimeter, but not the net area.
    if (scale == 2) {
        room.width *= 2;
        room.length *= 2;
        room.perimeter *= 2;
    }
    // The vertex mean; a closed outline counts its first vertex once, and so does an open one
    // whose last vertex repeats the first.
    const int k = count + (cad.cadPolylineClosed(outline) ? 1 : 0);
    // Closed outline with 4 vertices: k = 5, sums vertices 0 to 3 and divides by 4. An open
    // outline of 4 distinct vertices: k = 4, only vertices 0 to 2 are summed, divided by 3. With
    // fewer than two the centre is the first vertex, or the origin when there is none.
    if (k >= 2) {
        Point sum{0, 0};
        for (int i = 0; i <= k - 2 && i < count; ++i) {
            const Point v = cad.cadGetVertex(outline, i);
            sum.x += v.x;
            sum.y += v.y;
        }
        room.centre = {sum.x / (k - 1), sum.y / (k - 1)};
    } else {
        room.centre = room.reference;
    }
    return room;
}

std::vector<EntityId> layAtCentre(Cad& cad, Point centre, const LayoutChoice& choice) {
    std::vector<EntityId> out;
    const double angle = choice.angleDegrees * kPi / 180;
    // across × along copies are inserted, all at the same centre point.
    const int n = std::max(choice.across, 1) * std::max(choice.along, 1);
    for (int i = 0; i < n; ++i) {
        const EntityId ref = insertLuminaire(cad, centre, choice);
        if (!ref)
            continue;
        if (const EntityId attr = cad.cadFirstAttrib(ref)) {
            cad.cadSetAttribAngle(attr, 0);
            cad.cadSetAttribHidden(attr, false);
            // The label is placed at luminaireLabelPoint for the layout angle and set upright
            // (angle 0).
            cad.cadSetAttribPoint(attr, luminaireLabelPoint(centre, angle));
            cad.cadSetAttribValue(attr, choice.label);
        }
        out.push_back(ref);
    }
    cad.cadRedraw();
    return out;
}

// Selected line entities are guides and selected block references are luminaires; other entities
// are ignored. Exactly one guide is needed. The answer must not exceed the selected luminaire
// count, which is also the default.
bool distributeAlongGuide(Cad& cad, Interaction& ui) {
    std::vector<EntityId> guides, luminaires;
    const Drawing& d = cad.drawing();
    for (size_t i = 0; i < cad.cadSelectedCount(); ++i) {
        const EntityId id = cad.cadSelectedEntity(i);
        const Entity* e = d.entity(id);
        if (!e)
            continue;
        if (e->tryAs<LineGeom>())
            guides.push_back(id);
        else if (e->tryAs<InsertGeom>())
            luminaires.push_back(id);
    }
    auto clear = [&] {
        cad.cadUnselectAll();
        cad.cadRedraw();
    };
    if (guides.empty()) {
        ui.message("Seçili klavuz çizgisi yok.Çoklu Çizgi komutu ile bir klavuz çizgi "
                   "oluşturunuz.İşlem sonlandırılacak.");
        clear();
        return false;
    }
    if (guides.size() > 1) {
        ui.message("Seçili " + std::to_string(guides.size()) +
                   " adet klavuz çizgisi var. Ancak bir adet klavuz çizgisi ile "
                   "çalışabilirsiniz.İşlem sonlandırılacak.");
        clear();
        return false;
    }
    const size_t n = luminaires.size();
    const auto answer = ui.input("Seçili 1 adet klavuz çizgisi ve " + std::to_string(n) +
                                     " adet armatür var. Kaç adedi yerleştirilsin?",
                                 "Armatür Yerleştirme", std::to_string(n));
    if (!answer || trimBlanks(*answer).empty()) {
        clear();
        return false;
    }
    const double wanted = parseLeadingNumber(*answer);
    // Checked before rounding down: with 3 selected, "3.5" is refused even though it would place
    // 3.
    if (wanted > double(n)) {
        ui.message("Seçili armatür " + std::to_string(n) +
                   " adet ve yerleştirilmesi istenen armatür " + formatNumber(wanted) +
                   " adet. Bu yüzden işlem sonlandırılacak. Lütfen doğru seçim yapıp öyle "
                   "deneyiniz.");
        // This path cancels the command instead of clearing the selection.
        cad.cadCancelCommand();
        return false;
    }
    // No whole number of luminaires to place (0, negative or a fraction below 1): nothing
    // moves.
    const long m = static_cast<long>(std::floor(wanted));
    if (m < 1) {
        clear();
        return false;
    }
    const EntityId line = guides.front();
    const Point start = cad.cadLineStart(line), end = cad.cadLineEnd(line);
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    const double a = roundedAngle(start, end);
    // The luminaires go to the centres of m equal parts of the guide. Length 600 with m = 3 puts
    // them at 100, 300 and 500 from the start.
    const float h = static_cast<float>(length / (2.0 * double(m)));
    cad.cadUnselectAll();
    Point p = start;
    for (long i = 1; i <= m; ++i) {
        p = polarPoint(a, i == 1 ? h : 2 * h, p);
        // Luminaires are taken in selection order, and each one is moved so that its insertion
        // point lands on the next position.
        const EntityId ref = luminaires[size_t(i - 1)];
        const Point at = cad.cadInsertPoint(ref);
        cad.cadMoveEntity(ref, p.x - at.x, p.y - at.y);
    }
    // The guide line is erased once the luminaires are placed.
    cad.cadEraseEntity(line);
    cad.cadRedraw();
    return true;
}

namespace {

struct SelectionCounts {
    // anyLuminaire counts every block whose name ends in "Armatür"; the other three fields count
    // each block at most once, sockets first.
    int sockets = 0, luminaires = 0, switches = 0, anyLuminaire = 0;
};

SelectionCounts countSelection(Cad& cad) {
    SelectionCounts c;
    const Drawing& d = cad.drawing();
    for (size_t i = 0; i < cad.cadSelectedCount(); ++i) {
        const Entity* e = d.entity(cad.cadSelectedEntity(i));
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        if (!ins)
            continue;
        // Block names are trimmed, then matched by their ending, ignoring case.
        const std::string name(trimBlanks(cad.cadBlockName(ins->block)));
        const bool luminaire = endsWithIgnoreCase(name, "Armatür");
        if (luminaire)
            ++c.anyLuminaire;
        if (endsWithIgnoreCase(name, "Priz"))
            ++c.sockets;
        else if (luminaire)
            ++c.luminaires;
        else if (endsWithIgnoreCase(name, "Anahtar"))
            ++c.switches;
    }
    return c;
}

// Rounds up: 17 items at 8 per circuit give 3.
int circuitsFor(double items, double perCircuit) {
    return static_cast<int>(std::ceil(items / perCircuit));
}

} // namespace

void countLuminaires(Cad& cad, Interaction& ui) {
    // With fewer than 20 selected entities only kNoAreaMessage is shown. The command is cancelled
    // in both cases.
    if (cad.cadSelectedCount() < 20) {
        ui.message(kNoAreaMessage);
    } else {
        // Example: 20 luminaires suggest ceil(20 / 8) = 3 circuits.
        const int n = countSelection(cad).anyLuminaire;
        ui.message(std::to_string(n) + " adet armatür var bunlar için " +
                   std::to_string(circuitsFor(n, 8)) + " adet linye önerilir.");
    }
    cad.cadCancelCommand();
}

void countSockets(Cad& cad, Interaction& ui) {
    if (cad.cadSelectedCount() < 20) {
        ui.message(kNoAreaMessage);
    } else {
        const SelectionCounts c = countSelection(cad);
        // Three socket circuits at least, one more for every further six sockets.
        const int socketCircuits = 3 + std::max(0, circuitsFor(c.sockets - 3, 6));
        const int lightCircuits = circuitsFor(c.luminaires, 8);
        // The message lines are separated by "\r\n".
        ui.message(std::to_string(c.sockets) + " adet priz var\r\n" + std::to_string(c.luminaires) +
                   " adet armatür var\r\n" + std::to_string(c.switches) + " adet Anahtar var\r\n" +
                   "Toplamda " + std::to_string(socketCircuits + lightCircuits) +
                   " adet linye önerilir.");
    }
    cad.cadCancelCommand();
}

} // namespace dvp
