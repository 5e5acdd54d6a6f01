// What the level needs of a player: the character creature it steers, that creature's health,
// the time-out kill, leaving the level and what leaving through an exit gives it. The player
// class implements it; the level keeps two slots of these and never owns them.
#pragma once

#include <string>

class GameObject;
class Level;

class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;

    // The player's character creature (a creature of kind 0); null when it has none.
    virtual GameObject* GetCreature() const = 0;
    // The creature's health points; 0 or less once it is dead.
    virtual int GetCreatureHealth() const = 0;
    // Kills the creature at once through its normal dying (the level's time-out).
    virtual void KillCreature() = 0;
    // Takes the creature and its bullets out of the level's lists without deleting them.
    virtual void LeaveLevel(Level& level) = 0;
    // Credits points, times the player's points multiplier, to the score.
    virtual void AddScore(int points) = 0;
    // Takes an object (a key above all); false when refused, and the caller keeps it.
    virtual bool AddToInventory(GameObject* object) = 0;
    // Records a level as completed (once).
    virtual void AddCompletedLevel(const std::string& level) = 0;
};
