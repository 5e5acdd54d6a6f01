// The campaign's object files against the rules the game's code relies on: files named after
// themselves, every referenced file present with its exact name, one-time animations wherever
// the code waits for an end, action frames where it acts, collision and friend masks, tile-sized
// grid objects, timed power-ups and point values.
#include "campaign_content.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace campaign_content;

// The eight direction suffixes in a fixed order, used both to build creature animation names and
// to step through melee animations.
const char* const kDirections[8] = {"n", "nw", "w", "sw", "s", "se", "e", "ne"};

// Collects every object whose root tag matches. The pointers borrow from the entries of Objects()
// and own nothing.
std::vector<std::pair<std::string, const XXMLNode*>> OfKind(const std::string& tag)
{
    std::vector<std::pair<std::string, const XXMLNode*>> found;
    for (const auto& [file, root] : Objects())
        if (root->name == tag)
            found.emplace_back(file, root.get());
    return found;
}

bool IsPlayerCharacter(const std::string& file)
{
    return file == "tessaclamp.xml";
}

TEST(CampaignObjects, EveryKindIsPresentAndEveryFileIsNamedAfterItself)
{
    std::set<std::string> kinds;
    for (const auto& [file, root] : Objects()) {
        SCOPED_TRACE(file);
        kinds.insert(root->name);
        ASSERT_TRUE(root->HasAttribute("name"));
        EXPECT_EQ(root->GetAttribute("name")->value, file);
    }
    // The objects must use exactly twelve distinct root tags between them. The four named files
    // must also be present.
    EXPECT_EQ(kinds.size(), 12u);
    for (const char* key : {"redkey.xml", "bluekey.xml", "goldkey.xml", "tessaclamp.xml"})
        EXPECT_EQ(Objects().count(key), 1u) << key;
}

TEST(CampaignObjects, EveryReferencedFileExistsWithItsExactName)
{
    for (const auto& [file, root] : Objects()) {
        SCOPED_TRACE(file);
        std::vector<std::string> named;
        // Gathers every file named by the object's sounds, ranged bullet, special or death weapon
        // bullet, drops, generated object and thumbnails, then checks that each one exists.
        for (const auto& child : root->Children()) {
            if (child->name == "sounds")
                for (const auto& sound : child->Children())
                    named.push_back(sound->text);
            if (child->name == "ranged")
                named.push_back(Text(*child, "rangedbullet"));
            if (child->name == "specialweapon" || child->name == "deathweapon")
                named.push_back(Text(*child, "bullet"));
            for (const char* key : {"drops", "generates", "keythumb", "thumbnail"})
                if (child->name == key)
                    named.push_back(child->text);
        }
        for (const std::string& name : named)
            EXPECT_TRUE(ResourceExists(name)) << name;

        // Each sheet exists and holds every frame its animations show.
        const auto sprites = std::count_if(root->Children().begin(), root->Children().end(),
                                           [](const auto& c) { return c->name == "sprite"; });
        ASSERT_EQ(sprites, 1);
        const XXMLNode* sprite = root->GetChild("sprite");
        const std::string picture = sprite->GetAttribute("filename")->value;
        int width = 0, height = 0;
        ASSERT_TRUE(ResourceExists(picture)) << picture;
        ASSERT_TRUE(TgaSize(picture, width, height)) << picture;
        const XPoint cell = sprite->GetChild("size")->GetPoint();
        const int frames = std::stoi(sprite->GetChild("frames")->text);
        const int perRow = std::stoi(sprite->GetChild("framesperrow")->text);
        ASSERT_GT(cell.x, 0);
        ASSERT_GT(cell.y, 0);
        EXPECT_LE(perRow * cell.x, width) << picture;
        // The sheet needs enough rows for every frame, rounding up. For example, 10 frames at 4
        // per row need (10 + 3) / 4 = 3 rows of cell.y pixels.
        EXPECT_LE((frames + perRow - 1) / perRow * cell.y, height) << picture;
        for (const auto& child : root->Children())
            if (child->name == "animation")
                for (int f : AnimationFrames(*child)) {
                    // Every frame an animation lists must fall between 0 and frames - 1.
                    EXPECT_GE(f, 0) << child->GetAttribute("name")->value;
                    EXPECT_LT(f, frames) << child->GetAttribute("name")->value;
                }
    }
    for (const char* picture :
         {"tc_thumb.tga", "blank_thumb.tga", "hudleft_tessaclamp.tga", "hudright_tessaclamp.tga"})
        EXPECT_TRUE(ResourceExists(picture)) << picture;
}

