// The luminaire layout tools and the lighting calculation on the session: `lamba` (a grid in a
// dragged room), `lambayam` (right press: a grid in a rectangle room; left press: a room
// outline, or spacing along a guide line when something is selected), the counting entries
// "Armatürleri Say" and "Prizleri Say", and the selections dialog's lighting services
// ("Özel Aydınlatma Hesabı Yap", the quick estimate, the room size for the spacing boxes).
#include <memory>

#include "calc/lighting.h"
#include "engine/commands/command_names.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/layer_names.h"
#include "model/layers.h"
#include "session/session.h"
#include "symbols/forms/ileti_form.h"

namespace dvp {

namespace {

// What the layout tools need from the session.
struct LayoutHooks {
    // Returns no value when the layout is cancelled.
    std::function<std::optional<LayoutChoice>()> dialog;
    // Query and set a tool button's down state by the tool's name.
    std::function<bool(const std::string&)> isDown;
    std::function<void(const std::string&, bool)> setDown;
    std::function<void()> repaint;
};

// The engine events of the three room tools: corners reported to `lamba` and `lambayam`, the
// drag's release, the rectangle and the outline polyline as they are added and when their
// commands end.
class LuminaireLayoutTool : public EventSink {
public:
    LuminaireLayoutTool(Cad& cad, Interaction& ui, ProgramState& state, LayoutHooks hooks)
        : m_cad(cad), m_ui(ui), m_state(state), m_hooks(std::move(hooks)) {}

    // The pen of the room tools: grips off, prompt cleared, the text layer and the text style
    // "Elektrik" current.
    void prepare() {
        // Turns grips off with the engine parameter "grips" set to 0.
        m_cad.cadSetParam("grips", 0);
        m_cad.cadSetPrompt("");
        // The text layer is made current only when the drawing has it.
        if (m_cad.cadLayerId(layer::kTexts))
            m_cad.cadSetCurrentLayerByName(layer::kTexts);
        useElectricalTextStyle(m_cad);
    }

    // The pick command's points arrive as `CommandPoint` events while "lamba" is down.
    void startDrag() {
        prepare();
        m_cad.cadRunCommand(cmd::PickPoint);
    }

    // Clearing `m_rectangle` and `areaPickActive` here means a rectangle that ends without
    // reported corners is erased in `rectangleEnded`.
    void startRectangle() {
        m_hooks.setDown("lambayam", true);
        m_cad.cadSetObjectSnapOn(true);
        prepare();
        m_rectangle = {};
        m_state.areaPickActive = false;
        m_cad.cadRunCommand(cmd::Rectangle);
    }

    // Left press on `lambayam`: the guide-line spacing when something is selected, else the
    // outline's polyline.
    void leftPress() {
        m_state.roomOutlineActive = false;
        if (m_cad.cadSelectedCount() > 0) {
            // One transaction wraps the whole distribution, so it undoes as one step.
            Transaction tr(m_cad.drawing(), "Armatürleri Yerleştir");
            distributeAlongGuide(m_cad, m_ui);
        } else {
            // The outline polyline is drawn on layer "0" and is erased once it has been used.
            m_cad.cadSetCurrentLayerByName("0");
            m_state.roomOutlineActive = true;
            m_state.pickedEntity = {};
            m_cad.cadRunCommand(cmd::Polyline);
        }
        // Both branches put the button back up.
        m_hooks.setDown("lambayam", false);
        m_hooks.repaint();
    }

    void onEngineEvent(const EngineEvent& e) override {
        switch (e.type) {
        // Corners count only for the command of the tool that is down: step 2 gives the reference
        // point and step 1 the second corner; `areaPickActive` records that at least one came.
        case EventType::CommandPoint:
            if ((equalsIgnoreCase(e.command, cmd::PickPoint) && m_hooks.isDown("lamba")) ||
                (equalsIgnoreCase(e.command, cmd::Rectangle) && m_hooks.isDown("lambayam"))) {
                m_state.areaPickActive = true;
                if (e.step == 2)
                    m_state.roomReferencePoint = e.world;
                else if (e.step == 1)
                    m_state.roomSecondCorner = e.world;
            }
            break;
        case EventType::EntityAdded:
            if (const Entity* ent = m_cad.drawing().entity(e.entity)) {
                // A polyline is taken as the outline only while the outline is active, and a
                // rectangle only while "lambayam" is down.
                if (m_state.roomOutlineActive && ent->tryAs<PolylineGeom>())
                    m_state.pickedEntity = e.entity;
                else if (m_hooks.isDown("lambayam") && ent->tryAs<RectangleGeom>())
                    m_rectangle = e.entity;
            }
            break;
        case EventType::MouseUp:
            if (e.button == button::Left && m_hooks.isDown("lamba"))
                dragReleased(e.world);
            break;
        // `commandEnded` reads `roomOutlineActive`, so the flag is cleared only after it returns.
        case EventType::CommandEnd:
            commandEnded(e.command);
            m_state.roomOutlineActive = false;
            break;
        case EventType::KeyDown:
            // Escape drops the outline flag so a later polyline is not taken as a room.
            if (e.key == key::Escape)
                m_state.roomOutlineActive = false;
            break;
        default:
            break;
        }
    }

private:
    // Every caller passes 1, used when the scale caption yields no scale.
    int scaleOr(int fallback) const { return layoutScale(m_state.scaleCaption).value_or(fallback); }

