// The game session as levels and objects see it: the object library of the current level, new
// objects by file name, the difficulty and game mode, the current level and the request to end
// the session. The session registers itself while it exists, so objects made during a level
// find their level and the sound layer without being handed them.
#pragma once

#include "ObjectLibrary.h"

#include <memory>
#include <string>

class GameObject;
class Level;
class SoundManager;

class Game {
public:
    static constexpr int kDefaultDifficulty = 2; // 1, 2, 4 or 6

    // Registers itself as the current session; sound may be null (no sound layer: objects get
    // null samples).
    explicit Game(SoundManager* sound);
    // Empties the library, deletes the level, then unregisters.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The session that exists now; null when there is none.
    static Game* Current() { return current_; }

    // A new copy of the object read from "resources\" + file; null when it cannot be had.
    // The caller owns it.
    GameObject* GetObject(const std::string& file);
    ObjectLibrary& GetLibrary() { return library_; }

    int GetDifficulty() const { return difficulty_; }
    void SetDifficulty(int difficulty) { difficulty_ = difficulty; }
    // 0 normal; 1 exploration (no time limits, tougher enemies)
    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }

    Level* GetLevel() const { return level_.get(); }
    // Takes the level over; the previous one is deleted.
    void SetLevel(std::unique_ptr<Level> level);
    SoundManager* GetSound() const { return sound_; }

    // Asks for the session to end: allPlayersDead restarts the level after 5000 ms of game time,
    // otherwise the session returns to the menus after 10 ms. A pending restart is not
    // replaced by a second restart request. The timer itself runs in the session's frame.
    void EndSession(bool allPlayersDead);
    // Asks for the help pop-up with text (an info centre); the session's frame pauses the game
    // and shows the latest text.
    void ShowHelp(const std::string& text);
    const std::string& GetHelpText() const { return helpText_; }
    int GetHelpRequests() const { return helpRequests_; }
    bool IsEndPending() const { return endPending_; }
    bool IsEndRestart() const { return endRestart_; }
    std::uint32_t GetEndDelay() const { return endDelay_; }
    int GetEndRequests() const { return endRequests_; }

private:
    static inline Game* current_ = nullptr;

    SoundManager* sound_ = nullptr; // the application's; not owned
    ObjectLibrary library_;
    std::unique_ptr<Level> level_;
    int difficulty_ = kDefaultDifficulty;
    int mode_ = 0;
    std::uint32_t endDelay_ = 0; // ms; 0 = no timer
    std::uint32_t endStart_ = 0; // game-clock ms
    bool endPending_ = false;
    bool endRestart_ = true;
    int endRequests_ = 0;  // EndSession calls, for the session's own tests
    std::string helpText_; // the last help pop-up asked for
    int helpRequests_ = 0;
};
