// The base of every thing in a level: type id, position, animations and sprites, the bounding
// rectangle every collision test uses, the collision and friends masks, the drop, named sounds
// and the eight-frame dissolve. The level places, queries, updates and draws objects only
// through this base; each kind adds its own behaviour by overriding the virtuals below.
//
// For the builders of kinds:
// - Type ids are ObjectType; a creature also sets its CreatureKind with SetCreatureKind (a new
//   creature is an enemy), which the collision and friends tests, the level's enemy count and
//   spawn placement read. Creatures clear CanAct while frozen (the level then leaves their
//   animation standing).
// - Animations: fill slots with AddAnimation/SetAnimation (a slot may be null) and switch only
//   with SetCurrentAnimationIndex: GetRect takes the collision size cached at the switch. The
//   current slot must be non-null once the object is placed (without one the rectangle is
//   0 x 0 and nothing is drawn). A kind's loader refuses the file when an animation it can
//   select is missing; an animation's collision box is fixed once it belongs to an object.
// - Position: an object in the level's active list moves only through Level::MoveInRegionGrid
//   (or MoveUntilTouching), never by SetPosition/MoveBy, so it stays in its region bucket.
// - Collision state: the region bucket keeps a copy of what the queries read (rectangle, type,
//   kind, pass-through, wall "nocollide", door and generator animation). The setters here
//   refresh it; a kind that writes typeId_, creatureKind_, passThrough_ or wallCollides_ of a
//   placed object itself calls RefreshListing afterwards.
// - Level: taken from Game::Current() at construction (copies keep their prototype's); placing
//   does not set it, so code that makes objects outside a session calls SetLevel.
// - Copies: a kind's copy constructor starts with GameObject() then CopyFrom(prototype) and
//   copies its own fields; ObjectLibrary.cpp lists the kind (tag, type id, make, copy).
// - Sounds: PlaySound(name) requests the sample for the end of the main-loop turn; sounds come
//   from the session's sound layer (none without a session).
#pragma once

#include "XPoint.h"
#include "XRect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animation;
class Level;
class RegionBucket;
class SoundSample;
class XSprite;
class XXMLNode;

namespace ObjectType {
constexpr int kWall = 1;
constexpr int kCreature = 2;
constexpr int kBullet = 3;
constexpr int kGenerator = 4;
constexpr int kExit = 5;
constexpr int kPowerUp = 6;
constexpr int kDoor = 7;
constexpr int kKey = 8;
constexpr int kContainer = 9;
constexpr int kTeleporter = 10;
constexpr int kInfoCenter = 11;
constexpr int kTileObject = 12;
} // namespace ObjectType

namespace CreatureKind {
constexpr int kPlayer = 0;
constexpr int kEnemy = 1;
constexpr int kNone = -1; // not a creature
} // namespace CreatureKind

// 0 north .. 7 north-east counter-clockwise, 8 none; y grows downwards.
namespace Direction {
constexpr int kNorth = 0;
constexpr int kNorthWest = 1;
constexpr int kWest = 2;
constexpr int kSouthWest = 3;
constexpr int kSouth = 4;
constexpr int kSouthEast = 5;
constexpr int kEast = 6;
constexpr int kNorthEast = 7;
constexpr int kNone = 8;
} // namespace Direction

// Unit steps by direction, used as pixel steps and as tile steps.
inline constexpr XPoint DirectionTable[9] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                             {1, 1},  {1, 0},   {1, -1}, {0, 0}};

enum EffectState : std::int32_t {
    kEffectNormal = 0,
    kEffectHidden = 1,
    kEffectDeRes = 2,
    kEffectReRes = 3
};

// The bits of the kind words in the two masks (they number the kinds differently).
struct MaskBit {
    const char* word;
    int collisionBit;
    int friendsBit;
};
extern const MaskBit kMaskBits[13];
// The bit of a kind word in a collision or friends mask; 0 for a word not in the table.
int CollisionBitOf(const std::string& word);
int FriendsBitOf(const std::string& word);

// One named sound; the sample belongs to the sound manager and is shared by every copy.
struct ObjectSound {
    std::string name;
    std::string file;              // "resources\" + the file named in the object file
    SoundSample* sample = nullptr; // null when it could not be loaded
};

// Aligned so that the fields every collision test reads share one cache line.
class alignas(64) GameObject {
public:
    GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Deletes the sprites, sounds, animations and the drop.
    virtual ~GameObject();

