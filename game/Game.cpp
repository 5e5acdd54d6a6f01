#include "Game.h"

#include "GameClock.h"
#include "GameObject.h"
#include "Level.h"

Game::Game(SoundManager* sound) : sound_(sound), endStart_(GameClock::GameTime())
{
    current_ = this;
}

Game::~Game()
{
    library_.Clear();
    level_.reset();
    if (current_ == this) {
        current_ = nullptr;
    }
}

GameObject* Game::GetObject(const std::string& file)
{
    return library_.Get("resources\\" + file);
}

void Game::SetLevel(std::unique_ptr<Level> level)
{
    level_ = std::move(level);
}

void Game::EndSession(bool allPlayersDead)
{
    ++endRequests_;
    if (allPlayersDead && endDelay_ != 0) {
        return; // the running timer stays
    }
    endDelay_ = allPlayersDead ? 5000 : 10;
    endStart_ = GameClock::GameTime();
    endPending_ = true;
    endRestart_ = allPlayersDead;
}

void Game::ShowHelp(const std::string& text)
{
    helpText_ = text;
    ++helpRequests_;
}
