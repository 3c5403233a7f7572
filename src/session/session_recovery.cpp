// Autosave, recovery after a crash and the recent-files list. Every few minutes the window
// asks the session to autosave: a drawing with changes made since the last copy is written
// to the session's recovery file in the user folder (recovery.h), never to its own file.
// A clean save or close removes the copy; a copy that a crashed run left behind is offered
// at the next start. The recent list and the autosave interval live in "program.json" of the
// user folder.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/drawing.h"
#include "files/safe_file.h"
#include "session/recovery.h"
#include "session/session.h"

namespace dvp {

namespace fs = std::filesystem;

namespace {

constexpr size_t kRecentCount = 8;
constexpr const char* kProgramSettingsFile = "program.json";

std::string localTime(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm);
    return buf;
}

} // namespace

void Session::installRecovery() {
    m_recovery = std::make_unique<RecoveryStore>(m_options.paths.userDir() / kRecoveryFolder);
    // Every change of the drawing counts, so that an autosave knows whether its copy is old.
    m_cad.drawing().addObserver([this](const DrawingChange&) { ++m_changeCount; });
    loadProgramSettings();
}

void Session::loadProgramSettings() {
    std::ifstream in(m_options.paths.userDir() / kProgramSettingsFile);
    if (!in)
        return;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object())
        return;
    if (j.contains("otomatikKayitDakika") && j["otomatikKayitDakika"].is_number_integer())
        m_autosaveMinutes = std::clamp(j["otomatikKayitDakika"].get<int>(), 0, 120);
    if (j.contains("sonDosyalar") && j["sonDosyalar"].is_array()) {
        m_recentFiles.clear();
        for (const auto& p : j["sonDosyalar"])
            if (p.is_string() && m_recentFiles.size() < kRecentCount)
                m_recentFiles.push_back(p.get<std::string>());
    }
}

void Session::saveProgramSettings() const {
    const nlohmann::json j = {{"otomatikKayitDakika", m_autosaveMinutes},
                              {"sonDosyalar", m_recentFiles}};
    std::error_code ec;
    fs::create_directories(m_options.paths.userDir(), ec);
    std::string error;
    if (!writeFileSafely((m_options.paths.userDir() / kProgramSettingsFile).string(),
                         j.dump(2) + "\n", error))
        m_ui.setStatus(error);
}

void Session::setAutosaveMinutes(int minutes) {
    m_autosaveMinutes = std::clamp(minutes, 0, 120);
    saveProgramSettings();
}

std::string Session::recoveryFile() const {
    return m_recovery->hasEntry() ? m_recovery->drawingFile().string() : std::string();
}

bool Session::autosave() {
    if (!m_cad.cadIsModified() || m_changeCount == m_autosavedCount)
        return false;
    std::string error;
    if (!m_recovery->write(m_cad.drawing(), m_state.drawingPath, error)) {
        // Not a box: the next autosave tries again, and the user's work goes on.
        m_ui.setStatus("Otomatik kayıt yapılamadı: " + error);
        return false;
    }
    m_autosavedCount = m_changeCount;
    m_ui.setStatus("Otomatik kayıt: " + localTime(std::time(nullptr)));
    return true;
}

bool Session::offerRecovery() {
    for (const RecoveryEntry& entry : m_recovery->orphans()) {
        const std::string name =
            entry.originalPath.empty() ? std::string("Adsız çizim") : entry.originalPath;
        const std::string question =
            "Devreplan önceki çalışmasında beklenmedik biçimde kapandı.\n" + name + " çiziminin " +
            localTime(entry.savedAt) +
            " tarihli kurtarma kopyası açılsın mı?\n\n"
            "Evet: kopyayı aç.  Hayır: kopyayı sil.  İptal: sonraki açılışta yeniden sor.";
        const Answer a = m_ui.message(question, "Çizim Kurtarma", Buttons::YesNoCancel,
                                      Icon::Question, Answer::Yes);
        if (a == Answer::Cancel)
            return false;
        if (a == Answer::No) {
            m_recovery->discard(entry);
            continue;
        }
        if (!m_docs.dsacdvp || !m_recovery->adopt(entry))
            return false;
        if (!m_docs.dsacdvp(entry.drawingFile.string())) {
            // The copy stays for the next start; this session lets it go.
            m_recovery->release();
            return false;
        }
        // The recovered drawing is the original's unsaved version: Save writes the original.
        setDrawingPath(entry.originalPath);
        m_cad.drawing().setModified(true);
        m_autosavedCount = m_changeCount;
        m_view->stateChanged();
        return true;
    }
    return false;
}

void Session::afterFileCommand() {
    const std::string& path = m_state.drawingPath;
    std::error_code ec;
    const bool inRecovery = !path.empty() && fs::path(path).parent_path() == m_recovery->folder();
    if (!path.empty() && !inRecovery && fs::is_regular_file(path, ec))
        rememberFile(path);
    if (!m_cad.cadIsModified() && !inRecovery) {
        m_recovery->remove();
        m_autosavedCount = m_changeCount;
    }
}

void Session::rememberFile(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    const std::string p = ec ? path : abs.lexically_normal().string();
    if (!m_recentFiles.empty() && m_recentFiles.front() == p)
        return;
    std::erase(m_recentFiles, p);
    m_recentFiles.insert(m_recentFiles.begin(), p);
    if (m_recentFiles.size() > kRecentCount)
        m_recentFiles.resize(kRecentCount);
    saveProgramSettings();
}

bool Session::openRecent(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        m_ui.message(path + " bulunamadı.", "Devreplan", Buttons::Ok, Icon::Warning);
        std::erase(m_recentFiles, path);
        saveProgramSettings();
        return false;
    }
    return m_docs.openPath && m_docs.openPath(path);
}

} // namespace dvp
