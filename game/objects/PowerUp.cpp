/*
 * Reads a power-up from its XML into a modify mask (one name bit and at most one operation bit)
 * and a value, then applies it to a creature, either once or, when timed, for a run of game-clock
 * time. The first Apply credits the points once, binds the target and starts the timer. Update
 * counts the time down, plays the optional disappear animation and then calls Apply again, which
 * applies the inverse operation as the undo. A timed power-up destroyed while still running is
 * undone in its destructor. The time-bar helpers draw the share of time left.
 */
#include "objects/PowerUp.h"

#include "Game.h"
#include "GameClock.h"
#include "XColor.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Creature.h"
#include "objects/Player.h"

namespace {

struct NamedBit {
    const char* name;
    int bit;
};

// Names compare exactly, so a name missing from this table sets no name bit and applying the
// power-up changes no stat.
constexpr NamedBit kNames[] = {
    {"health", PowerUpBit::kHealth},
    {"maxhealth", PowerUpBit::kMaxHealth},
    {"movespeed", PowerUpBit::kMoveSpeed},
    {"meleestrength", PowerUpBit::kMeleeStrength},
    {"meleereloadspeed", PowerUpBit::kMeleeReloadSpeed},
    {"rangedstrength", PowerUpBit::kRangedStrength},
    {"rangedreloadspeed", PowerUpBit::kRangedReloadSpeed},
    {"specialstrength", PowerUpBit::kSpecialStrength},
    {"specialreloadspeed", PowerUpBit::kSpecialReloadSpeed},
    {"meleearmorst", PowerUpBit::kMeleeArmour},
    {"rangedarmorst", PowerUpBit::kRangedArmour},
    {"specialarmorst", PowerUpBit::kSpecialArmour},
    {"invincible", PowerUpBit::kInvincible},
    {"specialcharges", PowerUpBit::kSpecialCharges},
    {"points", PowerUpBit::kPoints},
    {"pointsmult", PowerUpBit::kPointsMultiplier},
    {"movement", PowerUpBit::kMovement},
    {"treasure1", PowerUpBit::kTreasure1},
    {"treasure2", PowerUpBit::kTreasure2},
    {"multishot", PowerUpBit::kMultishot},
};

// The plain stat bits in the order they are applied, with their creature stat.
struct StatBit {
    int bit;
    int stat;
};

// Health and special charges are kept out of this table because a refusal on either stops
// ApplyStats; the results for these plain stats are ignored.
constexpr StatBit kStats[] = {
    {PowerUpBit::kMaxHealth, CreatureStat::kMaxHealth},
    {PowerUpBit::kMoveSpeed, CreatureStat::kMoveSpeed},
    {PowerUpBit::kMeleeStrength, CreatureStat::kMeleeStrength},
    {PowerUpBit::kMeleeReloadSpeed, CreatureStat::kMeleeReloadSpeed},
    {PowerUpBit::kRangedStrength, CreatureStat::kRangedStrength},
    {PowerUpBit::kRangedReloadSpeed, CreatureStat::kRangedReloadSpeed},
    {PowerUpBit::kSpecialStrength, CreatureStat::kSpecialStrength},
    {PowerUpBit::kSpecialReloadSpeed, CreatureStat::kSpecialReloadSpeed},
    {PowerUpBit::kMeleeArmour, CreatureStat::kMeleeArmour},
    {PowerUpBit::kRangedArmour, CreatureStat::kRangedArmour},
    {PowerUpBit::kSpecialArmour, CreatureStat::kSpecialArmour},
    {PowerUpBit::kMultishot, CreatureStat::kMultishot},
};

// Gives the operation that undoes op: add and sub swap, mul and div swap, eq gives kNotEq, and
// anything else (kNotEq included) gives kEq. A timed freeze applied with eq is released by kNotEq.
int Inverse(int op)
{
    switch (op) {
    case PowerUpOp::kAdd:
        return PowerUpOp::kSub;
    case PowerUpOp::kSub:
        return PowerUpOp::kAdd;
    case PowerUpOp::kMul:
        return PowerUpOp::kDiv;
    case PowerUpOp::kDiv:
        return PowerUpOp::kMul;
    case PowerUpOp::kEq:
        return PowerUpOp::kNotEq;
    default:
        return PowerUpOp::kEq;
    }
}

int Difficulty()
{
    const Game* game = Game::Current();
    return game ? game->GetDifficulty() : Game::kDefaultDifficulty;
}

std::uint32_t Now()
{
    return GameClock::GameTime();
}

} // namespace

