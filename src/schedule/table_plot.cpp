// A generated table's texts and lines, and drawing them (see table_plot.h).
#include "schedule/table_plot.h"

#include "model/layer_names.h"
#include "model/layers.h"

namespace dvp {

// The item takes the origin shift and the header flag as they are at the time of the call, so
// `moveOrigin` and `useHeaderLayer` must come before the texts they affect; for example, after
// `moveOrigin(-100)`, a text at y 20 is stored at y -80.
void TablePlot::text(int x, int y, const std::string& s, int alignment, double h) {
    Item item;
    item.header = m_header;
    item.isText = true;
    item.text = {x, y + m_dy, h, s, alignment};
    m_items.push_back(std::move(item));
}

void TablePlot::line(int x1, int y1, int x2, int y2) {
    Item item;
    item.header = m_header;
    item.line = {x1, y1 + m_dy, x2, y2 + m_dy};
    m_items.push_back(std::move(item));
}

// A block gets the same vertical shift but no header flag; `drawTablePlot` puts blocks on their
// own layer whatever the flag is.
void TablePlot::block(PlotBlock b) {
    Item item;
    item.isBlock = true;
    b.y += m_dy;
    item.block = std::move(b);
    m_items.push_back(std::move(item));
}

std::vector<PlotBlock> TablePlot::blocks() const {
    std::vector<PlotBlock> out;
    for (const Item& i : m_items)
        if (i.isBlock)
            out.push_back(i.block);
    return out;
}

std::vector<PlotText> TablePlot::texts() const {
    std::vector<PlotText> out;
    for (const Item& i : m_items)
        if (i.isText)
            out.push_back(i.text);
    return out;
}

// Lines are the items that are neither text nor block, because an item has no flag of its own for
// being a line.
std::vector<PlotLine> TablePlot::lines() const {
    std::vector<PlotLine> out;
    for (const Item& i : m_items)
        if (!i.isText && !i.isBlock)
            out.push_back(i.line);
    return out;
}

// The other plot's items are copied with the shift they already have; this plot's own `m_dy` and
// header flag are not applied to them.
void TablePlot::append(const TablePlot& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

void drawTablePlot(Cad& cad, const TableOrigin& origin, const TablePlot& plot) {
    useElectricalTextStyle(cad);
    LayerId body = cad.cadLayerId(layer::kWalls);
    // Looked up by name first, so an existing walls layer keeps its own colour and weight.
    if (!body)
        body = cad.cadAddLayer(layer::kWalls, 7, kContinuous, 20);
    LayerId header = cad.cadLayerId("0");
    bool onHeader = false;
    cad.cadSetCurrentLayer(body);
    for (const TablePlot::Item& i : plot.items()) {
        if (i.isBlock) {
            const BlockId b = cad.cadBlockByName(i.block.name);
            // A block missing from the drawing, or an insert that fails, is skipped, and later
            // items still draw.
            if (!b)
                continue;
            const EntityId e = cad.cadInsertBlockId(b, double(origin.x) + i.block.x,
                                                    double(origin.y) + i.block.y, 1, i.block.angle);
            if (!e)
                continue;
            if (const LayerId symbols = cad.cadLayerId(layer::kSymbols))
                cad.cadSetEntityLayer(e, symbols);
            // Scales are written only when they differ from 1, which saves a drawing modification
            // for plain symbols.
            if (i.block.xScale != 1 || i.block.yScale != 1)
                cad.drawing().modify(e, [&](Entity& x) {
                    x.as<InsertGeom>().xScale = i.block.xScale;
                    x.as<InsertGeom>().yScale = i.block.yScale;
                });
            continue;
        }
        // The layer changes only when the header flag flips; if layer "0" is missing, header items
        // stay on the body layer.
        if (i.header != onHeader && header) {
            cad.cadSetCurrentLayer(i.header ? header : body);
            onHeader = i.header;
        }
        if (i.isText)
            tableText(cad, origin, i.text.x, i.text.y, i.text.height, i.text.text,
                      i.text.alignment);
        else
            tableLine(cad, origin, i.line.x1, i.line.y1, i.line.x2, i.line.y2);
    }
    // The last item may have left layer "0" current, so the body layer is set again.
    cad.cadSetCurrentLayer(body);
}

} // namespace dvp
