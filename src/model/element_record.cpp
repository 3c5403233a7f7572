// Element records (see element_record.h).
#include "model/element_record.h"

#include "model/cp1254.h"

namespace dvp {

void ElementRecord::setBlockName(std::string_view name) {
    // Cut by code points through firstCharacters, not by bytes, so a two-byte character such as
    // "ü" is never split.
    blockName = std::string(firstCharacters(name, kBlockNameLength));
}

std::string ElementRecord::paddedBlockName() const {
    std::string s = blockName;
    size_t chars = 0;
    // Counts code points, each malformed byte as one. Example: "Priz" has 4, so 46 blanks are
    // appended; a name of 50 or more stays unpadded.
    for (size_t pos = 0; pos < s.size(); ++chars)
        nextCodePoint(s, pos);
    if (chars < kBlockNameLength)
        s.append(kBlockNameLength - chars, ' ');
    return s;
}

ElementRecord elementRecordOf(const Cad& cad, EntityId insert, bool withAttribute) {
    ElementRecord r;
    const Entity* e = cad.drawing().entity(insert);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    // A missing entity, or one that is not a block reference, leaves every field at its default,
    // entity included.
    if (!ins)
        return r;
    r.setBlockName(cad.cadBlockName(ins->block));
    r.entity = insert;
    r.x = ins->position.x;
    r.y = ins->position.y;
    r.angle = ins->rotation;
    // Only the first attribute's text position is taken.
    if (withAttribute && !ins->attributes.empty()) {
        r.attrX = ins->attributes.front().text.position.x;
        r.attrY = ins->attributes.front().text.position.y;
    }
    return r;
}

} // namespace dvp
