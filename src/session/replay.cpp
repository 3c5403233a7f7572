// Playing scripts against a Session (see replay.h).
#include "session/replay.h"

#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/commands/command_processor.h"
#include "engine/form.h"
#include "engine/handle_text.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "model/feed_label.h"
#include "session/session.h"

namespace dvp {

using nlohmann::json;

namespace {

// These are the only kinds parseReplayScript accepts; an event of any other kind fails the whole
// script.
const char* const kEventKinds[] = {"press", "release", "move", "double", "key",
                                   "type",  "toolbar", "menu", "answer", "dialog"};

// Coordinates in the output: 4 decimals, rounded by the program's one rule.
double round4(double v) {
    const double r = roundHalfEven(v, 4);
    // For example, -0.00001 rounds to -0, which compares equal to 0 and is replaced by a plain 0,
    // so the output shows "0".
    return r == 0 ? 0 : r; // no "-0"
}

json point(Point p) {
    // A point is written as the two-element array [x, y], each value rounded to 4 decimals.
    return json::array({round4(p.x), round4(p.y)});
}
double degrees(double rad) {
    // Radians become rounded degrees; for example, π/2 gives 90.
    return round4(rad * 180 / kPi);
}

// An entity as `info --entities --json` writes it, with its geometry besides.
json describe(const Cad& cad, const Entity& e) {
    // Handle, type, layer and tag are written for every entity; the geometry fields depend on
    // which geometry kind tryAs finds. Any other kind gets only the common fields.
    const Drawing& d = cad.drawing();
    json o;
    o["handle"] = handleText(e.handle.value);
    o["type"] = kindName(e.kind());
    // When the entity's layer cannot be resolved, the layer name is written as an empty string.
    o["layer"] = d.layer(e.layer) ? d.layer(e.layer)->name : std::string();
    if (const auto* ins = e.tryAs<InsertGeom>()) {
        if (const Block* b = d.block(ins->block))
            o["block"] = b->name;
        o["position"] = point(ins->position);
        o["rotation"] = degrees(ins->rotation);
        o["scale"] = json::array({round4(ins->xScale), round4(ins->yScale)});
        // "attribute" carries only the first attribute. "attributes" lists every attribute as a
        // [tag, text] pair and is written even when it is empty.
        if (!ins->attributes.empty())
            o["attribute"] = {{"tag", ins->attributes.front().tag},
                              {"value", ins->attributes.front().text.text}};
        json attrs = json::array();
        for (const Attribute& a : ins->attributes)
            attrs.push_back(json::array({a.tag, a.text.text}));
        o["attributes"] = attrs;
    } else if (const auto* t = e.tryAs<TextGeom>()) {
        o["position"] = point(t->position);
        o["rotation"] = degrees(t->rotation);
        o["text"] = t->text;
        o["height"] = round4(t->height);
    } else if (const auto* m = e.tryAs<MTextGeom>()) {
        o["position"] = point(m->position);
        o["rotation"] = degrees(m->rotation);
        o["text"] = m->text;
        o["height"] = round4(m->height);
    } else if (const auto* l = e.tryAs<LineGeom>()) {
        o["points"] = json::array({point(l->a), point(l->b)});
    } else if (const auto* p = e.tryAs<PolylineGeom>()) {
        json pts = json::array();
        json bulges = json::array();
        // "points" and "bulges" are parallel arrays, with one element per vertex in vertex order.
        for (const Vertex& v : p->vertices) {
            pts.push_back(point(v.p));
            bulges.push_back(round4(v.bulge));
        }
        o["points"] = pts;
        o["bulges"] = bulges;
        o["closed"] = p->closed;
    } else if (const auto* c = e.tryAs<CircleGeom>()) {
        o["position"] = point(c->centre);
        o["radius"] = round4(c->radius);
    } else if (const auto* a = e.tryAs<ArcGeom>()) {
        o["position"] = point(a->centre);
        o["radius"] = round4(a->radius);
        o["angles"] = json::array({degrees(a->start), degrees(a->end)});
    }
    o["tag"] = e.tag;
    // "feedRecord" appears only when the entity has extra data; the bytes are written as text
    // through bytesToText.
    if (auto bytes = cad.CadEntityGetExData(e.handle))
        o["feedRecord"] = bytesToText(*bytes);
    return o;
}

// The map is keyed by handle value, so added and changed entities come out in ascending handle
// order. If a handle repeats, emplace keeps the first description.
std::map<uint32_t, json> snapshot(const Cad& cad) {
    std::map<uint32_t, json> out;
    cad.drawing().forEachEntity(
        [&](const Entity& e) { out.emplace(e.handle.value, describe(cad, e)); });
    return out;
}

// Any name other than "right" or "middle" maps to the left button, including the empty name.
int buttonNumber(const std::string& name) {
    if (name == "right")
        return button::Right;
    if (name == "middle")
        return button::Middle;
    return button::Left;
}

// Key names of key events: a single letter or digit, or a named key.
std::optional<int> keyCode(const std::string& text) {
    // The named keys, including the two spellings of Escape, are built once on first use.
    static const std::map<std::string, int> named = {
        {"Delete", key::Delete}, {"Escape", key::Escape}, {"Esc", key::Escape},
        {"Enter", key::Enter},   {"F3", key::F3},         {"F7", key::F7},
        {"F8", key::F8},         {"F9", key::F9},         {"F11", key::F11}};
    if (auto it = named.find(text); it != named.end())
        return it->second;
    // A single lower-case letter is upper-cased, so "a" and "A" both give 'A'; digits pass through
    // unchanged. Any other text gives nullopt, and the parser rejects that key.
    if (text.size() == 1) {
        char c = text[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
    }
    return std::nullopt;
}

// Strings are taken verbatim and null becomes empty. Any other value is dumped as JSON text, so 5
// gives "5" and true gives "true".
std::string valueText(const json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    return v.dump();
}

} // namespace

// ---- Reading a script ------------------------------------------------------------------------

std::optional<ReplayScript> parseReplayScript(const std::string& text, std::string& error) {
    // Parsing runs with exceptions off, so malformed text gives a discarded value instead of
    // throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "Betik bir JSON nesnesi değil.";
        return std::nullopt;
    }
    ReplayScript script;
    if (doc.contains("settings")) {
        if (!doc["settings"].is_object()) {
            error = "\"settings\" bir nesne olmalı.";
            return std::nullopt;
        }
        // Each setting is kept as dumped JSON text and parsed again when played. nlohmann::json
        // objects keep their keys sorted, so settings are applied in alphabetical key order.
        for (auto& [k, v] : doc["settings"].items())
            script.settings.emplace_back(k, v.dump());
    }
    if (doc.contains("events") && !doc["events"].is_array()) {
        error = "\"events\" bir dizi olmalı.";
        return std::nullopt;
    }
    size_t index = 0;
    // A missing "events" array counts as empty, so a script with only settings is valid. `index`
    // counts from 1 in the error messages.
    for (const json& ev : doc.value("events", json::array())) {
        ++index;
        const std::string where = "Olay " + std::to_string(index) + ": ";
        if (!ev.is_object() || !ev.contains("kind") || !ev["kind"].is_string()) {
            error = where + "\"kind\" eksik.";
            return std::nullopt;
        }
        ReplayEvent e;
        e.kind = ev["kind"].get<std::string>();
        bool known = false;
        for (const char* k : kEventKinds)
            known = known || e.kind == k;
        if (!known) {
            error = where + "bilinmeyen olay türü \"" + e.kind + "\".";
            return std::nullopt;
        }
        // An absent key leaves the field at its default; a present key that is not a finite number
        // fails the event.
        auto number = [&](const char* key, double& out) {
            if (!ev.contains(key))
                return true;
            if (!ev[key].is_number() || !std::isfinite(ev[key].get<double>())) {
                error = where + "\"" + key + "\" bir sayı olmalı.";
                return false;
            }
            out = ev[key].get<double>();
            return true;
        };
        auto string = [&](const char* key, std::string& out) {
            if (!ev.contains(key))
                return true;
            if (!ev[key].is_string()) {
                error = where + "\"" + key + "\" bir metin olmalı.";
                return false;
            }
            out = ev[key].get<std::string>();
            return true;
        };
        if (!number("x", e.x) || !number("y", e.y) || !string("button", e.button) ||
            !string("text", e.text) || !string("name", e.name) || !string("form", e.form))
            return std::nullopt;
        if (e.kind == "dialog") {
            // For a dialog event, "button" names the form button to press. With no "button" key
            // and the field still "left", nothing is pressed. The mouse button is then forced to
            // "left", which skips the check below.
            e.pressButton = e.button == "left" && !ev.contains("button") ? "" : e.button;
            e.button = "left";
        } else if (e.button != "left" && e.button != "right" && e.button != "middle") {
            error = where + "düğme \"left\", \"right\" ya da \"middle\" olmalı.";
            return std::nullopt;
        }
        if (ev.contains("shift"))
            e.shift = ev["shift"].is_boolean() && ev["shift"].get<bool>();
        // A null "picked" counts as absent. The handle text is validated here and parsed again
        // when played.
        if (ev.contains("picked") && !ev["picked"].is_null()) {
            if (!ev["picked"].is_string() || !parseHandleText(ev["picked"].get<std::string>())) {
                error = where + "\"picked\" onaltılık bir tanıtıcı olmalı.";
                return std::nullopt;
            }
            e.picked = ev["picked"].get<std::string>();
        }
        if (ev.contains("edits")) {
            if (!ev["edits"].is_array()) {
                error = where + "\"edits\" bir dizi olmalı.";
                return std::nullopt;
            }
            for (const json& pair : ev["edits"]) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
                    error = where + "her düzenleme [denetim, değer] biçiminde olmalı.";
                    return std::nullopt;
                }
                // Each edit is [control, value], and the value goes through valueText, so
                // ["Text1", 5] edits Text1 to "5".
                e.edits.emplace_back(pair[0].get<std::string>(), valueText(pair[1]));
            }
        }
        if ((e.kind == "toolbar" || e.kind == "menu") && e.name.empty()) {
            error = where + "\"name\" eksik.";
            return std::nullopt;
        }
        if (e.kind == "dialog" && e.form.empty()) {
            error = where + "\"form\" eksik.";
            return std::nullopt;
        }
        // Key names are validated here, so playReplay can dereference keyCode's result without a
        // check.
        if (e.kind == "key" && !keyCode(e.text)) {
            error = where + "bilinmeyen tuş \"" + e.text + "\".";
            return std::nullopt;
        }
        script.events.push_back(std::move(e));
    }
    return script;
}

