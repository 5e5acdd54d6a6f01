/*
 * Runs a spawner through three animation states: idle, where it waits for a player within range
 * and for its random timer; generate, where the animation's action frame places a copy of the
 * prototype creature centred on the generator; and death, after which it queues itself for
 * deletion. LoadFromNode must fill the numbers, the animations and the prototype before Update has
 * anything to spawn. RestartTimer, UpdateIdle and Spawn share the timer fields interval_, start_
 * and ready_. Hits go through TakeDamage, which reduces them by an armour percentage and starts
 * the death state once.
 */
#include "objects/Generator.h"

#include "Game.h"
#include "GameClock.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XRandom.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Creature.h"

#include <cmath>

Generator::Generator()
{
    typeId_ = ObjectType::kGenerator;
    start_ = GameClock::GameTime();
}

Generator::Generator(const Generator& prototype)
    : GameObject(), health_(prototype.health_), generateDelay_(prototype.generateDelay_),
      pointValue_(prototype.pointValue_), activationRange_(prototype.activationRange_),
      rangedArmour_(prototype.rangedArmour_), meleeArmour_(prototype.meleeArmour_),
      specialArmour_(prototype.specialArmour_)
{
    CopyFrom(prototype);
    if (prototype.prototype_) {
        prototype_ = std::make_unique<Creature>(*prototype.prototype_);
    }
    // The copy draws its own interval and counts from now, so generators made from one prototype
    // do not all spawn in step.
    RestartTimer();
}

Generator::~Generator() = default;

void Generator::RestartTimer()
{
    // The interval runs from half the delay to one and a half times it, so a 2000 ms delay gives
    // 1000 to 3000 ms and a delay of 0 always gives 0.
    const std::uint32_t half = generateDelay_ / 2;
    interval_ = static_cast<std::uint32_t>(
        RandomInRange(static_cast<int>(half), static_cast<int>(generateDelay_ + half)));
    start_ = GameClock::GameTime();
    // Clearing ready_ makes UpdateIdle wait out a whole new interval before the next spawn.
    ready_ = false;
}

