// Text commands: a single-line text (insertion point, height, angle, then the text) and a
// multi-line text in a rectangle.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"

namespace dvp {

namespace {

// Text height when neither the style nor the user gives one (drawing units).
constexpr double kDefaultTextHeight = 2.5;

// The current style's fixed height, or 0 when the height is given per text.
double styleHeight(CommandContext& c) {
    // When the current style is not found, 0 is returned, so the height is asked for as if the
    // style set none.
    const TextStyle* st = c.drawing().textStyle(c.drawing().currentTextStyle());
    return st ? st->height : 0;
}

class TextCommand : public Command {
public:
    void start(CommandContext& c) override { c.ask(makePrompt(c, Str::TextStart, Expect::Point)); }

    // Insertion sets both the position and the align point. A style with a fixed height skips the
    // height prompt and goes straight to the angle.
    void point(CommandContext& c, Point p) override {
        switch (m_step) {
        case Step::Insertion:
            m_t.position = m_t.alignPoint = p;
            c.reportPoint(2, p);
            if (const double h = styleHeight(c); h > 0) {
                m_t.height = h;
                askAngle(c);
            } else {
                askHeight(c);
            }
            break;
        case Step::Height:
            // A point given for the height sets it to that point's distance from the insertion
            // point.
            setHeight(c, distance(m_t.position, p));
            break;
        case Step::Angle:
            c.reportPoint(1, p);
            // A point given for the angle sets it to the direction from the insertion point to
            // that point.
            setAngle(c, angleOf(m_t.position, p));
            break;
        default:
            invalid(c);
        }
    }

    void value(CommandContext& c, double v) override {
        if (m_step == Step::Height)
            setHeight(c, v);
        else if (m_step == Step::Angle)
            setAngle(c, v);
        else
            invalid(c);
    }

    void enter(CommandContext& c) override {
        // Enter accepts the default shown in the prompt: the current height (2.5 unless the style
        // gave one) or the current rotation.
        if (m_step == Step::Height)
            setHeight(c, m_t.height);
        else if (m_step == Step::Angle)
            setAngle(c, m_t.rotation);
        else if (m_step == Step::Text)
            c.cancel();
        else
            c.cancel();
    }

    void text(CommandContext& c, const std::string& t) override {
        if (m_step != Step::Text) {
            invalid(c);
            return;
        }
        // An empty text cancels, so no empty entity is added.
        if (t.empty()) {
            c.cancel();
            return;
        }
        m_t.text = t;
        m_t.style = c.drawing().currentTextStyle();
        // The style's width factor is used when it is positive, and 1 otherwise. When the style is
        // not found, the value the TextGeom already holds is kept.
        if (const TextStyle* st = c.drawing().textStyle(m_t.style))
            m_t.widthFactor = st->widthFactor > 0 ? st->widthFactor : 1;
        Entity e;
        e.geom = m_t;
        c.add(std::move(e));
        c.finish();
    }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_step == Step::Height || m_step == Step::Angle)
            out.addSegment(m_t.position, cursor);
    }

private:
    enum class Step { Insertion, Height, Angle, Text };

    void askHeight(CommandContext& c) {
        m_step = Step::Height;
        Prompt p = makePrompt(c, Str::TextHeight, Expect::Distance, m_t.position);
        // The prompt text is filled with the current height so that the user sees the value Enter
        // would accept.
        p.text = fillText(p.text, {numberText(m_t.height)});
        c.ask(std::move(p));
    }
    void setHeight(CommandContext& c, double h) {
        // Written as !(h > 0) so that zero, negative values and NaN are all rejected.
        if (!(h > 0)) {
            invalid(c);
            return;
        }
        m_t.height = h;
        askAngle(c);
    }
    void askAngle(CommandContext& c) {
        m_step = Step::Angle;
        Prompt p = makePrompt(c, Str::TextAngle, Expect::Angle, m_t.position);
        // The current rotation is shown in degrees as the default for Enter.
        p.text = fillText(p.text, {numberText(degrees(m_t.rotation))});
        c.ask(std::move(p));
    }
    void setAngle(CommandContext& c, double a) {
        m_t.rotation = a;
        m_step = Step::Text;
        Prompt p = makePrompt(c, Str::EnterText, Expect::Text);
        p.dialog = true;
        p.dialogTitle = c.text(Str::NameText);
        c.ask(std::move(p));
    }

    Step m_step = Step::Insertion;
    // Starts with the default height, so the height prompt and Enter have a value before any style
    // or user input.
    TextGeom m_t = [] {
        TextGeom t;
        t.height = kDefaultTextHeight;
        return t;
    }();
};

class MTextCommand : public Command {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::MTextCorner, Expect::Point));
    }

    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            c.ask(makePrompt(c, Str::MTextOtherCorner, Expect::Point, p));
            return;
        }
        // A second corner with the same x as the first is rejected because the box would have zero
        // width; equal y is allowed.
        if (std::abs(p.x - m_first->x) <= 0) {
            invalid(c);
            return;
        }
        c.reportPoint(1, p);
        m_second = p;
        Prompt pr = makePrompt(c, Str::EnterText, Expect::Text);
        pr.dialog = true;
        pr.dialogTitle = c.text(Str::NameMText);
        c.ask(std::move(pr));
    }

    void text(CommandContext& c, const std::string& t) override {
        if (!m_second || t.empty()) {
            c.cancel();
            return;
        }
        // Line breaks of the dialog become the paragraph code of multi-line texts.
        std::string coded;
        // Carriage returns are dropped and each newline becomes \P, so "a\r\nb" is stored as a\Pb.
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r')
                continue;
            if (t[i] == '\n')
                coded += "\\P";
            else
                coded += t[i];
        }
        MTextGeom m;
        // The position is the box's top-left corner: corners (5,1) and (2,4) give position (2,4)
        // and width 3.
        m.position = {std::min(m_first->x, m_second->x), std::max(m_first->y, m_second->y)};
        m.width = std::abs(m_second->x - m_first->x);
        const double h = styleHeight(c);
        // The height is the style's fixed height, or the default when the style gives none.
        m.height = h > 0 ? h : kDefaultTextHeight;
        m.attachment = 1;
        m.style = c.drawing().currentTextStyle();
        m.text = coded;
        Entity e;
        e.geom = std::move(m);
        c.add(std::move(e));
        c.finish();
    }

    void enter(CommandContext& c) override { c.cancel(); }

    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (!m_first || m_second)
            return;
        const Point a = *m_first;
        // Draws the box spanned by the first corner and the cursor, edge by edge round its four
        // corners.
        const Point k[4] = {a, {cursor.x, a.y}, cursor, {a.x, cursor.y}};
        for (int i = 0; i < 4; ++i)
            out.addSegment(k[i], k[(i + 1) % 4]);
    }

private:
    std::optional<Point> m_first, m_second;
};

} // namespace

void registerTextCommands(CommandRegistry& r) {
    // The text commands are registered with the aliases DT and MT.
    r.add(cmd::Text, Str::NameText, [] { return std::make_unique<TextCommand>(); }, {"DT"});
    r.add(cmd::MText, Str::NameMText, [] { return std::make_unique<MTextCommand>(); }, {"MT"});
}

} // namespace dvp