// ---- The interaction -------------------------------------------------------------------------

std::optional<std::string> ReplayInteraction::nextAnswer() {
    // Answers queued by earlier "answer" events are used first, in order. Failing that, the next
    // script event is taken only if it is itself an answer. Nullopt means the caller falls back to
    // its default.
    if (!pendingAnswers.empty()) {
        std::string a = pendingAnswers.front();
        pendingAnswers.pop_front();
        return a;
    }
    if (takeNext)
        if (auto e = takeNext("answer", {}))
            return e->text;
    return std::nullopt;
}

Answer ReplayInteraction::message(const std::string& text, const std::string&, Buttons buttons,
                                  Icon, Answer defaultAnswer) {
    // Any message sets this flag, which makes playReplay's exit code 1.
    messageShown = true;
    // A message with only an OK button consumes no answer.
    if (buttons == Buttons::Ok) {
        shown.push_back({"message", text, answerText(Answer::Ok)});
        return Answer::Ok;
    }
    Answer a = defaultAnswer;
    std::string note;
    if (auto given = nextAnswer()) {
        // The answer is lower-cased the Turkish way, so "EVET" and "Hayır" match. English and
        // Turkish words are both accepted.
        const std::string w = turkishLower(*given);
        if (w == "yes" || w == "evet")
            a = Answer::Yes;
        else if (w == "no" || w == "hayır")
            a = Answer::No;
        else if (w == "cancel" || w == "iptal")
            a = Answer::Cancel;
        else if (w == "ok" || w == "tamam")
            a = Answer::Ok;
        // The answer must be one of the buttons shown; for example, "iptal" against YesNo falls
        // back to the default, marked " (varsayılan)". An unrecognised word also becomes the
        // default, but gets the mark only when that default is itself not among the buttons.
        const bool allowed =
            (buttons == Buttons::YesNo && (a == Answer::Yes || a == Answer::No)) ||
            (buttons == Buttons::YesNoCancel &&
             (a == Answer::Yes || a == Answer::No || a == Answer::Cancel)) ||
            (buttons == Buttons::OkCancel && (a == Answer::Ok || a == Answer::Cancel));
        if (!allowed) {
            a = defaultAnswer;
            note = " (varsayılan)";
        }
    } else {
        note = " (varsayılan)";
    }
    shown.push_back({"question", text, answerText(a) + note});
    return a;
}

