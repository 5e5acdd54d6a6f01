// The bundled campaign as the content checks see it: every object file of the build tree's
// data root parsed once, every compiled level with its map, and the small helpers the checks
// share (file lookups with exact case, masks, animation ranges, sprite sheet sizes).
#pragma once

#include "XXMLNode.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace campaign_content {

// The data root of the build tree and a path below resources written with backslashes.
std::filesystem::path Resources();
std::filesystem::path ResourcePath(const std::string& backslashed);
// The file exists under that exact name (the file system compares case).
bool ResourceExists(const std::string& backslashed);

// Parses a resources file; throws XMLError or returns null when it cannot be read.
std::unique_ptr<XXMLNode> LoadXml(const std::string& backslashed);

// Every object file of resources/ (the .xml files that are not campaign, controls or menus),
// by file name.
const std::map<std::string, std::unique_ptr<XXMLNode>>& Objects();
const XXMLNode& Object(const std::string& file);

// The text of a child element, "" when there is none.
std::string Text(const XXMLNode& root, const std::string& child);

// The words of an element's "object" children ("collides", "friends").
std::set<std::string> MaskWords(const XXMLNode& root, const std::string& element);

// The "animation" child of that name, or null.
const XXMLNode* Animation(const XXMLNode& root, const std::string& name);
int AnimationInt(const XXMLNode& animation, const std::string& key, int otherwise);
bool OneTime(const XXMLNode& animation);
// The sprite frames an animation shows, in order.
std::vector<int> AnimationFrames(const XXMLNode& animation);

// Width and height of a TGA picture from its header; false when unreadable.
bool TgaSize(const std::string& backslashed, int& width, int& height);

// A compiled level: its document, map size and the object file of every map cell's object
// and floor layer ("" for empty).
struct Level {
    std::string file; // e.g. "maps\\tut_1.lvl"
    std::unique_ptr<XXMLNode> xml;
    int width = 0, height = 0, tileSize = 0, regionSize = 4;
    std::vector<std::string> objects; // width * height, row by row
    std::vector<std::string> floors;
    const std::string& At(int x, int y) const { return objects[y * width + x]; }
};
// The hub and the six levels behind it.
const std::vector<Level>& Levels();
const Level& LevelByFile(const std::string& file);

// The hub's exit table: map cell and level file.
struct HubExit {
    int x, y;
    const char* level;
};
extern const HubExit kHubExits[6];

} // namespace campaign_content
