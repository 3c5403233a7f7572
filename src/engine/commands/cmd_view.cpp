// View commands: zoom to a window, to the whole drawing, back to the previous view, real-time
// zoom by dragging, panning; and the mode switches (object snap, grid, snap to grid, polar
// tracking, crosshair, grips). They run in the middle of other commands.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"

namespace dvp {

namespace {

// Real-time zoom: dragging this many pixels up doubles the scale.
constexpr double kPixelsPerDoubling = 100;

// Base of every command in this file. Each one can run while another command waits, and none opens
// an undo step.
class ViewCommand : public Command {
public:
    bool transparent() const override { return true; }
    bool usesUndoStep() const override { return false; }
};

class ZoomWindowCommand : public ViewCommand {
public:
    void start(CommandContext& c) override { c.ask(makePrompt(c, Str::ZoomCorner, Expect::Point)); }
    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            // The first corner is reported with step 2 and the second with step 1. The second
            // corner can come from a click or from releasing a drag.
            c.reportPoint(2, p);
            Prompt pr = makePrompt(c, Str::ZoomOtherCorner, Expect::Point, p);
            pr.dragRelease = true;
            c.ask(std::move(pr));
            return;
        }
        Box b;
        b.add(*m_first);
        b.add(p);
        // Only a box made from two identical points is refused; a box with zero width but some
        // height still zooms.
        if (b.width() <= 0 && b.height() <= 0) {
            invalid(c);
            return;
        }
        // The current view is saved before the change so that ZoomPrevious can return to it.
        c.pushView();
        c.cad().view().zoomToBox(b, 0);
        c.repaint();
        c.reportPoint(1, p);
        c.finish();
    }
    // Enter at either corner cancels the command instead of finishing it.
    void enter(CommandContext& c) override { c.cancel(); }
    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_first)
            out.selectionBox = Preview::Box{*m_first, cursor, false};
    }

private:
    std::optional<Point> m_first;
};

class ZoomExtentsCommand : public ViewCommand {
public:
    void start(CommandContext& c) override {
        const Box b = c.drawing().extents();
        // In an empty drawing, the view and the zoom history are left as they are.
        if (!b.empty()) {
            c.pushView();
            c.cad().view().zoomToBox(b);
            c.repaint();
        }
        c.finish();
    }
};

class ZoomPreviousCommand : public ViewCommand {
public:
    void start(CommandContext& c) override {
        // popView's result is ignored, so the command finishes even when there is no earlier view.
        c.popView();
        c.finish();
    }
};

class ZoomRealtimeCommand : public ViewCommand {
public:
    void start(CommandContext& c) override {
        c.ask(makePrompt(c, Str::ZoomRealtime, Expect::Point));
    }
    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            Prompt pr = makePrompt(c, Str::ZoomRealtime, Expect::Point, p);
            pr.dragRelease = true;
            c.ask(std::move(pr));
            return;
        }
        ViewTransform& v = c.cad().view();
        // Example: 100 pixels upwards gives a factor of 2, and 100 pixels downwards gives 0.5. The
        // zoom is centred on the middle of the view.
        const double up = (p.y - m_first->y) * v.scale(); // pixels dragged upwards
        c.pushView();
        v.zoomAt(std::pow(2.0, up / kPixelsPerDoubling), {v.width() / 2.0, v.height() / 2.0});
        c.repaint();
        // Clearing the first point starts a new drag, so real-time zoom keeps going until Enter,
        // which finishes through Command::enter.
        m_first.reset();
        c.ask(makePrompt(c, Str::ZoomRealtime, Expect::Point));
    }

private:
    std::optional<Point> m_first;
};

class PanCommand : public ViewCommand {
public:
    void start(CommandContext& c) override { c.ask(makePrompt(c, Str::PanBase, Expect::Point)); }
    void point(CommandContext& c, Point p) override {
        if (!m_first) {
            m_first = p;
            c.reportPoint(2, p);
            Prompt pr = makePrompt(c, Str::PanSecond, Expect::Point, p);
            pr.dragRelease = true;
            c.ask(std::move(pr));
            return;
        }
        // The drawing point under the base goes under the second point.
        ViewTransform& v = c.cad().view();
        const Point centre = v.centre();
        // Example: base (10,10) and second point (15,10) move the centre 5 units to the left at
        // the same scale. This change is not pushed onto the zoom history.
        v.setView({centre.x - (p.x - m_first->x), centre.y - (p.y - m_first->y)}, v.scale());
        c.repaint();
        c.reportPoint(1, p);
        c.finish();
    }
    void enter(CommandContext& c) override { c.finish(); }
    void preview(CommandContext&, Point cursor, Preview& out) override {
        if (m_first)
            out.addSegment(*m_first, cursor);
    }

private:
    std::optional<Point> m_first;
};

// A switch of the view settings, done at once.
class ToggleCommand : public ViewCommand {
public:
    explicit ToggleCommand(void (*flip)(Cad&)) : m_flip(flip) {}
    void start(CommandContext& c) override {
        m_flip(c.cad());
        c.repaint();
        c.finish();
    }
    // Enter on an empty command line does not flip the setting again.
    bool repeatable() const override { return false; }

private:
    void (*m_flip)(Cad&);
};

CommandFactory toggle(void (*flip)(Cad&)) {
    // The lambdas passed in have no captures, so each converts to the plain function pointer
    // stored here.
    return [flip] { return std::make_unique<ToggleCommand>(flip); };
}

} // namespace

void registerViewCommands(CommandRegistry& r) {
    r.add(cmd::ZoomWindow, Str::NameZoom, [] { return std::make_unique<ZoomWindowCommand>(); },
          {"ZW"});
    r.add(cmd::ZoomExtents, Str::NameZoom, [] { return std::make_unique<ZoomExtentsCommand>(); },
          {"ZE"});
    r.add(cmd::ZoomPrevious, Str::NameZoom, [] { return std::make_unique<ZoomPreviousCommand>(); },
          {"ZP"});
    r.add(cmd::ZoomRealtime, Str::NameZoom, [] { return std::make_unique<ZoomRealtimeCommand>(); },
          {"ZR"});
    r.add(cmd::Pan, Str::NamePan, [] { return std::make_unique<PanCommand>(); }, {"P"});
    r.add(cmd::ObjectSnapToggle, Str::NameDrawingAids, toggle([](Cad& c) {
              ViewSettings& s = c.settings();
              s.objectSnapOn = !s.objectSnapOn;
              // Turning object snap on with no snap modes set falls back to snap::Standard.
              if (s.objectSnapOn && s.snapModes == 0)
                  s.snapModes = snap::Standard;
          }));
    r.add(cmd::GridToggle, Str::NameDrawingAids,
          toggle([](Cad& c) { c.settings().gridShown = !c.settings().gridShown; }));
    r.add(cmd::SnapToggle, Str::NameDrawingAids,
          toggle([](Cad& c) { c.settings().snapToGrid = !c.settings().snapToGrid; }));
    r.add(cmd::PolarToggle, Str::NameDrawingAids,
          toggle([](Cad& c) { c.settings().polarOn = !c.settings().polarOn; }));
    r.add(cmd::CrosshairToggle, Str::NameDrawingAids,
          toggle([](Cad& c) { c.cadSetParam("crosshair", c.settings().crosshair ? 0 : 1); }));
    r.add(cmd::Grips, Str::NameDrawingAids,
          toggle([](Cad& c) { c.cadSetParam("grips", c.settings().grips ? 0 : 1); }));
}

} // namespace dvp
