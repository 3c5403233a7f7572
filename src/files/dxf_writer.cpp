// The DXF writer's file structure: header, classes, tables, blocks and objects (entities
// are in dxf_write_entities.cpp).
#include "files/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/cad.h" // kAppId
#include "engine/text_case.h"
#include "files/dxf_program_data.h"
#include "files/dxf_text.h"
#include "files/dxf_writer_impl.h"

namespace dvp {

// ---- DxfOut ----------------------------------------------------------------------------------

void DxfOut::code(int c) {
    // Codes are right-aligned to three columns, so 8 becomes "  8" and 100 stays "100". Four-digit
    // codes such as 1001 are longer and get no padding.
    char buf[8];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, c);
    const size_t len = static_cast<size_t>(p - buf);
    // Group codes right-aligned in three columns, as CAD programs write them.
    if (len < 3)
        text.append(3 - len, ' ');
    text.append(buf, len);
    text += '\n';
}

void DxfOut::str(int c, std::string_view value) {
    code(c);
    text.append(value);
    text += '\n';
}

// Plain text is copied as is. Anything else goes through dxfEncodeText so it reaches the file in
// DXF's escaped form.
void DxfOut::utf8(int c, std::string_view value) {
    code(c);
    if (dxfTextIsPlain(value))
        text.append(value);
    else
        text.append(dxfEncodeText(value));
    text += '\n';
}

// Non-finite values are written as 0. std::to_chars gives the shortest string that reads back to
// the same double. ".0" is appended when that string has neither a point nor an exponent, so 5
// becomes "5.0" while 0.25 and 1e+20 stay unchanged.
void DxfOut::real(int c, double v) {
    code(c);
    if (!std::isfinite(v) || v == 0)
        v = 0; // also turns -0 into 0
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v); // shortest exact form
    std::string_view s(buf, static_cast<size_t>(p - buf));
    text.append(s);
    if (s.find_first_of(".e") == std::string_view::npos)
        text += ".0";
    text += '\n';
}

void DxfOut::integer(int c, int64_t v) {
    code(c);
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    text.append(buf, static_cast<size_t>(p - buf));
    text += '\n';
}

// Handles are written in uppercase hex without leading zeros: 255 becomes "FF" and 0 becomes "0".
void DxfOut::handle(int c, uint32_t h) {
    code(c);
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, h, 16);
    for (char* q = buf; q < p; ++q)
        if (*q >= 'a' && *q <= 'f')
            *q = static_cast<char>(*q - 'a' + 'A');
    text.append(buf, static_cast<size_t>(p - buf));
    text += '\n';
}

// The y and z values use the codes 10 and 20 above c. Code 10 yields 10/20/30 and code 210 yields
// 210/220/230.
void DxfOut::point(int c, Point p, double z) {
    real(c, p.x);
    real(c + 10, p.y);
    real(c + 20, z);
}

void DxfOut::xy(int c, Point p) {
    real(c, p.x);
    real(c + 10, p.y);
}

// Each byte becomes two uppercase hex digits, high nibble first, so 0x1F is written as "1F".
void DxfOut::hex(int c, std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    code(c);
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    text += '\n';
}

// ---- DxfWriter ---------------------------------------------------------------------------------

std::string writeDxf(const Drawing& d) {
    // write() moves the finished text out of the writer, so each writer is used for one call only.
    DxfWriter w(d);
    return w.write();
}

// top becomes one more than the highest handle used anywhere in the drawing, including block
// records, block contents and attributes. If nextHandle() is 0x40 and an entity holds 0x7F,
// alloc() starts at 0x80 and never reuses a drawing handle.
DxfWriter::DxfWriter(const Drawing& d) : m_d(d) {
    // Handles of the file's own structure (tables, block begin and end, dictionaries) come
    // after every handle of the drawing.
    uint32_t top = d.nextHandle();
    auto see = [&](uint32_t h) { top = std::max(top, h + 1); };
    for (const Layer& l : d.layers())
        see(l.handle.value);
    for (const Linetype& l : d.linetypes())
        see(l.handle.value);
    for (const TextStyle& s : d.textStyles())
        see(s.handle.value);
    auto seeEntity = [&](const Entity& e) {
        see(e.handle.value);
        if (const auto* ins = e.tryAs<InsertGeom>())
            for (const Attribute& a : ins->attributes)
                see(a.handle.value);
    };
    for (const Block& b : d.blocks()) {
        see(b.handle.value);
        for (const Entity& e : b.entities)
            seeEntity(e);
    }
    d.forEachEntity(seeEntity);
    m_next = top;
}

