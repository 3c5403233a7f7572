// Shared helpers of the data tests: the shipped data folder, loading its drawings, and
// probing a block reference the way the program's walks and tools do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/cad.h"
#include "engine/selection.h"
#include "files/drawing_files.h"
#include "model/data_paths.h"

namespace dvp::datatest {

inline std::filesystem::path dataDir() {
    return DEVREPLAN_SOURCE_DATA_DIR;
}

// The program data folder as the program sees it, with a user folder of this test run's own
// (removed when the run ends), so that no copy from an earlier run is read.
inline DataPaths shippedPaths() {
    struct UserFolder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("dvp-datatest-user-" + std::to_string(::getpid()));
        ~UserFolder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const UserFolder user;
    return DataPaths(dataDir(), user.path);
}

// A drawing file of the data folder read into `cad` as the program reads it.
inline ::testing::AssertionResult load(Cad& cad, const std::string& relative) {
    DrawingFiles io;
    std::string error;
    if (!io.load(cad.drawing(), (dataDir() / relative).string(), error))
        return ::testing::AssertionFailure() << relative << ": " << error;
    return ::testing::AssertionSuccess();
}

// The points of the closed square of half-size h around c.
inline std::vector<Point> square(Point c, double h) {
    return {{c.x - h, c.y + h}, {c.x + h, c.y + h}, {c.x + h, c.y - h}, {c.x - h, c.y - h}};
}

// Whether the probe polygon selects the entity (crossing selection, as the probes do).
inline bool touches(const Drawing& d, EntityId e, const std::vector<Point>& polygon) {
    for (EntityId id : queryPolygon(d, polygon))
        if (id == e)
            return true;
    return false;
}
inline bool touches(const Drawing& d, EntityId e, Point c, double h) {
    return touches(d, e, square(c, h));
}

// A placement of a symbol: the point `local` of the block (in block units, +x along the
// rotation) carried to the drawing.
struct Placement {
    Point at{500, 300};
    double angle = 30 * kPi / 180;
    double scale = 1;
    Point map(Point local) const {
        return at + unitVector(angle) * (local.x * scale) +
               unitVector(angle + kPi / 2) * (local.y * scale);
    }
};

} // namespace dvp::datatest
