// devreplan-cli check FILE [--json] [--save OUT] [--pdf OUT.pdf] [--xlsx OUT.xlsx]: "Proje
// Denetimi" on a drawing: every board counted sub-boards first, its demand, the critical
// circuit's drop, the risers' and the main feeder's currents, and the findings. A text report
// by default, JSON with --json. The exit code is 1 when a finding of error severity exists.
// The input file is never written; --save writes the checked drawing (with the stored totals)
// to OUT. --pdf and --xlsx write the project set: every document in one PDF, the schedules and
// findings in one workbook.
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "calc/project_check.h"
#include "cli/cli_common.h"
#include "cli/project_set_files.h"
#include "engine/handle_text.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"

namespace dvp::cli {

namespace {

const char* kCheckUsage =
    "Kullanım: devreplan-cli check DOSYA [--json] [--save ÇIKTI] [--pdf PROJE.pdf]\n"
    "          [--xlsx PROJE.xlsx]\n"
    "  ÇIKTI: .dvp veya .dxf; girdi dosyasının kendisi olamaz.\n"
    "  --pdf ve --xlsx proje dosyasını (tüm paftalar, cetveller ve bulgular) yazar.\n"
    "  \"-\" ile başlayan dosya adlarından önce -- yazın.\n";

nlohmann::ordered_json handlesJson(const std::vector<EntityId>& ids) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (EntityId id : ids)
        a.push_back(handleText(id.value));
    return a;
}

bool samePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

std::string checkJson(const ProjectCheck& c) {
    nlohmann::ordered_json boards = nlohmann::ordered_json::array();
    for (const BoardCheck& b : c.boards) {
        const bool counted = b.count == CountStatus::Counted;
        nlohmann::ordered_json j;
        j["label"] = b.label;
        j["total_W"] = counted ? nlohmann::ordered_json(b.totalW) : nlohmann::ordered_json();
        j["demand_W"] = counted ? nlohmann::ordered_json(b.demandW) : nlohmann::ordered_json();
        j["critical_circuit"] = b.criticalCircuit > 0 ? nlohmann::ordered_json(b.criticalCircuit)
                                                      : nlohmann::ordered_json();
        j["drop_percent"] = b.criticalCircuit > 0 ? nlohmann::ordered_json(b.dropPercent)
                                                  : nlohmann::ordered_json();
        boards.push_back(std::move(j));
    }
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const Finding& f : c.findings)
        findings.push_back({{"kind", findingKindName(f.kind)},
                            {"severity", severityName(f.severity)},
                            {"message", f.message},
                            {"handles", handlesJson(f.handles)}});
    nlohmann::ordered_json out;
    out["boards"] = std::move(boards);
    out["findings"] = std::move(findings);
    return out.dump(1) + "\n";
}

std::string checkReport(const ProjectCheck& c) {
    std::string out = "Panolar (sayım sırasıyla):\n";
    for (const BoardCheck& b : c.boards) {
        out += "  " + (b.label.empty() ? std::string("(adsız)") : b.label) + ": ";
        if (b.count != CountStatus::Counted) {
            out += b.count == CountStatus::Failed ? "sayılamadı\n" : "sayılmadı (döngüde)\n";
            continue;
        }
        out += "kurulu güç " + std::to_string(b.totalW) + " W, talep gücü " +
               std::to_string(b.demandW) + " W";
        if (b.criticalCircuit > 0)
            out += ", kritik linye " + std::to_string(b.criticalCircuit) + ", gerilim düşümü %" +
                   formatNumber(b.dropPercent);
        out += "\n";
    }
    if (c.findings.empty())
        return out + "Bulgu yok.\n";
    out += "Bulgular (" + std::to_string(c.findings.size()) + "):\n";
    for (const Finding& f : c.findings) {
        out += std::string("  [") + (f.severity == Severity::Error ? "hata" : "uyarı") + "] " +
               f.message;
        if (!f.handles.empty()) {
            out += " (";
            for (size_t i = 0; i < f.handles.size(); ++i)
                out += (i ? " " : "") + handleText(f.handles[i].value);
            out += ")";
        }
        out += "\n";
    }
    return out;
}

int runCheck(int argc, char** argv) {
    std::string file, save, pdf, xlsx;
    bool json = false, optionsEnd = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && a == "--json") {
            json = true;
        } else if (!optionsEnd && a == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else if (!optionsEnd && a == "--pdf" && i + 1 < argc) {
            pdf = argv[++i];
        } else if (!optionsEnd && a == "--xlsx" && i + 1 < argc) {
            xlsx = argv[++i];
        } else if ((optionsEnd || a.empty() || a[0] != '-') && file.empty()) {
            file = a;
        } else {
            std::cerr << kCheckUsage;
            return kExitUsage;
        }
    }
    // No output may replace the drawing read.
    const auto overwrites = [&](const std::string& out) {
        return !out.empty() && samePath(file, out);
    };
    if (file.empty() || overwrites(save) || overwrites(pdf) || overwrites(xlsx) ||
        (!pdf.empty() && !endsWithIgnoreCase(pdf, ".pdf")) ||
        (!xlsx.empty() && !endsWithIgnoreCase(xlsx, ".xlsx"))) {
        std::cerr << kCheckUsage;
        return kExitUsage;
    }
    Cad cad;
    DrawingFiles files;
    setUpDrawingFiles(files, argv[0]);
    if (const int rc = loadDrawing(cad, files, file); rc != kExitDone)
        return rc;
    ScriptedInteraction ui;
    ProjectCheckOptions options;
    // Nobody answers the setup page here: without settings in the drawing the defaults serve
    // and are not stored.
    options.askFeedSettings = false;
    const ProjectCheck c = runProjectCheck(cad, ui, options);
    std::cout << (json ? checkJson(c) : checkReport(c));
    if (!save.empty() && !saveCountedDrawing(cad, save))
        return kExitMessage;
    if (!pdf.empty() || !xlsx.empty()) {
        // The set is made from a copy; what it says goes beside the JSON, not into it.
        std::error_code ec;
        const auto exeDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
        ProjectSetInput base;
        base.paths = DataPaths::fromEnvironment(exeDir / "data");
        base.settings = ayaroku(base.paths);
        base.cosPhi = options.cosPhi;
        base.projectName = std::filesystem::path(file).stem().string();
        const int rc = writeProjectSetFiles(cad, projectSetInput(c, base), pdf, xlsx,
                                            json ? std::cerr : std::cout);
        if (rc != kExitDone)
            return rc;
    }
    return c.hasErrors() ? kExitMessage : kExitDone;
}

} // namespace dvp::cli
