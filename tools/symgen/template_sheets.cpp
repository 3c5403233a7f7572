// Sheet drawings built from block definitions (see template_sheets.h).
#include "template_sheets.h"

#include "library_builder.h"

namespace dvp::symgen {

// Each entity is copied, placed on the drawing layer that ensureLayer gives for its layer name,
// and moved by offset for its geometry type. By-block colour and weight become by-layer, because
// the entities are added directly rather than through a block reference. Texts take the electrical
// style, and nested references are looked up in the drawing by name.
void addBlockEntities(Cad& cad, const SymBlock& block, const LinetypeFile& linetypes, Vec offset) {
    Drawing& d = cad.drawing();
    const StyleId style = electricalStyle(cad);
    for (const SymEntity& se : block.entities) {
        Entity e = se.entity;
        e.layer = ensureLayer(cad, se.layer, linetypes);
        if (e.colour == kColourByBlock)
            e.colour = kColourByLayer;
        if (e.lineWeight == kWeightByBlock)
            e.lineWeight = kWeightByLayer;
        std::visit(
            [&](auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, LineGeom>) {
                    g.a = g.a + offset;
                    g.b = g.b + offset;
                } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                    for (Vertex& v : g.vertices)
                        v.p = v.p + offset;
                } else if constexpr (std::is_same_v<G, CircleGeom> || std::is_same_v<G, ArcGeom>) {
                    g.centre = g.centre + offset;
                } else if constexpr (std::is_same_v<G, TextGeom>) {
                    g.position = g.position + offset;
                    g.alignPoint = g.alignPoint + offset;
                    g.style = style;
                } else if constexpr (std::is_same_v<G, HatchGeom>) {
                    for (HatchLoop& l : g.loops)
                        for (Vertex& v : l.vertices)
                            v.p = v.p + offset;
                } else if constexpr (std::is_same_v<G, InsertGeom>) {
                    g.position = g.position + offset;
                    g.block = d.blockByName(se.insertName);
                }
            },
            e.geom);
        // A reference whose block the drawing lacks is left out, and the remaining entities are
        // still added.
        if (const auto* ins = e.tryAs<InsertGeom>(); ins && !ins->block)
            continue; // a sheet refers only to blocks the drawing has
        d.add(std::move(e));
    }
}

// The sheet comes only from the block "kapak". After its entities are laid out at the origin,
// layer "0" and the electrical style become current for what is drawn next.
std::shared_ptr<Cad> coverTemplate(const SymLibrary& lib, const LinetypeFile& linetypes,
                                   std::string& error) {
    const SymBlock* sheet = lib.find("kapak");
    if (!sheet) {
        error = "kapak.sym: \"kapak\" bloğu yok";
        return nullptr;
    }
    auto cad = std::make_shared<Cad>();
    addBlockEntities(*cad, *sheet, linetypes);
    cad->cadSetCurrentLayer(cad->drawing().layerByName("0"));
    cad->drawing().setCurrentTextStyle(electricalStyle(*cad));
    return cad;
}

} // namespace dvp::symgen