TEST(CampaignObjects, EachKindCarriesTheSoundsTheCodePlays)
{
    // Each root tag maps to the sound names that every object of that kind must define under its
    // sounds child.
    const std::map<std::string, std::vector<std::string>> sounds = {
        {"door", {"open"}},
        {"container", {"open"}},
        {"key", {"pickup"}},
        {"exit", {"unlock"}},
        {"generator", {"generate", "death"}},
        {"powerup", {"appear", "disappear", "apply"}},
        {"teleporter", {"teleport"}},
        {"creature", {"attackmelee", "death", "needhealth", "needkeydoor", "needkeycab"}},
        {"bullet", {"shoot", "explode"}},
    };
    for (const auto& [tag, names] : sounds)
        for (const auto& [file, root] : OfKind(tag))
            for (const std::string& name : names)
                EXPECT_TRUE(root->HasChild("sounds") &&
                            root->GetChild("sounds")->HasChildWithAttribute("sound", "name", name))
                    << file << " lacks " << name;
}

// Names of the animations the code waits on, by kind; a trailing "_" stands for the eight
// directions.
struct Waited {
    // The root tag the entry applies to.
    const char* tag;
    // The animation names to check. The first name is the one the action-frame check uses.
    std::vector<std::string> names;
    bool needsActionFrame; // the code also acts at an action frame of the first name
};

TEST(CampaignObjects, AnimationsTheCodeWaitsOnPlayOnceAndActWhereItActs)
{
    const Waited waited[] = {
        {"door", {"opening"}, false},
        {"container", {"opening"}, true},
        {"exit", {"opening", "completedopening", "closing", "completedclosing"}, false},
        {"generator", {"generate", "death"}, true},
        {"teleporter", {"active"}, true},
        {"powerup", {"appear", "disappear"}, false},
    };
    for (const Waited& w : waited)
        for (const auto& [file, root] : OfKind(w.tag))
            for (std::size_t i = 0; i < w.names.size(); ++i) {
                SCOPED_TRACE(file + " " + w.names[i]);
                // Every listed animation must exist and be one-time.
                const XXMLNode* animation = Animation(*root, w.names[i]);
                ASSERT_NE(animation, nullptr);
                EXPECT_TRUE(OneTime(*animation));
                if (i == 0 && w.needsActionFrame) {
                    const auto frames = AnimationFrames(*animation);
                    // A missing actionframe becomes -1, which no frame index equals, so an absent
                    // action frame fails the check.
                    const int action = AnimationInt(*animation, "actionframe", -1);
                    EXPECT_NE(std::find(frames.begin(), frames.end(), action), frames.end());
                }
            }
    // A teleporter hands its passenger over eight frames after its action frame.
    for (const auto& [file, root] : OfKind("teleporter")) {
        const XXMLNode* active = Animation(*root, "active");
        ASSERT_NE(active, nullptr);
        const auto frames = AnimationFrames(*active);
        // With an action frame of 3, frame 11 must also appear in the active animation.
        const int handOver = AnimationInt(*active, "actionframe", -1) + 8;
        EXPECT_NE(std::find(frames.begin(), frames.end(), handOver), frames.end()) << file;
    }
}

