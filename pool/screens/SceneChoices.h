// Which model and picture files the preference block's room, table colour, cue and ball set
// name, with each model's placement. The block's values arrive unchecked; these lookups are
// where they are guarded, so an odd value picks a fixed fallback or nothing, never a bad name.
#pragma once

#include "D3DMath.h"

#include <optional>
#include <string>

struct ModelPlacement {
    platform::Vector3 scale{1.0f, 1.0f, 1.0f};
    platform::Vector3 rotation{0.0f, 0.0f, 0.0f}; // radians about x, y, z
    platform::Vector3 position{0.0f, 0.0f, 0.0f};
};

struct ModelChoice {
    std::string file;      // backslash names, as the data calls them
    std::string lightFile; // the room's light-map model; empty for the others
    ModelPlacement placement;
};

// Cue 1 or 2; nothing is loaded for any other value.
std::optional<ModelChoice> CueModelFor(int cue);
// Table colour 1 and 2 have their own models; every other value takes the first table.
ModelChoice TableModelFor(int tableColour);
// Room 1 to 3 with its light-map model; nothing for any other value.
std::optional<ModelChoice> RoomModelFor(int room);

// The picture of ball 0..15. Balls 9 to 15 have a second set; a ball set other than 2 shows
// the first one.
std::string BallTextureFor(int ball, int ballSet);

// Preview pictures of the preferences screen. Table colours 0 to 2 have one; others none.
std::optional<std::string> TablePreviewFor(int tableColour);
std::string RoomPreviewFor(int room);
std::string BallSetPreviewFor(int ballSet);
std::string CuePreviewFor(int cue);
