// One engine control: a drawing with its selection set, vertex list, picked entity, view
// and view settings, offering the engine operations under the names the program's tools
// use (cadAddLine, cadSelectByPolygon, ...). The main view and the hidden scratch drawing
// are two instances.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing.h"
#include "engine/events.h"
#include "engine/selection.h"
#include "engine/view_transform.h"

namespace dvp {

class Cad;
struct Clipboard;

// Runs the engine's interactive commands (line, move, trim, ...). The workbench provides
// it; without one, cadRunCommand reports failure.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual bool runCommand(Cad& cad, std::string_view command) = 0;
    virtual void cancelCommand(Cad& cad) = 0;
    // Text typed into the command line (a blank is Enter).
    virtual void typeText(Cad& cad, std::string_view text) = 0;
    virtual std::string activeCommand() const = 0;
};

// Reads and writes drawing files; the files subsystem provides it.
class DrawingFileIo {
public:
    virtual ~DrawingFileIo() = default;
    virtual bool load(Drawing& d, const std::string& path, std::string& error) = 0;
    virtual bool save(const Drawing& d, const std::string& path, std::string& error) = 0;
    // How far the load or save under way has come, 0-100; set by the engine around each call.
    // False: stop (a load the user cancelled); the reader then fails and changes nothing.
    std::function<bool(int percent)> progress;
};

// Object snap modes (bit flags).
namespace snap {
inline constexpr int Endpoint = 1;
inline constexpr int Midpoint = 2;
inline constexpr int Centre = 4;
inline constexpr int Node = 8;
inline constexpr int Quadrant = 16;
inline constexpr int Intersection = 32;
inline constexpr int Insertion = 64;
inline constexpr int Perpendicular = 128;
inline constexpr int Nearest = 512;
inline constexpr int Standard =
    Endpoint | Midpoint | Centre | Intersection | Insertion | Perpendicular | Node;
} // namespace snap

struct ViewSettings {
    bool crosshair = false;
    bool grips = false;
    bool objectSnapOn = true;
    int snapModes = snap::Standard;
    bool gridShown = false;
    bool snapToGrid = false;
    double gridSpacing = 10;
    bool polarOn = false;
    double polarIncrement = 15; // degrees
    bool whiteBackground = false;
};

class Cad {
public:
    Cad();

    Drawing& drawing() { return m_dwg; }
    const Drawing& drawing() const { return m_dwg; }
    SelectionSet& selection() { return m_sel; }
    const SelectionSet& selection() const { return m_sel; }
    ViewTransform& view() { return m_view; }
    const ViewTransform& view() const { return m_view; }
    ViewSettings& settings() { return m_settings; }
    const ViewSettings& settings() const { return m_settings; }

    void setCommandHost(CommandHost* host) { m_host = host; }
    void setFileIo(DrawingFileIo* io) { m_io = io; }
    // Events raised by the drawing operations (entity added, selection changed).
    void setEventSink(EventSink* sink) { m_sink = sink; }
    EventSink* eventSink() const { return m_sink; }
    void emit(const EngineEvent& e);

    // ---- Entities ----
    int cadEntityType(EntityId e) const;
    EntityId cadFirstEntity() const { return m_dwg.firstEntity(); }
    EntityId cadNextEntity(EntityId e) const { return m_dwg.nextEntity(e); }
    size_t cadEntityCount() const { return m_dwg.entityCount(); }
    uint32_t cadEntityHandle(EntityId e) const { return m_dwg.contains(e) ? e.value : 0; }
    EntityId cadEntityByHandle(uint32_t handle) const;
    int32_t cadEntityTag(EntityId e) const;
    void cadSetEntityTag(EntityId e, int32_t tag);
    LayerId cadEntityLayerId(EntityId e) const;
    void cadSetEntityLayer(EntityId e, LayerId layer);
    void cadEraseEntity(EntityId e);
    void cadEraseAll();
    EntityId cadDuplicateEntity(EntityId e);
    void cadMoveEntity(EntityId e, double dx, double dy);
    void cadRotateEntity(EntityId e, Point centre, double angle);
    void cadScaleEntity(EntityId e, Point base, double factor);
    void cadMirrorEntity(EntityId e, Point a, Point b);

