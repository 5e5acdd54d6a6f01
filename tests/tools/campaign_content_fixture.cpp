/*
 * Loads the campaign that is staged in the build tree and hands it to the content checks. Object
 * files and compiled levels are each parsed once, on first use, into function-local statics that
 * later calls share. A level's map is a binary file that its XML names: one byte per cell for the
 * object layer, then one byte per cell for the floor layer, each byte an id looked up in the
 * level's index. Paths are written with backslashes as the game data writes them and become slash
 * paths under the resources folder.
 */
#include "campaign_content.h"

#include "test_files.h"

#include <algorithm>
#include <sstream>

namespace campaign_content {

// Levels reads the hub and then these files, in this table's order.
const HubExit kHubExits[6] = {{1, 3, "maps\\z1_7.lvl"},    {1, 6, "maps\\z1_3.lvl"},
                              {14, 11, "maps\\z1_2.lvl"},  {14, 3, "maps\\z1_5.lvl"},
                              {24, 23, "maps\\tut_1.lvl"}, {38, 10, "maps\\z1_10.lvl"}};

std::filesystem::path Resources()
{
    // QUELLBAY_STAGE_DIR is fixed at compile time, so the checks always read the staged copy of
    // the data.
    return std::filesystem::path(QUELLBAY_STAGE_DIR) / "resources";
}

std::filesystem::path ResourcePath(const std::string& backslashed)
{
    std::string path = backslashed;
    // "maps\\tut_1.lvl" becomes resources/maps/tut_1.lvl.
    std::replace(path.begin(), path.end(), '\\', '/');
    return Resources() / path;
}

bool ResourceExists(const std::string& backslashed)
{
    // An empty name would yield no components at all and fall through to true.
    if (backslashed.empty())
        return false;
    // Walk the components so a name that differs only in case is not found through a
    // case-folding file system either.
    std::filesystem::path folder = Resources();
    std::string rest = backslashed;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::istringstream parts(rest);
    std::string part;
    // Each component must match an entry of its folder byte for byte; an unreadable folder yields
    // no entries through the error code, so the name counts as missing.
    while (std::getline(parts, part, '/')) {
        bool found = false;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().filename().string() == part) {
                found = true;
                break;
            }
        if (!found)
            return false;
        folder /= part;
    }
    return true;
}

std::unique_ptr<XXMLNode> LoadXml(const std::string& backslashed)
{
    const std::string text = testfiles::Read(ResourcePath(backslashed));
    // An unreadable file and an empty one both come back as null.
    if (text.empty())
        return nullptr;
    return std::make_unique<XXMLNode>(text);
}

const std::map<std::string, std::unique_ptr<XXMLNode>>& Objects()
{
    // Built on the first call and shared by every later one; only the top level of resources is
    // scanned.
    static const auto objects = [] {
        std::map<std::string, std::unique_ptr<XXMLNode>> all;
        for (const auto& entry : std::filesystem::directory_iterator(Resources())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".xml" || name == "campaign.xml" ||
                name == "controls.xml")
                continue;
            auto root = LoadXml(name);
            static const std::set<std::string> kTags = {
                "wall",      "generator", "exit",       "powerup", "door",       "key",
                "container", "creature",  "teleporter", "bullet",  "infocenter", "tile"};
            // Only roots tagged as one of these object kinds are kept, so any other XML file of
            // the folder is left out.
            if (root && kTags.count(root->name) != 0)
                all[name] = std::move(root);
        }
        return all;
    }();
    return objects;
}

const XXMLNode& Object(const std::string& file)
{
    // An unknown file name throws std::out_of_range from at.
    return *Objects().at(file);
}

std::set<std::string> MaskWords(const XXMLNode& root, const std::string& element)
{
    std::set<std::string> words;
    // A missing element gives an empty set; children not named "object" are ignored.
    if (const XXMLNode* mask = root.HasChild(element) ? root.GetChild(element) : nullptr)
        for (const auto& child : mask->Children())
            if (child->name == "object")
                words.insert(child->text);
    return words;
}

std::string Text(const XXMLNode& root, const std::string& child)
{
    return root.HasChild(child) ? root.GetChild(child)->text : "";
}

