// The feed settings of the voltage-drop calculation kept in the drawing: the feed form, cable
// material and laying, the calculation's shape, the main feeder length and the sections last
// chosen. The calculation writes them when it ends; the project check reads them back (or
// asks once) so every board is checked with the same supply the engineer calculated.
#pragma once

#include <optional>
#include <string>

#include "calc/voltage_drop.h"
#include "engine/drawing.h"

namespace dvp {

struct FeedSettings {
    FeedForm feedForm = FeedForm::ThreeThree;
    bool aluminium = false;
    bool inGround = false;
    bool criticalThreePhase = false;
    DropVariant variant = DropVariant::One;
    double mainMetres = 30; // main feeder length, m
    // Floors between the main board and the critical board: 3 m of riser each, as on the
    // calculation's setup page ("En Uzaktaki Tablonun Yeri").
    double floor = 1;
    // Sections in mm²; 0 means "the smallest section the current needs".
    double mainSection = 0;
    double riserSection = 0;
    double circuitSection = 2.5;

    bool operator==(const FeedSettings&) const = default;
};

// The settings as one line of text ("key=value;..."), and back; nothing when the text is not
// such a line. Unknown keys are ignored so later fields do not break older readers.
std::string feedSettingsText(const FeedSettings& s);
std::optional<FeedSettings> parseFeedSettings(const std::string& text);

// The settings stored in the drawing, if any.
std::optional<FeedSettings> readFeedSettings(const Drawing& d);
// The settings of a calculation's setup page and section page.
struct DropChoice;
struct DropPageResult;
FeedSettings feedSettingsOf(const DropChoice& choice, const DropPageResult* sections);
// Stores the settings in the drawing (undoable, saved with the drawing).
void storeFeedSettings(Drawing& d, const FeedSettings& s);

} // namespace dvp