    // ---- Geometry ----
    EntityId cadAddLine(double x1, double y1, double x2, double y2);
    EntityId cadAddCircle(double x, double y, double r);
    EntityId cadAddArc(double x, double y, double r, double startAngle, double endAngle);
    // Text on the current layer with the current text style; alignment 0 left, 1 centre,
    // 2 right (baseline).
    EntityId cadAddText(const std::string& text, double x, double y, double height,
                        double rotation = 0, int alignment = 0);
    EntityId cadAddMText(const std::string& text, double x, double y, double height,
                         double width = 0);
    EntityId cadAddRectangle(Point centre, double width, double height, double rotation = 0);
    EntityId cadAddPoint(double x, double y);
    void cadClearVertices() { m_vertices.clear(); }
    void cadAddVertex(double x, double y, double bulge = 0) {
        m_vertices.push_back({{x, y}, bulge});
    }
    const std::vector<Vertex>& vertexList() const { return m_vertices; }
    // A polyline through the vertex list.
    EntityId cadAddPolyline(bool closed = false);
    int cadVertexCount(EntityId e) const;
    Point cadGetVertex(EntityId e, int index) const;
    Point cadLineStart(EntityId e) const;
    Point cadLineEnd(EntityId e) const;
    void cadSetLineStart(EntityId e, Point p);
    void cadSetLineEnd(EntityId e, Point p);
    double cadPolylineLength(EntityId e) const;
    double cadPolylineArea(EntityId e) const;
    bool cadPolylineClosed(EntityId e) const;
    void cadSetPolylineClosed(EntityId e, bool closed);
    // Joins the selected lines and polylines whose ends meet within `tolerance` into one
    // polyline; returns it, or 0 when nothing was joined.
    EntityId cadJoinSelected(double tolerance);
    // Trims the line or polyline `target` at its crossings with `cutter`, removing the piece
    // that contains (or is nearest to) `pick`. True when something was cut.
    bool cadTrimAt(EntityId target, EntityId cutter, Point pick);
    std::string cadMTextString(EntityId e) const;
    void cadSetMTextString(EntityId e, const std::string& text);
    void cadSetEntityTextStyle(EntityId e, StyleId style);
    // Nearest point on a line or polyline, with the 0-based index of its segment.
    std::optional<std::pair<Point, int>> CadPlineGetNearPoint(EntityId e, Point p) const;

    // ---- Blocks ----
    BlockId cadBlockByName(std::string_view name) const { return m_dwg.blockByName(name); }
    BlockId cadBlockById(uint32_t handle) const;
    BlockId cadBlockId(EntityId insert) const;
    std::string cadBlockName(BlockId b) const;
    bool cadSetBlockName(BlockId b, const std::string& name);
    BlockId cadFirstBlock() const;
    BlockId cadNextBlock(BlockId b) const;
    EntityId cadBlockFirstEntity(BlockId b) const;
    EntityId cadBlockNextEntity(BlockId b, EntityId e) const;
    const Entity* blockEntity(BlockId b, EntityId e) const;
    bool cadPurgeBlock(BlockId b) { return m_dwg.purgeBlock(b); }
    // Copies a block definition (with the blocks, layers and styles it needs) from another
    // drawing; an existing block of that name is kept.
    BlockId cadImportBlock(const Drawing& source, BlockId block);
    // Loads every block definition of a drawing file; false when the file cannot be read.
    bool cadLoadBlocks(const std::string& path);
    // A reference to the named block with its attributes (default values of the
    // definition), on the current layer. Returns 0 when the block does not exist.
    EntityId cadInsertBlock(std::string_view name, double x, double y, double scale = 1,
                            double angle = 0);
    EntityId cadInsertBlockId(BlockId block, double x, double y, double scale = 1,
                              double angle = 0);
    Point cadInsertPoint(EntityId e) const;
    void cadSetInsertPoint(EntityId e, Point p);
    double cadInsertAngle(EntityId e) const;
    void cadSetInsertAngle(EntityId e, double angle);
    EntityId cadFirstAttrib(EntityId insert) const;
    EntityId cadNextAttrib(EntityId attrib) const;
    std::string cadAttribTag(EntityId attrib) const;
    std::string cadAttribValue(EntityId attrib) const;
    void cadSetAttribValue(EntityId attrib, const std::string& value);
    void cadSetAttribTag(EntityId attrib, const std::string& tag);
    bool cadAttribHidden(EntityId attrib) const;
    void cadSetAttribHidden(EntityId attrib, bool hidden);
    Point cadAttribPoint(EntityId attrib) const;
    void cadSetAttribPoint(EntityId attrib, Point p);
    void cadSetAttribAngle(EntityId attrib, double angle);

    // ---- Selection ----
    size_t cadSelectedCount() const { return m_sel.size(); }
    EntityId cadFirstSelected();
    EntityId cadNextSelected();
    EntityId cadSelectedEntity(size_t index) const { return m_sel.at(index); }
    void cadSelectEntity(EntityId e, bool select = true);
    void cadUnselectAll();
    // Adds every entity the vertex-list polygon touches to the selection (crossing).
    size_t cadSelectByPolygon();
    // Adds the entities wholly inside the vertex-list polygon (window), or touching it when
    // `insideOnly` is false.
    size_t cadSelectByPolygon2(bool insideOnly = true);
    EntityId cadPickedEntity() const { return m_picked; }
    void setPickedEntity(EntityId e) { m_picked = e; }
    // Entities inside or crossing a rectangle given in view pixels.
    std::vector<EntityId> CadGetEntitiesByRect(int left, int top, int right, int bottom) const;

