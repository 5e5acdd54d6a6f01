/*
 * Implements the non-drawing part of the level-object base. It holds the word tables that turn
 * kind names from object files into collision and friends bits, and loads masks, sprites and
 * sounds. It keeps animation slots with a cached current animation and collision size, an owned
 * drop, and the copy step that kind copy constructors run. Changes of position, animation and kind
 * go through RefreshListing, so a region bucket listing the object sees the new collision state.
 * Drops are created through the current Game and cloned through ObjectLibrary.
 */
#include "objects/GameObject.h"

#include "Game.h"
#include "KSystem.h"
#include "SoundManager.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XSprite.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/ObjectLibrary.h"

// Each entry pairs a kind word with its collision-mask bit and its friends-mask bit; most words
// use the same bit in both, but wall, exit, powerup and bullet differ, e.g. "wall" is 0x8 for
// collisions and 0x20 for friends.
const MaskBit kMaskBits[13] = {
    {"player", 0x1, 0x1},         {"enemy", 0x2, 0x2},    {"generator", 0x4, 0x4},
    {"wall", 0x8, 0x20},          {"exit", 0x10, 0x400},  {"powerup", 0x20, 0x10},
    {"door", 0x40, 0x40},         {"key", 0x80, 0x80},    {"container", 0x100, 0x100},
    {"teleporter", 0x200, 0x200}, {"bullet", 0x400, 0x8}, {"infocenter", 0x800, 0x800},
    {"tile", 0x1000, 0x1000},
};

namespace {

// Linear, case-sensitive search over the 13 entries; an unknown word gives null, which both
// callers turn into bit 0.
const MaskBit* FindMaskBit(const std::string& word)
{
    for (const MaskBit& bit : kMaskBits) {
        if (word == bit.word) {
            return &bit;
        }
    }
    return nullptr;
}

// The friends bit of each type id (creatures are told apart by kind instead).
constexpr int kFriendsBitOfType[13] = {0,    0x20, 0,     0x8,   0x4,   0x400, 0x10,
                                       0x40, 0x80, 0x100, 0x200, 0x800, 0x1000};

// Ids outside 1..12 give 0, so no object of an unknown type is a friend; id 2 also gives 0 because
// IsFriend handles creatures before reaching this lookup.
int FriendsBitOfType(int typeId)
{
    return (typeId < 1 || typeId > 12) ? 0 : kFriendsBitOfType[typeId];
}

// Reads a mask from the "object" children of element; false (bits so far kept) on an error.
bool LoadMask(const XXMLNode& element, int& mask, int (*bitOf)(const std::string&),
              const char* failure)
{
    // Cleared first so a reload replaces the old mask instead of merging with it.
    mask = 0;
    try {
        const int count = element.CountChildren("object");
        for (int i = 0; i < count; ++i) {
            // Each child's text is one kind word; repeated words set the same bit again and
            // unknown words add nothing.
            mask |= bitOf(element.GetNthChild("object", i)->text);
        }
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, failure + error.GetErrorText());
        return false;
    }
    return true;
}

} // namespace

int CollisionBitOf(const std::string& word)
{
    const MaskBit* bit = FindMaskBit(word);
    return bit ? bit->collisionBit : 0;
}

int FriendsBitOf(const std::string& word)
{
    const MaskBit* bit = FindMaskBit(word);
    return bit ? bit->friendsBit : 0;
}

bool LoadObjectDocument(const std::string& path, XXMLNode& document)
{
    XLogManager::Instance()->Log(1, "Loading file: " + path);
    // The path is resolved against the application directory before parsing; the result is
    // whatever the XML load reports.
    return document.Load(KSystem::AppRelativePath(path));
}

GameObject::GameObject()
{
    // Without a running game the level stays null until SetLevel, and DropAt, DropAtCentre and the
    // destructor's removal then do nothing.
    if (const Game* game = Game::Current()) {
        level_ = game->GetLevel();
    }
}

