// Selection, layers and styles, files, view settings, extended data and clipboard of the engine.
#include "engine/cad.h"

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "engine/transform.h"

namespace dvp {

// ---- Selection ------------------------------------------------------------------------------

EntityId Cad::cadFirstSelected() {
    // The walk state lives in the one m_selCursor, so cadFirstSelected must come before
    // cadNextSelected, and only one walk can run at a time.
    m_selCursor = 0;
    return m_sel.at(0);
}

EntityId Cad::cadNextSelected() {
    // The pre-increment means the first call after cadFirstSelected returns index 1.
    return m_sel.at(++m_selCursor);
}

void Cad::cadSelectEntity(EntityId e, bool select) {
    // Only entities the drawing contains can be added, while removal needs no such check. The
    // event fires only on a real change, so selecting an entity that is already selected emits
    // nothing.
    const bool changed = select ? (m_dwg.contains(e) && m_sel.add(e)) : m_sel.remove(e);
    if (changed)
        emit(EngineEvent{.type = EventType::SelectionChanged});
}

void Cad::cadUnselectAll() {
    // This early return keeps an already empty selection from raising a SelectionChanged event.
    if (m_sel.empty())
        return;
    m_sel.clear();
    emit(EngineEvent{.type = EventType::SelectionChanged});
}

size_t Cad::cadSelectByPolygon() {
    std::vector<Point> poly;
    for (const Vertex& v : m_vertices)
        poly.push_back(v.p);
    // A closed ring given with its first vertex repeated is the same polygon.
    if (poly.size() > 3 && poly.front() == poly.back())
        poly.pop_back();
    // Each add's bool result is counted, so entities that were already selected are not counted: a
    // polygon that touches 5 entities, 2 of them already selected, returns 3.
    size_t added = 0;
    for (EntityId id : queryPolygon(m_dwg, poly))
        added += m_sel.add(id);
    if (added)
        emit(EngineEvent{.type = EventType::SelectionChanged});
    return added;
}

size_t Cad::cadSelectByPolygon2(bool insideOnly) {
    std::vector<Point> poly;
    for (const Vertex& v : m_vertices)
        poly.push_back(v.p);
    if (poly.size() > 3 && poly.front() == poly.back())
        poly.pop_back();
    QueryOptions opt;
    // With insideOnly, Window mode keeps only entities wholly inside the polygon; otherwise
    // Crossing mode keeps touching ones too.
    opt.mode = insideOnly ? SelectMode::Window : SelectMode::Crossing;
    size_t added = 0;
    for (EntityId id : queryPolygon(m_dwg, poly, opt))
        added += m_sel.add(id);
    if (added)
        emit(EngineEvent{.type = EventType::SelectionChanged});
    return added;
}

std::vector<EntityId> Cad::CadGetEntitiesByRect(int left, int top, int right, int bottom) const {
    // The Box grows from both converted corners, so the corners may arrive in any order, for
    // example with the screen's y axis running opposite to the world's.
    Box b;
    b.add(m_view.screenToWorld({static_cast<double>(left), static_cast<double>(top)}));
    b.add(m_view.screenToWorld({static_cast<double>(right), static_cast<double>(bottom)}));
    return queryRect(m_dwg, b);
}

// ---- Layers and styles ------------------------------------------------------------------------

LayerId Cad::cadAddLayer(const std::string& name, int colour, const std::string& linetype,
                         int lineWeight) {
    // An existing name returns the empty id and leaves that layer as it is. An empty linetype
    // becomes kContinuous.
    if (m_dwg.layerByName(name))
        return {};
    Layer l;
    l.name = name;
    l.colour = colour;
    l.linetype = linetype.empty() ? kContinuous : linetype;
    l.lineWeight = lineWeight;
    return m_dwg.addLayer(std::move(l));
}

LayerId Cad::cadLayerById(uint32_t handle) const {
    return m_dwg.layer(LayerId(handle)) ? LayerId(handle) : LayerId();
}

std::string Cad::cadLayerName(LayerId layer) const {
    const Layer* l = m_dwg.layer(layer);
    return l ? l->name : std::string();
}

bool Cad::cadSetCurrentLayerByName(std::string_view name) {
    const LayerId id = m_dwg.layerByName(name);
    if (!id)
        return false;
    m_dwg.setCurrentLayer(id);
    return true;
}

StyleId Cad::cadAddTextStyle(const std::string& name, const std::string& font, double height) {
    // Unlike cadAddLayer, an existing name returns that style, with its font and height left as
    // they were.
    if (StyleId existing = m_dwg.textStyleByName(name))
        return existing;
    TextStyle st;
    st.name = name;
    st.font = font;
    st.height = height;
    return m_dwg.addTextStyle(std::move(st));
}

void Cad::cadSetTextStyleFont(StyleId style, const std::string& font) {
    m_dwg.modifyTextStyle(style, [&](TextStyle& s) { s.font = font; });
}

void Cad::cadSetTextStyleHeight(StyleId style, double height) {
    m_dwg.modifyTextStyle(style, [&](TextStyle& s) { s.height = height; });
}

// ---- Files ------------------------------------------------------------------------------------

bool Cad::cadLoadFile(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya okuyucu yok.";
        return false;
    }
    // Load into a fresh drawing first, so that a failed load leaves the current one intact.
    // The file-progress event reports the start, the way through and the end.
    // Between the steps the user may cancel: the fresh drawing is then dropped.
    Drawing fresh;
    // The flag is reset here so that cadLoadCancelled reflects only this load.
    m_loadCancelled = false;
    emit(EngineEvent{.type = EventType::FileProgress, .state = 0, .saving = false});
    // The callback reports state 1 and asks loadCancelCheck. Once the load is cancelled the flag
    // stays set, so every later call also returns false.
    m_io->progress = [this](int percent) {
        emit(EngineEvent{
            .type = EventType::FileProgress, .state = 1, .percent = percent, .saving = false});
        if (loadCancelCheck && loadCancelCheck())
            m_loadCancelled = true;
        return !m_loadCancelled;
    };
    // A reader that returns true after a cancellation still counts as a failure here.
    const bool loaded = m_io->load(fresh, path, m_lastError) && !m_loadCancelled;
    // The callback captures this, so it is cleared from the shared reader before returning.
    m_io->progress = nullptr;
    // The end event is sent whether the load worked or not, so listeners always get a start and
    // end pair.
    emit(EngineEvent{.type = EventType::FileProgress, .state = 2, .saving = false});
    // A cancellation replaces any message the reader left.
    if (m_loadCancelled)
        m_lastError = "Yükleme iptal edildi: " + path;
    if (!loaded)
        return false;
    // Only a complete load gets here. The history, the modified flag, the selection and the picked
    // entity are reset, because their ids belong to the old contents.
    m_dwg.takeContents(fresh);
    m_dwg.history().clear();
    m_dwg.setModified(false);
    m_sel.clear();
    m_picked = {};
    m_fileName = path;
    return true;
}

