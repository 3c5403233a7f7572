// The cross-section tool (see section_tool.h).
#include "topology/section_tool.h"

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/cp1254.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "model/layers.h"
#include "topology/line_queries.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {
constexpr const char* kLineCommand = "LINE"; // the engine's line command
constexpr size_t kLightingTextLength = 8;    // characters kept of the lighting default
constexpr double kTextOffset = 10;           // the text stands this far off in x and y
} // namespace

std::optional<SectionChoice> sectionFor(const std::string& layer, const std::string& lightingText,
                                        const std::string& sectionLabel) {
    auto is = [&](std::string_view name) { return equalsIgnoreCase(layer, name); };
    // Layers are compared ignoring case. Socket, riser and UPS lines take "3x Kesit" with the
    // line's own label when it has one, else "3x2.5".
    if (is(layer::kSocket) || startsWithIgnoreCase(layer, layer::kRiserPrefix) || is(layer::kUps))
        return SectionChoice{"3x Kesit", sectionLabel.empty() ? "3x2.5" : sectionLabel};
    if (is(layer::kLighting)) {
        // The first character of the lighting default picks the block: text "3x1.5" gives block
        // "3x Kesit" with "3x1.5" as its text.
        const char first = lightingText.empty() ? '\0' : lightingText.front();
        return SectionChoice{std::string(1, first) + "x Kesit", lightingText};
    }
    if (is(layer::kTelephone))
        return SectionChoice{"1x Kesit", "4x1"};
    if (is(layer::kTelevision))
        return SectionChoice{"1x Kesit", "koaksiyel"};
    if (is(layer::kBell) || is(layer::kFireAlarm) || is(layer::kLoudspeaker))
        return SectionChoice{"2x Kesit", "2x0.75"};
    if (is(layer::kData))
        return SectionChoice{"1x Kesit", "8x1"};
    // Any other layer takes no label.
    return std::nullopt;
}

SectionTool::SectionTool(Cad& cad, Interaction& ui, ProgramState& state)
    : m_cad(cad), m_ui(ui), m_state(state) {}

void SectionTool::press() {
    m_cad.cadSetParam("grips", 0);
    m_cad.cadSetPrompt("");
    m_cad.cadSetObjectSnapOn(false);
    m_cad.cadSetCurrentLayerByName(layer::kTexts);
    useElectricalTextStyle(m_cad);
    m_cad.cadRunCommand(kLineCommand);
}

void SectionTool::askLightingText() {
    // The box opens with the current default, blanks trimmed. An answer keeps at most
    // kLightingTextLength characters, so "3x1.5 mm2" is stored as "3x1.5 mm".
    const auto answer = m_ui.input(kLightingSectionPrompt, kLightingSectionTitle,
                                   std::string(trimBlanks(m_state.lightingSectionText)));
    if (answer)
        m_state.lightingSectionText = std::string(firstCharacters(*answer, kLightingTextLength));
}

void SectionTool::onEvent(const EngineEvent& event) {
    // Only a left-button release places a label; the entity the engine picked at the release is
    // taken as the line.
    if (event.type == EventType::MouseUp && event.button == button::Left)
        place(m_cad.cadPickedEntity(), event.world);
}

EntityId SectionTool::place(EntityId line, Point cursor) {
    const TraceView view(m_cad.drawing(), TraceScope::WholeDrawing);
    if (!view.isLine(line))
        return {};
    // Nothing is placed when the engine gives no nearest point on the line to the cursor.
    const auto near = m_cad.CadPlineGetNearPoint(line, cursor);
    if (!near)
        return {};
    // The point and the angle are rounded half to even to two decimals. The angle runs from the
    // cursor to that point, so the side of the line the cursor was on turns the tick.
    const Point n{roundHalfEven(near->first.x, 2), roundHalfEven(near->first.y, 2)};
    const double angle = roundHalfEven(vuGetAngle(cursor, n), 2);
    const std::string layer = view.layerName(line);
    // A lighting default whose first character sorts above '4', such as "5x1.5", is refused with a
    // message before anything is drawn.
    if (equalsIgnoreCase(layer, layer::kLighting) && !m_state.lightingSectionText.empty() &&
        m_state.lightingSectionText.front() > '4') {
        m_ui.message(kLightingSectionTooMany);
        return {};
    }
    const auto choice =
        sectionFor(layer, m_state.lightingSectionText, coklucigiucunabak(view, line));
    // Nothing is placed when the layer takes no label or the drawing has no block of the chosen
    // name.
    if (!choice || !m_cad.cadBlockByName(choice->block))
        return {};
    Transaction tr(m_cad.drawing(), "Kesit");
    // The symbol is inserted on kSymbols. The previous current layer is restored right after the
    // insert, before the early return on failure, so the user's layer survives either way.
    const LayerId previous = m_cad.drawing().currentLayer();
    m_cad.cadSetCurrentLayerByName(layer::kSymbols);
    const EntityId ref = m_cad.cadInsertBlock(choice->block, n.x, n.y, 1, angle);
    m_cad.cadSetCurrentLayer(previous);
    if (!ref)
        return {};
    applyLayerStyle(m_cad, ref);
    // The first attribute, if any, shows the conductor text kTextOffset up and right of the
    // insertion point: n = (100,50) puts it at (110,60).
    if (const EntityId attr = m_cad.cadFirstAttrib(ref)) {
        m_cad.cadSetAttribValue(attr, choice->text);
        m_cad.cadSetAttribPoint(attr, {n.x + kTextOffset, n.y + kTextOffset});
        m_cad.cadSetAttribHidden(attr, false);
    }
    m_cad.cadRedraw();
    return ref;
}

} // namespace dvp
