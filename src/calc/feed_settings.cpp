// The feed settings kept in the drawing (see feed_settings.h). They live in the description of
// an empty block definition, which the drawing file keeps like any other block and which
// nothing draws; changing them is an undoable table change.
#include "calc/feed_settings.h"

#include <map>

#include "calc/forms/frm_toprak.h"
#include "engine/numbers.h"

namespace dvp {

namespace {

// The settings are found by this block name alone; drawings that already store settings under this
// name are read only while it stays the same.
constexpr const char* kSettingsBlock = "DevreplanBeslemeAyari";
// The text must begin with this head; parseFeedSettings refuses any text that does not.
constexpr const char* kHead = "besleme1;";

// These numbers must stay the same as the ones parseFeedSettings maps back: 1, 2, and anything
// else gives ThreeThree.
int feedFormNumber(FeedForm f) {
    switch (f) {
    case FeedForm::SingleSingle:
        return 1;
    case FeedForm::ThreeSingle:
        return 2;
    case FeedForm::ThreeThree:
        return 3;
    }
    // This line is reached only for a value outside the enumerators, which is then stored as
    // three-phase.
    return 3;
}

// This mapping is read back by parseFeedSettings, where any number other than 0, 2 or 3 gives One.
int variantNumber(DropVariant v) {
    switch (v) {
    case DropVariant::Direct:
        return 0;
    case DropVariant::One:
        return 1;
    case DropVariant::Two:
        return 2;
    case DropVariant::Three:
        return 3;
    }
    return 1;
}

} // namespace

std::string feedSettingsText(const FeedSettings& s) {
    // Every field is written as key=value with a trailing ';', for example
    // "besleme1;bicim=3;alvinal=0;…".
    std::string t = kHead;
    auto put = [&](const char* key, const std::string& value) {
        t += key;
        t += '=';
        t += value;
        t += ';';
    };
    put("bicim", std::to_string(feedFormNumber(s.feedForm)));
    put("alvinal", s.aluminium ? "1" : "0");
    put("toprak", s.inGround ? "1" : "0");
    put("kritik3f", s.criticalThreePhase ? "1" : "0");
    put("cesit", std::to_string(variantNumber(s.variant)));
    put("anaboy", formatNumber(s.mainMetres));
    put("kat", formatNumber(s.floor));
    put("anakesit", formatNumber(s.mainSection));
    put("kolonkesit", formatNumber(s.riserSection));
    put("linyekesit", formatNumber(s.circuitSection));
    return t;
}

std::optional<FeedSettings> parseFeedSettings(const std::string& text) {
    // rfind with position 0 only tests whether the text starts with the head.
    if (text.rfind(kHead, 0) != 0)
        return std::nullopt;
    std::map<std::string, double> values;
    size_t at = std::string(kHead).size();
    while (at < text.size()) {
        size_t end = text.find(';', at);
        // The last item may lack a closing ';'.
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(at, end - at);
        const size_t eq = item.find('=');
        // An item without '=' is skipped. A value that does not read as a number rejects the whole
        // text, and a repeated key keeps its last value.
        if (eq != std::string::npos) {
            const auto v = parseDialogNumber(item.substr(eq + 1));
            if (!v)
                return std::nullopt;
            values[item.substr(0, eq)] = *v;
        }
        at = end + 1;
    }
    FeedSettings s;
    auto get = [&](const char* key, double& into) {
        const auto it = values.find(key);
        if (it != values.end())
            into = it->second;
    };
    // These locals hold the defaults for missing keys. `get` leaves a field untouched when its key
    // is missing, so missing sections and lengths keep the FeedSettings defaults.
    double form = 3, variant = 1, al = 0, ground = 0, three = 0;
    get("bicim", form);
    get("cesit", variant);
    get("alvinal", al);
    get("toprak", ground);
    get("kritik3f", three);
    get("anaboy", s.mainMetres);
    get("kat", s.floor);
    get("anakesit", s.mainSection);
    get("kolonkesit", s.riserSection);
    get("linyekesit", s.circuitSection);
    // A stored 2,5 or 7 also gives ThreeThree, because only an exact 1 or 2 is matched.
    s.feedForm = form == 1   ? FeedForm::SingleSingle
                 : form == 2 ? FeedForm::ThreeSingle
                             : FeedForm::ThreeThree;
    s.variant = variant == 0   ? DropVariant::Direct
                : variant == 2 ? DropVariant::Two
                : variant == 3 ? DropVariant::Three
                               : DropVariant::One;
    // Any nonzero value counts as true.
    s.aluminium = al != 0;
    s.inGround = ground != 0;
    s.criticalThreePhase = three != 0;
    // The negated comparisons also reject NaN. A zero main or riser section is allowed (it means
    // smallest), but a zero circuit section, a zero length or a negative floor is not.
    if (!(s.mainMetres > 0) || !(s.floor >= 0) || s.mainSection < 0 || s.riserSection < 0 ||
        !(s.circuitSection > 0))
        return std::nullopt;
    return s;
}

FeedSettings feedSettingsOf(const DropChoice& c, const DropPageResult* sections) {
    FeedSettings s;
    s.feedForm = c.feedForm;
    s.aluminium = c.aluminium;
    s.inGround = c.inGround;
    s.criticalThreePhase = c.criticalThreePhase;
    // A calculation of a board fed straight by the main feeder has no riser; the other
    // boards are checked with the first form.
    s.variant = c.variant == DropVariant::Direct ? DropVariant::One : c.variant;
    s.mainMetres = c.mainMetres;
    s.floor = c.floor;
    // Without a section page the sections keep their defaults (0, 0 and 2,5). For a Direct
    // calculation the riser section also stays 0.
    if (sections) {
        s.mainSection = sections->mainSection;
        if (c.variant != DropVariant::Direct)
            s.riserSection = sections->riserSection;
        s.circuitSection = sections->circuitSection;
    }
    return s;
}

std::optional<FeedSettings> readFeedSettings(const Drawing& d) {
    const Block* b = d.block(d.blockByName(kSettingsBlock));
    // The block name is not in the drawing, so no settings have been stored yet.
    if (!b)
        return std::nullopt;
    return parseFeedSettings(b->description);
}

void storeFeedSettings(Drawing& d, const FeedSettings& s) {
    const std::string text = feedSettingsText(s);
    const BlockId id = d.blockByName(kSettingsBlock);
    // Unchanged text is not written again, so storing the same settings adds no table change.
    if (d.block(id)) {
        if (d.block(id)->description != text)
            d.modifyBlock(id, [&](Block& b) { b.description = text; });
        return;
    }
    // A first store creates the empty block that holds the text.
    Block b;
    b.name = kSettingsBlock;
    b.description = text;
    d.addBlock(std::move(b));
}

} // namespace dvp