uint32_t DxfWriter::ownHandle(uint32_t h) {
    // Records every handle emitted through this path. A zero handle, or one already written, gets
    // a fresh handle from alloc().
    if (h == 0 || !m_written.insert(h).second)
        return alloc();
    return h;
}

std::string DxfWriter::layerName(LayerId id) const {
    const Layer* l = m_d.layer(id);
    // An unknown layer is written as layer "0" so the entity stays readable.
    return l ? l->name : "0";
}

std::string DxfWriter::styleName(StyleId id) const {
    const TextStyle* s = m_d.textStyle(id);
    // An unknown text style is written as "Standard".
    return s ? s->name : "Standard";
}

std::string DxfWriter::write() {
    // The reserve is only an estimate of about 160 bytes per entity; the string grows as needed.
    m_o.text.reserve(256 + m_d.entityCount() * 160);
    // What the tables must hold besides the drawing's own rows: linetypes and dimension
    // styles named by entities, and every application of extended data.
    std::set<std::string> linetypes, dims;
    // "ACAD" and kAppId always open the APPID table. Other applications are added once each,
    // compared case-insensitively, in the order they are first met.
    std::vector<std::string> apps = {"ACAD", kAppId};
    // Linetypes that the drawing lacks and that are not ByLayer or ByBlock get empty rows in
    // LTYPE, so every name an entity or layer uses is defined.
    auto known = [&](const std::string& lt) {
        return lt.empty() || m_d.linetypeByName(lt) || equalsIgnoreCase(lt, "ByLayer") ||
               equalsIgnoreCase(lt, "ByBlock");
    };
    auto scan = [&](const Entity& e) {
        if (!known(e.linetype))
            linetypes.insert(e.linetype);
        if (const auto* dim = e.tryAs<DimensionGeom>())
            if (!dim->styleName.empty() && !equalsIgnoreCase(dim->styleName, "Standard"))
                dims.insert(dim->styleName);
        for (const XData& x : e.xdata) {
            auto same = [&](const std::string& a) { return equalsIgnoreCase(a, x.application); };
            if (!x.application.empty() && std::none_of(apps.begin(), apps.end(), same))
                apps.push_back(x.application);
        }
        if (const auto* img = e.tryAs<ImageGeom>())
            if (std::none_of(m_imageDefs.begin(), m_imageDefs.end(),
                             [&](const auto& p) { return p.first == img->path; }))
                m_imageDefs.emplace_back(img->path, 0);
    };
    m_d.forEachEntity(scan);
    for (const Block& b : m_d.blocks())
        for (const Entity& e : b.entities)
            scan(e);
    for (const Layer& l : m_d.layers())
        if (!known(l.linetype))
            linetypes.insert(l.linetype);
    // The std::set containers sort and deduplicate the names, so the extra linetypes and dimension
    // styles are written in alphabetical order.
    m_missingLinetypes.assign(linetypes.begin(), linetypes.end());
    m_dimStyles.assign(dims.begin(), dims.end());
    m_apps = std::move(apps);

    // These structure handles are taken before anything is written because the file refers to them
    // before their own records: layers point at m_placeholder, and BLOCK_RECORD comes before
    // BLOCKS.
    m_modelSpace = alloc();
    m_paperSpace = alloc();
    m_rootDict = alloc();
    m_groupDict = alloc();
    m_plotStyleDict = alloc();
    m_placeholder = alloc();
    // The image dictionary and definitions exist only when some entity is an image. classes() and
    // objects() test the same state.
    if (!m_imageDefs.empty()) {
        m_imageDict = alloc();
        for (auto& def : m_imageDefs)
            def.second = alloc();
    }

    m_o.text.append(kNativePreamble);
    header();
    classes();
    tables();
    blocks();
    m_o.str(0, "SECTION");
    m_o.str(2, "ENTITIES");
    // Model-space entities are owned by the *Model_Space record. Block contents were already
    // written by blocks().
    m_d.forEachEntity([&](const Entity& e) { entity(e, m_modelSpace); });
    m_o.str(0, "ENDSEC");
    objects();
    m_o.str(0, "EOF");
    // All handles are known now, so m_next overwrites the eight zero digits reserved by header(),
    // most significant digit first. For example, m_next 0x1A2 becomes "000001A2".
    static const char* digits = "0123456789ABCDEF";
    for (int k = 0; k < 8; ++k)
        m_o.text[m_handSeedPos + k] = digits[(m_next >> (28 - 4 * k)) & 15];
    return std::move(m_o.text);
}

