// Shared helpers of the generated sheets (see generated_drawing.h).
#include "generated/generated_drawing.h"

#include <numbers>

#include "model/explode.h"

namespace dvp {

void useLayer(Cad& cad, std::string_view name) {
    if (!cad.cadLayerId(name))
        cad.cadAddLayer(std::string(name), 7, "CONTINUOUS", 20);
    cad.cadSetCurrentLayerByName(name);
}

EntityId insertIfPresent(Cad& cad, std::string_view block, double x, double y,
                         double angleDegrees, double scale) {
    if (!cad.cadBlockByName(block))
        return {};
    return cad.cadInsertBlock(block, x, y, scale, angleDegrees * std::numbers::pi / 180.0);
}

void setFirstAttribute(Cad& cad, EntityId insert, const std::string& value) {
    if (!insert)
        return;
    const EntityId attrib = cad.cadFirstAttrib(insert);
    if (attrib)
        cad.cadSetAttribValue(attrib, value);
}

bool insertExploded(Cad& cad, std::string_view block, double x, double y) {
    const EntityId ref = insertIfPresent(cad, block, x, y);
    if (!ref)
        return false;
    explodeInPlace(cad.drawing(), ref);
    return true;
}

void connectionDot(Cad& cad, double x, double y) {
    cad.cadAddCircle(x, y, kConnectionDotRadius);
}

}  // namespace dvp
