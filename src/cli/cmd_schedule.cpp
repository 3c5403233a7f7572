// devreplan-cli schedule: the load schedule drawn as the menu draws it, for the boards of a
// drawing (several boards give the combined table) or from saved counts (count --json).
// Prints the texts and lines relative to the table origin, the board's tag afterwards and
// the messages; can save the drawing and write the schedule's worksheet.
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli_common.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "schedule/schedule_command.h"
#include "schedule/schedule_sheet.h"

namespace dvp::cli {

namespace {

// Shown on standard error for any unaccepted argument or combination; the run then ends with
// kExitUsage.
const char* kScheduleUsage =
    "Kullanım: devreplan-cli schedule (DOSYA --board ETİKET... | --from-count SAYIM.json...)\n"
    "          [--variant 1|2] [--settings AYAR] [--answer METİN]... [--at X,Y]\n"
    "          [--save ÇIKTI] [--xlsx ÇIKTI] [--json]\n"
    "  Birden fazla pano (veya sayım) birleşik cetveli çizer. --answer faz sorusunu ve\n"
    "  sonraki soruları sırayla yanıtlar (ör. RST; Evet/Hayır). SAYIM.json için - stdin'dir.\n";

// Answers the boxes in order from the --answer texts: input boxes take the text, questions
// "Evet"/"Hayır" (or yes/no). Without answers left a box gets its default or is cancelled.
class AnswerInteraction : public ScriptedInteraction {
public:
    // The answers are used strictly in command-line order and shared by input boxes and questions.
    // One list can therefore mix, for example, the phase text "RST" followed by "Evet".
    explicit AnswerInteraction(std::vector<std::string> answers)
        : m_answers(answers.begin(), answers.end()) {}
    // The next answer is queued before handing over to the base class, so the base returns it.
    // Once the list is empty, the base class decides what the box gets.
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override {
        if (!m_answers.empty()) {
            queueInput(m_answers.front());
            m_answers.pop_front();
        }
        return ScriptedInteraction::input(prompt, title, defaultText);
    }
    // Boxes with only an OK button use up no answer. Other boxes take the next one: evet, e, yes
    // or y give Yes; iptal or cancel give Cancel; anything else, "Hayır" included, gives No.
    Answer message(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                   Answer defaultAnswer) override {
        if (buttons != Buttons::Ok && !m_answers.empty()) {
            const std::string a = lowerAscii(m_answers.front());
            m_answers.pop_front();
            queueAnswer(a == "evet" || a == "e" || a == "yes" || a == "y" ? Answer::Yes
                        : a == "iptal" || a == "cancel"                   ? Answer::Cancel
                                                                          : Answer::No);
        }
        return ScriptedInteraction::message(text, title, buttons, icon, defaultAnswer);
    }

private:
    // Only A–Z are lowered, so non-ASCII letters stay as typed. "İPTAL" therefore does not match
    // "iptal" and is read as No.
    static std::string lowerAscii(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    }
    std::deque<std::string> m_answers;
};

// Whole values are printed without a fraction, for example 2.0 as "2". Other values use the
// shortest round-trip form from to_chars, for example "2.5".
std::string jsonNumber(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)))
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Splits "X,Y" at the first comma, and each side must be non-empty and read completely by strtod.
// "10,20" gives (10, 20), while "10," and "10,20,30" are rejected because of the empty or leftover
// text.
std::optional<Point> parsePoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    const double x = std::strtod(xs.c_str(), &end);
    if (xs.empty() || *end)
        return std::nullopt;
    const double y = std::strtod(ys.c_str(), &end);
    if (ys.empty() || *end)
        return std::nullopt;
    return Point{x, y};
}

