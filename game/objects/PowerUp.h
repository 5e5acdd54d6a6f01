// A pick-up that changes a creature: one stat or flag by one operation, instantly or for a
// time on the game clock (undone by applying the inverse operation). Timed ones are carried
// by their creature until they run out; a power-up pays its points once.
#pragma once

#include "objects/GameObject.h"

#include <cstdint>
#include <string>

class Creature;
struct XRect;

// The modify-name bits; at most one, with at most one operation bit.
namespace PowerUpBit {
constexpr int kHealth = 0x1;
constexpr int kMaxHealth = 0x2;
constexpr int kMoveSpeed = 0x4;
constexpr int kMeleeStrength = 0x8;
constexpr int kMeleeReloadSpeed = 0x10;
constexpr int kRangedStrength = 0x20;
constexpr int kRangedReloadSpeed = 0x40;
constexpr int kSpecialStrength = 0x80;
constexpr int kSpecialReloadSpeed = 0x100;
constexpr int kMeleeArmour = 0x200;
constexpr int kRangedArmour = 0x400;
constexpr int kSpecialArmour = 0x800;
constexpr int kInvincible = 0x1000;
constexpr int kSpecialCharges = 0x2000;
constexpr int kPoints = 0x4000;
constexpr int kPointsMultiplier = 0x8000;
constexpr int kMovement = 0x10000;
constexpr int kTreasure1 = 0x20000;
constexpr int kTreasure2 = 0x40000;
constexpr int kMultishot = 0x80000;
// The operation bits (none for add).
constexpr int kSub = 0x100000;
constexpr int kMul = 0x200000;
constexpr int kDiv = 0x400000;
constexpr int kEq = 0x800000;
} // namespace PowerUpBit

namespace PowerUpOp {
constexpr int kAdd = 0;
constexpr int kSub = 1;
constexpr int kMul = 2;
constexpr int kDiv = 3;
constexpr int kEq = 4;
constexpr int kNotEq = 5; // the inverse of kEq
} // namespace PowerUpOp

class PowerUp : public GameObject {
public:
    static constexpr int kInstant = 0;
    static constexpr int kTimed = 1;
    static constexpr int kIdle = 0;
    static constexpr int kAppear = 1;
    static constexpr int kDisappear = 2;

    PowerUp();
    // Every field copied; the timer restarts (no time, not ready) and nothing is applied.
    explicit PowerUp(const PowerUp& prototype);
    // A running timed power-up is undone on its creature first.
    ~PowerUp() override;

    // The root's "name", "sprite", "poweruptype" ("timetorun" when timed), "modifies" and the
    // "idle" animation are required. Refused as well: "disappear" without "appear", a timed
    // one whose time scales to 0, and a timed health or special-charge gain (a capped gain
    // could not be undone exactly).
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    // An active timed power-up: runs out, plays "disappear" when it has one, then is undone.
    void Update() override;

    // The first call applies, a later call on a timed power-up undoes it. False when a health
    // or special-charge limit refused it (it stays where it is) or when it merged into an
    // active "invincible" power-up of its name (used up).
    bool Apply(Creature& creature);
    // Remaining time (0 when run out) + timetorun from now.
    void Extend();
    bool IsUsedUp() const { return usedUp_; }
    bool IsActive() const { return active_; }
    int GetPowerUpType() const { return type_; }
    int GetModifyBits() const { return modifyBits_; }
    int GetModifyValue() const { return modifyValue_; }
    int GetTimeToRun() const { return timeToRun_; }
    int GetPoints() const { return points_; }
    bool IsVisibleWhileActive() const { return visWhileActive_; }
    bool HasAppear() const { return hasAppear_; }
    bool HasDisappear() const { return hasDisappear_; }
    Creature* GetTarget() const { return target_; }
    // Milliseconds left on the timer; 0 once run out.
    std::uint32_t TimeLeft() const;
    // The width of a time bar of full width w: the share of the time left.
    int TimeBarWidth(int w) const;
    void DrawTimeBar(XRect rect, std::uint32_t packedColour) const;

    // The bits and value of a "value" element's name and op.
    void ParseModify(const std::string& name, const std::string& op, int value);

private:
    void LoadModifies(const XXMLNode& modifies);
    int Operation() const;
    // The stat changes; false when a limit refused one.
    bool ApplyStats(Creature& creature, int op);

    int modifyBits_ = 0;
    int modifyValue_ = 0;
    int type_ = kInstant;
    std::uint32_t duration_ = 0; // ms
    std::uint32_t start_ = 0;    // game-clock ms
    bool ready_ = false;
    bool active_ = false;
    bool usedUp_ = false;
    int timeToRun_ = 0; // ms, scaled by difficulty at load
    bool visWhileActive_ = false;
    bool hasAppear_ = false;
    bool hasDisappear_ = false;
    int points_ = 0;
    bool pointsPaid_ = false;    // its points go to one player once, however often it is touched
    Creature* target_ = nullptr; // not owned
};
