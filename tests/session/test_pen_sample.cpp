// The sample plan's flat of board ZT1 drawn again with the electrical pen: its installation
// lines and plain sockets are taken away, the sockets are placed again with the socket tool,
// every circuit is drawn anew by a replay script of pen presses from
// the consumers to the board (symbol to symbol, then a lead into a board output), one line of
// each circuit is numbered with `linyenum`, and the board is counted. The count lists what
// the hand-drawn sample lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/selection.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSample = fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp";

std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

json at(const char* kind, Point p, const char* button = "left") {
    return {{"kind", kind}, {"x", p.x}, {"y", p.y}, {"button", button}};
}

// One installation line of the flat: the symbol its first point touches, and the symbol (or
// the board) its last point reaches.
struct FlatLine {
    EntityId id;
    std::string layer;
    Point first, last;
    EntityId from, to;
};

class PenSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-pen-sample-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        openFresh();
    }
    // A new session on a new copy of the sample: counting saves a modified drawing first and
    // leaves its marks in the drawing.
    void openFresh() {
        m_session.reset();
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        const fs::path copy = m_user / ("ornek" + std::to_string(++m_copies) + ".dvp");
        fs::copy_file(kSample, copy);
        ASSERT_TRUE(m_session->documents().dsacdvp(copy.string()));
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }

    json play(const json& script) {
        std::string error;
        auto parsed = parseReplayScript(script.dump(), error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed)
            return {};
        m_ui.shown.clear();
        m_ui.messageShown = false;
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_NE(out.exitCode, 2) << out.error;
        return out.exitCode == 2 ? json{} : json::parse(out.json);
    }
    EntityId boardLabelled(const std::string& label) {
        EntityId out;
        cad().drawing().forEachEntity([&](const Entity& e) {
            const auto* ins = e.tryAs<InsertGeom>();
            if (ins && !ins->attributes.empty() && ins->attributes.front().text.text == label)
                out = e.handle;
        });
        return out;
    }
    json count(EntityId board) {
        const json r = play(json{{"settings", {{"selection", {hex(board)}}}},
                                 {"events", {{{"kind", "menu"}, {"name", "mnusecpanlin"}}}}});
        return r["forms"].contains("Mesaj") ? r["forms"]["Mesaj"]["List1"] : json{};
    }
    // The symbol a line end touches: one whose insertion point lies within 3 units, else one
    // whose outline crosses the point.
    EntityId symbolAt(Point p) {
        const Drawing& d = cad().drawing();
        EntityId best;
        double bestDist = 3;
        for (EntityId id : d.queryBox(Box::around(p, 3))) {
            const auto* ins = d.entity(id)->tryAs<InsertGeom>();
            if (ins && distance(ins->position, p) <= bestDist) {
                best = id;
                bestDist = distance(ins->position, p);
            }
        }
        if (best)
            return best;
        for (EntityId id : queryRect(d, Box::around(p, 0.5)))
            if (d.entity(id)->tryAs<InsertGeom>())
                return id;
        return {};
    }
    // The lines of the flat: those reaching the board, then those reaching a symbol already
    // reached, until nothing more is found.
    std::vector<FlatLine> flatOf(EntityId board) {
        std::vector<FlatLine> all;
        const Drawing& d = cad().drawing();
        d.forEachEntity([&](const Entity& e) {
            const std::string layer = cad().cadLayerName(e.layer);
            if (e.kind() != EntityKind::Polyline ||
                (layer != "elkprizhat" && layer != "elkisikhat"))
                return;
            const int n = cad().cadVertexCount(e.handle);
            FlatLine l{e.handle, layer, cad().cadGetVertex(e.handle, 0),
                       cad().cadGetVertex(e.handle, n - 1)};
            l.from = symbolAt(l.first);
            l.to = symbolAt(l.last);
            if (!l.to && distance(l.last, cad().cadInsertPoint(board)) < 30)
                l.to = board;
            all.push_back(l);
        });
        std::set<EntityId> reached{board};
        std::vector<FlatLine> out;
        for (bool grew = true; grew;) {
            grew = false;
            for (const FlatLine& l : all) {
                if (!l.to || !reached.count(l.to) || !l.from)
                    continue;
                if (std::any_of(out.begin(), out.end(),
                                [&](const FlatLine& o) { return o.id == l.id; }))
                    continue;
                out.push_back(l);
                reached.insert(l.from);
                grew = true;
            }
        }
        return out;
    }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    int m_copies = 0;
};

