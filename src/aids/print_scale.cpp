// The project scale and the print area (see print_scale.h).
#include "aids/print_scale.h"

#include <cmath>
#include <vector>

#include "engine/numbers.h"
#include "engine/undo.h"
#include "model/layers.h"

namespace dvp {

namespace {

// Height of the two paper-size texts that measurePrintArea writes, in drawing units.
constexpr double kAreaTextHeight = 25;

// The width (the side nearer the horizontal) and height of a rectangle, or nothing: the
// engine's rectangles, and closed polylines of four corners at right angles.
std::optional<std::pair<double, double>> rectangleSides(const Entity& e) {
    if (const auto* r = e.tryAs<RectangleGeom>())
        return std::pair{r->width, r->height};
    const auto* p = e.tryAs<PolylineGeom>();
    if (!p)
        return std::nullopt;
    std::vector<Point> v;
    for (const Vertex& x : p->vertices)
        if (x.bulge == 0)
            v.push_back(x.p);
        else
            return std::nullopt;
    if (v.size() == 5 && distance(v.front(), v.back()) < 1e-9)
        v.pop_back();
    else if (!p->closed)
        return std::nullopt;
    if (v.size() != 4)
        return std::nullopt;
    const Vec a = v[1] - v[0], b = v[2] - v[1], c = v[3] - v[2], d = v[0] - v[3];
    const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    if (la <= 0 || lb <= 0)
        return std::nullopt;
    // Right angle test: the dot product may be at most 1e-6 of the two lengths multiplied
    // together, so the test does not depend on the drawing's size. Only three corners are tested
    // because once three sides turn at right angles and the four sides close, the fourth corner is
    // square as well.
    const auto square = [](Vec u, Vec w) {
        return std::abs(u.x * w.x + u.y * w.y) <=
               1e-6 * std::hypot(u.x, u.y) * std::hypot(w.x, w.y);
    };
    if (!square(a, b) || !square(b, c) || !square(c, d))
        return std::nullopt;
    return std::abs(a.x) >= std::abs(a.y) ? std::pair{la, lb} : std::pair{lb, la};
}

// Call only after rectangleSides has accepted e, which ensures a rectangle or a polyline with
// vertices. For a polyline the result is the midpoint of the vertices' bounding box, and for any
// rectangle, rotated or not, that midpoint is its centre.
Point centreOf(const Entity& e) {
    if (const auto* r = e.tryAs<RectangleGeom>())
        return r->centre;
    const auto& vs = e.as<PolylineGeom>().vertices;
    Point lo = vs.front().p, hi = vs.front().p;
    for (const Vertex& x : vs) {
        lo = {std::min(lo.x, x.p.x), std::min(lo.y, x.p.y)};
        hi = {std::max(hi.x, x.p.x), std::max(hi.y, x.p.y)};
    }
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

} // namespace

bool changeProjectScale(Cad& cad, ProgramState& state, Interaction& ui) {
    bool scaled = false;
    // Projects that already hold installation entities are refused. selectInstallation selects
    // those entities as it counts them.
    if (selectInstallation(cad) > 0) {
        ui.message(kScaleRefused);
    } else {
        const int setting = cad.cadDrawingScale();
        const char* question = setting == 1   ? kScaleToHundred
                               : setting == 2 ? kScaleToFifty
                                              : nullptr;
        if (question && ui.message(question, kScaleTitle, Buttons::YesNo, Icon::Question,
                                   Answer::No) == Answer::Yes) {
            // Which way to scale depends only on the caption, so any caption other than "50" or
            // "100" leaves the drawing unchanged. From "50" every entity is halved about the
            // origin and the caption becomes "100"; otherwise every entity is doubled and the
            // caption becomes "50". The Transaction turns the whole change into one undo step.
            const bool toHundred = state.scaleCaption == "50";
            if (toHundred || state.scaleCaption == "100") {
                Transaction tr(cad.drawing(), "Ölçek");
                std::vector<EntityId> all;
                // The handles are collected first so that the drawing is not scaled while
                // forEachEntity is still walking it.
                cad.drawing().forEachEntity([&](const Entity& e) { all.push_back(e.handle); });
                for (EntityId e : all)
                    cad.cadScaleEntity(e, {0, 0}, toHundred ? 0.5 : 2);
                state.scaleCaption = toHundred ? "100" : "50";
                cad.cadSetDrawingScale(toHundred ? 2 : 1);
                scaled = true;
            }
        }
    }
    // Runs on every path, including refusal and a No answer.
    cad.cadZoomExtents();
    return scaled;
}

PaperSize paperSizeOf(double width, double height) {
    // Each side is divided by 50 and rounded half to even, then multiplied by 10 to give
    // millimetres in whole centimetres. For example, 1480 × 1050 gives 29.6 → 30 → 300 and 21 →
    // 210, and 1025 gives 20.5 → 20 → 200.
    return {static_cast<int>(10 * roundHalfEven(width / 50)),
            static_cast<int>(10 * roundHalfEven(height / 50))};
}

bool measurePrintArea(Cad& cad, Interaction& ui) {
    cad.cadSetPrompt("");
    const size_t selected = cad.cadSelectedCount();
    if (selected > 1) {
        ui.message("Birden fazla seçili çizim elemanı var.\nLütfen yazdırma alanını gösteren bir "
                   "dikdörtgen seçiniz.");
        cad.cadCancelCommand();
    }
    if (selected == 0) {
        ui.message("Eni boyu hesaplanacak seçili bir dikdörtgen yok.\nLütfen yazdırma alanını "
                   "gösteren bir dikdörtgen çizin.\nOnu seçtikten sonra tekrar deneyin.");
        cad.cadCancelCommand();
        return false;
    }
    const Entity* e = cad.drawing().entity(cad.cadSelectedEntity(0));
    // An entity that is not a rectangle, or no entity at all, ends the command without a message.
    const auto sides = e ? rectangleSides(*e) : std::nullopt;
    if (!sides)
        return false;
    const Point c = centreOf(*e);
    const PaperSize paper = paperSizeOf(sides->first, sides->second);
    const std::string w = formatNumber(paper.width), h = formatNumber(paper.height);
    ui.message("Yazdırma alanı kağıt boyutu mm olarak\ndikey=" + w + " x " + h +
               " veya \nyatay=" + h + " x " + w);
    // The selection is cleared and the command cancelled before the Transaction opens, so the undo
    // step holds only the two texts.
    cad.cadCancelCommand();
    cad.cadUnselectAll();
    Transaction tr(cad.drawing(), "Yazdırma Alanı");
    // 2.5 × paper.width is about half the rectangle's width (paper.width ≈ width / 5), so x lies
    // 250 units left of the right edge and y is the bottom edge. A 1500 × 1000 rectangle centred
    // at (0,0) gives paper 300 × 200, x = 500 and y = -500, and the texts go at -550 and -600.
    const double x = c.x + 2.5 * paper.width - 250;
    const double y = c.y - 2.5 * paper.height;
    cad.cadAddText("dikey=" + w + " x " + h, x, y - 50, kAreaTextHeight);
    cad.cadAddText("yatay=" + h + " x " + w, x, y - 100, kAreaTextHeight);
    cad.cadRedraw();
    return true;
}

} // namespace dvp
