// Test-only objects and a scratch data root for the level and object tests: a stand-in of any
// type id with one animation of a given collision size and a scriptable update, a small level,
// and helpers that write object files under resources/.
#pragma once

#include "XGraphics.h"
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/Animation.h"
#include "objects/GameObject.h"
#include "test_files.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace objtest {

// An object of any type id (creatures with a kind) with one animation whose collision box is
// w x h at offset (0, 0).
class StandIn : public GameObject {
public:
    StandIn(int typeId, int w, int h, int creatureKind = CreatureKind::kNone);
    explicit StandIn(const StandIn& prototype);

    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override;

    // Second animation slot (index 1), e.g. a generator's "generate" or a door's "open".
    void AddSecondAnimation();
    void SetKind(int kind) { SetCreatureKind(kind); }
    void SetTypeId(int typeId)
    {
        typeId_ = typeId;
        RefreshListing();
    }
    void SetObjectName(const std::string& name) { SetName(name); }
    void GiveDrop(GameObject* drop)
    {
        delete drop_;
        drop_ = drop;
    }

    int updates = 0;
    std::function<void(StandIn&)> onUpdate; // runs inside Update
};

// Registers the stand-in under every type id that has no class yet, for Clone and drops.
void RegisterStandInKinds();

// A player slot with a stand-in creature.
class FakePlayer : public LevelPlayer {
public:
    explicit FakePlayer(StandIn* creature) : creature_(creature) {}
    GameObject* GetCreature() const override { return creature_; }
    int GetCreatureHealth() const override { return health; }
    void KillCreature() override
    {
        ++kills;
        health = 0;
    }
    void LeaveLevel(Level& level) override
    {
        ++leaves;
        level.RemoveObject(creature_);
    }
    void AddScore(int points) override { score += points * multiplier; }
    bool AddToInventory(GameObject* object) override
    {
        if (refuseItems) {
            return false;
        }
        inventory.emplace_back(object);
        return true;
    }
    void AddCompletedLevel(const std::string& level) override { completed.push_back(level); }

    int health = 100;
    int kills = 0;
    int leaves = 0;
    int score = 0;
    int multiplier = 1;
    bool refuseItems = false;
    std::vector<std::unique_ptr<GameObject>> inventory;
    std::vector<std::string> completed;

private:
    StandIn* creature_;
};

// A data root in the test's scratch folder with a headless graphics manager.
class DataRoot {
public:
    DataRoot();
    ~DataRoot();
    // Writes resources/<name> (backslash-free name).
    void WriteResource(const std::string& name, const std::string& text) const;
    // A 32-bit TGA of w x h pixels at resources/<name>.
    void WritePicture(const std::string& name, int w, int h) const;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<testfiles::ScopedEnv> env_;
    std::unique_ptr<XGraphics> graphics_;
};

// Wall and tile XML with an "idle" animation of the given collision box.
std::string WallXml(const std::string& extra = "", const std::string& rect = "0,0,32,32");
std::string TileXml(int walkable);
std::string SpriteXml(const std::string& file, int w = 32, int h = 32);

} // namespace objtest
