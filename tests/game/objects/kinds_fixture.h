// The level fixture with the real door, key, container, exit, generator, power-up, teleporter
// and info-centre classes registered, and object files for them with animations that step on
// every drawn frame (frame delay 0), so a test steps them with Level::AdvanceAnimations.
#pragma once

#include "level/level_fixture.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <array>
#include <memory>
#include <string>

namespace objtest {

// One animation element: frames first..last, action frame (-1: none), collision box, one-time.
std::string AnimXml(const std::string& name, int first, int last, int actionFrame = -1,
                    bool oneTime = false, const std::string& rect = "0,0,32,32");
// The four door/container animations: closed 0, open 4, closing 4..0, opening 0..4 (action
// frame 3 when given).
std::string FourStateAnims(int openingActionFrame = -1);
std::string DoorXml(const std::string& openKey, const std::string& extra = "");
std::string KeyXml(const std::string& name, const std::string& type, const std::string& extra = "");
std::string ContainerXml(const std::string& openKey, const std::string& offset,
                         int actionFrame = 3);
// A power-up with one "value" element (modifies) and an idle animation of 20 x 20.
std::string PowerUpXml(const std::string& name, const std::string& modifies, bool timed,
                       int timeToRun = 1000, const std::string& extra = "");
// An exit with all ten animations (the moving ones frames 0..3, one-time), 24 x 24.
std::string ExitXml(const std::string& unlockKey, const std::string& extra = "");

class KindsTest : public LevelTest {
protected:
    void SetUp() override;

    // A copy of resources/<file> through the session's library; null when refused.
    template <class T> T* Make(const std::string& file)
    {
        return dynamic_cast<T*>(game_->GetObject(file));
    }
    // Steps every animation of the level n times.
    void Advance(int n);
};

} // namespace objtest

namespace objtest {

// Players with real characters for the kinds that act on them.
// A character file with all 64 animations of a w x h box, no behaviour, colliding with what a
// player's character bumps into (never exits or teleporters); extra elements go in as given.
std::string HeroXml(const std::string& name, int w = 16, int h = 16, const std::string& extra = "");
// An enemy creature file of the same shape that collides with players and walls.
std::string EnemyXml(const std::string& name, int w = 16, int h = 16);

class PlayerKindsTest : public KindsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player in slot with a new character placed at point, entered into the level.
    Player& AddPlayer(int slot, const XPoint& point, const std::string& extra = "");
    Creature& Hero(int slot) { return *players_[static_cast<std::size_t>(slot)]->GetCharacter(); }
    // A copy of a creature file written first, placed forced at point.
    Creature* PlaceEnemy(const XPoint& point, int w = 16, int h = 16);
    // n steps of the character in direction with its move speed; the last result.
    int Walk(int slot, int direction, int n);
    // Adds ms to the game clock.
    static void Later(std::uint32_t ms);

    std::array<std::unique_ptr<Player>, 2> players_;
};

} // namespace objtest