std::optional<std::string> ReplayInteraction::input(const std::string& prompt, const std::string&,
                                                    const std::string& defaultText) {
    // No answer available means the input is cancelled; the record notes that this was the
    // default.
    auto given = nextAnswer();
    if (!given) {
        shown.push_back({"input", prompt, "İptal (varsayılan)"});
        return std::nullopt;
    }
    const std::string w = turkishLower(*given);
    // Only the cancel test is case-insensitive; any other text is returned and recorded exactly as
    // given.
    if (w == "cancel" || w == "iptal") {
        shown.push_back({"input", prompt, "İptal"});
        return std::nullopt;
    }
    shown.push_back({"input", prompt, *given});
    return *given;
}

std::optional<Point> ReplayInteraction::pickPoint(const std::string& prompt) {
    // A point is given as an answer "x,y".
    auto given = nextAnswer();
    if (given) {
        // For example, "12.5,-3" gives (12.5, -3). Each half must be consumed whole by strtod, so
        // "1,2,3" fails because ",3" is left over.
        const size_t comma = given->find(',');
        if (comma != std::string::npos) {
            char* end = nullptr;
            const std::string xs = given->substr(0, comma), ys = given->substr(comma + 1);
            const double x = std::strtod(xs.c_str(), &end);
            // The result is kept before `end` is reused for the y half.
            const bool xok = end && *end == 0;
            const double y = std::strtod(ys.c_str(), &end);
            if (xok && end && *end == 0 && std::isfinite(x) && std::isfinite(y)) {
                shown.push_back({"input", prompt, *given});
                return Point{x, y};
            }
        }
    }
    // Any answer that does not parse is used up and recorded as a default cancel.
    shown.push_back({"input", prompt, "İptal (varsayılan)"});
    return std::nullopt;
}