void DxfWriter::header() {
    m_o.str(0, "SECTION");
    m_o.str(2, "HEADER");
    m_o.str(9, "$ACADVER");
    m_o.str(1, "AC1015");
    m_o.str(9, "$DWGCODEPAGE");
    m_o.str(3, "ANSI_1254");
    m_o.str(9, "$INSBASE");
    m_o.point(10, {});
    Box ext = m_d.extents();
    // An empty drawing writes both extents as the origin.
    if (ext.empty())
        ext = Box{{0, 0}, {0, 0}};
    m_o.str(9, "$EXTMIN");
    m_o.point(10, ext.min);
    m_o.str(9, "$EXTMAX");
    m_o.point(10, ext.max);
    m_o.str(9, "$LTSCALE");
    m_o.real(40, 1);
    m_o.str(9, "$CLAYER");
    m_o.utf8(8, layerName(m_d.currentLayer()));
    m_o.str(9, "$TEXTSTYLE");
    m_o.utf8(7, styleName(m_d.currentTextStyle()));
    m_o.str(9, "$CELTYPE");
    m_o.str(6, "ByLayer");
    m_o.str(9, "$CECOLOR");
    m_o.integer(62, 256);
    m_o.str(9, "$DIMSTYLE");
    m_o.str(2, "Standard");
    m_o.str(9, "$MEASUREMENT");
    m_o.integer(70, 1);
    m_o.str(9, "$HANDSEED");
    // The next free handle is known only when everything is written (block begin and end
    // records and attribute end markers take handles): eight digits, filled in at the end.
    m_o.str(5, "00000000");
    // str() has just appended "00000000\n", so the last nine characters are the eight digits and
    // the line feed. This position is the first digit, which write() overwrites.
    m_handSeedPos = m_o.text.size() - 9;
    m_o.str(0, "ENDSEC");
}

