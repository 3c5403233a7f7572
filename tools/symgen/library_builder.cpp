// Building library drawings from block definitions (see library_builder.h).
#include "library_builder.h"

#include "model/layer_table.h"
#include "model/layers.h"

namespace dvp::symgen {

// Each call asks the Cad for the text style named by kElectricalTextStyle with the font "arial",
// and the returned id is what addLibraryBlocks and FloorPlan::draw give to every text and
// attribute definition they write.
StyleId electricalStyle(Cad& cad) {
    return cad.cadAddTextStyle(kElectricalTextStyle, "arial", 0);
}

// A layer that already exists is returned unchanged, so it keeps its own colour, linetype and
// weight even when the name is an electrical layer.
LayerId ensureLayer(Cad& cad, const std::string& name, const LinetypeFile& linetypes) {
    if (LayerId existing = cad.cadLayerId(name))
        return existing;
    const ElectricalLayerSpec* entry = electricalLayerSpec(name);
    if (!entry)
        return cad.cadAddLayer(name, 7, kContinuous, kWeightDefault);
    const std::string linetype(entry->linetype);
    // The linetype is copied from `linetypes` only when the drawing lacks it; if the file has no
    // such linetype either, the check below falls back to continuous, so a layer is always
    // created.
    if (linetype != kContinuous && !cad.drawing().linetypeByName(linetype))
        if (const auto lt = linetypes.find(linetype))
            cad.drawing().addLinetype(*lt);
    return cad.cadAddLayer(name, entry->colour,
                           cad.drawing().linetypeByName(linetype) ? linetype : kContinuous,
                           entry->lineWeight);
}

bool addLibraryBlocks(Cad& cad, const SymLibrary& lib, const LinetypeFile& linetypes,
                      bool referencesAtOrigin, std::string& error) {
    Drawing& d = cad.drawing();
    const StyleId style = electricalStyle(cad);
    // Blocks are defined in library order, and nested inserts are resolved with d.blockByName, so
    // a block can only insert blocks that are already in the drawing or earlier in this library.
    for (const SymBlock& sb : lib.blocks) {
        // Returning on the first error leaves the blocks added so far in the drawing.
        if (d.blockByName(sb.name)) {
            error = sb.where + ": \"" + sb.name + "\" çizimde zaten var";
            return false;
        }
        Block b;
        b.name = sb.name;
        b.base = sb.base;
        b.description = sb.description;
        for (const SymEntity& se : sb.entities) {
            // The entity is copied so the parsed library stays unchanged; only layers that some
            // entity uses get created.
            Entity e = se.entity;
            e.layer = ensureLayer(cad, se.layer, linetypes);
            if (auto* t = e.tryAs<TextGeom>())
                t->style = style;
            if (auto* a = e.tryAs<AttDefGeom>()) {
                a->text.style = style;
                b.flags |= 2; // the block has attribute definitions
            }
            if (auto* ins = e.tryAs<InsertGeom>()) {
                ins->block = d.blockByName(se.insertName);
                if (!ins->block) {
                    error = sb.where + ": \"" + se.insertName + "\" bloğu yok";
                    return false;
                }
            }
            b.entities.push_back(std::move(e));
        }
        if (!d.addBlock(std::move(b))) {
            error = sb.where + ": \"" + sb.name + "\" eklenemedi";
            return false;
        }
    }
    // References are placed only after every definition exists, on layer "0", one per block at the
    // origin.
    if (referencesAtOrigin) {
        cad.cadSetCurrentLayer(d.layerByName("0"));
        for (const SymBlock& sb : lib.blocks)
            if (!cad.cadInsertBlock(sb.name, 0, 0)) {
                error = sb.where + ": \"" + sb.name + "\" yerleştirilemedi";
                return false;
            }
    }
    return true;
}

} // namespace dvp::symgen
