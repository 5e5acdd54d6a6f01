// A destructible spawner: while a living player is within its range it makes, at random
// intervals around its delay, a copy of one prototype creature centred on itself, which
// dissolves into view. It takes damage through its armour, pays its point value once when
// destroyed, leaves its drop and is deleted after its death animation.
#pragma once

#include "objects/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>

class Creature;

class Generator : public GameObject {
public:
    static constexpr int kIdle = 0;
    static constexpr int kGenerate = 1;
    static constexpr int kDeath = 2;
    static constexpr int kDefaultActivationRange = 400;

    Generator();
    // Values copied, the prototype creature copied into one of its own, a new random interval.
    explicit Generator(const Generator& prototype);
    ~Generator() override;

    // The numbers, "generates" (a creature file) and the "idle" and "death" animations are
    // required ("generate" falls back to a copy of "idle"); a negative delay is refused.
    bool LoadFromNode(const XXMLNode& root) override;
    bool LoadFromFile(const std::string& path) override;
    void Update() override;
    int TakeRangedDamage(int amount) override;
    int TakeMeleeDamage(int amount) override;

    int GetHealth() const { return health_; }
    std::uint32_t GetGenerateDelay() const { return generateDelay_; }
    int GetPointValue() const { return pointValue_; }
    int GetActivationRange() const { return activationRange_; }
    int GetRangedArmour() const { return rangedArmour_; }
    int GetMeleeArmour() const { return meleeArmour_; }
    int GetSpecialArmour() const { return specialArmour_; }
    const Creature* GetPrototype() const { return prototype_.get(); }
    std::uint32_t GetSpawnInterval() const { return interval_; }
    bool IsSpawnReady() const { return ready_; }

private:
    void RestartTimer();
    void UpdateIdle();
    void Spawn();
    int TakeDamage(int amount, int armour);

    int health_ = 0;
    std::uint32_t generateDelay_ = 0; // ms, the mean spawn interval
    int pointValue_ = 0;
    int activationRange_ = kDefaultActivationRange; // pixels
    std::uint32_t interval_ = 0;                    // ms until the next spawn may start
    std::uint32_t start_ = 0;                       // game-clock ms
    bool ready_ = false;
    std::unique_ptr<Creature> prototype_;
    int rangedArmour_ = 0; // percent
    int meleeArmour_ = 0;
    int specialArmour_ = 0; // kept only
};
