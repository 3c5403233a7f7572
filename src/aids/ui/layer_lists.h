// The data side of the Layers window: the entries of its compact layer grid, and the layer
// lists that hide whole groups of architectural layers by name fragments. The lists live in
// the user's data folder: "varsay.ktm" names them (one a line), and each list keeps its
// fragments in "<name>.txt" (one a line); a layer belongs to a list when one of its
// fragments occurs in the layer's name, letter case included. No Qt here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing.h"
#include "model/data_paths.h"

namespace dvp {

// One row of the layer grid, rebuilt from the drawing each time the grid opens.
struct LayerListEntry {
    LayerId layer;
    std::string name; // cut to 14 characters
    int colour = 7;   // colour index of the layer
    bool visible = true;
    bool locked = false;
};

inline constexpr size_t kGridNameLength = 14;

// The first 14 characters of a layer name (characters, not bytes).
std::string gridName(std::string_view name);
// The entries of every layer of the drawing, in table order.
std::vector<LayerListEntry> layerEntries(const Drawing& d);

// Whether a layer belongs to a list: one of the fragments occurs in its name, exact case.
bool inLayerList(std::string_view layerName, const std::vector<std::string>& fragments);

// The list that always exists and cannot be deleted.
inline constexpr const char* kGeneralList = "Genel";

// Messages of the list manager.
namespace layerlistmsg {
inline constexpr const char* kListExists =
    "Eklenecek dosya listede var. Başka bir dosya adıile deneyin";
inline constexpr const char* kCannotDelete = "Bu eleman silinemez";
inline constexpr const char* kDeleteTitle = "Dosya Silme";
inline constexpr const char* kDeleteQuestionSuffix = " dosyası silinecektir, emin misiniz?";
inline constexpr const char* kLayerInList =
    "Eklenecek katman listede var. Başka bir katman adıile deneyin";
// A list name becomes a file name: names that would reach outside the folder are refused.
inline constexpr const char* kBadListName =
    "Dosya adı boş olamaz ve / \\ : * ? \" < > | karakterlerini içeremez, nokta ile "
    "başlayamaz.";
inline constexpr const char* kElkDuvarRefused =
    "Bir nesnenin katmanını elkDuvar katmanına dönüştürmenize izin verilmez. Lütfen başka bir "
    "katman deneyiniz.";
} // namespace layerlistmsg

// The list files of the user's data folder (copied from the program folder on first use).
class LayerListStore {
public:
    explicit LayerListStore(DataPaths paths) : m_paths(std::move(paths)) {}

    // Whether a text can name a list (and so a file next to "varsay.ktm").
    static bool validListName(std::string_view name);

    // The list names of "varsay.ktm" (blank lines skipped); "Genel" is added when missing.
    std::vector<std::string> names() const;
    // Rewrites "varsay.ktm" with these names; false with a message.
    bool writeNames(const std::vector<std::string>& names, std::string& error) const;
    // The fragments of a list (blank lines skipped); none when its file is missing.
    std::vector<std::string> fragments(const std::string& list) const;
    bool writeFragments(const std::string& list, const std::vector<std::string>& fragments,
                        std::string& error) const;
    // Removes a list's fragment file when it exists.
    void removeFragments(const std::string& list) const;

    std::optional<std::filesystem::path> file(const std::string& relative,
                                              std::string& error) const;

private:
    DataPaths m_paths;
};

} // namespace dvp
