// Texts: single-line texts with their alignment, width factor and oblique angle, and
// multi-line texts with their inline formats, wrapped to the reference width. Glyphs are
// drawn from a font at a reference size through a transform, scaled so that the capital
// letters are exactly the text height (the height of a CAD text is its cap height).
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "render/font_map.h"
#include "render/frame_painter.h"
#include "render/render_caches.h"
#include "render/text_codes.h"

namespace dvp::render {

namespace {

// Baseline-to-baseline distance of multi-line texts, in text heights at spacing factor 1.
constexpr double kLineSpacing = 5.0 / 3.0;
// Texts taller than this many pixels are beyond any use on the screen (and their glyph
// outlines would strain the rasteriser): they are not drawn.
constexpr double kMaxTextPixels = 1e6;

QTransform toQt(const Affine& m) {
    return QTransform(m.a, m.d, m.b, m.e, m.c, m.f);
}

// Font pixels of the reference font (x right, y down, baseline at 0) → the text's own
// coordinates (drawing units, y up): `k` drawing units per font pixel vertically, `wf` the
// horizontal stretch, `oblique` the slant in radians, placed at (x0, y0).
Affine fontToText(double k, double wf, double oblique, double x0, double y0) {
    return {k * wf, -k * std::tan(oblique), x0, 0, -k, y0};
}

QString qstr(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

const MeasuredFont& FramePainter::fontFor(const TextRun& run, StyleId style) {
    FontChoice c;
    if (!run.font.empty()) {
        c = chooseFont(run.font);
    } else {
        const TextStyle* ts = styleOf(style);
        c = chooseFont(ts ? ts->font : std::string("txt"));
    }
    c.bold = c.bold || run.bold;
    c.italic = c.italic || run.italic;
    return m_caches.fonts.get(c);
}

QColor FramePainter::runColour(const TextRun& run, const ResolvedStyle& st,
                               const Placement& pl) const {
    if (run.colour < 0 || st.selected)
        return st.colour;
    if (run.colour == kColourByLayer)
        return st.layer
                   ? m_palette[static_cast<size_t>(std::clamp(std::abs(st.layer->colour), 0, 255))]
                   : st.colour;
    if (run.colour == kColourByBlock)
        return pl.reference ? pl.reference->colour : m_palette[7];
    return m_palette[static_cast<size_t>(std::clamp(run.colour, 1, 255))];
}

bool FramePainter::textTooSmall(double height, const std::array<Point, 4>& corners,
                                const ResolvedStyle& st, const Placement& pl) {
    const double px = std::abs(height) * pl.toDevice.meanScale();
    if (px > kMaxTextPixels)
        return true;
    if (!m_opt.levelOfDetail || px >= m_opt.minTextPixels)
        return false;
    // Too small to read: a line through the middle of the text's box shows where it is.
    const auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const Point a = pl.toDevice.apply(mid(corners[0], corners[3]));
    const Point b = pl.toDevice.apply(mid(corners[1], corners[2]));
    StrokePen pen;
    pen.colour = st.colour.rgba();
    pen.width = 1;
    m_stroker.setPen(pen);
    m_stroker.line({a.x, a.y}, {b.x, b.y});
    ++m_stats.textLines;
    return true;
}

void FramePainter::drawRun(const TextRun& run, const MeasuredFont& mf, const QColor& colour,
                           const Affine& fontToDevice, double x) {
    const QString s = qstr(run.text);
    m_p.setTransform(toQt(fontToDevice));
    m_p.setFont(mf.font);
    m_p.setPen(colour);
    m_p.drawText(QPointF(x, 0), s);
    if (run.underline || run.overline || run.strike) {
        const double w = mf.metrics.horizontalAdvance(s);
        QPen pen(colour, std::max(1.0, mf.metrics.lineWidth()));
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
        if (run.underline) {
            const double y = mf.metrics.underlinePos() + mf.metrics.lineWidth();
            m_p.drawLine(QPointF(x, y), QPointF(x + w, y));
        }
        if (run.overline) {
            const double y = -mf.capHeight * 1.2;
            m_p.drawLine(QPointF(x, y), QPointF(x + w, y));
        }
        if (run.strike) {
            const double y = -mf.capHeight / 2;
            m_p.drawLine(QPointF(x, y), QPointF(x + w, y));
        }
    }
}

void FramePainter::paintText(const TextGeom& t, const ResolvedStyle& st, const Placement& pl) {
    if (t.text.empty() || !(t.height > 0) || !std::isfinite(t.height))
        return;
    if (textTooSmall(t.height, textCorners(t), st, pl))
        return;
    const std::vector<TextRun> runs = decodeSingleLineText(t.text);
    // One font for the whole line (a single-line text has no inline font changes).
    const MeasuredFont& mf = fontFor(runs.front(), t.style);
    double advance = 0; // reference pixels
    for (const TextRun& r : runs)
        advance += mf.metrics.horizontalAdvance(qstr(r.text));
    if (advance <= 0)
        return;

    double height = t.height;
    double wf = t.widthFactor > 0 && std::isfinite(t.widthFactor) ? t.widthFactor : 1;
    double rotation = t.rotation;
    Point origin = t.position;
    double dx = 0, dy = 0; // from the anchor to the baseline's left end, text units
    const double span = distance(t.position, t.alignPoint);
    if ((t.halign == 3 || t.halign == 5) && span > 0) {
        // Aligned: the text fills the span keeping its proportions; fit: it keeps its
        // height and stretches.
        rotation = angleOf(t.position, t.alignPoint);
        const double natural = advance * height / mf.capHeight * wf;
        if (t.halign == 3)
            height *= span / natural;
        else
            wf *= span / natural;
    } else if (t.halign != 0 || t.valign != 0) {
        origin = t.alignPoint;
        const double width = advance * height / mf.capHeight * wf;
        if (t.halign == 1 || t.halign == 4)
            dx = -width / 2;
        else if (t.halign == 2)
            dx = -width;
        if (t.halign == 4)
            dy = -height / 2;
        else if (t.valign == 1)
            dy = mf.descent * height / mf.capHeight;
        else if (t.valign == 2)
            dy = -height / 2;
        else if (t.valign == 3)
            dy = -height;
    }
    const double k = height / mf.capHeight;
    const Affine m = fontToText(k, wf, t.oblique, dx, dy)
                         .then(Affine::rotation(rotation))
                         .then(Affine::translation({origin.x, origin.y}))
                         .then(pl.toDevice);
    m_stroker.flush();
    m_p.save();
    double x = 0;
    for (const TextRun& r : runs) {
        drawRun(r, mf, st.colour, m, x);
        x += mf.metrics.horizontalAdvance(qstr(r.text));
    }
    m_p.restore();
}

void FramePainter::paintMText(const MTextGeom& t, const ResolvedStyle& st, const Placement& pl) {
    if (t.text.empty() || !(t.height > 0) || !std::isfinite(t.height))
        return;
    if (textTooSmall(t.height, mtextCorners(t), st, pl))
        return;
    const TextStyle* ts = styleOf(t.style);
    const double baseWf = ts && ts->widthFactor > 0 ? ts->widthFactor : 1;
    const double baseOblique = ts ? ts->oblique : 0;
    const double spacing = t.lineSpacing > 0 ? t.lineSpacing : 1;

    // Lay the runs out in text units: x from the line's left end, lines top to bottom,
    // wrapping at word ends when the text has a reference width.
    struct Piece {
        const TextRun* run;
        const MeasuredFont* font;
        std::string text;
        double x = 0;      // text units
        double height = 0; // cap height, text units
        double wf = 1;
        double width = 0; // text units
    };
    struct Line {
        std::vector<Piece> pieces;
        double width = 0;
        double height = 0;
    };
    const std::vector<TextLine> parsed = decodeMultiLineText(t.text);
    std::vector<Line> lines;
    for (const TextLine& pl0 : parsed) {
        lines.emplace_back();
        for (const TextRun& run : pl0.runs) {
            const MeasuredFont& mf = fontFor(run, t.style);
            const double h =
                run.absoluteHeight > 0 ? run.absoluteHeight : t.height * run.heightFactor;
            const double wf = baseWf * run.widthFactor;
            const double unit = h / mf.capHeight * wf; // text units per reference pixel
            // Words keep their following blank, so that a wrapped line starts with a word.
            size_t start = 0;
            while (start < run.text.size()) {
                size_t end = run.text.find(' ', start);
                end = end == std::string::npos ? run.text.size() : end + 1;
                std::string word = run.text.substr(start, end - start);
                start = end;
                const double w = mf.metrics.horizontalAdvance(qstr(word)) * unit;
                Line* line = &lines.back();
                if (t.width > 0 && line->width > 0 && line->width + w > t.width * 1.0001) {
                    lines.emplace_back();
                    line = &lines.back();
                    if (word == " ")
                        continue;
                }
                Line& l = *line;
                if (!l.pieces.empty() && l.pieces.back().run == &run) {
                    l.pieces.back().text += word;
                    l.pieces.back().width += w;
                } else {
                    l.pieces.push_back({&run, &mf, word, l.width, h, wf, w});
                }
                l.width += w;
                l.height = std::max(l.height, h);
            }
        }
    }
    // Baselines: the first line's cap top at 0, then one line step per line.
    std::vector<double> baselines(lines.size());
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double h = lines[i].height > 0 ? lines[i].height : t.height;
        y = i == 0 ? -h : y - kLineSpacing * spacing * std::max(t.height, h);
        baselines[i] = y;
    }
    const double total = lines.empty() ? 0 : -baselines.back();
    const int att = std::clamp(t.attachment, 1, 9);
    const int col = (att - 1) % 3, row = (att - 1) / 3;
    const double shiftY = row == 0 ? 0 : row == 1 ? total / 2 : total;
    const Affine place = Affine::rotation(t.rotation)
                             .then(Affine::translation({t.position.x, t.position.y}))
                             .then(pl.toDevice);
    m_stroker.flush();
    m_p.save();
    for (size_t i = 0; i < lines.size(); ++i) {
        const double shiftX = col == 0 ? 0 : col == 1 ? -lines[i].width / 2 : -lines[i].width;
        for (const Piece& p : lines[i].pieces) {
            const double k = p.height / p.font->capHeight;
            const double oblique =
                p.run->hasOblique ? p.run->obliqueDegrees * kPi / 180 : baseOblique;
            const Affine m =
                fontToText(k, p.wf, oblique, p.x + shiftX, baselines[i] + shiftY).then(place);
            TextRun shown = *p.run;
            shown.text = p.text;
            drawRun(shown, *p.font, runColour(*p.run, st, pl), m, 0);
        }
    }
    m_p.restore();
}

} // namespace dvp::render