TEST_F(PenSampleTest, FlatDrawnWithThePenCountsAsTheHandDrawnOne) {
    const EntityId board = boardLabelled("ZT1");
    ASSERT_TRUE(board);
    // The hand-drawn flat as it is.
    const json sampleList = count(boardLabelled("ZT1"));
    ASSERT_EQ(sampleList.size(), 10u);
    openFresh();
    ASSERT_EQ(board, boardLabelled("ZT1"));
    const std::vector<FlatLine> flat = flatOf(board);
    ASSERT_EQ(flat.size(), 32u);

    // The board's axis and its two ends: outputs are filled from the end nearer to the
    // consumer, slots are numbered from the +θ end.
    const Point bi = cad().cadInsertPoint(board);
    const double theta = cad().cadInsertAngle(board);
    const Point plusEnd = bi + unitVector(theta) * 25, minusEnd = bi - unitVector(theta) * 25;
    auto fromPlus = [&](const FlatLine& l) {
        const Point s = cad().cadInsertPoint(l.from);
        return distance(s, plusEnd) < distance(s, minusEnd);
    };
    auto slotPosition = [&](const FlatLine& l) {
        return (plusEnd - l.last).dot(unitVector(theta)); // from the +θ end
    };

    // The order of drawing: a line from a symbol once every line into that symbol is drawn;
    // the board's own lines last, so that the pen's outputs come in the sample's slot order
    // (from the +θ end in slot order, from the −θ end in reverse).
    std::vector<FlatLine> inner, plus, minus;
    for (const FlatLine& l : flat)
        (l.to != board ? inner : fromPlus(l) ? plus : minus).push_back(l);
    std::sort(plus.begin(), plus.end(), [&](const FlatLine& a, const FlatLine& b) {
        return slotPosition(a) < slotPosition(b);
    });
    std::sort(minus.begin(), minus.end(), [&](const FlatLine& a, const FlatLine& b) {
        return slotPosition(a) > slotPosition(b);
    });
    std::vector<FlatLine> order;
    while (order.size() < inner.size()) {
        for (const FlatLine& l : inner) {
            const bool drawn = std::any_of(order.begin(), order.end(),
                                           [&](const FlatLine& o) { return o.id == l.id; });
            const bool ready = std::none_of(inner.begin(), inner.end(), [&](const FlatLine& o) {
                return o.to == l.from &&
                       std::none_of(order.begin(), order.end(),
                                    [&](const FlatLine& d) { return d.id == o.id; });
            });
            if (!drawn && ready)
                order.push_back(l);
        }
    }

    // The hand-drawn lines go, and so do the flat's plain sockets: they are placed again
    // with the socket tool, each by a click where it stood (5 units off its wall).
    for (const FlatLine& l : flat)
        cad().cadEraseEntity(l.id);
    std::set<EntityId> sockets;
    for (const FlatLine& l : flat)
        for (EntityId e : {l.from, l.to})
            if (cad().cadBlockName(cad().cadBlockId(e)) == "Tek Faz Topraklı Priz")
                sockets.insert(e);
    ASSERT_GE(sockets.size(), 10u);
    json placing = json::array({{{"kind", "toolbar"}, {"name", "priz"}}});
    std::map<EntityId, Point> stood;
    for (EntityId e : sockets) {
        const Point p = cad().cadInsertPoint(e);
        stood[e] = p;
        cad().cadEraseEntity(e);
        json press = at("press", p);
        press["picked"] = "0";
        placing.push_back(at("move", p));
        placing.push_back(press);
        placing.push_back(at("release", p));
    }
    // Escape ends the window selection the last empty click began.
    placing.push_back({{"kind", "toolbar"}, {"name", "priz"}});
    placing.push_back({{"kind", "key"}, {"text", "Escape"}});
    const json placed = play(json{{"events", placing}});
    std::map<EntityId, EntityId> now; // erased socket → the one placed where it stood
    for (const json& e : placed["added"]) {
        const Point p{e["position"][0].get<double>(), e["position"][1].get<double>()};
        for (const auto& [old, q] : stood)
            if (distance(p, q) < 0.01)
                now[old] = EntityId(
                    static_cast<uint32_t>(std::stoul(e["handle"].get<std::string>(), nullptr, 16)));
    }
    ASSERT_EQ(now.size(), sockets.size()) << placed["added"].dump();
    auto renamed = [&](EntityId e) { return now.count(e) ? now[e] : e; };
    for (std::vector<FlatLine>* list : {&inner, &plus, &minus, &order})
        for (FlatLine& l : *list) {
            l.from = renamed(l.from);
            l.to = renamed(l.to);
        }

    json events = json::array({{{"kind", "toolbar"}, {"name", "kalem"}}});
    auto select = [&](EntityId e) {
        json p = at("press", cad().cadInsertPoint(e));
        p["picked"] = hex(e);
        events.push_back(p);
        events.push_back(at("release", cad().cadInsertPoint(e)));
    };
    for (const FlatLine& l : order) {
        select(l.from);
        select(l.to);
        // The reached symbol is the chain end; the right button lets it go.
        events.push_back(at("press", cad().cadInsertPoint(l.to), "right"));
    }
    std::vector<std::pair<Point, Point>> numberAt; // a point on each circuit's last line
    // The engineer's choice of guide: a direction whose lead keeps clear of the other symbols
    // and of the leads already drawn (a lead through a socket would join two circuits).
    std::vector<Point> symbols;
    cad().drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>(); ins && e.handle != board)
            symbols.push_back(ins->position);
    });
    std::vector<Segment> planned;
    auto clearOf = [&](Segment piece, Point own) {
        for (Point p : symbols)
            if (distance(p, own) > 3 && distanceToSegment(p, piece) < 6)
                return false;
        for (const Segment& o : planned)
            if (distanceToSegment(piece.a, o) < 1 || distanceToSegment(piece.b, o) < 1 ||
                distanceToSegment(o.a, piece) < 1 || distanceToSegment(o.b, piece) < 1)
                return false;
        return true;
    };
    auto lead = [&](const FlatLine& l, int k, Point end) {
        // A guide typed into the line command from the consumer (a feed's edge), picked, then
        // the board: the lead into output k.
        const Point x = cad().cadInsertPoint(l.from);
        const std::string name = cad().cadBlockName(cad().cadBlockId(l.from));
        const Point s = name.ends_with("Besleme") ? x + (end - x) * (2.4 / distance(x, end)) : x;
        const Vec out = (end - bi) * (1.0 / 25), normal = unitVector(theta + kPi / 2);
        const Point p2 = end + out * (5 * k) + normal * (12 + 5 * k);
        Vec along = (end - s) * (1 / distance(s, end));
        const double base = std::atan2(along.y, along.x);
        for (double turn : {0, 10, -10, 20, -20, 30, -30, 45, -45, 60, -60}) {
            const Vec d = unitVector(base + turn * kPi / 180);
            const Vec n = normal;
            const double denom = d.x * n.y - d.y * n.x;
            if (std::abs(denom) < 1e-6)
                continue;
            // The guide's line crosses the normal through the board's end at s + t·d.
            const double t = ((end - s).x * n.y - (end - s).y * n.x) / denom;
            const Point p1 = s + d * t + out * (5 * k);
            if (clearOf({s, p1}, x) && clearOf({p1, p2}, x)) {
                along = d;
                planned.push_back({s, p1});
                planned.push_back({p1, p2});
                break;
            }
        }
        const Point e = s + along * 20;
        auto typed = [&](const std::string& text) {
            events.push_back({{"kind", "type"}, {"text", text}});
        };
        typed("LINE");
        typed(std::to_string(s.x) + "," + std::to_string(s.y));
        typed(std::to_string(e.x) + "," + std::to_string(e.y));
        typed("");
        const Point mid = s + along * 10;
        events.push_back(at("press", mid));
        events.push_back(at("release", mid));
        json b = at("press", bi);
        b["picked"] = hex(board);
        events.push_back(b);
        events.push_back(at("release", bi));
        // The lead's last piece drops onto the edge at output k, 12 off the axis.
        const Point edge = end - out * (2.5 + 5 * (k - 1)) + normal * 12;
        numberAt.push_back({edge + normal * 2.5, edge + normal * 40});
    };
    for (size_t k = 0; k < plus.size(); ++k)
        lead(plus[k], static_cast<int>(k) + 1, plusEnd);
    for (size_t k = 0; k < minus.size(); ++k)
        lead(minus[k], static_cast<int>(k) + 1, minusEnd);
    json r = play(json{{"settings", {{"polar", false}}}, {"events", events}});
    std::vector<std::string> shown;
    for (const json& m : r["messages"])
        if (m["kind"] == "message")
            shown.push_back(m["text"]);
    EXPECT_TRUE(shown.empty()) << json(shown).dump();

    // Every line drawn is on its circuit's layer, from the consumer towards the board.
    int lines = 0;
    for (const json& e : r["added"]) {
        if (e["type"] != "LINE")
            continue;
        ++lines;
        EXPECT_TRUE(e["layer"] == "elkprizhat" || e["layer"] == "elkisikhat") << e.dump();
    }
    EXPECT_GE(lines, 32);

    // One number on each circuit, by its last piece.
    json numbering = json::array({{{"kind", "toolbar"}, {"name", "linyenum"}}});
    for (const auto& [on, beyond] : numberAt) {
        // The line under the cursor: the lead's piece through `on`.
        EntityId piece;
        for (EntityId e : queryRect(cad().drawing(), Box::around(on, 0.01)))
            if (cad().drawing().entity(e)->kind() == EntityKind::Line)
                piece = e;
        ASSERT_TRUE(piece);
        json p = at("press", on);
        p["picked"] = hex(piece);
        numbering.push_back(p);
        numbering.push_back(at("release", on));
        // The leader's far end typed in.
        numbering.push_back({{"kind", "type"},
                             {"text", std::to_string(beyond.x) + "," + std::to_string(beyond.y)}});
    }
    r = play(json{{"events", numbering}});
    std::multiset<std::string> numbers;
    for (const json& e : r["added"])
        if (e["type"] == "TEXT")
            numbers.insert(e["text"].get<std::string>());
    EXPECT_EQ(numbers, (std::multiset<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));

    EXPECT_EQ(count(board), sampleList);
}

} // namespace
} // namespace dvp