    // ---- Layers and styles ----
    // Adds a layer; an existing name gives 0 and leaves the layer as it is.
    LayerId cadAddLayer(const std::string& name, int colour, const std::string& linetype,
                        int lineWeight);
    LayerId cadLayerById(uint32_t handle) const;
    LayerId cadLayerId(std::string_view name) const { return m_dwg.layerByName(name); }
    std::string cadLayerName(LayerId layer) const;
    void cadSetCurrentLayer(LayerId layer) { m_dwg.setCurrentLayer(layer); }
    bool cadSetCurrentLayerByName(std::string_view name);
    StyleId cadFindTextStyle(std::string_view name) const { return m_dwg.textStyleByName(name); }
    StyleId cadAddTextStyle(const std::string& name, const std::string& font, double height);
    void cadSetTextStyleFont(StyleId style, const std::string& font);
    void cadSetTextStyleHeight(StyleId style, double height);

    // ---- Files ----
    // Loads into a fresh drawing and takes it over only when the whole file was read: a
    // failed or cancelled load leaves the current drawing as it was.
    bool cadLoadFile(const std::string& path);
    // Whether the last load stopped because the user cancelled it (no error to show).
    bool cadLoadCancelled() const { return m_loadCancelled; }
    // Asked between the steps of a load that reports its progress: true stops it. The
    // session asks the user's Interaction; without one a load runs to its end.
    std::function<bool()> loadCancelCheck;
    bool cadSaveFile(const std::string& path);
    void cadNewDrawing();
    bool cadIsModified() const { return m_dwg.isModified(); }
    const std::string& cadFileName() const { return m_fileName; }
    void setFileName(const std::string& path) { m_fileName = path; }
    int cadDrawingScale() const { return m_dwg.drawingScale(); }
    void cadSetDrawingScale(int scale) { m_dwg.setDrawingScale(scale); }
    void CadSetFileFilter(int filter) { m_fileFilter = filter; }
    int fileFilter() const { return m_fileFilter; }
    void CadSetDwgVersion(int v) { m_dwgVersion = v; }
    void CadSetDxfVersion(int v) { m_dxfVersion = v; }
    const std::string& lastError() const { return m_lastError; }

    // ---- View ----
    Point cadWorldToScreen(Point p) const { return m_view.worldToScreen(p); }
    void cadSetViewRect(int left, int top, int width, int height);
    void cadZoomExtents();
    void cadRedraw() { emit(EngineEvent{.type = EventType::Repaint}); }
    void cadRepaint() { emit(EngineEvent{.type = EventType::Repaint}); }
    bool cadRunCommand(std::string_view command);
    void cadCancelCommand();
    void cadSetPrompt(std::string_view text);
    void cadSetParam(const std::string& name, int value);
    void cadSetObjectSnapOn(bool on) { m_settings.objectSnapOn = on; }
    bool cadPolarOn() const { return m_settings.polarOn; }
    void cadSetBackground(bool white) { m_settings.whiteBackground = white; }
    void cadSetAppName(const std::string& name) { m_appName = name; }
    const std::string& appName() const { return m_appName; }
    void cadSetUiString(int id, const std::string& text) { m_uiStrings[id] = text; }
    std::string uiString(int id) const;
    void cadRegisterImageReader(const std::string& extension, const std::string& reader,
                                const std::string& library, int flags);
    bool hasImageReader(const std::string& extension) const;

    // ---- Extended data ----
    // The program's binary record on an entity (feed labels), kept under its application id.
    bool CadEntityPutExData(EntityId e, const std::string& bytes);
    std::optional<std::string> CadEntityGetExData(EntityId e) const;

    // ---- Clipboard ----
    void copySelection(Clipboard& clip) const;
    // Adds the clipboard's entities moved by `offset`; the new entities become the
    // selection. Returns how many were added.
    size_t paste(const Clipboard& clip, Vec offset = {});

private:
    Drawing m_dwg;
    SelectionSet m_sel;
    ViewTransform m_view;
    ViewSettings m_settings;
    std::vector<Vertex> m_vertices;
    size_t m_selCursor = 0;
    EntityId m_picked;
    CommandHost* m_host = nullptr;
    DrawingFileIo* m_io = nullptr;
    EventSink* m_sink = nullptr;
    std::string m_fileName;
    std::string m_appName;
    std::string m_lastError;
    bool m_loadCancelled = false;
    int m_fileFilter = 1;
    int m_dwgVersion = 9;
    int m_dxfVersion = 9;
    std::map<int, std::string> m_uiStrings;
    std::map<std::string, std::string> m_imageReaders;
    std::map<std::string, int> m_params;
    Point m_viewOrigin;
};

// Application id of the program's extended data.
inline constexpr const char* kAppId = "DEVREPLAN";

// The engine's point routines.
double vuGetDist(Point a, Point b);
double vuGetAngle(Point a, Point b);
Point vuPolarPoint(Point p, double angle, double dist);
Point vuRotatePoint(Point p, Point centre, double angle);
Point vuScalePoint(Point p, Point base, double factor);

} // namespace dvp