TEST(CampaignObjects, CreaturesHaveEveryAnimationTheirBehaviourSelects)
{
    // Groups each behaviour (or the player's control) can select, and those it waits on.
    const std::map<std::string, std::vector<std::string>> selects = {
        {"player", {"idle_", "move_", "fire_m_", "fire_r_", "fire_sr_", "fire_s_", "death_"}},
        {"none", {"idle_", "death_"}},
        {"invisispecial", {"idle_", "death_"}},
        {"melee", {"idle_", "move_", "fire_m_", "death_"}},
        {"meleeranged", {"idle_", "move_", "fire_m_", "fire_sr_", "death_"}},
        {"meleespecial", {"idle_", "move_", "fire_m_", "fire_s_", "death_"}},
        {"turret", {"idle_", "fire_sr_", "death_"}},
        {"invisimelee", {"idle_", "move_", "fire_m_", "sability_", "death_"}},
        {"invisiranged", {"idle_", "move_", "fire_m_", "fire_sr_", "sability_", "death_"}},
    };
    // Groups whose animations must play once. The player's fire_sr_ is exempt from this, as the
    // check below shows.
    const std::set<std::string> onceGroups = {"fire_m_", "fire_s_", "fire_sr_", "sability_",
                                              "death_"};
    // Groups whose animations must list their own action frame.
    const std::set<std::string> actionGroups = {"fire_m_", "fire_s_", "fire_sr_"};
    std::set<std::string> behaviours;
    for (const auto& [file, root] : OfKind("creature")) {
        // tessaclamp.xml uses the "player" entry in place of its ai text. Every other creature's
        // ai must be a key of selects.
        const std::string ai = IsPlayerCharacter(file) ? "player" : Text(*root, "ai");
        behaviours.insert(ai);
        ASSERT_EQ(selects.count(ai), 1u) << file << " " << ai;
        std::string rect;
        for (const std::string& group : selects.at(ai))
            for (const char* direction : kDirections) {
                const std::string name = group + direction;
                SCOPED_TRACE(file + " " + name);
                const XXMLNode* animation = Animation(*root, name);
                ASSERT_NE(animation, nullptr);
                if (onceGroups.count(group) != 0 && !(ai == "player" && group == "fire_sr_")) {
                    EXPECT_TRUE(OneTime(*animation));
                }
                if (actionGroups.count(group) != 0) {
                    const auto frames = AnimationFrames(*animation);
                    const int action = AnimationInt(*animation, "actionframe", -1);
                    EXPECT_NE(std::find(frames.begin(), frames.end(), action), frames.end());
                }
                // One collision rectangle for every animation of a creature.
                const std::string own = Text(*animation, "collisionrect");
                // The first animation checked sets the rectangle. Every other animation in every
                // group must then match it as exact text.
                if (rect.empty())
                    rect = own;
                EXPECT_EQ(own, rect);
            }
    }
    // Each behaviour is already confirmed to be in selects, so equal sizes mean every behaviour
    // there is used by at least one creature.
    EXPECT_EQ(behaviours.size(), selects.size()) << "every behaviour is used";
    // The character has exactly the seven groups of eight.
    const XXMLNode& tessa = Object("tessaclamp.xml");
    const auto animations = std::count_if(tessa.Children().begin(), tessa.Children().end(),
                                          [](const auto& c) { return c->name == "animation"; });
    // 7 groups times 8 directions gives 56. An extra animation beyond those groups fails the
    // check.
    EXPECT_EQ(animations, 56);
}

TEST(CampaignObjects, MasksFollowTheRulesOfCollisionAndFriendship)
{
    // Collision words the player's mask must contain. Exits and teleporters must be absent from
    // it.
    const std::set<std::string> playerCollides = {"key",        "powerup", "door",  "container",
                                                  "infocenter", "wall",    "enemy", "generator"};
    for (const auto& [file, root] : OfKind("creature")) {
        SCOPED_TRACE(file);
        const auto collides = MaskWords(*root, "collides");
        const auto friends = MaskWords(*root, "friends");
        if (IsPlayerCharacter(file)) {
            for (const std::string& word : playerCollides)
                EXPECT_EQ(collides.count(word), 1u) << word;
            EXPECT_EQ(collides.count("exit"), 0u);
            EXPECT_EQ(collides.count("teleporter"), 0u);
            EXPECT_EQ(friends.count("wall"), 1u);
            EXPECT_EQ(friends.count("tile"), 1u); // acid tiles block
            continue;
        }
        // Every enemy must count enemies, generators, walls and doors as friends.
        for (const char* word : {"enemy", "generator", "wall", "door"})
            EXPECT_EQ(friends.count(word), 1u) << word;
        // Anything an enemy collides with that is not a friend it would walk into or strike.
        for (const std::string& word : collides)
            EXPECT_TRUE(word == "player" || friends.count(word) != 0) << word;
    }
    for (const auto& [file, root] : OfKind("bullet")) {
        SCOPED_TRACE(file);
        const auto collides = MaskWords(*root, "collides");
        // A bullet that hits the player must hit neither enemies nor generators. A bullet that
        // does not hit the player must hit enemies.
        if (collides.count("player") != 0) {
            EXPECT_EQ(collides.count("enemy"), 0u);
            EXPECT_EQ(collides.count("generator"), 0u);
        } else {
            EXPECT_EQ(collides.count("enemy"), 1u);
        }
    }
    // Teleporters and infocenters must collide with the player.
    for (const char* tag : {"teleporter", "infocenter"})
        for (const auto& [file, root] : OfKind(tag))
            EXPECT_EQ(MaskWords(*root, "collides").count("player"), 1u) << file;
}

TEST(CampaignObjects, GridObjectsFitOneTile)
{
    // Every animation of these four kinds must have a collision rectangle at least 1 pixel and at
    // most 32 pixels on each side.
    for (const char* tag : {"exit", "door", "teleporter", "tile"})
        for (const auto& [file, root] : OfKind(tag))
            for (const auto& child : root->Children())
                if (child->name == "animation") {
                    SCOPED_TRACE(file + " " + child->GetAttribute("name")->value);
                    const XRect rect = child->GetChild("collisionrect")->GetRect();
                    EXPECT_GT(rect.w, 0);
                    EXPECT_GT(rect.h, 0);
                    EXPECT_LE(rect.w, 32);
                    EXPECT_LE(rect.h, 32);
                }
}

