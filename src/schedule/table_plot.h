// A generated table before it is drawn: its texts and lines on the grid of whole units
// relative to the picked table origin. The schedules build one, then draw it with the table
// writers in one undo step; the command line prints it and the spreadsheet export reads the
// same rows.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

struct PlotText {
    int x = 0;
    int y = 0; // the row offset given to `tableText` (the text sits 15 units lower)
    double height = 10;
    std::string text;
    int alignment = kAlignLeft;
};

struct PlotLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A symbol inserted into a generated drawing, on layer "elksembol".
struct PlotBlock {
    std::string name;
    int x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double angle = 0; // radians
};

class TablePlot {
public:
    // Moves the grid origin of the following texts and lines by `dy` (the schedules move the
    // origin down under a main board's header).
    void moveOrigin(int dy) { m_dy += dy; }
    int originShift() const { return m_dy; }
    // Where the following texts and lines go: the layer "0" (headers) or the body layer.
    void useHeaderLayer(bool header) { m_header = header; }

    void text(int x, int y, const std::string& s, int alignment = kAlignRight, double h = 10);
    void line(int x1, int y1, int x2, int y2);
    void block(PlotBlock b);

    struct Item {
        bool header = false;
        bool isText = false;
        bool isBlock = false;
        PlotText text;
        PlotLine line;
        PlotBlock block;
    };
    const std::vector<Item>& items() const { return m_items; }
    std::vector<PlotText> texts() const;
    std::vector<PlotLine> lines() const;
    std::vector<PlotBlock> blocks() const;
    void append(const TablePlot& other);

private:
    std::vector<Item> m_items;
    int m_dy = 0;
    bool m_header = false;
};

// Draws the plot at `origin`: header items on layer "0", blocks on "elksembol", the rest on
// "elkDuvar" (made current, created with colour 7 and line weight 20 when missing), text
// style "Elektrik". A block the drawing does not define is left out. The caller holds the
// undo transaction.
void drawTablePlot(Cad& cad, const TableOrigin& origin, const TablePlot& plot);

} // namespace dvp
