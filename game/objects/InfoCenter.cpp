/*
 * Loads a help terminal's sprite, idle animation and collision mask, and shows its text through
 * the current game when a new character touches it or once on its first update.
 */
#include "objects/InfoCenter.h"

#include "Game.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"

InfoCenter::InfoCenter()
{
    typeId_ = ObjectType::kInfoCenter;
}

InfoCenter::InfoCenter(const InfoCenter& prototype)
    : GameObject(), text_(prototype.text_), visitor_(prototype.visitor_),
      showOnLoad_(prototype.showOnLoad_)
{
    CopyFrom(prototype);
}

bool InfoCenter::LoadFromNode(const XXMLNode& root)
{
    try {
        const XXMLNode* sprite = root.GetChild("sprite");
        if (!LoadSprite(*sprite)) {
            XLogManager::Instance()->Log(1, "Couldn't load the sprite: " + sprite->text);
            return false;
        }
        LoadSounds(root);
        if (root.HasChild("showonload")) {
            showOnLoad_ = StringToInt(root.GetChild("showonload")->text) != 0;
        }
        auto idle = std::make_unique<Animation>(root, "idle");
        if (!idle->IsValid()) {
            throw XMLError(XMLError::kNodeMissing, "animation idle");
        }
        AddAnimation(std::move(idle));
        SetCurrentAnimationIndex(0);
        LoadCollisionMask(*root.GetChild("collides"));
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, "Failed to load InfoCenter: " + error.GetErrorText());
        return false;
    }
    return true;
}

bool InfoCenter::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    LoadObjectDocument(path, document);
    return LoadFromNode(document);
}

void InfoCenter::ShowText()
{
    if (Game* game = Game::Current()) {
        game->ShowHelp(text_);
    }
}

// Calls from the character already recorded are ignored, so standing against the terminal does not
// reopen the help every frame.
void InfoCenter::Activate(GameObject* creature)
{
    if (creature == visitor_) {
        return;
    }
    visitor_ = creature;
    ShowText();
}

void InfoCenter::Update()
{
    // The flag is cleared before showing, so the text appears only once.
    if (showOnLoad_) {
        showOnLoad_ = false;
        visitor_ = nullptr;
        ShowText();
    }
    Level* level = GetLevel();
    // Once nothing overlaps the terminal the visitor is forgotten, so the same character can open
    // the help again after stepping away.
    if (level != nullptr && level->FindCollisions(GetRect(), *this, Direction::kNone) == 0) {
        visitor_ = nullptr;
    }
}
