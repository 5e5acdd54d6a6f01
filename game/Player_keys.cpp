// Player: what the key kind tells the inventory (permanence and the HUD thumbnail). Until the
// key kind fills these in, no key is permanent and keys show no thumbnail.
#include "GameObject.h"
#include "Player.h"

bool Player::IsPermanentKey(const GameObject& /*object*/)
{
    return false;
}

XPicture* Player::GetKeyThumbnail(const std::string& /*name*/) const
{
    return nullptr;
}
