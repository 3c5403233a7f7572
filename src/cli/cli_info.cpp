// devreplan-cli info FILE [--json] [--entities]: what a drawing file holds (layers, text
// styles, blocks, entity counts, the load report, and with --entities every entity).
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>

#include "cli/cli_common.h"
#include "engine/handle_text.h"
#include "model/feed_label.h"

namespace dvp::cli {

namespace {

std::string num(double v) {
    if (std::abs(v) < 5e-10)
        v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Rotations are held in radians and shown in degrees, e.g. kPi/2 prints as 90.
double degrees(double rad) {
    return rad * 180 / kPi;
}

// One entity's details: the block reference's block, insertion point, rotation and scale,
// its first attribute; a text's position and rotation; the tag and the feed record.
struct EntityInfo {
    // The has* flags say which of the following fields describe() filled; the others keep their
    // defaults (rotation 0, scales 1, tag 0).
    std::string handle, type, layer, block, attrTag, attrValue, feed;
    bool hasPoint = false, hasScale = false, hasAttr = false, hasFeed = false;
    Point point;
    double rotation = 0;
    double xScale = 1, yScale = 1;
    int32_t tag = 0;
};

// Collects what both printers show for one entity, so the text and JSON listings stay the same in
// content.
EntityInfo describe(const Cad& cad, const Entity& e) {
    const Drawing& d = cad.drawing();
    EntityInfo in;
    in.handle = handleText(e.handle.value);
    in.type = kindName(e.kind());
    // An entity whose layer id does not resolve gets an empty layer name rather than failing.
    in.layer = d.layer(e.layer) ? d.layer(e.layer)->name : std::string();
    in.tag = e.tag;
    if (const auto* ins = e.tryAs<InsertGeom>()) {
        // A reference to a block that is not found leaves `block` empty, but its position,
        // rotation and scale are still reported.
        if (const Block* b = d.block(ins->block))
            in.block = b->name;
        in.hasPoint = in.hasScale = true;
        in.point = ins->position;
        in.rotation = ins->rotation;
        in.xScale = ins->xScale;
        in.yScale = ins->yScale;
        // Only the first attribute is taken; a reference with none has hasAttr false.
        if (!ins->attributes.empty()) {
            in.hasAttr = true;
            in.attrTag = ins->attributes.front().tag;
            in.attrValue = ins->attributes.front().text.text;
        }
    } else if (const auto* t = e.tryAs<TextGeom>()) {
        in.hasPoint = true;
        in.point = t->position;
        in.rotation = t->rotation;
    } else if (const auto* m = e.tryAs<MTextGeom>()) {
        in.hasPoint = true;
        in.point = m->position;
        in.rotation = m->rotation;
    }
    // Any entity carrying extended data, not just block references, gets its bytes shown as text
    // for the feed record.
    if (auto bytes = cad.CadEntityGetExData(e.handle)) {
        in.hasFeed = true;
        in.feed = bytesToText(*bytes);
    }
    return in;
}

void printText(const Cad& cad, const DrawingFiles& files, const std::string& path, bool entities) {
    const Drawing& d = cad.drawing();
    const LoadReport& r = files.lastReport();
    std::ostream& o = std::cout;
    o << "Dosya: " << path << "\n";
    // The version and code page are added only when the report has them.
    o << "Biçim: " << r.format << (r.version.empty() ? "" : "  Sürüm: " + r.version)
      << (r.codePage.empty() ? "" : "  Kod sayfası: " + r.codePage) << "\n";
    o << "Çizim ölçeği: " << d.drawingScale() << "\n";
    o << "Katmanlar (" << d.layers().size() << "):\n";
    for (const Layer& l : d.layers())
        o << "  " << l.name << "  renk=" << l.colour << " çizgi=" << l.linetype
          << " kalınlık=" << l.lineWeight << (l.hidden ? " gizli" : "")
          << (l.locked ? " kilitli" : "") << (l.frozen ? " dondurulmuş" : "") << "\n";
    o << "Yazı stilleri (" << d.textStyles().size() << "):\n";
    for (const TextStyle& s : d.textStyles())
        o << "  " << s.name << "  yazıtipi=" << s.font << " yükseklik=" << num(s.height)
          << " genişlik=" << num(s.widthFactor) << "\n";
    o << "Bloklar (" << d.blocks().size() << "):\n";
    for (const Block& b : d.blocks()) {
        o << "  " << b.name << "  nesne=" << b.entities.size();
        std::string tags;
        for (const Entity& e : b.entities)
            if (const auto* a = e.tryAs<AttDefGeom>())
                tags += (tags.empty() ? "" : ",") + a->tag;
        if (!tags.empty())
            o << " öznitelik=" << tags;
        o << "\n";
    }
    // Counts are keyed by kind name in a std::map, so they print in alphabetical order; the
    // header's total comes from entityCount.
    std::map<std::string, size_t> counts;
    d.forEachEntity([&](const Entity& e) { ++counts[kindName(e.kind())]; });
    o << "Nesneler (" << d.entityCount() << "):\n";
    for (const auto& [type, n] : counts)
        o << "  " << type << " " << n << "\n";
    o << "Yükleme raporu:\n";
    for (const auto& [what, n] : r.skipped)
        o << "  atlanan: " << what << " " << n << "\n";
    for (const auto& [what, n] : r.repaired)
        o << "  onarılan: " << what << " " << n << "\n";
    // The duplicate-handle line appears only when there were any.
    if (r.duplicateHandles)
        o << "  yinelenen tutamaç: " << r.duplicateHandles << " (yenileri verildi)\n";
    for (const std::string& b : r.missingBlocks)
        o << "  tanımı olmayan blok: " << b << " (boş tanım yapıldı)\n";
    for (const std::string& n : r.notes)
        o << "  not: " << n << "\n";
    // The per-entity listing is printed only with --entities.
    if (!entities)
        return;
    o << "Nesne listesi:\n";
    d.forEachEntity([&](const Entity& e) {
        const EntityInfo in = describe(cad, e);
        o << "  #" << in.handle << " " << in.type << " katman=" << in.layer;
        if (!in.block.empty())
            o << " blok=" << in.block;
        if (in.hasPoint)
            o << " nokta=(" << num(in.point.x) << "," << num(in.point.y) << ")"
              << " açı=" << num(degrees(in.rotation));
        if (in.hasScale)
            o << " ölçek=(" << num(in.xScale) << "," << num(in.yScale) << ")";
        if (in.hasAttr)
            o << " öznitelik=" << in.attrTag << ":\"" << in.attrValue << "\"";
        // A zero tag is left out of the text listing, while the JSON always writes it.
        if (in.tag != 0)
            o << " etiket=" << in.tag;
        if (in.hasFeed)
            o << " besleme=\"" << in.feed << "\"";
        o << "\n";
    });
}

void printJson(const Cad& cad, const DrawingFiles& files, const std::string& path, bool entities) {
    const Drawing& d = cad.drawing();
    const LoadReport& r = files.lastReport();
    // The whole document is built in a string stream and written to stdout in one piece at the
    // end.
    std::ostringstream o;
    // Unlike the text form, every key is written even when empty, so version and code page may be
    // "".
    o << "{\"file\":" << jsonString(path) << ",\"format\":" << jsonString(r.format)
      << ",\"version\":" << jsonString(r.version) << ",\"codePage\":" << jsonString(r.codePage)
      << ",\"scale\":" << d.drawingScale() << ",\n\"layers\":[";
    // The `first` flag puts a comma before every element but the first; each array and object
    // below resets it.
    bool first = true;
    for (const Layer& l : d.layers()) {
        o << (first ? "" : ",") << "\n {\"name\":" << jsonString(l.name)
          << ",\"colour\":" << l.colour << ",\"linetype\":" << jsonString(l.linetype)
          << ",\"lineWeight\":" << l.lineWeight << ",\"hidden\":" << (l.hidden ? "true" : "false")
          << ",\"locked\":" << (l.locked ? "true" : "false")
          << ",\"frozen\":" << (l.frozen ? "true" : "false") << "}";
        first = false;
    }
    o << "],\n\"textStyles\":[";
    first = true;
    for (const TextStyle& s : d.textStyles()) {
        o << (first ? "" : ",") << "\n {\"name\":" << jsonString(s.name)
          << ",\"font\":" << jsonString(s.font) << ",\"height\":" << num(s.height)
          << ",\"widthFactor\":" << num(s.widthFactor) << "}";
        first = false;
    }
    o << "],\n\"blocks\":[";
    first = true;
    for (const Block& b : d.blocks()) {
        o << (first ? "" : ",") << "\n {\"name\":" << jsonString(b.name)
          << ",\"entities\":" << b.entities.size() << ",\"attributes\":[";
        bool firstTag = true;
        for (const Entity& e : b.entities)
            if (const auto* a = e.tryAs<AttDefGeom>()) {
                o << (firstTag ? "" : ",") << jsonString(a->tag);
                firstTag = false;
            }
        o << "]}";
        first = false;
    }
    std::map<std::string, size_t> counts;
    d.forEachEntity([&](const Entity& e) { ++counts[kindName(e.kind())]; });
    o << "],\n\"entityCounts\":{";
    first = true;
    for (const auto& [type, n] : counts) {
        o << (first ? "" : ",") << jsonString(type) << ":" << n;
        first = false;
    }
    o << "},\n\"report\":{\"skipped\":{";
    first = true;
    for (const auto& [what, n] : r.skipped) {
        o << (first ? "" : ",") << jsonString(what) << ":" << n;
        first = false;
    }
    o << "},\"repaired\":{";
    first = true;
    for (const auto& [what, n] : r.repaired) {
        o << (first ? "" : ",") << jsonString(what) << ":" << n;
        first = false;
    }
    // duplicateHandles is always written, zero included, and the missing blocks and notes follow
    // as arrays.
    o << "},\"duplicateHandles\":" << r.duplicateHandles << ",\"missingBlocks\":[";
    first = true;
    for (const std::string& b : r.missingBlocks) {
        o << (first ? "" : ",") << jsonString(b);
        first = false;
    }
    o << "],\"notes\":[";
    first = true;
    for (const std::string& n : r.notes) {
        o << (first ? "" : ",") << jsonString(n);
        first = false;
    }
    o << "]}";
    // The entities array is added after the report object only with --entities.
    if (entities) {
        o << ",\n\"entities\":[";
        first = true;
        d.forEachEntity([&](const Entity& e) {
            const EntityInfo in = describe(cad, e);
            o << (first ? "" : ",") << "\n {\"handle\":" << jsonString(in.handle)
              << ",\"type\":" << jsonString(in.type) << ",\"layer\":" << jsonString(in.layer);
            if (!in.block.empty())
                o << ",\"block\":" << jsonString(in.block);
            if (in.hasPoint)
                o << ",\"position\":[" << num(in.point.x) << "," << num(in.point.y)
                  << "],\"rotation\":" << num(degrees(in.rotation));
            if (in.hasScale)
                o << ",\"scale\":[" << num(in.xScale) << "," << num(in.yScale) << "]";
            if (in.hasAttr)
                o << ",\"attribute\":{\"tag\":" << jsonString(in.attrTag)
                  << ",\"value\":" << jsonString(in.attrValue) << "}";
            // The tag is written for every entity, even when it is 0, so each entity object has
            // it.
            o << ",\"tag\":" << in.tag;
            if (in.hasFeed)
                o << ",\"feedRecord\":" << jsonString(in.feed);
            o << "}";
            first = false;
        });
        o << "]";
    }
    o << "}\n";
    std::cout << o.str();
}

} // namespace

// Arguments start at index 2, after the program name and the command word.
int runInfo(int argc, char** argv) {
    std::string path;
    bool json = false, entities = false;
    // A second "--" after the first is taken as a file name too, since the first test is skipped
    // once optionsEnd is set.
    bool optionsEnd = false; // after "--" every word is a file name
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnd && a == "--")
            optionsEnd = true;
        else if (!optionsEnd && a == "--json")
            json = true;
        else if (!optionsEnd && a == "--entities")
            entities = true;
        else if (!optionsEnd && !a.empty() && a[0] == '-') {
            std::cerr << "Bilinmeyen seçenek: " << a << "\n";
            return kExitUsage;
        } else if (path.empty())
            path = a;
        else {
            std::cerr << "Fazla bağımsız değişken: " << a << "\n";
            return kExitUsage;
        }
    }
    if (path.empty()) {
        std::cerr << "Kullanım: devreplan-cli info [--json] [--entities] [--] DOSYA\n";
        return kExitUsage;
    }
    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    // A failed load's exit code is passed on as it is, so info exits with the same code
    // loadDrawing chose.
    const int rc = loadDrawing(cad, files, path);
    if (rc != kExitDone)
        return rc;
    if (json)
        printJson(cad, files, path, entities);
    else
        printText(cad, files, path, entities);
    return kExitDone;
}

} // namespace dvp::cli
