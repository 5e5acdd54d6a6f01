// What the level needs of a player: the character creature it steers, that creature's health,
// the time-out kill and leaving the level. The player class implements it; the level keeps two
// slots of these and never owns them.
#pragma once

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
};