std::optional<std::string> ReplayInteraction::openFile(const std::string& title, const std::string&,
                                                       const std::string&, int) {
    auto given = nextAnswer();
    // "cancel" is matched in any case, while the Turkish word must be exactly "İptal".
    const bool cancelled = !given || turkishLower(*given) == "cancel" || *given == "İptal";
    shown.push_back({"input", title, cancelled ? "İptal" : *given});
    if (cancelled)
        return std::nullopt;
    return given;
}

std::optional<std::string> ReplayInteraction::saveFile(const std::string& title, const std::string&,
                                                       const std::string&, const std::string&) {
    auto given = nextAnswer();
    const bool cancelled = !given || turkishLower(*given) == "cancel" || *given == "İptal";
    shown.push_back({"input", title, cancelled ? "İptal" : *given});
    if (cancelled)
        return std::nullopt;
    return given;
}

void ReplayInteraction::setCaption(const std::string& text) {
    // A caption equal to the one just recorded is not repeated; status lines below are recorded on
    // every call.
    if (shown.empty() || shown.back().kind != "caption" || shown.back().text != text)
        shown.push_back({"caption", text, ""});
}

void ReplayInteraction::setStatus(const std::string& text) {
    shown.push_back({"status", text, ""});
}

void ReplayInteraction::recordForm(const Form& form) {
    json fields = json::object();
    // Labels, frames and buttons carry no data. List boxes write their items and grids their
    // cells, each with "<name>.ListIndex"; every other control writes value().
    for (const Control& c : form.controls()) {
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Button:
            break;
        case ControlKind::ListBox:
            fields[c.name] = c.items;
            fields[c.name + ".ListIndex"] = c.listIndex;
            break;
        case ControlKind::Grid:
            fields[c.name] = c.cells;
            fields[c.name + ".ListIndex"] = c.listIndex;
            break;
        default:
            fields[c.name] = c.value();
            break;
        }
    }
    // There is one record per form name. Recording again replaces the fields in place and keeps
    // the form's first position in the output.
    for (auto& [name, f] : forms)
        if (name == form.name()) {
            f = fields.dump();
            return;
        }
    forms.emplace_back(form.name(), fields.dump());
}