    // Takes sprite as the single sprite (owned) and sets the position. True.
    virtual bool Init(const XPoint& position, XSprite* sprite);
    // The kind's loader: reads the object's XML definition. False refuses the object.
    virtual bool LoadFromNode(const XXMLNode& root) = 0;
    // Logs "Loading file: " + path, parses the file and returns LoadFromNode on its root.
    virtual bool LoadFromFile(const std::string& path) = 0;
    // One fixed step of the world, called by Level::Update for every object in the tile grid
    // and the active list. Reads the game clock only. May move itself (MoveInRegionGrid), place
    // new objects (appended ones are updated in the same pass), detach others and queue
    // removal or deletion; it must never delete an object or remove one from the lists itself.
    virtual void Update() = 0;
    virtual void SetPosition(const XPoint& position);
    virtual XPoint GetPosition() const;
    virtual void MoveBy(const XPoint& delta);
    // Drawn by the level once per frame: the current frame (without stepping it) at the
    // position less the collision offset and the elevation, or one step of the dissolve.
    virtual void Draw(const XPoint& viewOrigin, const XPoint& screenOrigin);
    // A translucent black copy of the frame leaning on the ground; only kinds that cast one.
    virtual void DrawShadow(const XPoint& viewOrigin);
    virtual void DrawFaded(const XPoint& viewOrigin, const XPoint& screenOrigin, int stripHeight,
                           int gap);
    // The current frame centred on a screen point (HUD pictures).
    virtual void DrawAt(const XPoint& screenPoint);
    // The level the object belongs to (not owned).
    virtual void SetLevel(Level* level);
    virtual XPoint GetGridCell() const;
    virtual void SetGridCell(const XPoint& cell);
    // Damage from a bullet or a melee blow; returns the points the attacker earns. The base
    // takes no damage.
    virtual int TakeRangedDamage(int amount);
    virtual int TakeMeleeDamage(int amount);

    // The current animation's collision box at the object's position; kept as the bounding
    // rectangle. Every collision test calls it, so the size is read from the object itself.
    XRect GetRect()
    {
        boundingRect_ = XRect(position_.x, position_.y, currentSize_.x, currentSize_.y);
        return boundingRect_;
    }
    const XRect& GetBoundingRect() const { return boundingRect_; }
    // Whether this object's collision mask takes in the other (its kind, and the wall, generator,
    // door and tile special rules). Inline: called for every candidate of every query.
    bool CollidesWith(const GameObject& other) const
    {
        return MaskCollidesWith(collisionMask_, typeId_, other);
    }
    // The same test for an object of type selfType whose collision mask is mask (the queries
    // keep both at hand across their candidates).
    static bool MaskCollidesWith(int mask, int selfType, const GameObject& other);
    bool IsFriend(const GameObject& other) const;

    bool LoadCollisionMask(const XXMLNode& element);
    bool LoadFriendsMask(const XXMLNode& element);
    void AddCollisionKind(const std::string& word);
    void AddFriendKind(const std::string& word);
    bool LoadSprites(const XXMLNode& root);
    bool LoadSprite(const XXMLNode& element);
    bool LoadNamedSprite(const XXMLNode& element);
    void LoadSounds(const XXMLNode& root);
    void PlaySound(const std::string& name);
    void PlayPickupSound() { PlaySound("pickup"); }

    // Drop = a new object from that file; false (drop unchanged) for an empty name, false and
    // no drop when the file gives nothing.
    bool SetDropByName(const std::string& file);
    // Drop = the object named by the root's "drops" text; false when there is none.
    bool LoadDrops(const XXMLNode& root);
    // A new copy of the drop (the caller owns it); null without a drop.
    GameObject* CloneDrop() const;
    // Places object (a copy of the drop): a creature with Level::PlaceAt, anything else in the
    // tile grid. On refusal logs, returns false and the caller keeps the object.
    bool DropAt(const XPoint& point, GameObject* object, bool force);
    // Places the drop itself centred on point (forced); on success the level owns it.
    bool DropAtCentre(const XPoint& point);
    // Moves, one pixel step at a time from start, to the first of maxSteps + 1 positions where
    // this object's rectangle overlaps other's; does not move when none does.
    void MoveUntilTouching(GameObject& other, int direction, const XPoint& start, int maxSteps);
    void DeRes();
    void ReRes();

    // The base part of every kind's copy constructor.
    void CopyFrom(const GameObject& prototype);