bool Generator::LoadFromNode(const XXMLNode& root)
{
    const auto number = [&root](const char* name) {
        return StringToInt(root.GetChild(name)->text);
    };
    try {
        SetCollisionMask(0x2); // "enemy"
        if (!LoadSprites(root)) {
            return false;
        }
        LoadSounds(root);
        health_ = number("health");
        const int delay = number("generatedelay");
        pointValue_ = number("pointvalue");
        rangedArmour_ = number("rangedarmorstrength");
        meleeArmour_ = number("meleearmorstrength");
        specialArmour_ = number("specialarmorstrength");
        activationRange_ = number("activationrange");
        // The delay is kept as an int until this check, because a negative value cast to unsigned
        // would become a huge interval.
        if (delay < 0) {
            XLogManager::Instance()->Log(1, "Failed to load Generator: negative generatedelay");
            return false;
        }
        generateDelay_ = static_cast<std::uint32_t>(delay);
        Game* game = Game::Current();
        // At difficulty 6 the delay drops to 70 percent with truncation: 1000 ms becomes 700 ms
        // and 5 ms becomes 3 ms.
        if (game != nullptr && game->GetDifficulty() == 6) {
            generateDelay_ = static_cast<std::uint32_t>(generateDelay_ * 0.7);
        }
        // Every state can be selected: refuse a file without the looks it needs.
        for (const char* name : {"idle", "death"}) {
            if (!root.HasChildWithAttribute("animation", "name", name)) {
                throw XMLError(XMLError::kNodeMissing, std::string("animation ") + name);
            }
        }
        auto idle = std::make_unique<Animation>(root, "idle");
        auto generate = root.HasChildWithAttribute("animation", "name", "generate")
                            ? std::make_unique<Animation>(root, "generate")
                            : std::make_unique<Animation>(*idle);
        auto death = std::make_unique<Animation>(root, "death");
        if (!idle->IsValid() || !generate->IsValid() || !death->IsValid()) {
            throw XMLError(XMLError::kNodeMissing, "a valid animation");
        }
        // The offset is read from idle before it is moved, because the unique_ptr is empty
        // afterwards.
        SetDepthOffset(-idle->CollisionRect().h);
        // In this order the animations sit at kIdle, kGenerate and kDeath, the indices Update
        // switches on.
        AddAnimation(std::move(idle));
        AddAnimation(std::move(generate));
        AddAnimation(std::move(death));
        SetCurrentAnimationIndex(kIdle);
        const std::string file = root.GetChild("generates")->text;
        GameObject* made =
            GetLevel() ? GetLevel()->GetObject(file) : (game ? game->GetObject(file) : nullptr);
        // Only a Creature can be a prototype; any other returned object is deleted and the load
        // fails.
        if (auto* creature = dynamic_cast<Creature*>(made)) {
            prototype_.reset(creature);
        } else {
            delete made;
            XLogManager::Instance()->Log(1,
                                         "Failed to load Generator: " + file + " is no creature");
            return false;
        }
        RestartTimer();
        // Health is doubled after loading, and copies take health_ from their prototype, so
        // generators copied from this one keep the doubled value.
        if (game != nullptr && game->GetMode() == 1) {
            health_ *= 2;
        }
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load Generator: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool Generator::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

void Generator::UpdateIdle()
{
    Level& level = *GetLevel();
    XRect rect = GetRect();
    const XPoint player = level.NearestPlayerCentre(rect.Centre());
    // Measured from the top-left corner, as generators always have.
    const double dx = position_.x - player.x;
    const double dy = position_.y - player.y;
    // Out of range the timer is not even checked, but start_ keeps running, so a player who
    // returns after the interval finds the generator ready at once.
    if (activationRange_ < std::sqrt(dx * dx + dy * dy)) {
        return;
    }
    const std::uint32_t now = GameClock::GameTime();
    // Unsigned subtraction keeps the elapsed time correct across a clock wrap, and ready_ stays
    // latched while the spot is blocked.
    if (!ready_ && now - start_ > interval_) {
        ready_ = true;
        start_ = now;
    }
    // While anything overlaps the generator it stays ready and tries again each frame instead of
    // spawning into an occupied spot.
    if (!ready_ || level.FindCollisions(rect, *this, Direction::kNone) > 0) {
        return;
    }
    RestartTimer();
    PlaySound("generate");
    SetCurrentAnimationIndex(kGenerate);
    GetCurrentAnimation()->Restart();
}

void Generator::Spawn()
{
    XLogManager::Instance()->Log(100, "Generate: " + prototype_->GetName());
    // The unique_ptr holds the creature until the level accepts it, so a refused placement deletes
    // it at the end of the function.
    auto creature = std::make_unique<Creature>(*prototype_);
    creature->SetLevel(GetLevel()); // with its bullets, whatever level the prototype was read in
    creature->SetSpawner(this);
    const XRect spot = XRect::CentredOnRect(creature->GetRect(), GetRect());
    if (GetLevel()->PlaceSpawned({spot.x, spot.y}, creature.get())) {
        creature.release()->ReRes(); // the level owns it now
        RestartTimer();
    } else {
        XLogManager::Instance()->Log(10, "Failed to insert object: " + creature->GetName());
    }
}

void Generator::Update()
{
    // With no level the generator does nothing, and this early return is what makes the level
    // dereferences in UpdateIdle and Spawn hold.
    if (GetLevel() == nullptr) {
        return;
    }
    Animation* animation = GetCurrentAnimation();
    switch (GetCurrentAnimationIndex()) {
    case kIdle:
        UpdateIdle();
        break;
    case kGenerate:
        if (animation->ReachedActionFrame()) {
            if (prototype_) {
                Spawn();
            }
        } else if (animation->IsFinished()) {
            SetCurrentAnimationIndex(kIdle);
            GetCurrentAnimation()->Restart();
        }
        break;
    case kDeath:
        if (animation->IsFinished()) {
            GetLevel()->QueueDelete(this);
        }
        break;
    default:
        break;
    }
}

int Generator::TakeDamage(int amount, int armour)
{
    // Armour is a percentage taken off the hit, with the result truncated: 20 damage against 25
    // armour removes 15 health, and 100 armour removes none.
    health_ -= static_cast<int>(amount - amount * armour * 0.01f);
    // Returns 0 while the generator survives and for every hit after the one that started the
    // death animation, so the point value is paid once.
    if (health_ > 0 || GetCurrentAnimationIndex() >= kDeath) {
        return 0;
    }
    if (!CollidesWhileDying()) {
        SetPassThrough(true);
    }
    const XRect rect = GetRect();
    DropAtCentre({rect.x + rect.w / 2, rect.y + rect.h / 2});
    XLogManager::Instance()->Log(10, "Generator Point Value = " + std::to_string(pointValue_));
    PlaySound("death");
    SetCurrentAnimationIndex(kDeath);
    GetCurrentAnimation()->Restart();
    return pointValue_;
}

int Generator::TakeRangedDamage(int amount)
{
    return TakeDamage(amount, rangedArmour_);
}

int Generator::TakeMeleeDamage(int amount)
{
    return TakeDamage(amount, meleeArmour_);
}
