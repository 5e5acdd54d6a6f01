// The screens' calls into the game session that start or continue play from a save.
#pragma once

#include <string>

class Quellbay;

// Reads the save of that name into the application's current session; false when there is no
// session or the save cannot be read.
bool LoadSaveIntoSession(Quellbay& application, const std::string& saveFileName);
// Sets the game clock's last reading to now and lets it run, so menu time is not counted.
void StartGameClock();
