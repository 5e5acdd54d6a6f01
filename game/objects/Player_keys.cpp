// Player: what the key kind tells the inventory (permanence and the HUD thumbnail).
#include "objects/GameObject.h"
#include "objects/Key.h"
#include "objects/Player.h"

bool Player::IsPermanentKey(const GameObject& object)
{
    const auto* key = dynamic_cast<const Key*>(&object);
    return key != nullptr && key->IsPermanent();
}

XPicture* Player::GetKeyThumbnail(const std::string& name) const
{
    for (const GameObject* object : inventory_) {
        if (object->GetTypeId() == ObjectType::kKey && object->GetName() == name) {
            const auto* key = dynamic_cast<const Key*>(object);
            return key ? key->GetThumbnail() : nullptr;
        }
    }
    return nullptr;
}
