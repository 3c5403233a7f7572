// The selections dialog `ileti` ("Seçimler"): seven tabs, each listing the symbols of one
// kind beside a preview of the chosen block, with which the engineer edits or replaces a
// symbol that was double-clicked (its record is `currentElement`), and the luminaire tab's
// layout mode used by the automatic luminaire layout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/cad.h"
#include "engine/form.h"
#include "model/program_state.h"

namespace dvp {

// The tabs, by index.
enum class IletiTab { Sockets = 0, Boards, Luminaires, Switches, WeakCurrent, Feeds, General };

// What the dialog needs from the subsystems above it.
struct IletiServices {
    // The feeding board's name and the circuit number of the line at a feed symbol (the
    // circuit-number search); nothing when none is found.
    std::function<std::optional<std::pair<std::string, std::string>>(EntityId feed)> traceCircuit;
    // The feed label for a kind index of `Combo6` (−1 none) and the two fields.
    std::function<std::string(int kind, const std::string&, const std::string&)> composeFeedLabel;
    // The label list of the luminaire workbook and its room names.
    std::function<std::vector<std::string>()> luminaireLabels;
    std::function<std::vector<std::string>()> roomNames;
    // The label editor `Mesaj`: add the label, or change its row.
    std::function<void(const std::string& label)> addLabel;
    std::function<void(const std::string& label)> changeLabel;
    // "Özel Aydınlatma Hesabı Yap": the lighting calculation for the label in the room of the
    // layout; nothing when it was not completed.
    struct LightingAnswer {
        std::string count;  // for the count box
        std::string label;  // the label chosen in the calculation
        bool drawn = false; // the calculation was written into the drawing
    };
    std::function<std::optional<LightingAnswer>(const std::string& label)> specialLighting;
    // The quick estimate of the luminaire count for a label in the room of the layout; nothing
    // when the label gives none.
    std::function<std::optional<std::string>(const std::string& label)> quickEstimate;
    // The room of the layout in m (`en`, `boy`), for the spacing boxes.
    std::function<std::pair<double, double>()> roomSize;
};

// The first attribute of the edited symbol as the dialog reads it.
struct EditedAttribute {
    bool present = false;
    std::string value, tag;
    bool hidden = false;
};

// The board demand factor from the board name: "6040" for Z/N, "100" for U/M (and D while
// the name is typed), "55" for AS, "45" for AT; nothing when no row matches.
std::optional<std::string> demandFactorFor(const std::string& boardName, bool withD,
                                           bool ignoreCase);

class IletiForm : public Form {
public:
    IletiForm(Cad& cad, ProgramState& state, IletiServices services);

    // Opens for the symbol in `currentElement`: the tab by its name ending and the fields from
    // its attribute; then the activation steps.
    void openForEditing(const EditedAttribute& attribute);
    // The luminaire tab's layout mode (the grid fields enabled).
    void openForLayout();
    // The dialog became active: lists refilled, the current symbol selected, the preview.
    void activate();

    IletiTab tab() const;
    bool layoutMode() const { return m_layout; }
    // Set by the luminaire tab's cancel (the layout is not run).
    bool layoutCancelled() const { return m_layoutCancelled; }
    // The block the preview shows.
    std::string previewBlock() const { return text("cadPreview"); }

private:
    void build();
    void buildSockets();
    void buildBoards();
    void buildLuminaires();
    void buildSwitchesAndWeak();
    void buildFeeds();
    void buildGeneral();
    void fillLists();
    void selectInList(const std::string& list, const std::string& name);
    std::string chosen(const std::string& list) const;
    void preview(const std::string& name);
    void listClicked(const std::string& list);

    // The feeds tab.
    void readFeedLabel(const std::string& value);
    void setFeedKind(int kind, bool defaults);
    void feedKindChanged();
    void toggleMultiLine();
    std::string feedLabel() const;

    // The OK buttons and the replacement they share.
    EntityId replaceSymbol(const std::string& block, double angle, IletiTab how);
    void treatAttribute(EntityId ref, IletiTab how);
    void okSockets();
    void okBoards();
    void okLuminaires();
    void okSwitches();
    void okWeakCurrent();
    void okFeeds();
    void okGeneral();
    void boardNameTyped();
    void labelEdited();
    void estimate(const std::string& label);
    void gridCountChanged(const char* count, const char* spacing, bool across);
    void helpFeeds();

    // The default attribute of a block's definition (its first attribute definition).
    std::optional<std::pair<std::string, std::string>>
    definitionAttribute(const std::string& block) const;

    Cad& m_cad;
    ProgramState& m_state;
    IletiServices m_services;
    bool m_layout = false;
    bool m_layoutCancelled = false;
    bool m_boardClicked = false;
    int m_indexAtOpening = -1;
    std::string m_roomName;
};

} // namespace dvp