GameObject::~GameObject()
{
    // Owners take objects out of the lists first; should one not, no bucket keeps it dangling.
    if (IsListed() && level_ != nullptr) {
        level_->RemoveObject(this);
    }
    namedSprites_.clear();
    sounds_.clear();
    sprite_.reset();
    // current_ points into animations_, so it is cleared before the slots it refers to are
    // destroyed.
    current_ = nullptr;
    animations_.clear();
    // The drop is owned through a raw pointer; ReleaseDrop and DropAtCentre null it when handing
    // it over so it is not deleted here.
    delete drop_;
}

bool GameObject::Init(const XPoint& position, XSprite* sprite)
{
    // Any previous single sprite is destroyed; the object owns the new pointer from here on.
    sprite_.reset(sprite);
    position_ = position;
    RefreshListing();
    return true;
}

void GameObject::SetPosition(const XPoint& position)
{
    position_ = position;
    RefreshListing();
}

void GameObject::RefreshListing()
{
    // Only an object sitting in a region bucket has a copy of its collision state to update;
    // unplaced objects skip this.
    if (listedIn_ != nullptr) {
        listedIn_->Refresh(*this);
    }
}

XPoint GameObject::GetPosition() const
{
    return position_;
}

void GameObject::MoveBy(const XPoint& delta)
{
    position_.x += delta.x;
    position_.y += delta.y;
    RefreshListing();
}

void GameObject::SetLevel(Level* level)
{
    level_ = level;
}

XPoint GameObject::GetGridCell() const
{
    return gridCell_;
}

void GameObject::SetGridCell(const XPoint& cell)
{
    gridCell_ = cell;
}

// Base objects take no damage and give the attacker no points; kinds override.
int GameObject::TakeRangedDamage(int /*amount*/)
{
    return 0;
}

int GameObject::TakeMeleeDamage(int /*amount*/)
{
    return 0;
}

Animation* GameObject::GetAnimation(int index) const
{
    // An out-of-range index gives null instead of failing, so an index set before its slot exists
    // leaves the object with no current animation.
    if (index < 0 || index >= static_cast<int>(animations_.size())) {
        return nullptr;
    }
    return animations_[static_cast<std::size_t>(index)].get();
}

void GameObject::RefreshCurrentAnimation()
{
    // Example: if slot 2 holds an animation whose collision box is 20 wide and 30 high, switching
    // to index 2 sets currentSize_ to (20, 30) and the next GetRect returns a 20 x 30 rectangle at
    // the position; a null or missing slot gives 0 x 0.
    current_ = GetAnimation(currentAnimation_);
    if (current_ != nullptr) {
        currentSize_ = {current_->CollisionRect().w, current_->CollisionRect().h};
    } else {
        currentSize_ = {};
    }
    RefreshListing();
}

void GameObject::SetCurrentAnimationIndex(int index)
{
    currentAnimation_ = index;
    RefreshCurrentAnimation();
}

int GameObject::AddAnimation(std::unique_ptr<Animation> animation)
{
    // Refreshing matters when the new slot is the current index: adding the first animation while
    // the index is still 0 makes it current at once.
    animations_.push_back(std::move(animation));
    RefreshCurrentAnimation();
    return static_cast<int>(animations_.size()) - 1;
}

void GameObject::SetAnimation(int index, std::unique_ptr<Animation> animation)
{
    // Negative indices are ignored silently.
    if (index < 0) {
        return;
    }
    if (index >= static_cast<int>(animations_.size())) {
        // Growing fills the gap with null slots: setting index 3 on a one-slot list leaves slots 1
        // and 2 null.
        animations_.resize(static_cast<std::size_t>(index) + 1);
    }
    animations_[static_cast<std::size_t>(index)] = std::move(animation);
    RefreshCurrentAnimation();
}

bool GameObject::IsFriend(const GameObject& other) const
{
    const int mask = friendsMask_;
    if (mask == 0) {
        return false;
    }
    // Creatures are matched by kind against 0x1 (player) and 0x2 (enemy); every other type goes
    // through the per-type table, e.g. a wall (id 1) is a friend when 0x20 is set.
    if (other.typeId_ == ObjectType::kCreature) {
        return ((mask & 0x1) != 0 && other.creatureKind_ == CreatureKind::kPlayer) ||
               ((mask & 0x2) != 0 && other.creatureKind_ == CreatureKind::kEnemy);
    }
    return (mask & FriendsBitOfType(other.typeId_)) != 0;
}

