// Internals of the DXF writer shared by dxf_writer.cpp (sections, tables, blocks, objects)
// and dxf_write_entities.cpp (entities).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/drawing.h"

namespace dvp {

// The text being written, one group (code line, value line) at a time.
class DxfOut {
public:
    std::string text;

    void code(int c);
    void str(int c, std::string_view value);  // written as given (ASCII)
    void utf8(int c, std::string_view value); // escaped (\U+XXXX)
    void real(int c, double v);
    void integer(int c, int64_t v);
    void handle(int c, uint32_t h);           // hexadecimal
    void point(int c, Point p, double z = 0); // c, c+10, c+20
    void xy(int c, Point p);                  // c, c+10 (elevation 0 left out)
    void hex(int c, std::string_view bytes);  // binary chunk as hexadecimal digits
};

class DxfWriter {
public:
    explicit DxfWriter(const Drawing& d);
    std::string write();

private:
    uint32_t alloc() { return m_next++; }
    // The handle to write for a drawing object: its own, or a fresh one when it has none or
    // when another object was already written with it (a file must not repeat a handle).
    uint32_t ownHandle(uint32_t h);
    void header();
    void classes();
    void tables();
    void tableHead(const char* name, uint32_t h, size_t count, bool dimstyle = false);
    void blocks();
    void objects();

    // dxf_write_entities.cpp
    void entity(const Entity& e, uint32_t owner);
    uint32_t common(const char* type, const Entity& e, uint32_t owner); // the handle written
    void xdata(const Entity& e);
    void textBody(const TextGeom& t);
    uint32_t imageDef(const std::string& path) const;
    void attrib(const Attribute& a, uint32_t owner);

    std::string layerName(LayerId id) const;
    std::string styleName(StyleId id) const;

    const Drawing& m_d;
    DxfOut m_o;
    uint32_t m_next = 1;
    uint32_t m_modelSpace = 0, m_paperSpace = 0;
    uint32_t m_rootDict = 0, m_groupDict = 0, m_plotStyleDict = 0, m_placeholder = 0;
    uint32_t m_imageDict = 0;
    size_t m_handSeedPos = 0;
    std::vector<std::pair<std::string, uint32_t>> m_imageDefs; // path → IMAGEDEF handle
    std::vector<std::string> m_missingLinetypes;
    std::vector<std::string> m_dimStyles;
    std::vector<std::string> m_apps;
    std::unordered_set<uint32_t> m_written;
};

} // namespace dvp
