// Feed label record (see feed_label.h).
#include "model/feed_label.h"

#include "model/cp1254.h"

namespace dvp {

FeedLabelBytes textToBytes(std::string_view label) {
    FeedLabelBytes out{};
    // Code page 1254 has one byte per character, so cutting the coded text at 30 bytes cuts
    // the label at a character boundary.
    const std::string coded = utf8ToCp1254(label);
    for (size_t i = 0; i < coded.size() && i < kFeedLabelSize; ++i)
        out[i] = static_cast<unsigned char>(coded[i]);
    return out;
}

std::string bytesToText(std::string_view bytes) {
    const size_t end = bytes.find('\0');
    return cp1254ToUtf8(bytes.substr(0, end));
}

bool feedLabelFits(std::string_view label) {
    return utf8ToCp1254(label).size() <= kFeedLabelSize;
}

bool writeFeedLabel(Cad& cad, EntityId entity, std::string_view label) {
    const FeedLabelBytes b = textToBytes(label);
    return cad.CadEntityPutExData(entity,
                                  std::string(reinterpret_cast<const char*>(b.data()), b.size()));
}

std::optional<std::string> readFeedLabel(const Cad& cad, EntityId entity) {
    const std::optional<std::string> bytes = cad.CadEntityGetExData(entity);
    if (!bytes)
        return std::nullopt;
    return bytesToText(*bytes);
}

} // namespace dvp