bool Cad::cadSaveFile(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya yazıcı yok.";
        return false;
    }
    emit(EngineEvent{.type = EventType::FileProgress, .state = 0, .saving = true});
    // A save sends the same three states with saving true. The modified flag is cleared only when
    // the save works, and m_fileName is not changed.
    m_io->progress = [this](int percent) {
        emit(EngineEvent{
            .type = EventType::FileProgress, .state = 1, .percent = percent, .saving = true});
        return true; // a save is not cancelled half-way
    };
    const bool saved = m_io->save(m_dwg, path, m_lastError);
    m_io->progress = nullptr;
    emit(EngineEvent{.type = EventType::FileProgress, .state = 2, .saving = true});
    if (!saved)
        return false;
    m_dwg.setModified(false);
    return true;
}

void Cad::cadNewDrawing() {
    // The vertex list, the settings and the view are kept; only the drawing, the selection, the
    // pick and the name are reset.
    m_dwg.clear();
    m_sel.clear();
    m_picked = {};
    m_fileName.clear();
    emit(EngineEvent{.type = EventType::Repaint});
}

// ---- View ---------------------------------------------------------------------------------------

void Cad::cadSetViewRect(int left, int top, int width, int height) {
    // A zero or negative size is ignored, keeping the previous window.
    if (width <= 0 || height <= 0)
        return;
    m_viewOrigin = {static_cast<double>(left), static_cast<double>(top)};
    m_view.setWindowSize(width, height);
}

void Cad::cadZoomExtents() {
    m_view.zoomToBox(m_dwg.extents());
    emit(EngineEvent{.type = EventType::Repaint});
}

bool Cad::cadRunCommand(std::string_view command) {
    // Without a host the command reports failure.
    return m_host && m_host->runCommand(*this, command);
}

void Cad::cadCancelCommand() {
    if (m_host)
        m_host->cancelCommand(*this);
}

