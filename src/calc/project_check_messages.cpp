// The texts of the project check's findings (see project_check_messages.h). Figures are
// written with the program's number-to-text conversion.
#include "calc/project_check_messages.h"

#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp::checkmsg {

namespace {

// Every finding names its board through this, so a board without a name still shows a fixed word
// in the sentence instead of an empty gap before the suffix.
std::string named(const std::string& board) {
    return board.empty() ? std::string("Adsız") : board;
}

} // namespace

// The circuit number is written with std::to_string and the drop with formatNumber; the limit is
// fixed text here and is not taken from any constant.
std::string dropOverLimit(const std::string& board, int circuit, double drop) {
    return named(board) + " panosunun " + std::to_string(circuit) +
           " nolu linyesinde gerilim düşümü %" + formatNumber(drop) + ", sınır %1,5.";
}

// Both board names pass through named(); the cable label is inserted as given, and the capacity is
// an integer written with std::to_string while the current goes through formatNumber.
std::string riserOverCapacity(const std::string& feeding, const std::string& fed,
                              const std::string& cable, double current, int capacity) {
    return named(feeding) + " panosundan " + named(fed) + " panosuna giden kolon hattının akımı " +
           formatNumber(current) + " A, " + cable + " mm² kablonun taşıma kapasitesi " +
           std::to_string(capacity) + " A.";
}

std::string mainOverCapacity(const std::string& board, const std::string& cable, double current,
                             int capacity) {
    return named(board) + " panosunun ana besleme hattının akımı " + formatNumber(current) +
           " A, " + cable + " mm² kablonun taşıma kapasitesi " + std::to_string(capacity) + " A.";
}

std::string boardNotReached(const std::string& board) {
    return named(board) + " panosunu hiçbir pano beslemiyor.";
}

// The count's own message is trimmed of surrounding blanks before it is appended after the colon,
// so its stray spaces or line ends do not reach the finding.
std::string countFailed(const std::string& board, const std::string& countMessage) {
    return named(board) +
           " panosunun linyeleri sayılamadı: " + std::string(trimBlanks(countMessage));
}

// Exactly one line gets a sentence without a figure; any other count, 0 included, starts with the
// number, e.g. 3 gives "3 tesisat hattı …".
std::string linesReachNoBoard(size_t lines) {
    return lines == 1 ? std::string("Bu tesisat hattı hiçbir panoya ulaşmıyor.")
                      : std::to_string(lines) + " tesisat hattı hiçbir panoya ulaşmıyor.";
}

std::string symbolOnNoLine(const std::string& blockName) {
    return blockName + " sembolü hiçbir hatta bağlı değil.";
}

// The label is set in double quotes, and the board name it points to goes through named().
std::string missingFeedBoard(const std::string& label, const std::string& board) {
    return "\"" + label + "\" beslemesindeki " + named(board) + " panosu çizimde yok.";
}

// Takes only the label because a counterpart finding has no board name to show.
std::string missingCounterpart(const std::string& label) {
    return "\"" + label + "\" beslemesinin karşılığı olan besleme çizimde yok.";
}

std::string reversedLine(const std::string& board) {
    return named(board) + " panosunun linyesinde ters çizilmiş bir hat var.";
}

// `boards` arrives already joined into one text; this only adds the lead-in and the full stop.
std::string feedCycle(const std::string& boards) {
    return "Panolar birbirini besliyor: " + boards + ".";
}

} // namespace dvp::checkmsg
