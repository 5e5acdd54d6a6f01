// What the loader asks of particular object kinds through the base class: whether a power-up
// is a crystal, an info centre's text, locking an exit and showing its completed look, the
// exit's own target and the permanent-key opening of exits and doors. Kept in one place so the
// kinds' classes stay out of the loader.
#pragma once

#include <string>

class GameObject;
class Player;

bool IsCrystalPowerUp(const GameObject& object);
void SetInfoCentreText(GameObject& infoCentre, const std::string& text);
// The exit's own target level id; "" when it has none (the exits map decides then).
std::string ExitTargetLevel(const GameObject& exit);
// Locked (state 8); the completed variant too when asked and not shown yet.
void LockExit(GameObject& exit, bool showCompleted);
// Whether an active power-up shows on its wearer (then it has no side picture).
bool DrawsOnWearer(const GameObject& powerUp);
// The power-up's remaining-time bar in the rectangle, colour 0xAARRGGBB.
void DrawTimeBar(GameObject& powerUp, const struct XRect& rect, unsigned colour);
// Opens an exit or a door once for each permanent key of its name the player holds.
void OpenWithPermanentKeys(GameObject& exitOrDoor, Player& player);