void ReplayInteraction::runForm(Form& form) {
    // This routes the form's own messages and prompts through this replay interaction.
    form.setInteraction(this);
    // The dialog events that follow for this form fill it in, in order.
    while (form.isOpen() && scriptError.empty() && takeNext) {
        auto e = takeNext("dialog", form.name());
        if (!e)
            break;
        for (const auto& [control, value] : e->edits) {
            const Control* c = form.find(control);
            if (!c) {
                scriptError =
                    "\"" + form.name() + "\" penceresinde \"" + control + "\" adlı denetim yok.";
                break;
            }
            // An edit can close the form, for example a list press that accepts it; the remaining
            // edits are then skipped.
            if (!form.edit(control, value)) {
                scriptError = "\"" + form.name() + "\" penceresinin \"" + control +
                              "\" denetimi \"" + value + "\" değerini almadı.";
                break;
            }
            if (!form.isOpen())
                break;
        }
        if (!scriptError.empty() || !form.isOpen())
            break;
        // The button is pressed only after all of the event's edits have been applied.
        if (!e->pressButton.empty() && !form.press(e->pressButton)) {
            scriptError = "\"" + form.name() + "\" penceresinde \"" + e->pressButton +
                          "\" düğmesi yok ya da kapalı.";
            break;
        }
    }
    // The form is recorded even when it has already closed, so the output shows its final fields.
    recordForm(form);
    // A modal form still open when the script moves on is closed as by Esc; a modeless one
    // stays open beside the drawing.
    if (form.isOpen() && form.modal()) {
        // After the cancel the form is recorded again, replacing the earlier fields with the state
        // the cancel left.
        form.cancel();
        recordForm(form);
    }
}

// ---- Playing ---------------------------------------------------------------------------------