PowerUp::PowerUp()
{
    typeId_ = ObjectType::kPowerUp;
    start_ = Now();
}

// The run state, target_ and pointsPaid_ keep their defaults, so each copy pays its own points and
// binds its own creature.
PowerUp::PowerUp(const PowerUp& prototype)
    : GameObject(), modifyBits_(prototype.modifyBits_), modifyValue_(prototype.modifyValue_),
      type_(prototype.type_), start_(Now()), timeToRun_(prototype.timeToRun_),
      visWhileActive_(prototype.visWhileActive_), hasAppear_(prototype.hasAppear_),
      hasDisappear_(prototype.hasDisappear_), points_(prototype.points_)
{
    CopyFrom(prototype);
}

PowerUp::~PowerUp()
{
    // usedUp_ means the undo has already run or the power-up merged into another, so it is never
    // undone twice.
    if (active_ && type_ == kTimed && !usedUp_ && target_ != nullptr) {
        Apply(*target_);
    }
}

// Bits are OR-ed into the mask, so the caller clears it first. Any op other than sub, mul, div or
// eq, "add" included, sets no op bit, and Operation reads that as add.
void PowerUp::ParseModify(const std::string& name, const std::string& op, int value)
{
    for (const NamedBit& entry : kNames) {
        if (name == entry.name) {
            modifyBits_ |= entry.bit;
        }
    }
    if (op == "sub") {
        modifyBits_ |= PowerUpBit::kSub;
    } else if (op == "mul") {
        modifyBits_ |= PowerUpBit::kMul;
    } else if (op == "div") {
        modifyBits_ |= PowerUpBit::kDiv;
    } else if (op == "eq") {
        modifyBits_ |= PowerUpBit::kEq;
    }
    modifyValue_ = value;
}

void PowerUp::LoadModifies(const XXMLNode& modifies)
{
    modifyBits_ = 0;
    try {
        // Only the first "value" child is read. All its attributes are fetched before ParseModify
        // runs, so a missing one leaves no partial bits. The error is logged but not passed on,
        // and the power-up loads with an empty mask.
        const XXMLNode* value = modifies.GetChild("value");
        ParseModify(value->GetAttribute("name")->value, value->GetAttribute("op")->value,
                    StringToInt(value->text));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load modify mask: " + error.GetErrorText());
        modifyBits_ = 0;
    }
}

int PowerUp::Operation() const
{
    // The op bits are tested in the order sub, mul, div, eq, and with none set the operation is
    // add.
    if ((modifyBits_ & PowerUpBit::kSub) != 0) {
        return PowerUpOp::kSub;
    }
    if ((modifyBits_ & PowerUpBit::kMul) != 0) {
        return PowerUpOp::kMul;
    }
    if ((modifyBits_ & PowerUpBit::kDiv) != 0) {
        return PowerUpOp::kDiv;
    }
    if ((modifyBits_ & PowerUpBit::kEq) != 0) {
        return PowerUpOp::kEq;
    }
    return PowerUpOp::kAdd;
}