// "-" reads all of standard input and always succeeds. A file that cannot be opened returns false
// and leaves out untouched.
bool readText(const std::string& path, std::string& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A saved count (count --json) as a counted board.
std::optional<ScheduleBoard> boardFromCount(const std::string& path) {
    std::string text;
    if (!readText(path, text)) {
        std::cerr << path << " okunamadı.\n";
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const auto member = [](const nlohmann::json& o, const char* name) -> const nlohmann::json* {
        const auto it = o.find(name);
        return it == o.end() ? nullptr : &*it;
    };
    const nlohmann::json* board = json.is_object() ? member(json, "board") : nullptr;
    const nlohmann::json* circuits = json.is_object() ? member(json, "circuits") : nullptr;
    if (!board || !board->is_object() || !circuits || !circuits->is_array()) {
        std::cerr << path << ": " << (json.is_discarded() ? "JSON değil" : "sayım dosyası değil")
                  << "\n";
        return std::nullopt;
    }
    // A member of the wrong type reads as empty, 0 or false, as a hand-edited file may have it.
    const auto textOf = [&](const nlohmann::json& o, const char* name) {
        const nlohmann::json* v = o.is_object() ? member(o, name) : nullptr;
        return v && v->is_string() ? v->get<std::string>() : std::string();
    };
    const auto numberOf = [&](const nlohmann::json& o, const char* name) {
        const nlohmann::json* v = o.is_object() ? member(o, name) : nullptr;
        return v && v->is_number() ? v->get<double>() : 0.0;
    };
    const auto flagOf = [&](const nlohmann::json& o, const char* name) {
        const nlohmann::json* v = o.is_object() ? member(o, name) : nullptr;
        return v && v->is_boolean() && v->get<bool>();
    };
    ScheduleBoard b;
    b.label = textOf(*board, "label");
    b.ownDemand = textOf(*board, "demand_tag");
    // The circuits are taken in array order and the "k" member is ignored. Numbers arrive as
    // double and are truncated: an element_count of 3.9 becomes 3.
    for (const nlohmann::json& c : *circuits)
        b.circuits.push_back({static_cast<int32_t>(numberOf(c, "element_count")),
                              static_cast<int64_t>(numberOf(c, "power_W")), textOf(c, "kind"),
                              textOf(c, "label"), textOf(c, "demand_text"),
                              flagOf(c, "three_phase")});
    spreadLabelLists(b.circuits);
    return b;
}

// Removes the CR from each CRLF so that a multi-line message prints with plain newlines.
std::string printable(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;)
        text.erase(p, 1);
    return text;
}

void printJson(const TablePlot& plot, std::optional<int32_t> tagAfter,
               const std::vector<std::string>& messages) {
    std::string out = "{\"texts\": [";
    bool first = true;
    for (const PlotText& t : plot.texts()) {
        out += std::string(first ? "\n  " : ",\n  ") + "{\"text\": " + jsonString(t.text) +
               ", \"x\": " + std::to_string(t.x) + ", \"y\": " + std::to_string(t.y - 15) +
               ", \"height\": " + jsonNumber(t.height) + "}";
        first = false;
    }
    out += "],\n \"lines\": [";
    first = true;
    for (const PlotLine& l : plot.lines()) {
        out += std::string(first ? "" : ", ") + "[" + std::to_string(l.x1) + ", " +
               std::to_string(l.y1) + ", " + std::to_string(l.x2) + ", " + std::to_string(l.y2) +
               "]";
        first = false;
    }
    // board_tag_after is null when the schedule was built from saved counts, since no board of a
    // drawing is read then.
    out += "],\n \"board_tag_after\": " + (tagAfter ? std::to_string(*tagAfter) : "null") +
           ",\n \"messages\": [";
    for (size_t i = 0; i < messages.size(); ++i)
        out += (i ? ", " : "") + jsonString(messages[i]);
    out += "]}\n";
    std::cout << out;
}

} // namespace

