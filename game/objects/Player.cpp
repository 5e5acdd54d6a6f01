// Player: the character, levels, inventory and permanent keys, completed levels and the player
// block of a save game.
#include "objects/Player.h"

#include "Game.h"
#include "HighScores.h"
#include "Quellbay.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/GameObject.h"

#include <algorithm>

namespace {

// Null when the application instance is not the game's application class; the player then has no
// input manager.
XInputMgr* ApplicationInput()
{
    auto* app = dynamic_cast<Quellbay*>(XApplication::Instance());
    return app ? app->GetInput() : nullptr;
}

HighScores* ApplicationScores()
{
    auto* app = dynamic_cast<Quellbay*>(XApplication::Instance());
    return app ? app->GetHighScores() : nullptr;
}

// The lists own their objects, so each one is deleted before the vector is emptied.
void DeleteAll(std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects) {
        delete object;
    }
    objects.clear();
}

} // namespace

Player::Player() : Player(ApplicationInput())
{
}

Player::Player(XInputMgr* input) : input_(input)
{
}

// The character is destroyed first, then the score record, then every inventory item and permanent
// key the player owns.
Player::~Player()
{
    character_.reset();
    scoreRecord_.reset();
    DeleteAll(inventory_);
    DeleteAll(permanentKeys_);
}

// Outside a running game the default difficulty is used.
int Player::SessionDifficulty() const
{
    const Game* game = Game::Current();
    return game ? game->GetDifficulty() : Game::kDefaultDifficulty;
}

// The character is tied to this player even when its file fails to load, and the result of that
// load is what is returned. The score id comes from the given table, else from the application's,
// else it is 0.
bool Player::CreateCharacter(const std::string& path, const std::string& playerName,
                             HighScores* scores)
{
    name_ = playerName;
    character_ = std::make_unique<Creature>(nullptr, CreatureKind::kPlayer);
    const bool loaded = character_->LoadFromFile(path);
    character_->SetPlayer(this);
    if (scores == nullptr) {
        scores = ApplicationScores();
    }
    scoreRecord_ = std::make_unique<ScoreRecord>();
    scoreRecord_->scoreId = scores ? scores->TakeNextId() : 0;
    scoreRecord_->name = name_;
    return loaded;
}

// Each level starts with the facing hold released, the last direction set to south and the
// multiplier reset to the session difficulty.
void Player::EnterLevel(Level* level)
{
    level_ = level;
    facingHold_ = false;
    lastMoveDirection_ = Direction::kSouth;
    pointsMultiplier_ = SessionDifficulty();
    if (character_) {
        character_->SetLevel(level);
    }
}

// The value is scaled by difficulty, so 2 at difficulty 3 gives 6.
void Player::SetPointsMultiplier(int value)
{
    pointsMultiplier_ = value * SessionDifficulty();
}

GameObject* Player::GetCreature() const
{
    return character_.get();
}

int Player::GetCreatureHealth() const
{
    return character_ ? character_->GetHealth() : 0;
}

void Player::KillCreature()
{
    if (character_) {
        character_->Kill();
    }
}

// Takes the character's objects out of the level and then the character itself; the player keeps
// owning the character for the next level.
void Player::LeaveLevel(Level& level)
{
    if (!character_) {
        return;
    }
    character_->RemoveAllObjects(level);
    level.RemoveObject(character_.get());
}

// On true the player owns the object; on false the caller still does.
bool Player::AddToInventory(GameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    XLogManager& log = *XLogManager::Instance();
    // Permanent keys go to their own list and never count against the limit.
    if (object->GetTypeId() == ObjectType::kKey && IsPermanentKey(*object)) {
        permanentKeys_.push_back(object);
        inventoryChanged_ = true;
        return true;
    }
    // The limit is per name: with kMaxItems of 9, a fourth object of one name is refused while
    // objects with other names still fit.
    if (CountItems(object->GetName()) >= kMaxItems / 3) {
        log.Log(1,
                "Inventory full - item count: " + IntToString(static_cast<int>(inventory_.size())));
        return false;
    }
    inventoryChanged_ = true;
    inventory_.push_back(object);
    log.Log(1, "Added item to Inventory - item count: " +
                   IntToString(static_cast<int>(inventory_.size())));
    log.Log(1, "Max items = " + IntToString(kMaxItems));
    return true;
}

int Player::CountItems(const std::string& name) const
{
    return static_cast<int>(
        std::count_if(inventory_.begin(), inventory_.end(),
                      [&name](const GameObject* object) { return object->GetName() == name; }));
}

// Removes only the first matching key and gives ownership to the caller; returns null when none
// matches.
GameObject* Player::RemoveKey(const std::string& name)
{
    for (auto it = inventory_.begin(); it != inventory_.end(); ++it) {
        if ((*it)->GetTypeId() == ObjectType::kKey && (*it)->GetName() == name) {
            GameObject* key = *it;
            inventory_.erase(it);
            inventoryChanged_ = true;
            return key;
        }
    }
    return nullptr;
}