    // Sets `en` and `boy` from the room's corners (kept as they were under another scale).
    void setRoomSize(Point s, Point r) {
        // Corners (0,0) and (500,300) at scale 50 give width 500·50/100 = 250 and length 150,
        // rounded to two decimals.
        if (const auto scale = layoutScale(m_state.scaleCaption)) {
            m_state.roomWidth = roundHalfEven(std::fabs(r.x - s.x) * *scale / 100, 2);
            m_state.roomLength = roundHalfEven(std::fabs(r.y - s.y) * *scale / 100, 2);
        }
        m_state.roomIsOutline = false;
    }

    void restartPick() {
        m_cad.cadSetPrompt("");
        m_cad.cadRunCommand(cmd::PickPoint);
    }

    void dragReleased(Point r) {
        const Point s = m_state.roomReferencePoint;
        // The drag length is the straight-line distance between the reference point and the
        // release point.
        const double d = std::hypot(r.x - s.x, r.y - s.y);
        if (d < kMinimumDrag) {
            m_ui.message(kDragTooShortMessage);
            restartPick();
            return;
        }
        // Without a reported corner it returns without restarting the pick.
        if (!m_state.areaPickActive)
            return;
        setRoomSize(s, r);
        // A cancelled dialog cancels the command and starts a fresh pick.
        const auto choice = m_hooks.dialog();
        if (!choice) {
            m_cad.cadCancelCommand();
            restartPick();
            return;
        }
        {
            Transaction tr(m_cad.drawing(), "Armatür Yerleşimi");
            layGrid(m_cad, s, r, *choice, scaleOr(1));
        }
        m_hooks.repaint();
        // The pick restarts so another room can be dragged while "lamba" stays down.
        restartPick();
    }

    void commandEnded(const std::string& command) {
        if (equalsIgnoreCase(command, cmd::Rectangle) && m_hooks.isDown("lambayam")) {
            rectangleEnded();
        } else if (equalsIgnoreCase(command, cmd::Polyline) && m_state.roomOutlineActive) {
            const Entity* e = m_cad.drawing().entity(m_state.pickedEntity);
            if (e && e->tryAs<PolylineGeom>())
                outlineEnded(m_state.pickedEntity);
        }
    }

    void rectangleEnded() {
        // The id is taken and cleared first, so a later rectangle starts from an empty slot.
        const EntityId rectangle = m_rectangle;
        m_rectangle = {};
        // No corners came: the button goes up and the rectangle is erased.
        if (!m_state.areaPickActive) {
            m_hooks.setDown("lambayam", false);
            eraseRoom(rectangle);
            return;
        }
        const Point s = m_state.roomReferencePoint, r = m_state.roomSecondCorner;
        setRoomSize(s, r);
        const auto choice = m_hooks.dialog();
        if (!choice) {
            // The button stays down; the rectangle goes.
            m_cad.cadCancelCommand();
            eraseRoom(rectangle);
            restartPick();
            return;
        }
        {
            Transaction tr(m_cad.drawing(), "Armatür Yerleşimi");
            layGrid(m_cad, s, r, *choice, scaleOr(1));
            // The rectangle is erased in the same transaction as the grid, making one undo step.
            if (rectangle && m_cad.drawing().entity(rectangle))
                m_cad.cadEraseEntity(rectangle);
        }
        m_hooks.setDown("lambayam", false);
        m_cad.cadRedraw();
        m_hooks.repaint();
    }

    // Erases only when the id is set and the entity is still there; the redraw and repaint happen
    // in either case.
    void eraseRoom(EntityId room) {
        if (room && m_cad.drawing().entity(room)) {
            Transaction tr(m_cad.drawing(), "Armatür Yerleşimi");
            m_cad.cadEraseEntity(room);
        }
        m_cad.cadRedraw();
        m_hooks.repaint();
    }

    void outlineEnded(EntityId outline) {
        const OutlineRoom room = measureOutline(m_cad, outline, scaleOr(1));
        m_state.roomPerimeter = room.perimeter;
        m_state.roomReferencePoint = room.reference;
        m_state.roomWidth = room.width;
        m_state.roomLength = room.length;
        m_state.roomIsOutline = true;
        m_state.roomOutlineActive = false;
        const auto choice = m_hooks.dialog();
        if (!choice) {
            eraseRoom(outline);
            m_cad.cadCancelCommand();
            return;
        }
        // Each count is floored at 1, so 3 across and 2 along give 6 luminaires, all placed on the
        // centre point.
        const int n = std::max(choice->across, 1) * std::max(choice->along, 1);
        {
            Transaction tr(m_cad.drawing(), "Armatür Yerleşimi");
            // Placing at the centre and erasing the outline share one undo step.
            layAtCentre(m_cad, room.centre, *choice);
            m_cad.cadEraseEntity(outline);
        }
        m_cad.cadRedraw();
        m_hooks.repaint();
        if (n > 1)
            m_ui.message("Aynı noktaya " + std::to_string(n) +
                         " adet armatür yerleştirildi. Bunları dağıtmayı unutmayınız.");
    }