// An enemy strikes once per melee animation, at its action frame, and picks its next fight only
// when the animation has played out: the animation paces the blows. Played at its frame rate it
// lasts at least the melee reload time of its file, the pace the creature is meant to strike at.
TEST(CampaignObjects, EnemyMeleeAnimationsLastTheirReloadTime)
{
    for (const auto& [file, root] : OfKind("creature")) {
        if (IsPlayerCharacter(file) || !root->HasChild("melee"))
            continue;
        // Only creatures with a melee child are checked. meleereloadspeed must be a number, or
        // stoi throws and the test fails.
        const int reload = std::stoi(Text(*root->GetChild("melee"), "meleereloadspeed"));
        for (const char* direction : kDirections) {
            const std::string name = std::string("fire_m_") + direction;
            SCOPED_TRACE(file + " " + name);
            const XXMLNode* animation = Animation(*root, name);
            ASSERT_NE(animation, nullptr);
            const int fps = AnimationInt(*animation, "framespersecond", 0);
            ASSERT_GT(fps, 0) << "an animation stepped every frame paces nothing";
            // One step per frame delay from the first frame, past the last to its end.
            const auto steps = static_cast<int>(AnimationFrames(*animation).size());
            // The frame delay uses integer division. At 12 fps a step lasts 1000 / 12 = 83, so 6
            // frames give 498, which fails against a reload of 500.
            EXPECT_GE(steps * (1000 / fps), reload);
        }
    }
}

// An area bullet damages a victim once for every tile cell its blast covers in the victim's
// region: a blast W pixels wide spans up to (W + 30) / 32 + 1 columns of 32-pixel cells. The
// worst blast of an enemy's weapon takes at most a quarter of the character's health.
TEST(CampaignObjects, EnemyBlastsTakeAtMostAQuarterOfHerHealth)
{
    constexpr int kTile = 32;
    // The limit is a quarter of maxhealth, rounded down: 100 gives 25.
    const int worst = std::stoi(Text(Object("tessaclamp.xml"), "maxhealth")) / 4;
    // spanned(64) = (64 + 30) / 32 + 1 = 3. A 64 by 64 blast therefore hits up to 3 * 3 = 9 times,
    // so its strength may be at most 2 when the limit is 25.
    const auto spanned = [](int pixels) { return (pixels + kTile - 2) / kTile + 1; };
    for (const auto& [file, root] : OfKind("creature")) {
        if (IsPlayerCharacter(file))
            continue;
        for (const auto& [weapon, bulletKey] : {std::pair{"ranged", "rangedbullet"},
                                                {"specialweapon", "bullet"},
                                                {"deathweapon", "bullet"}}) {
            if (!root->HasChild(weapon))
                continue;
            const std::string bullet = Text(*root->GetChild(weapon), bulletKey);
            const XXMLNode& shot = Object(bullet);
            // Only bullets whose type has the 4 bit set are checked. All other bullets are
            // skipped.
            if ((std::stoi(Text(shot, "type")) & 4) == 0)
                continue;
            const XRect area = XRect::FromString(Text(shot, "arreaeffectrect"), ",");
            EXPECT_LE(std::stoi(Text(shot, "strength")) * spanned(area.w) * spanned(area.h), worst)
                << file << " fires " << bullet;
        }
    }
}

TEST(CampaignObjects, PowerUpsAndPointValues)
{
    for (const auto& [file, root] : OfKind("powerup")) {
        SCOPED_TRACE(file);
        const XXMLNode* value = root->GetChild("modifies")->GetChild("value");
        const std::string name = value->GetAttribute("name")->value;
        const bool timed = Text(*root, "poweruptype") == "timed";
        // Movement and invincibility power-ups must be timed, while health and special charges
        // must not be. A power-up that modifies any other value is not checked.
        if (name == "movement" || name == "invincible") {
            EXPECT_TRUE(timed);
        }
        if (name == "health" || name == "specialcharges") {
            EXPECT_FALSE(timed);
        }
    }
    for (const auto& [file, root] : OfKind("creature"))
        if (!IsPlayerCharacter(file)) {
            // Every enemy and generator must be worth a positive number of points.
            EXPECT_GT(std::stoi(Text(*root, "pointvalue")), 0) << file;
        }
    for (const auto& [file, root] : OfKind("generator"))
        EXPECT_GT(std::stoi(Text(*root, "pointvalue")), 0) << file;
    for (const auto& [file, root] : OfKind("exit")) {
        // Every exit needs both a target level and an unlock key child, even if the key's text is
        // empty.
        EXPECT_TRUE(root->HasChild("targetlevelid")) << file;
        EXPECT_TRUE(root->HasChild("unlockkey")) << file;
    }
}

} // namespace