    int GetTypeId() const { return typeId_; }
    int GetCreatureKind() const { return creatureKind_; }
    bool IsCreatureOfKind(int kind) const
    {
        return typeId_ == ObjectType::kCreature && creatureKind_ == kind;
    }
    Level* GetLevel() const { return level_; }
    GameObject* GetDrop() const { return drop_; }
    GameObject* GetSpawner() const { return spawner_; }
    void SetSpawner(GameObject* spawner) { spawner_ = spawner; }
    int GetDepthOffset() const { return depthOffset_; }
    void SetDepthOffset(int offset) { depthOffset_ = offset; }
    int GetElevation() const { return elevation_; }
    void SetElevation(int elevation) { elevation_ = elevation; }
    const XRect& GetCollisionRect() const { return collisionRect_; }
    bool IsEffectRunning() const { return effectFlag_; }
    int GetEffectStep() const { return effectStep_; }
    int GetEffectState() const { return effectState_; }
    void SetEffectState(int state) { effectState_ = state; }
    bool CollidesWhileDying() const { return collideWhileDying_; }
    int GetCollisionMask() const { return collisionMask_; }
    void SetCollisionMask(int mask) { collisionMask_ = mask; }
    int GetFriendsMask() const { return friendsMask_; }
    void SetFriendsMask(int mask) { friendsMask_ = mask; }
    int GetAnimationCount() const { return static_cast<int>(animations_.size()); }
    Animation* GetAnimation(int index) const;
    Animation* GetCurrentAnimation() const { return current_; }
    int GetCurrentAnimationIndex() const { return currentAnimation_; }
    // The only way to switch animations (the collision tests keep the current one at hand).
    void SetCurrentAnimationIndex(int index);
    int GetFacing() const { return facing_; }
    void SetFacing(int facing) { facing_ = facing; }
    int GetKindState() const { return kindState_; }
    void SetKindState(int state) { kindState_ = state; }
    // Creatures: cleared while frozen; the level then leaves the animation standing.
    bool CanAct() const { return canAct_; }
    void SetCanAct(bool canAct) { canAct_ = canAct; }
    bool IsPassThrough() const { return passThrough_; }
    void SetPassThrough(bool passThrough)
    {
        passThrough_ = passThrough;
        RefreshListing();
    }
    const std::string& GetName() const { return name_; }
    int GetDrawLayer() const { return drawLayer_; }
    bool IsVisible() const { return visible_; }
    XSprite* GetSprite() const { return sprite_.get(); }
    XSprite* GetNamedSprite(const std::string& key) const;
    int GetNamedSpriteCount() const { return static_cast<int>(namedSprites_.size()); }
    const ObjectSound* GetSound(const std::string& name) const;
    int GetSoundCount() const { return static_cast<int>(sounds_.size()); }
    // The sheet the current animation draws from: the single sprite, else the named one.
    XSprite* CurrentSheet() const;

    // The shadow's corners (top-left, top-right, bottom-left, bottom-right) for a frame of that
    // size whose top-left is at frameTopLeft: squashed to half height about the foot line of
    // the collision box and leaning half a frame width. False for a sheet without a frame size.
    static bool ShadowQuad(int frameWidth, int frameHeight, const XRect& box,
                           const XPoint& frameTopLeft, XPoint corners[4]);

    // Whether the object is in a level's active list now (the level keeps this).
    bool IsListed() const { return activeSlot_ >= 0; }

protected:
    // Appends an animation slot (owned; null allowed) and returns its index.
    int AddAnimation(std::unique_ptr<Animation> animation);
    void SetAnimation(int index, std::unique_ptr<Animation> animation);
    void SetCreatureKind(int kind)
    {
        creatureKind_ = kind;
        RefreshListing();
    }
    void SetName(const std::string& name) { name_ = name; }
    void SetDrawLayer(int layer) { drawLayer_ = layer; }
    void SetVisible(bool visible) { visible_ = visible; }
    void SetCollideWhileDying(bool collide) { collideWhileDying_ = collide; }
    void SetCollisionRect(const XRect& rect) { collisionRect_ = rect; }
    // Hands the drop over (the caller owns it now) and clears it.
    GameObject* ReleaseDrop();

