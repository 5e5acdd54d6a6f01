// One human player of the session: binds an input device to a character creature, carries the
// keys and items picked up (permanent keys apart), remembers completed levels, keeps the score
// and its multiplier, and writes and reads the player block of a save game. Not a game object;
// the level sees it as a LevelPlayer.
#pragma once

#include "ScoreRecord.h"
#include "level/LevelPlayer.h"

#include <memory>
#include <string>
#include <vector>

class Creature;
class Game;
class GameObject;
class HighScores;
class Level;
class XInputDevice;
class XInputMgr;
class XPicture;
class XXMLNode;

// The in-game action slots a player reads.
namespace PlayerAction {
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kRight = 2;
constexpr int kLeft = 3;
constexpr int kFire = 4;    // "fp"
constexpr int kSpecial = 5; // "fs"
constexpr int kXAxis = 7;
constexpr int kYAxis = 8;
constexpr int kStrafe = 9;
} // namespace PlayerAction

class Player : public LevelPlayer {
public:
    static constexpr int kMaxItems = 15;       // at most kMaxItems / 3 items of one name
    static constexpr int kLeashVertical = 500; // pixels between two players
    static constexpr int kLeashHorizontal = 700;

    // Input from the application's input manager (none outside the program).
    Player();
    explicit Player(XInputMgr* input);
    // Deletes the character, the score record and every carried object.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A new player-kind character from the file; the score record gets the next score id of
    // scores (the application's tables when null; 0 without any). The character and record
    // are made even when the file fails; the result is the load's.
    bool CreateCharacter(const std::string& path, const std::string& playerName,
                         HighScores* scores = nullptr);
    // level = level, facing hold cleared, last direction south, multiplier = difficulty, and
    // the character moves to the level (a special charge on a non-hub level).
    void EnterLevel(Level* level);
    void SetPointsMultiplier(int value);
    // One control step of the character (from its Update).
    void Control();
    // The direction the controls ask for after the two-player leash.
    int ControlDirection();

    // LevelPlayer.
    GameObject* GetCreature() const override;
    int GetCreatureHealth() const override;
    void KillCreature() override;
    // The character's bullets and then the character leave the level; nothing is deleted.
    void LeaveLevel(Level& level) override;

    // Inventory: owned objects in the order received.
    bool AddToInventory(GameObject* object) override;
    int CountItems(const std::string& name) const;
    XPicture* GetKeyThumbnail(const std::string& name) const;
    // The first inventory key of that name, handed to the caller; null when none.
    GameObject* RemoveKey(const std::string& name);
    GameObject* FindPermanentKey(const std::string& name) const;
    int CountPermanentKeys(const std::string& name) const;
    // Deletes every "bluekey.xml" and then every "redkey.xml" key of the inventory.
    void DiscardLevelKeys();
    bool HasCompletedLevel(const std::string& name) const;
    void AddCompletedLevel(const std::string& name) override;
    // Whether an object counts as a permanent key (the key kind decides).
    static bool IsPermanentKey(const GameObject& object);

    // The player block of a save game. Save discards the level keys first; always true.
    bool Save(XXMLNode& element);
    // False when the character's saved state cannot be read; names that give no object are
    // skipped. A missing element throws XMLError to the caller.
    bool Load(Game* game, const XXMLNode& element);

    // Credits points (times the multiplier) to the score.
    void AddScore(int points) override
    {
        if (scoreRecord_) {
            scoreRecord_->score += points * pointsMultiplier_;
        }
    }

    Creature* GetCharacter() const { return character_.get(); }
    Level* GetLevel() const { return level_; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    XInputMgr* GetInputMgr() const { return input_; }
    void SetInputMgr(XInputMgr* input) { input_ = input; }
    XInputDevice* GetInputDevice() const { return device_; }
    void SetInputDevice(XInputDevice* device) { device_ = device; }
    bool IsFacingHeld() const { return facingHold_; }
    int GetLastMoveDirection() const { return lastMoveDirection_; }
    const std::vector<GameObject*>& GetInventory() const { return inventory_; }
    const std::vector<GameObject*>& GetPermanentKeys() const { return permanentKeys_; }
    const std::vector<std::string>& GetCompletedLevels() const { return completedLevels_; }
    bool IsInventoryChanged() const { return inventoryChanged_; }
    void SetInventoryChanged(bool changed) { inventoryChanged_ = changed; }
    const std::string& GetHudLeft() const { return hudLeft_; }
    void SetHudLeft(const std::string& picture) { hudLeft_ = picture; }
    const std::string& GetHudRight() const { return hudRight_; }
    void SetHudRight(const std::string& picture) { hudRight_ = picture; }
    ScoreRecord* GetScoreRecord() const { return scoreRecord_.get(); }
    int GetScore() const { return scoreRecord_ ? scoreRecord_->score : 0; }
    int GetPointsMultiplier() const { return pointsMultiplier_; }

private:
    // The value of an action slot on this player's device; 0 without one.
    int ActionValue(int slot) const;
    int SessionDifficulty() const;

    Level* level_ = nullptr;         // not owned
    XInputMgr* input_ = nullptr;     // not owned
    XInputDevice* device_ = nullptr; // not owned; null reads 0
    std::string name_ = "Player";
    bool facingHold_ = false;
    std::unique_ptr<Creature> character_;
    std::vector<GameObject*> permanentKeys_; // owned
    std::vector<GameObject*> inventory_;     // owned
    int lastMoveDirection_ = 4;              // south
    std::vector<std::string> completedLevels_;
    bool inventoryChanged_ = false;
    std::string hudLeft_;
    std::string hudRight_;
    std::unique_ptr<ScoreRecord> scoreRecord_;
    int pointsMultiplier_ = 1;
};