namespace {

bool applySetting(Session& s, const std::string& key, const json& v, std::string& error) {
    ProgramState& st = s.state();
    // Each text setting maps to the ProgramState field it overwrites; the map is rebuilt on every
    // call.
    std::map<std::string, std::string*> texts = {
        {"currentSocketName", &st.currentSocketName},
        {"currentPanelName", &st.currentPanelName},
        {"currentLuminaireName", &st.currentLuminaireName},
        {"currentWallLuminaireName", &st.currentWallLuminaireName},
        {"currentFeedName", &st.currentFeedName},
        {"currentSwitchName", &st.currentSwitchName},
        {"currentWeakCurrentName", &st.currentWeakCurrentName},
        {"currentPushDirection", &st.currentPushDirection},
        {"retargetLayerName", &st.retargetLayerName},
        {"lightingSectionText", &st.lightingSectionText},
        {"pendingPointAction", &st.pendingPointAction}};
    if (auto it = texts.find(key); it != texts.end()) {
        if (!v.is_string()) {
            error = "\"" + key + "\" bir metin olmalı.";
            return false;
        }
        *it->second = v.get<std::string>();
        return true;
    }
    // The value may be a number or a numeric string read with strtod, so "2.5" gives 2.5. The
    // result must be finite.
    auto number = [&](double& out) {
        if (v.is_number())
            out = v.get<double>();
        else if (v.is_string())
            out = std::strtod(v.get<std::string>().c_str(), nullptr);
        else
            return false;
        return std::isfinite(out);
    };
    double n = 0;
    if (key == "offsetDistance" || key == "powerFactor" || key == "scheduleVariant") {
        if (!number(n)) {
            error = "\"" + key + "\" bir sayı olmalı.";
            return false;
        }
        // scheduleVariant drops the fractional part through the cast to uint8_t; for example, 1.9
        // gives 1.
        if (key == "offsetDistance")
            st.offsetDistance = static_cast<float>(n);
        else if (key == "powerFactor")
            st.powerFactor = static_cast<float>(n);
        else
            st.scheduleVariant = static_cast<uint8_t>(n);
        return true;
    }
    if (key == "scale") {
        if (!number(n) || (n != 50 && n != 100)) {
            error = "\"scale\" 50 ya da 100 olmalı.";
            return false;
        }
        // Scale 100 sets drawing scale 2 with the caption "100"; scale 50 sets 1 with "50".
        s.cad().cadSetDrawingScale(n == 100 ? 2 : 1);
        st.scaleCaption = n == 100 ? "100" : "50";
        return true;
    }
    if (key == "objectSnap" || key == "polar" || key == "grid" || key == "snapToGrid" ||
        key == "previewsOff") {
        if (!v.is_boolean()) {
            error = "\"" + key + "\" true ya da false olmalı.";
            return false;
        }
        const bool on = v.get<bool>();
        if (key == "previewsOff") {
            st.previewsOff = on;
            return true;
        }
        // The current aids are read, one flag is changed and the whole set is written back, so the
        // other flags keep their values.
        DrawingAids aids = s.processor().drawingAids();
        if (key == "objectSnap")
            aids.objectSnapOn = on;
        else if (key == "polar")
            aids.polarOn = on;
        else if (key == "grid")
            aids.gridShown = on;
        else
            aids.snapToGrid = on;
        s.processor().setDrawingAids(aids);
        return true;
    }
    if (key == "currentLayer") {
        if (!v.is_string() || !s.cad().cadSetCurrentLayerByName(v.get<std::string>())) {
            error = "\"currentLayer\": çizimde böyle bir katman yok.";
            return false;
        }
        return true;
    }
    if (key == "selection") {
        if (!v.is_array()) {
            error = "\"selection\" tanıtıcıların dizisi olmalı.";
            return false;
        }
        // The selection is cleared first; the setting fails at the first handle that is not in the
        // drawing.
        s.cad().cadUnselectAll();
        for (const json& h : v) {
            auto id = h.is_string() ? parseHandleText(h.get<std::string>()) : std::nullopt;
            if (!id || !s.cad().drawing().contains(EntityId{*id})) {
                error = "\"selection\": çizimde " +
                        (h.is_string() ? h.get<std::string>() : h.dump()) +
                        " tanıtıcılı nesne yok.";
                return false;
            }
            s.cad().cadSelectEntity(EntityId{*id});
        }
        return true;
    }
    // Here "tool" is only accepted. playReplay checks it and presses the tool after all settings
    // are applied.
    if (key == "tool")
        return true; // switched on last, once everything else is set
    error = "bilinmeyen ayar \"" + key + "\".";
    return false;
}

json stateJson(Session& s) {
    ProgramState& st = s.state();
    json sel = json::array();
    // Selected handles are written as handle text, in the processor's selection order.
    for (size_t i = 0; i < s.cad().cadSelectedCount(); ++i)
        sel.push_back(handleText(s.cad().cadSelectedEntity(i).value));
    // When the current layer cannot be resolved, the layer is written as an empty string.
    const Layer* current = s.cad().drawing().layer(s.cad().drawing().currentLayer());
    return {{"tool", s.activeTool()},
            {"pendingPointAction", st.pendingPointAction},
            {"pickedEntity", st.pickedEntity ? handleText(st.pickedEntity.value) : ""},
            {"currentSocketName", st.currentSocketName},
            {"currentPanelName", st.currentPanelName},
            {"currentLuminaireName", st.currentLuminaireName},
            {"currentWallLuminaireName", st.currentWallLuminaireName},
            {"currentFeedName", st.currentFeedName},
            {"currentSwitchName", st.currentSwitchName},
            {"currentWeakCurrentName", st.currentWeakCurrentName},
            {"currentPushDirection", st.currentPushDirection},
            {"lightingSectionText", st.lightingSectionText},
            {"offsetDistance", round4(st.offsetDistance)},
            {"powerFactor", round4(st.powerFactor)},
            {"scheduleVariant", st.scheduleVariant},
            {"scale", st.scaleCaption},
            {"drawingPath", st.drawingPath},
            {"caption", st.caption()},
            {"currentLayer", current ? current->name : ""},
            {"command", s.processor().activeCommand()},
            {"selection", sel}};
}

} // namespace

