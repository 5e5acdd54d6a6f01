// The loader's and the drawing's questions to particular kinds.
#include "LevelKinds.h"

#include "Door.h"
#include "Exit.h"
#include "GameObject.h"
#include "InfoCenter.h"
#include "Player.h"
#include "PowerUp.h"
#include "XRect.h"

bool IsCrystalPowerUp(const GameObject& object)
{
    const auto* powerUp = dynamic_cast<const PowerUp*>(&object);
    return powerUp != nullptr && (powerUp->GetModifyBits() & PowerUpBit::kTreasure1) != 0;
}

void SetInfoCentreText(GameObject& /*infoCentre*/, const std::string& /*text*/)
{
}

std::string ExitTargetLevel(const GameObject& /*exit*/)
{
    return {};
}

void LockExit(GameObject& /*exit*/, bool /*showCompleted*/)
{
}

bool DrawsOnWearer(const GameObject& /*powerUp*/)
{
    return false;
}

void DrawTimeBar(GameObject& /*powerUp*/, const XRect& /*rect*/, unsigned /*colour*/)
{
}

void OpenWithPermanentKeys(GameObject& /*exitOrDoor*/, Player& /*player*/)
{
}