const XXMLNode* Animation(const XXMLNode& root, const std::string& name)
{
    return root.HasChildWithAttribute("animation", "name", name)
               ? root.FindChildByAttribute("animation", "name", name)
               : nullptr;
}

int AnimationInt(const XXMLNode& animation, const std::string& key, int otherwise)
{
    // std::stoi throws when the text is not a number.
    return animation.HasChild(key) ? std::stoi(animation.GetChild(key)->text) : otherwise;
}

bool OneTime(const XXMLNode& animation)
{
    return AnimationInt(animation, "onetimeplay", 0) != 0;
}

std::vector<int> AnimationFrames(const XXMLNode& animation)
{
    std::vector<int> frames;
    // An explicit sequence wins: "0,2,1" gives {0, 2, 1}. Otherwise startframe 2 and endframe 4
    // give {2, 3, 4}, and with neither present the defaults 0 and -1 give no frames.
    if (animation.HasChild("framesequence")) {
        std::istringstream in(animation.GetChild("framesequence")->text);
        std::string token;
        while (std::getline(in, token, ','))
            frames.push_back(std::stoi(token));
        return frames;
    }
    const int start = AnimationInt(animation, "startframe", 0);
    const int end = AnimationInt(animation, "endframe", -1);
    for (int f = start; f <= end; ++f)
        frames.push_back(f);
    return frames;
}

bool TgaSize(const std::string& backslashed, int& width, int& height)
{
    const std::string bytes = testfiles::Read(ResourcePath(backslashed));
    // A TGA header is 18 bytes; width and height are little-endian 16-bit words at offsets 12 and
    // 14, so the bytes 0x40 0x01 read as 320.
    if (bytes.size() < 18)
        return false;
    auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]) |
               (static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    width = word(12);
    height = word(14);
    return true;
}

const std::vector<Level>& Levels()
{
    static const auto levels = [] {
        std::vector<Level> all;
        std::vector<std::string> files = {"maps\\thehub.lvl"};
        for (const HubExit& exit : kHubExits)
            files.push_back(exit.level);
        for (const std::string& file : files) {
            Level level;
            level.file = file;
            // A level that cannot be read is skipped, so the vector can hold fewer than seven
            // levels.
            level.xml = LoadXml(file);
            if (!level.xml)
                continue;
            const XXMLNode* map = level.xml->GetChild("map");
            level.width = std::stoi(map->GetAttribute("width")->value);
            level.height = std::stoi(map->GetAttribute("height")->value);
            level.tileSize = std::stoi(map->GetAttribute("tilesize")->value);
            if (map->HasAttribute("regionsize"))
                level.regionSize = std::stoi(map->GetAttribute("regionsize")->value);
            std::map<int, std::string> index;
            // The index maps each byte id of the map to an object file.
            for (const auto& object : level.xml->GetChild("index")->Children())
                index[std::stoi(object->GetAttribute("id")->value)] =
                    object->GetAttribute("file")->value;
            const std::string bytes = testfiles::Read(ResourcePath(map->text));
            const std::size_t cells = static_cast<std::size_t>(level.width) * level.height;
            // A map file shorter than two layers of cells leaves both layers empty; a 40 x 30 map
            // has 1200 cells and needs 2400 bytes, the floor of cell i being at byte 1200 + i.
            for (std::size_t i = 0; i < cells && bytes.size() >= 2 * cells; ++i) {
                const int id = static_cast<unsigned char>(bytes[i]);
                const int floor = static_cast<unsigned char>(bytes[cells + i]);
                // Id 0 is an empty cell; an id missing from the index is inserted by operator[]
                // and also reads as "".
                level.objects.push_back(id == 0 ? "" : index[id]);
                level.floors.push_back(floor == 0 ? "" : index[floor]);
            }
            all.push_back(std::move(level));
        }
        return all;
    }();
    return levels;
}

const Level& LevelByFile(const std::string& file)
{
    for (const Level& level : Levels())
        if (level.file == file)
            return level;
    // Reached for a file that is not one of the loaded levels.
    throw std::runtime_error("no level " + file);
}

} // namespace campaign_content
