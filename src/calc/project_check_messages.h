// The Turkish texts of the project check's findings, composed from the names and figures of
// each finding.
#pragma once

#include <string>

namespace dvp::checkmsg {

// Plain character constants, so the caption and the progress text can be used without building a
// std::string.
inline constexpr const char* kCaption = "Proje Denetimi";
inline constexpr const char* kRunning = "Proje denetleniyor. Lütfen bekleyiniz.";

// Each builder returns a finished sentence; an empty board name is replaced by a fixed word rather
// than left blank.
std::string dropOverLimit(const std::string& board, int circuit, double drop);
std::string riserOverCapacity(const std::string& feeding, const std::string& fed,
                              const std::string& cable, double current, int capacity);
std::string mainOverCapacity(const std::string& board, const std::string& cable, double current,
                             int capacity);
std::string boardNotReached(const std::string& board);
std::string countFailed(const std::string& board, const std::string& countMessage);
// Takes a count rather than the lines themselves, and picks a sentence without a figure when the
// count is 1.
std::string linesReachNoBoard(size_t lines);
std::string symbolOnNoLine(const std::string& blockName);
std::string missingFeedBoard(const std::string& label, const std::string& board);
std::string missingCounterpart(const std::string& label);
std::string reversedLine(const std::string& board);
std::string feedCycle(const std::string& boards);

} // namespace dvp::checkmsg
