// Feed label grammar (see feed_label_grammar.h).
#include "topology/feed_label_grammar.h"

#include "engine/numbers.h"

namespace dvp {

// For example, CircuitLine with "NT4" and "3" gives "L:NT4-3"; Riser, EnergyTakeOff, MainBoardFeed
// and None all fall to the "T:" form.
std::string composeFeedLabel(FeedKind kind, std::string_view first, std::string_view second) {
    switch (kind) {
    case FeedKind::CircuitLine:
        return "L:" + std::string(first) + "-" + std::string(second);
    case FeedKind::Staircase:
        return "M:" + std::string(first) + "=" + std::string(second);
    default:
        return "T:" + std::string(first) + "=" + std::string(second);
    }
}

FeedLabel parseFeedLabel(std::string_view label) {
    FeedLabel out;
    if (label.empty())
        return out;
    // The first two characters are dropped unchecked, so "L" alone leaves an empty rest.
    const std::string rest(label.substr(std::min<size_t>(2, label.size())));
    switch (label.front()) {
    case 'L': {
        out.kind = FeedLabel::Kind::Circuit;
        // "L:NT4-3" gives board "NT4" and circuit "3"; without a dash the whole rest is the board
        // and the circuit is empty.
        const size_t dash = rest.find('-');
        out.board = rest.substr(0, dash);
        out.circuit = dash == std::string::npos ? std::string() : rest.substr(dash + 1);
        break;
    }
    case 'T': {
        out.kind = FeedLabel::Kind::Riser;
        const size_t eq = rest.find('=');
        out.fed = rest.substr(0, eq);
        // "T:A,B=C" gives fed "A,B" and equivalent "C"; "T:A" gives "A" for both.
        out.equivalent = eq == std::string::npos ? rest : rest.substr(eq + 1);
        break;
    }
    case 'M': {
        out.kind = FeedLabel::Kind::Staircase;
        const size_t eq = rest.find('=');
        // The last "x" must follow "=": "M:5=2x60" reads 5 floors, 2 lamps and 60 W, while
        // anything else stays Staircase with zeros and complete false.
        const size_t x = rest.rfind('x');
        if (eq == std::string::npos || x == std::string::npos || x < eq)
            break;
        out.floors = parseLeadingNumber(rest.substr(0, eq));
        out.lamps = parseLeadingNumber(rest.substr(eq + 1, x - eq - 1));
        out.watts = parseLeadingNumber(rest.substr(x + 1));
        out.complete = true;
        break;
    }
    // Any other first letter, lowercase ones included, leaves the kind as Other.
    default:
        break;
    }
    return out;
}

} // namespace dvp
