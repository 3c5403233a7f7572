// The bird's-eye point file: its lines read into points, and the points drawn with their
// numbers and the polyline through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "aids/birdseye.h"

namespace dvp {
namespace {

TEST(PointFile, LinesOfNumberAndCoordinates) {
    const auto pts =
        parsePointFile("1\t100.25\t200.5\t10.125\r\n"
                       "\n"
                       "2\t-12.5\t-0.75\t0\n" // the fraction takes the sign of its number
                       "x\t1.0\t2.0\t3.0\n"   // not a point number: left out
                       "3\t1.0\t2.0\n"        // a coordinate missing: left out
                       "4\t7\t8.05\t9\n");
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].number, 1);
    EXPECT_DOUBLE_EQ(pts[0].at.x, 100.25);
    EXPECT_DOUBLE_EQ(pts[0].at.y, 200.5);
    EXPECT_DOUBLE_EQ(pts[0].z, 10.125);
    EXPECT_DOUBLE_EQ(pts[1].at.x, -12.5);
    EXPECT_DOUBLE_EQ(pts[1].at.y, -0.75);
    EXPECT_EQ(pts[2].number, 4);
    EXPECT_DOUBLE_EQ(pts[2].at.y, 8.05);
}

TEST(PointFile, PointsNumbersAndPolylineAreDrawn) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("devreplan-ncn-" + std::to_string(::getpid()) + ".ncn");
    std::ofstream(path) << "7\t0.0\t0.0\t1.0\n12\t100.0\t50.0\t2.0\n";
    Cad cad;
    EXPECT_FALSE(drawPointFile(cad, "/yok/boyle/bir/dosya.ncn"));
    EXPECT_EQ(cad.cadEntityCount(), 0u);
    ASSERT_TRUE(drawPointFile(cad, path.string()));
    std::filesystem::remove(path);
    std::vector<std::string> texts;
    std::vector<Point> textAt;
    size_t points = 0;
    std::vector<Point> line;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>()) {
            texts.push_back(t->text);
            textAt.push_back(t->position);
            EXPECT_EQ(t->height, 8);
        } else if (e.tryAs<PointGeom>()) {
            ++points;
        } else if (const auto* p = e.tryAs<PolylineGeom>()) {
            for (const Vertex& v : p->vertices)
                line.push_back(v.p);
        }
    });
    EXPECT_EQ(points, 2u);
    EXPECT_EQ(texts, (std::vector<std::string>{"7", "12"}));
    // Two and three character places (the sign's place included): 2·2 and 2·3 units off.
    EXPECT_EQ(textAt, (std::vector<Point>{{-4, 4}, {94, 56}}));
    EXPECT_EQ(line, (std::vector<Point>{{0, 0}, {100, 50}}));
    EXPECT_EQ(cad.drawing().history().size(), 1u);
}

} // namespace
} // namespace dvp