bool GameObject::LoadCollisionMask(const XXMLNode& element)
{
    return LoadMask(element, collisionMask_, CollisionBitOf, "Failed to load collision mask: ");
}

bool GameObject::LoadFriendsMask(const XXMLNode& element)
{
    return LoadMask(element, friendsMask_, FriendsBitOf, "Failed to load friends mask: ");
}

void GameObject::AddCollisionKind(const std::string& word)
{
    collisionMask_ |= CollisionBitOf(word);
}

void GameObject::AddFriendKind(const std::string& word)
{
    friendsMask_ |= FriendsBitOf(word);
}

bool GameObject::LoadSprites(const XXMLNode& root)
{
    const int count = root.CountChildren("sprite");
    // Exactly one sprite element becomes the single sprite; two or more become named sprites keyed
    // by filename, and none loads nothing yet returns true.
    if (count == 1) {
        return LoadSprite(*root.GetChild("sprite"));
    }
    for (int i = 0; i < count; ++i) {
        // Stops at the first failure; sprites already loaded stay in the map.
        if (!LoadNamedSprite(*root.GetNthChild("sprite", i))) {
            return false;
        }
    }
    return true;
}

bool GameObject::LoadSprite(const XXMLNode& element)
{
    try {
        // The new sprite is assigned only after construction succeeds, so a throwing load leaves
        // the previous sprite in place.
        sprite_ = std::make_unique<XSprite>(element, "resources\\");
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load sprite: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool GameObject::LoadNamedSprite(const XXMLNode& element)
{
    try {
        auto sprite = std::make_unique<XSprite>(element, "resources\\");
        const std::string key = element.GetAttribute("filename")->value;
        // For a repeated filename try_emplace keeps the first sprite, and the new one is destroyed
        // at the end of the block.
        namedSprites_.try_emplace(key, std::move(sprite));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load sprite: " + error.GetErrorText());
        return false;
    }
    return true;
}

void GameObject::LoadSounds(const XXMLNode& root)
{
    // An object without a sounds child simply has no sounds; this is not an error.
    if (!root.HasChild("sounds")) {
        return;
    }
    const XXMLNode* sounds = root.GetChild("sounds");
    const Game* game = Game::Current();
    // Without a running game every sound is still recorded but with a null sample, so PlaySound
    // for it does nothing.
    SoundManager* manager = game ? game->GetSound() : nullptr;
    const int count = sounds->CountChildren("sound");
    for (int i = 0; i < count; ++i) {
        const XXMLNode* element = sounds->GetNthChild("sound", i);
        auto sound = std::make_unique<ObjectSound>();
        sound->name = element->GetAttribute("name")->value; // throws without a name
        sound->file = "resources\\" + element->text;
        sound->sample = manager ? manager->GetSample(sound->file) : nullptr;
        // The key is copied out before the sound is moved into the map; for a repeated name the
        // first entry stays.
        const std::string name = sound->name;
        sounds_.try_emplace(name, std::move(sound));
    }
}

void GameObject::PlaySound(const std::string& name)
{
    const auto found = sounds_.find(name);
    // Unknown names and sounds whose sample failed to load are skipped silently.
    if (found != sounds_.end() && found->second->sample != nullptr) {
        found->second->sample->Play();
    }
}

const ObjectSound* GameObject::GetSound(const std::string& name) const
{
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second.get();
}

XSprite* GameObject::GetNamedSprite(const std::string& key) const
{
    const auto found = namedSprites_.find(key);
    return found == namedSprites_.end() ? nullptr : found->second.get();
}

XSprite* GameObject::CurrentSheet() const
{
    // The single sprite wins; named sprites are used only when none exists, looked up by the
    // current animation's sprite name.
    if (sprite_) {
        return sprite_.get();
    }
    const Animation* animation = GetCurrentAnimation();
    return animation ? GetNamedSprite(animation->GetSpriteName()) : nullptr;
}

bool GameObject::SetDropByName(const std::string& file)
{
    // An empty name leaves the current drop untouched.
    if (file.empty()) {
        return false;
    }
    // The old drop is deleted before the lookup, so a failed lookup leaves the object with no
    // drop.
    delete drop_;
    Game* game = Game::Current();
    drop_ = game ? game->GetObject(file) : nullptr;
    return drop_ != nullptr;
}

bool GameObject::LoadDrops(const XXMLNode& root)
{
    const XXMLNode* drops = root.HasChild("drops") ? root.GetChild("drops") : nullptr;
    if (drops == nullptr || drops->text.empty()) {
        return false;
    }
    // Same replacement as SetDropByName; returns true once a non-empty name is found, whatever the
    // lookup produced.
    delete drop_;
    Game* game = Game::Current();
    drop_ = game ? game->GetObject(drops->text) : nullptr;
    return true;
}

GameObject* GameObject::CloneDrop() const
{
    return ObjectLibrary::Clone(drop_);
}

GameObject* GameObject::ReleaseDrop()
{
    GameObject* drop = drop_;
    // Nulling the field hands over ownership so the destructor does not delete the object the
    // caller now holds.
    drop_ = nullptr;
    return drop;
}

void GameObject::DeRes()
{
    XLogManager::Instance()->Log(50, "DeResing");
    // Draw runs the dissolve down from step 8, one step per drawn frame, ending hidden; ReRes runs
    // from 0 up to 8 and ends normal.
    effectStep_ = 8;
    effectFlag_ = true;
    effectState_ = kEffectDeRes;
}

void GameObject::ReRes()
{
    XLogManager::Instance()->Log(50, "ReResing");
    effectStep_ = 0;
    effectFlag_ = true;
    effectState_ = kEffectReRes;
}

void GameObject::CopyFrom(const GameObject& prototype)
{
    // A prototype with a single sprite passes on a copy of it only; otherwise each named sprite is
    // deep-copied, replacing any entry with the same key.
    if (prototype.sprite_) {
        sprite_ = std::make_unique<XSprite>(*prototype.sprite_);
    } else {
        for (const auto& [key, sprite] : prototype.namedSprites_) {
            namedSprites_[key] = std::make_unique<XSprite>(*sprite);
        }
    }
    animations_.clear();
    // Slots are copied one by one, keeping null slots null at the same indices so animation
    // indices stay valid.
    animations_.resize(prototype.animations_.size());
    for (std::size_t i = 0; i < prototype.animations_.size(); ++i) {
        if (prototype.animations_[i]) {
            animations_[i] = std::make_unique<Animation>(*prototype.animations_[i]);
        }
    }
    delete drop_;
    // The existing drop is freed and replaced by a clone of the prototype's, so the two objects
    // never share one drop.
    drop_ = ObjectLibrary::Clone(prototype.drop_);
    currentAnimation_ = prototype.currentAnimation_;
    // Run after the index is copied so current_ and currentSize_ come from this object's own
    // animation copy, not the prototype's.
    RefreshCurrentAnimation();
    collisionMask_ = prototype.collisionMask_;
    friendsMask_ = prototype.friendsMask_;
    passThrough_ = prototype.passThrough_;
    typeId_ = prototype.typeId_;
    creatureKind_ = prototype.creatureKind_;
    position_ = prototype.position_;
    elevation_ = prototype.elevation_;
    collisionRect_ = prototype.collisionRect_;
    effectFlag_ = prototype.effectFlag_;
    effectStep_ = prototype.effectStep_;
    effectState_ = prototype.effectState_;
    gridCell_ = prototype.gridCell_;
    level_ = prototype.level_;
    facing_ = prototype.facing_;
    kindState_ = prototype.kindState_;
    name_ = prototype.name_;
    collideWhileDying_ = prototype.collideWhileDying_;
    drawLayer_ = prototype.drawLayer_;
    visible_ = prototype.visible_;
    depthOffset_ = prototype.depthOffset_;
    // Each sound entry is copied, and the copy carries the same sample pointer as the prototype's.
    for (const auto& [name, sound] : prototype.sounds_) {
        sounds_[name] = std::make_unique<ObjectSound>(*sound);
    }
    // The active slot and bucket are left as they were, not copied; the refresh reaches a bucket
    // only if this object is already listed.
    RefreshListing();
}