    // What every collision test reads comes first, within the object's first cache line.
private:
    int currentAnimation_ = 0; // index into animations_; set through SetCurrentAnimationIndex

protected:
    int typeId_ = 0; // ObjectType
    int creatureKind_ = CreatureKind::kNone;
    XPoint position_;          // level pixels, top-left of the bounding rectangle
    int collisionMask_ = 0;    // CollisionMask bits; 0 = none
    int elevation_ = 0;        // pixels above the ground; above 50 touches nothing
    bool passThrough_ = false; // skipped by collision queries
    bool wallCollides_ = true; // walls: false with "nocollide"

private:
    XPoint currentSize_; // w, h of the current animation's collision box; see GetRect

protected:
    XRect boundingRect_; // the last GetRect

    int friendsMask_ = 0;           // FriendsMask bits; 0 = none
    GameObject* drop_ = nullptr;    // owned
    GameObject* spawner_ = nullptr; // creatures: the generator that made it; not owned
    std::unique_ptr<XSprite> sprite_;
    std::map<std::string, std::unique_ptr<XSprite>> namedSprites_; // by "filename"
    int depthOffset_ = 0; // added to y for the drawing order
    XRect collisionRect_; // the file's "collisionrect"; read by nothing
    bool effectFlag_ = false;
    int effectStep_ = 0; // 0..8
    int effectState_ = kEffectNormal;
    bool collideWhileDying_ = false;
    XPoint gridCell_;        // tile column and row of a static object
    Level* level_ = nullptr; // not owned
    std::vector<std::unique_ptr<Animation>> animations_;
    int facing_ = Direction::kNone;
    int kindState_ = 0;
    bool canAct_ = true;
    std::string name_;
    int drawLayer_ = 1; // 2 = drawn after all others
    bool visible_ = true;
    std::map<std::string, std::unique_ptr<ObjectSound>> sounds_;

protected:
    // Copies the collision state into the region bucket listing the object, if any; after
    // every change of position, collision size, kind or collision flags.
    void RefreshListing();

private:
    friend class Level;
    friend class RegionBucket;
    friend struct BucketEntry;

    // Where the current frame's top-left goes on the screen.
    XPoint ScreenPoint(const XPoint& viewOrigin, const XPoint& screenOrigin) const;

    // Takes the current animation's pointer and collision size after any change of index or
    // animation slots.
    void RefreshCurrentAnimation();

    Animation* current_ = nullptr; // animations_[currentAnimation_], or null

    // The level's bookkeeping: slots in its active list and region bucket; -1 = not listed.
    int activeSlot_ = -1;
    int bucket_ = -1;
    int bucketSlot_ = -1;
    RegionBucket* listedIn_ = nullptr; // the bucket at bucket_
};

inline bool GameObject::MaskCollidesWith(int mask, int selfType, const GameObject& other)
{
    constexpr int kPlayer = 0x1, kEnemy = 0x2, kGenerator = 0x4, kWall = 0x8, kDoor = 0x40,
                  kTile = 0x1000;
    constexpr int kGenerating = 1; // a generator's "generate" animation
    constexpr int kOpen = 1;       // a door's "open" animation
    // The collision bit of each type id (creatures are told apart by kind instead).
    constexpr int kBitOfType[13] = {0,    0x8,  0,     0x400, 0x4,   0x10,  0x20,
                                    0x40, 0x80, 0x100, 0x200, 0x800, 0x1000};
    if (mask == 0) {
        return false;
    }
    switch (other.typeId_) {
    case ObjectType::kWall:
        return (mask & kWall) != 0 && other.wallCollides_;
    case ObjectType::kCreature:
        return ((mask & kPlayer) != 0 && other.creatureKind_ == CreatureKind::kPlayer) ||
               ((mask & kEnemy) != 0 && other.creatureKind_ == CreatureKind::kEnemy);
    case ObjectType::kGenerator:
        return other.currentAnimation_ == kGenerating || (mask & kGenerator) != 0;
    case ObjectType::kDoor:
        return (mask & kDoor) != 0 &&
               !(selfType == ObjectType::kBullet && other.currentAnimation_ == kOpen);
    case ObjectType::kTileObject:
        return (mask & kTile) != 0 || !other.passThrough_;
    default:
        return other.typeId_ >= 1 && other.typeId_ <= 12 && (mask & kBitOfType[other.typeId_]) != 0;
    }
}

// Loads an object file for LoadFromFile: logs "Loading file: " + path and parses the data-root
// relative path into document. False when it cannot be read or parsed.
bool LoadObjectDocument(const std::string& path, XXMLNode& document);
