// How the program's own data sits in the DXF files it writes, under its application id
// `kAppId` ("DEVREPLAN"), so that other programs keep it and our reader finds it again.
//
//  - Entity tag: the first item of the entity's DEVREPLAN extended data, a 1071 integer.
//    It is written whenever the entity has a tag or other DEVREPLAN data.
//  - Feed record and other program items follow the tag unchanged (the 30-byte feed record
//    is a 1004 binary chunk).
//  - Rectangle (the engine's type 18): written as a closed LWPOLYLINE of its four corners;
//    after the tag come 1000 "DIKDORTGEN", 1010 centre, 1040 width, 1040 height, 1040
//    rotation (radians). A reader that finds the corners moved (another program edited the
//    polyline) reads the polyline instead.
//  - Drawing scale (1 = 1/50, 2 = 1/100): extended data on the *Model_Space block record,
//    1000 "CIZIM_OLCEGI" followed by 1070 scale. No header variable of other programs is
//    borrowed for it, and block records carry extended data in every DXF version.
#pragma once

#include <string_view>

#include "engine/cad.h" // kAppId

namespace dvp {

inline constexpr std::string_view kRectangleMarker = "DIKDORTGEN";
inline constexpr std::string_view kScaleKey = "CIZIM_OLCEGI";

} // namespace dvp