int runSchedule(int argc, char** argv) {
    std::string file, settingsPath, save, xlsx;
    std::vector<std::string> labels, counts, answers;
    int variant = 1;
    Point at{0, 0};
    bool json = false;
    // --board, --from-count and --answer may repeat and keep their order. A value option given as
    // the last word has no value, falls to the file test, and is rejected because it starts with
    // "--".
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--json") {
            json = true;
        } else if (a == "--board" && hasValue) {
            labels.push_back(argv[++i]);
        } else if (a == "--from-count" && hasValue) {
            counts.push_back(argv[++i]);
        } else if (a == "--variant" && hasValue) {
            const std::string v = argv[++i];
            if (v != "1" && v != "2") {
                std::cerr << kScheduleUsage;
                return kExitUsage;
            }
            variant = v == "2" ? 2 : 1;
        } else if (a == "--settings" && hasValue) {
            settingsPath = argv[++i];
        } else if (a == "--answer" && hasValue) {
            answers.push_back(argv[++i]);
        } else if (a == "--at" && hasValue) {
            const auto p = parsePoint(argv[++i]);
            if (!p) {
                std::cerr << kScheduleUsage;
                return kExitUsage;
            }
            at = *p;
        } else if (a == "--save" && hasValue) {
            save = argv[++i];
        } else if (a == "--xlsx" && hasValue) {
            xlsx = argv[++i];
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            std::cerr << kScheduleUsage;
            return kExitUsage;
        }
    }
    // Exactly one source must be used: a drawing with at least one --board, or at least one
    // --from-count with no drawing and no --board. --save must end in .dvp or .dxf, while the
    // --xlsx name is not checked here.
    const bool fromDrawing = !file.empty() && !labels.empty() && counts.empty();
    const bool fromCounts = file.empty() && labels.empty() && !counts.empty();
    if ((!fromDrawing && !fromCounts) ||
        (!save.empty() && !endsWithIgnoreCase(save, ".dvp") && !endsWithIgnoreCase(save, ".dxf"))) {
        std::cerr << kScheduleUsage;
        return kExitUsage;
    }

    // A --settings file replaces the settings read by ayaroku. The source lambda then hands out a
    // copy of whichever set was chosen.
    ScheduleSettings settings;
    if (!settingsPath.empty()) {
        std::string text;
        if (!readText(settingsPath, text)) {
            std::cerr << settingsPath << " okunamadı.\n";
            return kExitUsage;
        }
        settings = parseScheduleSettings(text);
    } else {
        settings = ayaroku(DataPaths::fromEnvironment());
    }
    const ScheduleSettingsSource source = [settings] { return settings; };

    AnswerInteraction ui(answers);
    DrawingFiles files; // outlives every use of the drawing, saving included
    setUpDrawingFiles(files, argv[0]);
    Cad cad;
    cad.setFileIo(&files);
    ScheduleResult result;
    std::optional<int32_t> tagAfter;
    if (fromDrawing) {
        if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
            return rc;
        // Every label must name exactly one board, or the run stops with the same message count
        // gives. The boards keep the order of their labels.
        std::vector<EntityId> boards;
        for (const std::string& label : labels) {
            const std::vector<EntityId> found = boardsLabelled(cad, label);
            if (found.size() != 1) {
                printMessage(std::cout, found.empty()
                                            ? label + " etiketli pano çizimde bulunamadı."
                                            : label + " etiketli birden fazla pano var. Pano "
                                                      "adları tek olmalıdır.");
                return kExitMessage;
            }
            boards.push_back(found.front());
        }
        ProgramState state;
        state.scheduleVariant = static_cast<uint8_t>(variant);
        cad.cadUnselectAll();
        // All the chosen boards are selected together, because tabloEkleAt builds the combined
        // table from the selection. The variant reaches it through the program state.
        for (EntityId b : boards)
            cad.cadSelectEntity(b);
        result = tabloEkleAt(cad, ui, state, at, source);
        // Read after drawing, so it shows the first board's tag as the schedule left it.
        tagAfter = cad.cadEntityTag(boards.front());
    } else {
        std::vector<ScheduleBoard> boards;
        for (const std::string& path : counts) {
            auto b = boardFromCount(path);
            if (!b)
                return kExitUsage;
            boards.push_back(std::move(*b));
        }
        TableOrigin origin;
        // The phase question comes first, and the origin is asked only if the phase question got
        // an answer. If either is cancelled or unanswered, result.drawn stays false, nothing is
        // written, and the exit code is kExitMessage.
        if (const auto phase = askPhaseAnswer(ui); phase && setTableOrigin(origin, at, ui)) {
            result.table = makeScheduleTable(boards, *phase, settings, variant);
            result.plot = plotSchedule(result.table);
            result.boards = std::move(boards);
            drawSchedule(cad, origin, result.plot);
            result.drawn = true;
        }
    }

    // The worksheet and the saved drawing are written only for a drawn table, and the worksheet is
    // written first. A failure in either makes the exit code kExitMessage, but the output below is
    // still printed.
    bool ok = result.drawn;
    if (ok && !xlsx.empty()) {
        // The worksheet holds the figures of the table drawn.
        std::string message;
        if (!writeScheduleWorkbook(xlsx, result.table, message)) {
            // The cast reaches the one-argument message overload of Interaction.
            // AnswerInteraction's own message override hides the base overloads, so the call needs
            // it. Going through ui puts the workbook error among the printed messages.
            static_cast<Interaction&>(ui).message(message);
            ok = false;
        }
    }
    // From saved counts the drawing was never loaded, so what is saved is a new drawing that holds
    // only the schedule.
    if (ok && !save.empty() && !saveCountedDrawing(cad, save))
        ok = false;
    if (json) {
        // JSON is printed even when nothing was drawn; the texts and lines are then whatever the
        // empty result holds.
        printJson(result.plot, tagAfter, ui.messages());
    } else {
        for (const std::string& m : ui.messages())
            printMessage(std::cout, printable(m));
        if (result.drawn)
            std::cout << result.plot.texts().size() << " yazı, " << result.plot.lines().size()
                      << " çizgi çizildi.\n";
    }
    return ok ? kExitDone : kExitMessage;
}

} // namespace dvp::cli