// The returned key stays owned by the player.
GameObject* Player::FindPermanentKey(const std::string& name) const
{
    for (GameObject* key : permanentKeys_) {
        if (key->GetTypeId() == ObjectType::kKey && key->GetName() == name) {
            return key;
        }
    }
    return nullptr;
}

int Player::CountPermanentKeys(const std::string& name) const
{
    return static_cast<int>(
        std::count_if(permanentKeys_.begin(), permanentKeys_.end(), [&name](const GameObject* key) {
            return key->GetTypeId() == ObjectType::kKey && key->GetName() == name;
        }));
}

void Player::DiscardLevelKeys()
{
    for (const char* name : {"bluekey.xml", "redkey.xml"}) {
        // Every copy of each name is removed and deleted, because RemoveKey takes out one per
        // call.
        while (GameObject* key = RemoveKey(name)) {
            delete key;
        }
    }
}

bool Player::HasCompletedLevel(const std::string& name) const
{
    return std::find(completedLevels_.begin(), completedLevels_.end(), name) !=
           completedLevels_.end();
}

// A name already in the list is not added again.
void Player::AddCompletedLevel(const std::string& name)
{
    if (!HasCompletedLevel(name)) {
        completedLevels_.push_back(name);
    }
}

bool Player::Save(XXMLNode& element)
{
    // Keys of these names are deleted from the live inventory before writing, so they are neither
    // saved nor kept afterwards.
    DiscardLevelKeys();
    element.AddChild("name", name_);
    element.AddChild("scoreid",
                     IntToString(static_cast<int>(scoreRecord_ ? scoreRecord_->scoreId : 0)));
    element.AddChild("score", IntToString(GetScore()));
    element.AddChild("hudleft", hudLeft_);
    element.AddChild("hudright", hudRight_);
    XXMLNode* inventory = element.AddChild("inventory", "");
    for (const GameObject* object : inventory_) {
        // Only object names are written; Load rebuilds each object by name through the game.
        inventory->AddChild("object", object->GetName());
    }
    XXMLNode* keys = element.AddChild("permakeys", "");
    for (const GameObject* key : permanentKeys_) {
        keys->AddChild("object", key->GetName());
    }
    XXMLNode* levels = element.AddChild("completedlevels", "");
    for (const std::string& level : completedLevels_) {
        levels->AddChild("level", level);
    }
    XXMLNode* state = element.AddChild("playerobject", "");
    if (character_) {
        character_->WriteState(*state);
    }
    return true;
}

bool Player::Load(Game* game, const XXMLNode& element)
{
    // The new character replaces the current one before its state is read, so a failed read leaves
    // it in place and returns false before any other field changes.
    character_ = std::make_unique<Creature>(nullptr, CreatureKind::kPlayer);
    if (!character_->ReadState(*element.GetChild("playerobject"))) {
        return false;
    }
    character_->SetPlayer(this);
    name_ = element.GetChild("name")->text;
    scoreRecord_ = std::make_unique<ScoreRecord>();
    scoreRecord_->scoreId =
        static_cast<std::uint32_t>(StringToInt(element.GetChild("scoreid")->text));
    scoreRecord_->score = StringToInt(element.GetChild("score")->text);
    scoreRecord_->name = name_;
    hudLeft_ = element.GetChild("hudleft")->text;
    hudRight_ = element.GetChild("hudright")->text;
    XLogManager& log = *XLogManager::Instance();
    const auto readObjects = [&](const char* listName, std::vector<GameObject*>& into) {
        const XXMLNode& list = *element.GetChild(listName);
        const int count = list.CountChildren("object");
        for (int i = 0; i < count; ++i) {
            const std::string& name = list.GetNthChild("object", i)->text;
            // Without a game every saved object is skipped.
            GameObject* object = game ? game->GetObject(name) : nullptr;
            if (object == nullptr) {
                // The lists never hold an empty entry.
                log.Log(1, "Saved object skipped: " + name);
                continue;
            }
            into.push_back(object);
            inventoryChanged_ = true;
        }
    };
    // Objects are appended to the current lists rather than replacing them, and permanent keys are
    // put back without a type check.
    readObjects("inventory", inventory_);
    readObjects("permakeys", permanentKeys_);
    const XXMLNode& levels = *element.GetChild("completedlevels");
    const int count = levels.CountChildren("level");
    for (int i = 0; i < count; ++i) {
        // Completed levels are appended here without the duplicate check that AddCompletedLevel
        // makes.
        completedLevels_.push_back(levels.GetNthChild("level", i)->text);
    }
    return true;
}