void Cad::cadSetPrompt(std::string_view text) {
    if (m_host)
        m_host->typeText(*this, text);
}

void Cad::cadSetParam(const std::string& name, int value) {
    // Every value is stored in m_params, but only "crosshair" and "grips" also change the
    // settings, where any nonzero value means on.
    m_params[name] = value;
    if (name == "crosshair")
        m_settings.crosshair = value != 0;
    else if (name == "grips")
        m_settings.grips = value != 0;
}

std::string Cad::uiString(int id) const {
    auto it = m_uiStrings.find(id);
    return it == m_uiStrings.end() ? std::string() : it->second;
}

void Cad::cadRegisterImageReader(const std::string& ext, const std::string& reader,
                                 const std::string& library, int) {
    // The key is lower-cased, so hasImageReader matches regardless of case. The flags are ignored,
    // and registering the same extension again replaces the "library:reader" entry.
    m_imageReaders[turkishLower(ext)] = library + ":" + reader;
}

bool Cad::hasImageReader(const std::string& ext) const {
    return m_imageReaders.count(turkishLower(ext)) > 0;
}

// ---- Extended data
// --------------------------------------------------------------------------------

bool Cad::CadEntityPutExData(EntityId e, const std::string& bytes) {
    return m_dwg.modify(e, [&](Entity& x) {
        // The loop keeps the last XData with the program's id, and one is created when none
        // exists. All items with code 1004 are then replaced by the single new one at the front.
        XData* own = nullptr;
        for (XData& xd : x.xdata)
            if (xd.application == kAppId)
                own = &xd;
        if (!own) {
            x.xdata.push_back({kAppId, {}});
            own = &x.xdata.back();
        }
        // The binary record is the item with code 1004; other program items stay.
        std::erase_if(own->items, [](const XDataItem& it) { return it.code == 1004; });
        XDataItem item;
        item.code = 1004;
        item.text = bytes;
        own->items.insert(own->items.begin(), item);
    });
}

std::optional<std::string> Cad::CadEntityGetExData(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return std::nullopt;
    // This returns the first item with code 1004 in the first XData that carries the program's id.
    for (const XData& xd : ent->xdata)
        if (xd.application == kAppId)
            for (const XDataItem& it : xd.items)
                if (it.code == 1004)
                    return it.text;
    return std::nullopt;
}

// ---- Clipboard
// ------------------------------------------------------------------------------------

void Cad::copySelection(Clipboard& clip) const {
    // The clipboard is emptied first. Selected ids that are no longer in the drawing are skipped,
    // and the BulkLoad lasts for the whole copy.
    clip.clear();
    Drawing::BulkLoad bulk(*clip.content);
    Transfer t(m_dwg, *clip.content);
    for (EntityId id : m_sel.items())
        if (const Entity* e = m_dwg.entity(id))
            clip.content->add(t.copy(*e));
}

size_t Cad::paste(const Clipboard& clip, Vec offset) {
    Transaction tr(m_dwg, "Yapıştır");
    Transfer t(*clip.content, m_dwg);
    // The selection is cleared before anything is added, so afterwards it holds only the pasted
    // entities.
    m_sel.clear();
    size_t n = 0;
    clip.content->forEachEntity([&](const Entity& e) {
        Entity c = t.copy(e);
        // The translation is skipped when the offset is zero.
        if (offset.x != 0 || offset.y != 0)
            transformEntity(c, Affine::translation(offset));
        m_sel.add(m_dwg.add(std::move(c)));
        ++n;
    });
    if (n)
        emit(EngineEvent{.type = EventType::SelectionChanged});
    return n;
}

// ---- Point routines
// ---------------------------------------------------------------------------------

double vuGetDist(Point a, Point b) {
    return distance(a, b);
}
double vuGetAngle(Point a, Point b) {
    return angleOf(a, b);
}
Point vuPolarPoint(Point p, double angle, double dist) {
    return polar(p, angle, dist);
}
Point vuRotatePoint(Point p, Point c, double angle) {
    return rotateAbout(p, c, angle);
}
Point vuScalePoint(Point p, Point base, double f) {
    // Each coordinate's distance from the base is scaled: a base of (1,1), a point of (3,2) and a
    // factor of 2 give (5,3), and a negative factor reflects the point through the base.
    return {base.x + (p.x - base.x) * f, base.y + (p.y - base.y) * f};
}

} // namespace dvp
