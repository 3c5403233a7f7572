// The label a feed symbol carries in its first attribute, by the kind chosen on the feed page:
// "L:" board "-" circuit for circuit sends and takes, "T:" fed board(s) "=" equivalent board
// for risers and other supplies, "M:" floors "=" lamps "x" watts for staircase lighting.
#pragma once

#include <string>
#include <string_view>

namespace dvp {

// The entries of the feed kind list (`Combo6`), by index.
enum class FeedKind {
    None = -1,         // nothing chosen: written like a riser
    Riser = 0,         // "KolonHattı"
    CircuitLine = 1,   // "Linye Hattı"
    Staircase = 2,     // "Merdiven Aydınlatması"
    EnergyTakeOff = 3, // "Enerji Alış Noktası"
    MainBoardFeed = 4, // "Ana Tablodan Besleme"
};

// The label written for a kind and the two fields of the feed page.
std::string composeFeedLabel(FeedKind kind, std::string_view first, std::string_view second);

struct FeedLabel {
    enum class Kind { Circuit, Riser, Staircase, Other };
    Kind kind = Kind::Other;
    // Circuit: the board and the circuit number text.
    std::string board, circuit;
    // Riser: the fed board(s) (a comma-separated list is allowed) and the board whose power
    // is taken. Without "=" the label names one board, which is both.
    std::string fed, equivalent;
    // Staircase: floors, lamps per floor and lamp power, read as numbers; `complete` is
    // false when "=" or the "x" after it is missing.
    double floors = 0, lamps = 0, watts = 0;
    bool complete = false;
};

// Reads a label by its first letter ("L", "T" or "M", letter case counts); the two
// characters after which the fields start are skipped whatever they are.
FeedLabel parseFeedLabel(std::string_view label);

} // namespace dvp