    Cad& m_cad;
    Interaction& m_ui;
    ProgramState& m_state;
    LayoutHooks m_hooks;
    EntityId m_rectangle;
};

// Truncates the leading number: 3.7 gives 3, while 0.5 or any value below 1 gives 1.
int wholeCount(const std::string& text) {
    const double v = parseLeadingNumber(text);
    return v >= 1 ? static_cast<int>(v) : 1;
}

} // namespace

std::optional<LayoutChoice> Session::layoutDialog() {
    IletiForm form(m_cad, m_state, selectionsServices());
    form.setInteraction(&m_ui);
    // Cleared before the form opens, so corners from an earlier pick do not carry into this
    // layout.
    m_state.areaPickActive = false;
    form.openForLayout();
    showForm(form);
    // Either a cancelled layout or a result other than accepted yields no choice.
    if (form.layoutCancelled() || form.result() != FormResult::Accepted)
        return std::nullopt;
    LayoutChoice choice;
    // The block name is trimmed, so a name of blanks only counts as empty.
    choice.block = std::string(trimBlanks(m_state.currentElement.blockName));
    // With no entry chosen in the list, the luminaire tool's current symbol.
    if (choice.block.empty())
        choice.block = m_state.currentLuminaireName;
    choice.angleDegrees = m_state.currentElement.angle;
    choice.label = form.control("letiket").text;
    choice.across = wholeCount(form.control("yatsay").text);
    choice.along = wholeCount(form.control("diksay").text);
    // The spacing boxes are passed on as raw text, unparsed.
    choice.spacingAcross = form.control("Text3").text;
    choice.spacingAlong = form.control("Text4").text;
    choice.simpleCalculation = form.control("Check1").checked;
    return choice;
}

void Session::addLightingServices(IletiServices& s) {
    s.specialLighting =
        [this](const std::string& label) -> std::optional<IletiServices::LightingAnswer> {
        const auto out = specialLightingCalculation(label);
        if (!out)
            return std::nullopt;
        // The count is formatted to text for the selections dialog, together with the returned
        // label and drawn flag.
        return IletiServices::LightingAnswer{formatNumber(out->count), out->label, out->drawn};
    };
    s.quickEstimate = [this](const std::string& label) -> std::optional<std::string> {
        const QuickEstimate q = quickLightingEstimate(label, m_state.roomWidth, m_state.roomLength);
        // No count from the estimate means no answer.
        if (!q.count)
            return std::nullopt;
        return formatNumber(*q.count);
    };
    s.roomSize = [this] { return std::pair{m_state.roomWidth, m_state.roomLength}; };
}

void Session::installLighting() {
    LayoutHooks hooks;
    hooks.dialog = [this] { return layoutDialog(); };
    hooks.isDown = [this](const std::string& name) { return isToolDown(name); };
    hooks.setDown = [this](const std::string& name, bool down) { setToolDown(name, down); };
    hooks.repaint = [this] { m_view->repaint(); };
    auto layout = std::make_shared<LuminaireLayoutTool>(m_cad, m_ui, m_state, hooks);
    m_ownedTools.push_back(layout);
    m_router->addListener(layout.get());

    // `lamba` keeps the quick picker the symbols gave it.
    std::function<void()> picker;
    // Must be read before `addTool` replaces "lamba"; if no "lamba" tool is registered yet,
    // `picker` stays empty.
    if (auto it = m_tools.find("lamba"); it != m_tools.end())
        picker = it->second.rightPress;
    addTool({.name = "lamba",
             .press = [layout] { layout->startDrag(); },
             .rightPress = picker,
             .release = [this] { m_cad.cadCancelCommand(); }});
    addTool({.name = "lambayam",
             .press = [layout] { layout->leftPress(); },
             .rightPress = [layout] { layout->startRectangle(); }});

    m_menus.bind("mnuarmatsay", [this](int) {
        countLuminaires(m_cad, m_ui);
        m_view->repaint();
    });
    m_menus.bind("mnuprizsay", [this](int) {
        countSockets(m_cad, m_ui);
        m_view->repaint();
    });
}

// The room values come from `m_state` as the layout tools last set them: the rectangle size, or
// the outline's size, perimeter and reference point.
std::optional<LightingOutcome> Session::specialLightingCalculation(const std::string& label) {
    LightingRequest request;
    request.label = label;
    request.width = m_state.roomWidth;
    request.length = m_state.roomLength;
    request.outline = m_state.roomIsOutline;
    request.perimeter = m_state.roomPerimeter;
    request.reference = m_state.roomReferencePoint;
    auto outcome = ozelAydinlatmaHesabi(m_cad, m_ui, m_options.paths, request);
    m_view->repaint();
    return outcome;
}

} // namespace dvp
