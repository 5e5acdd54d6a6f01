// Every object file carries the elements its kind's loader reads without testing for them
// first (a missing one makes the whole object fail to load), every animation the keys the
// animation reader requires, and files that name other objects name objects of the right kind.
#include "campaign_content.h"

#include <gtest/gtest.h>

namespace {

using namespace campaign_content;

// The root element name of a kind, the direct children its loader needs and the animation names it
// looks up.
struct Schema {
    const char* tag;
    std::vector<std::string> children;   // required child elements
    std::vector<std::string> animations; // required animation names
};

// One entry per kind with distinct tags, so each object meets at most one entry; a file whose root
// is none of these tags is not checked by the first test. Creatures list no required animations.
const Schema kSchemas[] = {
    {"wall", {"sprite", "collisionrect", "destructable", "health"}, {"idle"}},
    {"tile", {"sprite", "destructable", "health", "damage", "walkable"}, {"idle"}},
    {"door", {"sprite", "openkey", "closekey"}, {"closed", "open", "closing", "opening"}},
    {"key", {"sprite", "collisionrect", "keytype"}, {"idle"}},
    {"container",
     {"sprite", "collisionrect", "openkey", "closekey", "dropoffset"},
     {"closed", "open", "closing", "opening"}},
    {"exit",
     {"sprite", "targetlevelid", "unlockkey"},
     {"open", "completedopen", "closed", "completedclosed", "opening", "completedopening",
      "closing", "completedclosing", "locked", "completedlocked"}},
    {"generator",
     {"sprite", "health", "generatedelay", "pointvalue", "rangedarmorstrength",
      "meleearmorstrength", "specialarmorstrength", "activationrange", "generates"},
     {"idle", "generate", "death"}},
    {"powerup", {"sprite", "poweruptype", "modifies"}, {"idle"}},
    {"teleporter", {"sprite", "collides"}, {"idle", "active"}},
    {"infocenter", {"sprite", "collides"}, {"idle"}},
    {"bullet",
     {"sprite", "movespeed", "strength", "range", "explosiontime", "collides", "type"},
     {"exploding", "idle"}},
    {"creature",
     {"sprite", "movespeed", "health", "maxhealth", "pointvalue", "ai", "collides", "friends",
      "rangedarmorstrength", "meleearmorstrength"},
     {}},
};

// Required children of optional sections.
const std::map<std::string, std::vector<std::string>> kSections = {
    {"melee", {"meleestrength", "meleereloadspeed"}},
    {"ranged", {"rangedbullet", "rangedstrength", "rangedreloadspeed", "maxrangedbullets"}},
    {"specialweapon", {"type", "reloadspeed", "bullet", "maxbullets"}},
    {"deathweapon", {"numbullets", "bullet"}},
    {"specialability", {"timer1", "timer2"}},
    {"movefunc", {"zspeed", "maxz", "minz"}},
};

// The root element name of the named object file, such as "bullet", or "" when no loaded object
// has that file name.
std::string KindOf(const std::string& file)
{
    return Objects().count(file) != 0 ? Objects().at(file)->name : "";
}

TEST(CampaignSchema, EveryObjectHasWhatItsLoaderRequires)
{
    // Loops over the schemas first and then over every object, so each object is checked once,
    // under the schema whose tag matches its root.
    for (const Schema& schema : kSchemas)
        for (const auto& [file, root] : Objects()) {
            if (root->name != schema.tag)
                continue;
            SCOPED_TRACE(file);
            for (const std::string& child : schema.children)
                EXPECT_TRUE(root->HasChild(child)) << child;
            for (const std::string& name : schema.animations)
                EXPECT_NE(Animation(*root, name), nullptr) << name;
            // These sections are optional, but any that is present must hold all of its children,
            // whatever the object's kind.
            for (const auto& [section, children] : kSections)
                if (root->HasChild(section)) {
                    for (const std::string& child : children)
                        EXPECT_TRUE(root->GetChild(section)->HasChild(child))
                            << section << "/" << child;
                }
            if (root->name == std::string("key")) {
                EXPECT_TRUE(root->HasAttribute("friendlyname"));
            }
            if (root->name == std::string("powerup")) {
                // Only the first value element under modifies is checked, and it must carry both a
                // name and an op.
                const XXMLNode* value = root->GetChild("modifies")->GetChild("value");
                EXPECT_TRUE(value->HasAttribute("name") && value->HasAttribute("op"));
                // Only timed powerups must say how long they run.
                if (Text(*root, "poweruptype") == "timed") {
                    EXPECT_TRUE(root->HasChild("timetorun"));
                }
            }
            if (root->name == std::string("bullet")) {
                // The type is used as bit flags: the bit of value 2 requires a movefunc section
                // and the bit of value 4 an arreaeffectrect, and each may appear only with its bit
                // set; type 6 needs both and type 1 neither. A non-numeric type makes stoi throw,
                // which fails the test.
                const int type = std::stoi(Text(*root, "type"));
                EXPECT_EQ(root->HasChild("movefunc"), (type & 2) != 0);
                EXPECT_EQ(root->HasChild("arreaeffectrect"), (type & 4) != 0);
                // Every bullet needs a flying animation for each of the eight compass directions.
                for (const char* direction : {"n", "nw", "w", "sw", "s", "se", "e", "ne"})
                    EXPECT_NE(Animation(*root, std::string("fly_") + direction), nullptr);
            }
            // Checks every animation element of every kind, creatures included, not only the names
            // required above.
            for (const auto& child : root->Children())
                if (child->name == "animation") {
                    // The trace shows the animation's name, or "(no name)" when it has none.
                    SCOPED_TRACE(child->HasAttribute("name") ? child->GetAttribute("name")->value
                                                             : "(no name)");
                    EXPECT_TRUE(child->HasAttribute("name"));
                    EXPECT_TRUE(child->HasChild("onetimeplay"));
                    EXPECT_TRUE(child->HasChild("framespersecond"));
                    // Frames come either as a framesequence with a count or as a start and end
                    // frame.
                    if (child->HasChild("framesequence")) {
                        EXPECT_TRUE(child->GetChild("framesequence")->HasAttribute("count"));
                    } else {
                        EXPECT_TRUE(child->HasChild("startframe") && child->HasChild("endframe"));
                    }
                }
        }
}

// Checks that names one object file gives for another resolve to a loaded object of the kind the
// game expects there.
TEST(CampaignSchema, ObjectsNameObjectsOfTheRightKind)
{
    for (const auto& [file, root] : Objects()) {
        SCOPED_TRACE(file);
        if (root->name == "creature") {
            if (root->HasChild("ranged")) {
                // The ranged bullet must name an object whose root is a bullet.
                EXPECT_EQ(KindOf(Text(*root->GetChild("ranged"), "rangedbullet")), "bullet");
            }
            for (const char* section : {"specialweapon", "deathweapon"})
                if (root->HasChild(section)) {
                    EXPECT_EQ(KindOf(Text(*root->GetChild(section), "bullet")), "bullet");
                }
        }
        if (root->name == "generator") {
            EXPECT_EQ(KindOf(Text(*root, "generates")), "creature");
        }
        if (root->HasChild("drops")) {
            // A drop may be an object of any kind, but it must be an object that is loaded.
            EXPECT_NE(KindOf(Text(*root, "drops")), "");
        }
        for (const char* key : {"openkey", "unlockkey"}) {
            const std::string name = Text(*root, key);
            // An empty name and "alldead" are skipped; any other open or unlock key must name a
            // key object.
            if (!name.empty() && name != "alldead") {
                EXPECT_EQ(KindOf(name), "key") << key;
            }
        }
    }
}

} // namespace
