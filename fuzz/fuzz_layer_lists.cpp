// libFuzzer target: the layer lists: "varsay.ktm" names the lists and each "<name>.txt"
// holds fragments. The input is split at its first NUL byte into the names file and the
// fragment text given to every list it names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "aids/ui/layer_lists.h"
#include "model/data_paths.h"

namespace {

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        char name[] = "/tmp/devreplan-fuzz-lists-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::filesystem::path(made ? made : "/tmp/devreplan-fuzz-lists");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string names = input.substr(0, split);
    const std::string fragments =
        split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::filesystem::path& user = scratchFolder();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(user, ec))
        std::filesystem::remove_all(e.path(), ec);
    std::ofstream(user / "varsay.ktm", std::ios::binary) << names;
    // The program folder is the same scratch folder: nothing is copied from elsewhere.
    dvp::LayerListStore store(dvp::DataPaths(user, user));
    for (const std::string& list : store.names()) {
        if (!dvp::LayerListStore::validListName(list))
            continue;
        std::string error;
        if (auto file = store.file(list + ".txt", error)) {
            if (file->parent_path() != user)
                __builtin_trap(); // a list name reached outside the folder
            std::ofstream(*file, std::ios::binary) << fragments;
        }
        for (const std::string& f : store.fragments(list))
            dvp::inLayerList("elkprizhat", {f});
    }
    return 0;
}
