// The campaign file: the level reference of the hub where every campaign starts, and the
// campaign's texts. Read whole or not at all, so a session never starts on half a campaign.
#pragma once

#include "StringTable.h"

#include <string>

class XXMLNode;

struct Campaign {
    static constexpr const char* kFileName = "resources\\campaign.xml"; // under the data root
    static constexpr int kWelcomeString = 5;            // shown on a new game's first frame
    static constexpr int kCampaignCompleteString = 100; // shown when the last exit is done

    std::string hub; // level reference; an empty file part means the hub level file
    StringTable strings;
};

// Reads the root's "hub" and "strings" children. False, with a level-1 log line, when the file
// does not parse or lacks "hub", "strings" or a string's "id"; out is then unspecified.
bool ReadCampaign(const std::string& file, Campaign& out);
// The same from a parsed document.
bool ReadCampaignDocument(const XXMLNode& root, Campaign& out);
