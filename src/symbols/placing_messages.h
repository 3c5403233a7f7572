// The messages of the placing tools.
#pragma once

namespace dvp {

// Each message is a string literal with static storage duration, so a pointer to it stays valid
// for the whole run and can be passed to a prompt or dialog without copying or freeing.
inline constexpr const char* kNoWallsMessage = "Duvarlara daha yakın başka bir noktayı deneyin";
inline constexpr const char* kSocketBelowMessage = "Altında priz var başka bir noktayı deneyin";
inline constexpr const char* kBoardBelowMessage = "Altında pano var başka bir noktayı deneyin";
inline constexpr const char* kWallLuminaireBelowMessage =
    "Altında Aplik var başka bir noktayı deneyin";
inline constexpr const char* kFeedBelowMessage = "Altında buat var başka bir noktayı deneyin";
inline constexpr const char* kSymbolBelowMessage = "Altında sembol var başka bir noktayı deneyin";
inline constexpr const char* kJunctionHereMessage = "Zaten Burada Buat Var.";

} // namespace dvp