bool PowerUp::LoadFromNode(const XXMLNode& root)
{
    const auto refuse = [](const std::string& why) {
        XLogManager::Instance()->Log(1, "Failed to load powerup: " + why);
        return false;
    };
    try {
        SetName(root.GetAttribute("name")->value);
        if (!LoadSprite(*root.GetChild("sprite"))) {
            return false;
        }
        if (root.GetChild("poweruptype")->text == "timed") {
            type_ = kTimed;
            timeToRun_ = StringToInt(root.GetChild("timetorun")->text);
            const Level* level = Game::Current() ? Game::Current()->GetLevel() : nullptr;
            if (level == nullptr || !level->IgnoresPowerUpDifficulty()) {
                // Timed runs scale with difficulty unless the level opts out. For example, 10000
                // ms becomes 20000 at difficulty 1, 15000 at 2 and 8000 at 6, and other
                // difficulties keep it.
                switch (Difficulty()) {
                case 1:
                    timeToRun_ *= 2;
                    break;
                case 2:
                    timeToRun_ = static_cast<int>(timeToRun_ * 1.5);
                    break;
                case 6:
                    timeToRun_ = static_cast<int>(timeToRun_ * 0.8);
                    break;
                default:
                    break;
                }
            }
        }
        if (root.HasChild("viswhileactive")) {
            visWhileActive_ = StringToInt(root.GetChild("viswhileactive")->text) != 0;
        }
        LoadModifies(*root.GetChild("modifies"));
        LoadSounds(root);
        if (root.HasChild("points")) {
            points_ = StringToInt(root.GetChild("points")->text);
        }
        // Animations are added in the order idle, appear, disappear. Their positions therefore
        // match kIdle, kAppear and kDisappear only when "appear" is present, which is why
        // "disappear" alone is refused below.
        AddAnimation(RequiredAnimation(root, "idle"));
        for (const char* name : {"appear", "disappear"}) {
            if (!root.HasChildWithAttribute("animation", "name", name)) {
                continue;
            }
            AddAnimation(RequiredAnimation(root, name));
            (std::string(name) == "appear" ? hasAppear_ : hasDisappear_) = true;
        }
        SetCurrentAnimationIndex(kIdle);
    } catch (const XMLError& error) {
        return refuse(error.GetErrorText());
    }
    if (hasDisappear_ && !hasAppear_) {
        return refuse(GetName() + ": \"disappear\" needs \"appear\"");
    }
    if (type_ == kTimed && timeToRun_ <= 0) {
        return refuse(GetName() + ": a timed power-up needs time to run");
    }
    const int op = Operation();
    if (type_ == kTimed && (op == PowerUpOp::kAdd || op == PowerUpOp::kMul) &&
        (modifyBits_ & (PowerUpBit::kHealth | PowerUpBit::kSpecialCharges)) != 0) {
        return refuse(GetName() + ": a capped gain cannot be timed");
    }
    return true;
}

bool PowerUp::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

std::uint32_t PowerUp::TimeLeft() const
{
    if (ready_ || duration_ == 0) {
        return 0;
    }
    // Unsigned subtraction keeps elapsed correct across a wrap of the clock. With duration 5000,
    // start 1000 and now 4000, 2000 ms are left.
    const std::uint32_t elapsed = Now() - start_;
    return elapsed >= duration_ ? 0 : duration_ - elapsed;
}

void PowerUp::Extend()
{
    // With 2000 ms left and timetorun 10000, the new duration is 12000 from now. Clearing ready_
    // revives a power-up that had already run out.
    duration_ = TimeLeft() + static_cast<std::uint32_t>(timeToRun_);
    start_ = Now();
    ready_ = false;
}

bool PowerUp::ApplyStats(Creature& creature, int op)
{
    if ((modifyBits_ & PowerUpBit::kHealth) != 0 &&
        !creature.ModifyStat(CreatureStat::kHealth, op, modifyValue_)) {
        return false;
    }
    for (const StatBit& entry : kStats) {
        if ((modifyBits_ & entry.bit) != 0) {
            creature.ModifyStat(entry.stat, op, modifyValue_);
        }
    }
    if ((modifyBits_ & PowerUpBit::kSpecialCharges) != 0 &&
        !creature.ModifyStat(CreatureStat::kSpecialCharges, op, modifyValue_)) {
        return false;
    }
    return true;
}

