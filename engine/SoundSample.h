// One cached sound effect: a decoded SDL_mixer chunk with its volume and on/off copy of the
// manager's switch. Playing only marks the sample; the manager starts it at the end of the
// main-loop turn, so many requests in one turn sound once.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

class SoundSample {
public:
    SoundSample() = default;
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    // Decodes the file (a data-root relative path, backslashes allowed); volume 0..255 is the
    // volume it will play at. False when the file cannot be read or decoded.
    bool Load(const std::string& fileName, int volume);
    // Requests one play at the next SoundManager::Update; false (nothing requested) when the
    // sample did not load or sound effects are off.
    bool Play();

    bool IsLoaded() const { return sample_ != nullptr; }
    bool IsPending() const { return pending_; }
    int GetVolume() const { return volume_; }

private:
    friend class SoundManager;

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };

    std::unique_ptr<Mix_Chunk, ChunkDeleter> sample_; // null when loading failed
    int volume_ = 255;                                // 0..255
    bool enabled_ = true;                             // the manager's switch, copied
    bool pending_ = false;                            // a play was requested since the last update
};

// 0..255 (values outside are held to it) to SDL_mixer's 0..128, rounded.
int MixerVolume(int volume);