void DxfWriter::classes() {
    m_o.str(0, "SECTION");
    m_o.str(2, "CLASSES");
    // Group 281 tells whether the class is an entity, which is true only for IMAGE.
    auto cls = [&](const char* dxf, const char* cpp, const char* app, int flags, bool entity) {
        m_o.str(0, "CLASS");
        m_o.str(1, dxf);
        m_o.str(2, cpp);
        m_o.str(3, app);
        m_o.integer(90, flags);
        m_o.integer(280, 0);
        m_o.integer(281, entity ? 1 : 0);
    };
    cls("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, false);
    cls("ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, false);
    // Image classes are declared only when images are written, matching the IMAGEDEF objects.
    if (!m_imageDefs.empty()) {
        cls("IMAGE", "AcDbRasterImage", "ISM", 127, true);
        cls("IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false);
    }
    m_o.str(0, "ENDSEC");
}

// The table itself is owned by handle 0, and group 70 carries the record count given by the
// caller. The DIMSTYLE table adds its own subclass marker.
void DxfWriter::tableHead(const char* name, uint32_t h, size_t count, bool dimstyle) {
    m_o.str(0, "TABLE");
    m_o.str(2, name);
    m_o.handle(5, h);
    m_o.handle(330, 0);
    m_o.str(100, "AcDbSymbolTable");
    m_o.integer(70, static_cast<int64_t>(count));
    if (dimstyle)
        m_o.str(100, "AcDbDimStyleTable");
}

void DxfWriter::tables() {
    m_o.str(0, "SECTION");
    m_o.str(2, "TABLES");
    auto record = [&](const char* type, uint32_t h, uint32_t table, const char* subclass,
                      bool dimstyle = false) {
        m_o.str(0, type);
        // DIMSTYLE records carry their handle in group 105 instead of 5.
        m_o.handle(dimstyle ? 105 : 5, h);
        m_o.handle(330, table);
        m_o.str(100, "AcDbSymbolTableRecord");
        m_o.str(100, subclass);
    };

    // VPORT: the active view shows the whole drawing.
    {
        const uint32_t t = alloc();
        tableHead("VPORT", t, 1);
        record("VPORT", alloc(), t, "AcDbViewportTableRecord");
        m_o.str(2, "*Active");
        m_o.integer(70, 0);
        Box ext = m_d.extents();
        // An empty drawing gets a 100 by 100 default view.
        if (ext.empty())
            ext = Box{{0, 0}, {100, 100}};
        m_o.real(10, 0);
        m_o.real(20, 0);
        m_o.real(11, 1);
        m_o.real(21, 1);
        m_o.real(12, ext.centre().x);
        m_o.real(22, ext.centre().y);
        m_o.real(13, 0);
        m_o.real(23, 0);
        m_o.real(14, 10);
        m_o.real(24, 10);
        m_o.real(15, 10);
        m_o.real(25, 10);
        m_o.point(16, {0, 0}, 1);
        m_o.point(17, {0, 0}, 0);
        // The view height fits the extents for an aspect ratio of 1.5 with a 10% margin. Extents
        // of 300 by 100 give max(100, 200, 1) * 1.1 = 220.
        m_o.real(40, std::max({ext.height(), ext.width() / 1.5, 1.0}) * 1.1);
        m_o.real(41, 1.5);
        m_o.real(42, 50);
        m_o.real(43, 0);
        m_o.real(44, 0);
        m_o.real(50, 0);
        m_o.real(51, 0);
        m_o.integer(71, 0);
        m_o.integer(72, 1000);
        m_o.integer(73, 1);
        m_o.integer(74, 3);
        m_o.integer(75, 0);
        m_o.integer(76, 0);
        m_o.integer(77, 0);
        m_o.integer(78, 0);
        m_o.str(0, "ENDTAB");
    }

    // LTYPE
    {
        const uint32_t t = alloc();
        // The count covers the drawing's linetypes plus the added empty ones, matching the rows
        // written below.
        tableHead("LTYPE", t, m_d.linetypes().size() + m_missingLinetypes.size());
        auto linetype = [&](uint32_t h, const std::string& name, const std::string& desc,
                            const std::vector<double>& pattern) {
            record("LTYPE", h, t, "AcDbLinetypeTableRecord");
            m_o.utf8(2, name);
            m_o.integer(70, 0);
            m_o.utf8(3, desc);
            m_o.integer(72, 65);
            m_o.integer(73, static_cast<int64_t>(pattern.size()));
            double total = 0;
            for (double d : pattern)
                total += std::abs(d);
            m_o.real(40, total);
            for (double d : pattern) {
                m_o.real(49, d);
                m_o.integer(74, 0);
            }
        };
        for (const Linetype& lt : m_d.linetypes())
            linetype(lt.handle.value, lt.name, lt.description, lt.pattern);
        for (const std::string& name : m_missingLinetypes)
            linetype(alloc(), name, "", {});
        m_o.str(0, "ENDTAB");
    }

    // LAYER
    {
        const uint32_t t = alloc();
        tableHead("LAYER", t, m_d.layers().size());
        for (const Layer& l : m_d.layers()) {
            record("LAYER", l.handle.value, t, "AcDbLayerTableRecord");
            m_o.utf8(2, l.name);
            m_o.integer(70, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
            // Colours outside 1..255 become 7. A hidden layer is written with the negated colour,
            // so colour 3 hidden becomes -3.
            const int colour = l.colour >= 1 && l.colour <= 255 ? l.colour : 7;
            m_o.integer(62, l.hidden ? -colour : colour);
            m_o.utf8(6, l.linetype.empty() ? std::string(kContinuous) : l.linetype);
            // Group 290 is written only for layers that do not plot.
            if (!l.plot)
                m_o.integer(290, 0);
            m_o.integer(370, l.lineWeight);
            m_o.handle(390, m_placeholder);
        }
        m_o.str(0, "ENDTAB");
    }

    // STYLE
    {
        const uint32_t t = alloc();
        tableHead("STYLE", t, m_d.textStyles().size());
        for (const TextStyle& s : m_d.textStyles()) {
            record("STYLE", s.handle.value, t, "AcDbTextStyleTableRecord");
            m_o.utf8(2, s.name);
            m_o.integer(70, 0);
            m_o.real(40, s.height);
            m_o.real(41, s.widthFactor > 0 ? s.widthFactor : 1);
            m_o.real(50, s.oblique * 180 / kPi);
            m_o.integer(71, 0);
            // Group 40 keeps the stored height, even 0, while the last-used height in 42 falls
            // back to 2.5.
            m_o.real(42, s.height > 0 ? s.height : 2.5);
            m_o.utf8(3, s.font);
            m_o.utf8(4, s.bigFont);
        }
        m_o.str(0, "ENDTAB");
    }

    // VIEW and UCS: empty.
    for (const char* name : {"VIEW", "UCS"}) {
        tableHead(name, alloc(), 0);
        m_o.str(0, "ENDTAB");
    }

    // APPID
    {
        const uint32_t t = alloc();
        // Every application gets a fresh record handle. m_apps was filled by write() from "ACAD",
        // kAppId and the extended data found.
        tableHead("APPID", t, m_apps.size());
        for (const std::string& app : m_apps) {
            record("APPID", alloc(), t, "AcDbRegAppTableRecord");
            m_o.utf8(2, app);
            m_o.integer(70, 0);
        }
        m_o.str(0, "ENDTAB");
    }

    // DIMSTYLE
    {
        const uint32_t t = alloc();
        // "Standard" always comes first. scan() never collects it (case-insensitively), so it
        // appears only once.
        tableHead("DIMSTYLE", t, 1 + m_dimStyles.size(), true);
        auto dimstyle = [&](const std::string& name) {
            record("DIMSTYLE", alloc(), t, "AcDbDimStyleTableRecord", true);
            m_o.utf8(2, name);
            m_o.integer(70, 0);
        };
        dimstyle("Standard");
        for (const std::string& name : m_dimStyles)
            dimstyle(name);
        m_o.str(0, "ENDTAB");
    }

    // BLOCK_RECORD: model space (with the program's drawing scale), paper space, blocks.
    {
        const uint32_t t = alloc();
        tableHead("BLOCK_RECORD", t, 2 + m_d.blocks().size());
        // The model-space record carries the drawing scale as program extended data. Its
        // application kAppId is always registered in APPID because the list starts with it.
        record("BLOCK_RECORD", m_modelSpace, t, "AcDbBlockTableRecord");
        m_o.str(2, "*Model_Space");
        m_o.str(1001, kAppId);
        m_o.str(1000, kScaleKey);
        m_o.integer(1070, m_d.drawingScale());
        record("BLOCK_RECORD", m_paperSpace, t, "AcDbBlockTableRecord");
        m_o.str(2, "*Paper_Space");
        for (const Block& b : m_d.blocks()) {
            record("BLOCK_RECORD", b.handle.value, t, "AcDbBlockTableRecord");
            m_o.utf8(2, b.name);
        }
        m_o.str(0, "ENDTAB");
    }
    m_o.str(0, "ENDSEC");
}

void DxfWriter::blocks() {
    m_o.str(0, "SECTION");
    m_o.str(2, "BLOCKS");
    // Every BLOCK and ENDBLK takes a fresh handle from alloc(). paper adds group 67 for the
    // paper-space pair.
    auto begin = [&](uint32_t owner, const std::string& name, int flags, Point base, bool paper,
                     const std::string& description) {
        m_o.str(0, "BLOCK");
        m_o.handle(5, alloc());
        m_o.handle(330, owner);
        m_o.str(100, "AcDbEntity");
        if (paper)
            m_o.integer(67, 1);
        m_o.str(8, "0");
        m_o.str(100, "AcDbBlockBegin");
        m_o.utf8(2, name);
        m_o.integer(70, flags);
        m_o.point(10, base);
        m_o.utf8(3, name);
        m_o.str(1, "");
        if (!description.empty())
            m_o.utf8(4, description);
    };
    auto end = [&](uint32_t owner, bool paper) {
        m_o.str(0, "ENDBLK");
        m_o.handle(5, alloc());
        m_o.handle(330, owner);
        m_o.str(100, "AcDbEntity");
        if (paper)
            m_o.integer(67, 1);
        m_o.str(8, "0");
        m_o.str(100, "AcDbBlockEnd");
    };
    // Model and paper space get empty block definitions, since their entities are written in the
    // ENTITIES section.
    begin(m_modelSpace, "*Model_Space", 0, {}, false, {});
    end(m_modelSpace, false);
    begin(m_paperSpace, "*Paper_Space", 0, {}, true, {});
    end(m_paperSpace, true);
    for (const Block& b : m_d.blocks()) {
        // Anonymous names (starting with '*') need the anonymous flag.
        const int flags = (b.flags & ~(4 | 8 | 16 | 32)) | (b.name.starts_with("*") ? 1 : 0);
        begin(b.handle.value, b.name, flags, b.base, false, b.description);
        for (const Entity& e : b.entities)
            entity(e, b.handle.value);
        end(b.handle.value, false);
    }
    m_o.str(0, "ENDSEC");
}

void DxfWriter::objects() {
    m_o.str(0, "SECTION");
    m_o.str(2, "OBJECTS");
    // The root dictionary is owned by 0 and names the group dictionary, the optional image
    // dictionary and the plot-style dictionary.
    m_o.str(0, "DICTIONARY");
    m_o.handle(5, m_rootDict);
    m_o.handle(330, 0);
    m_o.str(100, "AcDbDictionary");
    m_o.integer(281, 1);
    m_o.str(3, "ACAD_GROUP");
    m_o.handle(350, m_groupDict);
    if (m_imageDict) {
        m_o.str(3, "ACAD_IMAGE_DICT");
        m_o.handle(350, m_imageDict);
    }
    m_o.str(3, "ACAD_PLOTSTYLENAME");
    m_o.handle(350, m_plotStyleDict);

    m_o.str(0, "DICTIONARY");
    m_o.handle(5, m_groupDict);
    m_o.handle(330, m_rootDict);
    m_o.str(100, "AcDbDictionary");
    m_o.integer(281, 1);

    if (m_imageDict) {
        m_o.str(0, "DICTIONARY");
        m_o.handle(5, m_imageDict);
        m_o.handle(330, m_rootDict);
        m_o.str(100, "AcDbDictionary");
        m_o.integer(281, 1);
        // Image definitions are named IMAGE1, IMAGE2 and so on in m_imageDefs order. Each name
        // maps to the handle given in write(), which the IMAGE entities reference through
        // imageDef().
        for (size_t i = 0; i < m_imageDefs.size(); ++i) {
            m_o.str(3, "IMAGE" + std::to_string(i + 1));
            m_o.handle(350, m_imageDefs[i].second);
        }
        for (const auto& [path, h] : m_imageDefs) {
            m_o.str(0, "IMAGEDEF");
            m_o.handle(5, h);
            m_o.handle(330, m_imageDict);
            m_o.str(100, "AcDbRasterImageDef");
            m_o.integer(90, 0);
            m_o.utf8(1, path);
            m_o.real(10, 1);
            m_o.real(20, 1);
            m_o.real(11, 1);
            m_o.real(21, 1);
            m_o.integer(280, 1);
            m_o.integer(281, 0);
        }
    }

    // The plot-style dictionary has a single entry, "Normal", and uses it as the default (340).
    // Both point to the placeholder that every layer's group 390 references.
    m_o.str(0, "ACDBDICTIONARYWDFLT");
    m_o.handle(5, m_plotStyleDict);
    m_o.handle(330, m_rootDict);
    m_o.str(100, "AcDbDictionary");
    m_o.integer(281, 1);
    m_o.str(3, "Normal");
    m_o.handle(350, m_placeholder);
    m_o.str(100, "AcDbDictionaryWithDefault");
    m_o.handle(340, m_placeholder);

    m_o.str(0, "ACDBPLACEHOLDER");
    m_o.handle(5, m_placeholder);
    m_o.handle(330, m_plotStyleDict);
    m_o.str(0, "ENDSEC");
}

} // namespace dvp