bool PowerUp::Apply(Creature& creature)
{
    // The appear animation starts only from idle, so repeated calls do not restart it.
    if (GetCurrentAnimationIndex() == kIdle && hasAppear_) {
        SetCurrentAnimationIndex(kAppear);
        GetCurrentAnimation()->Restart();
        PlaySound("appear");
    }
    int op = Operation();
    bool first = false;
    // A second call on a timed power-up, with target_ already set, is the undo: it marks the
    // power-up used up and applies the inverse operation. The points and the timer belong to the
    // first call only.
    if (type_ == kTimed && target_ != nullptr) {
        usedUp_ = true; // the undo
        op = Inverse(op);
    } else {
        if (type_ == kTimed) {
            target_ = &creature;
            active_ = true;
            duration_ = static_cast<std::uint32_t>(timeToRun_);
            start_ = Now();
            ready_ = false;
        }
        first = true;
        Player* player = creature.GetPlayer();
        if (player != nullptr && !pointsPaid_) {
            pointsPaid_ = true;
            player->AddScore(points_);
        }
    }
    if (modifyBits_ == 0) {
        return true;
    }
    Player* player = creature.GetPlayer();
    const int difficulty = Difficulty();
    if (player != nullptr) {
        // The switch compares the whole mask, so these cases match only when no op bit is set.
        // Points are divided by the difficulty before the player's multiplier applies: 1000 at
        // difficulty 2 credits 500, times the multiplier.
        switch (modifyBits_) {
        case PowerUpBit::kPointsMultiplier:
            player->SetPointsMultiplier(modifyValue_);
            modifyValue_ = 1; // the undo puts the multiplier back to the difficulty
            break;
        case PowerUpBit::kPoints:
            player->AddScore(modifyValue_ / difficulty);
            break;
        case PowerUpBit::kTreasure1:
        case PowerUpBit::kTreasure2:
            if (Level* level = GetLevel()) {
                level->AddCrystal(player);
            }
            break;
        default:
            break;
        }
    }
    if ((modifyBits_ & PowerUpBit::kMovement) != 0) {
        // Eq freezes the creature in its idle animation; any other op, including the kNotEq undo,
        // lets it act again.
        if (op == PowerUpOp::kEq) {
            creature.SetAnimationByKind(ActionKind::kIdle, creature.Facing(), false);
            creature.SetCanAct(false);
        } else {
            creature.SetCanAct(true);
        }
    }
    // When the creature already carries another power-up of the same name, that one is extended
    // instead, and this one leaves the level marked used up. Otherwise invincibility toggles, so
    // the undo toggles it back.
    if ((modifyBits_ & PowerUpBit::kInvincible) != 0) {
        for (GameObject* other : creature.GetActivePowerUps()) {
            if (other == nullptr || other == this || other->GetName() != GetName()) {
                continue;
            }
            static_cast<PowerUp*>(other)->Extend();
            if (Level* level = Game::Current() ? Game::Current()->GetLevel() : nullptr) {
                level->DetachObject(this);
            }
            usedUp_ = true;
            return false;
        }
        creature.SetInvincible(!creature.IsInvincible());
    }
    if (!ApplyStats(creature, op)) {
        if (first && type_ == kTimed) {
            // Refused: nothing of it runs, so it must not come back to undo itself later.
            target_ = nullptr;
            active_ = false;
        }
        return false;
    }
    if (first) {
        PlaySound("apply");
    }
    return true;
}

void PowerUp::Update()
{
    if (!active_ || type_ != kTimed) {
        return;
    }
    // The comparison is strict, so the run ends once more than duration_ ms have passed. ready_
    // then stays set, so this fires once.
    if (!ready_ && Now() - start_ > duration_) {
        ready_ = true;
        start_ = Now();
    }
    Animation* animation = GetCurrentAnimation();
    if (ready_) {
        // With a disappear animation, the undo waits until that animation finishes; without one,
        // it happens on the step the time runs out.
        if (hasDisappear_) {
            if (GetCurrentAnimationIndex() != kDisappear) {
                SetCurrentAnimationIndex(kDisappear);
                GetCurrentAnimation()->Restart();
                PlaySound("disappear");
            } else if (animation->IsFinished() && target_ != nullptr) {
                Apply(*target_);
            }
        } else if (target_ != nullptr) {
            Apply(*target_);
        }
        return;
    }
    if (hasAppear_ && GetCurrentAnimationIndex() == kAppear && animation->IsFinished()) {
        SetCurrentAnimationIndex(kIdle);
        GetCurrentAnimation()->Restart();
    }
}

int PowerUp::TimeBarWidth(int w) const
{
    // Remaining time counts as at least 1 ms, and the share is taken of timetorun. With 2500 ms
    // left of 10000 and w 80, the bar is 20 wide.
    std::uint32_t remaining = TimeLeft();
    if (remaining == 0) {
        remaining = 1;
    }
    if (timeToRun_ <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(remaining) / timeToRun_ * w);
}

void PowerUp::DrawTimeBar(XRect rect, std::uint32_t packedColour) const
{
    // Only the width changes; the position and height of rect stay, and nothing is drawn without a
    // graphics instance.
    rect.w = TimeBarWidth(rect.w);
    XColor colour;
    colour.SetPacked(packedColour);
    if (XGraphics* graphics = XGraphics::Instance()) {
        graphics->FillRect(rect, colour);
    }
}