// Exit code 2 with an error and no JSON means a bad setting or script. Otherwise the code is 1 if
// any message box was shown and 0 if none was.
ReplayOutcome playReplay(Session& s, ReplayInteraction& ui, const ReplayScript& script) {
    ReplayOutcome out;
    auto fail = [&](std::string error) {
        out.exitCode = 2;
        out.error = std::move(error);
        return out;
    };
    std::string tool;
    for (const auto& [key, text] : script.settings) {
        // The text came from dump() while parsing, so it parses back without error.
        const json v = json::parse(text);
        std::string error;
        if (!applySetting(s, key, v, error))
            return fail("Ayar: " + error);
        // An empty tool is allowed and means that no tool is pressed.
        if (key == "tool") {
            if (!v.is_string() ||
                (!v.get<std::string>().empty() && !s.hasTool(v.get<std::string>())))
                return fail("Ayar: bilinmeyen araç \"" +
                            (v.is_string() ? v.get<std::string>() : v.dump()) + "\".");
            tool = v.get<std::string>();
        }
    }

    // The "before" snapshot is taken after the settings and before the tool press, so entities the
    // tool itself creates count as added.
    const auto before = snapshot(s.cad());
    size_t next = 0;
    // Prompts and forms pull events only when the next event matches the kind they ask for (and
    // the form name, for dialogs), so the order of the script decides which prompt gets which
    // answer.
    ui.takeNext = [&](const std::string& kind,
                      const std::string& form) -> std::optional<ReplayEvent> {
        if (next >= script.events.size())
            return std::nullopt;
        const ReplayEvent& e = script.events[next];
        if (e.kind != kind || (kind == "dialog" && e.form != form))
            return std::nullopt;
        ++next;
        return e;
    };
    // The tool is pressed only after takeNext is set, so prompts or forms it opens can consume the
    // events that follow.
    if (!tool.empty())
        s.toolbar(tool, button::Left);

    // Events consumed inside prompts and forms advance `next` too, so this loop never plays them
    // again.
    while (next < script.events.size() && ui.scriptError.empty()) {
        const ReplayEvent& e = script.events[next++];
        const Point at{e.x, e.y};
        const int b = buttonNumber(e.button);
        // A picked handle applies only to presses and double clicks; it was validated when the
        // script was parsed.
        auto pickOverride = [&] {
            if (e.picked)
                s.processor().overrideNextPick(EntityId{*parseHandleText(*e.picked)});
        };
        if (e.kind == "press") {
            pickOverride();
            s.press(at, b, e.shift);
        } else if (e.kind == "release") {
            s.release(at, b, e.shift);
        } else if (e.kind == "move") {
            s.move(at, e.shift);
        } else if (e.kind == "double") {
            pickOverride();
            s.doubleClick(at, b);
        } else if (e.kind == "key") {
            s.keyDown(*keyCode(e.text));
        } else if (e.kind == "type") {
            s.type(e.text);
        } else if (e.kind == "toolbar") {
            if (!s.hasTool(e.name))
                return fail("Bilinmeyen araç düğmesi \"" + e.name + "\".");
            s.toolbar(e.name, b);
        } else if (e.kind == "menu") {
            // An unknown menu fails the script. A known menu that cannot run at this point is
            // recorded as a "Kullanılamaz" status line instead.
            if (!s.menus().find(e.name))
                return fail("Bilinmeyen menü \"" + e.name + "\".");
            if (!s.menu(e.name, b))
                ui.shown.push_back({"status", "Kullanılamaz: " + e.name, ""});
        } else if (e.kind == "answer") {
            // An answer reached here is queued for a later prompt rather than the one that may be
            // open now.
            ui.pendingAnswers.push_back(e.text);
        } else if (e.kind == "dialog") {
            // A dialog event for a modeless form that is still open beside the drawing.
            Form* f = s.openForm(e.form);
            if (!f)
                return fail("\"" + e.form + "\" penceresi açık değil.");
            // Stepping back lets runForm's takeNext take this same event as the form's first
            // dialog event.
            --next;
            ui.runForm(*f);
        }
    }
    if (!ui.scriptError.empty())
        return fail(ui.scriptError);
    // Forms still open at the end are recorded so their final fields appear in the output.
    for (Form* f : s.openForms())
        ui.recordForm(*f);

    const auto after = snapshot(s.cad());
    json added = json::array(), changed = json::array(), removed = json::array();
    // Entities found only after are added; those in both whose JSON descriptions differ are
    // changed, shown with before and after; those found only before are removed, listed by handle.
    for (const auto& [h, desc] : after) {
        auto it = before.find(h);
        if (it == before.end())
            added.push_back(desc);
        else if (it->second != desc)
            changed.push_back({{"handle", handleText(h)}, {"before", it->second}, {"after", desc}});
    }
    for (const auto& [h, desc] : before)
        if (!after.count(h))
            removed.push_back(handleText(h));
    json messages = json::array();
    for (const auto& m : ui.shown)
        messages.push_back({{"kind", m.kind}, {"text", m.text}, {"answer", m.answer}});
    json forms = json::object();
    for (const auto& [name, fields] : ui.forms)
        forms[name] = json::parse(fields);
    json result = {{"added", added},       {"changed", changed}, {"removed", removed},
                   {"messages", messages}, {"forms", forms},     {"state", stateJson(s)}};
    // The result is dumped with one space of indentation per level.
    out.json = result.dump(1);
    out.exitCode = ui.messageShown ? 1 : 0;
    return out;
}

} // namespace dvp
