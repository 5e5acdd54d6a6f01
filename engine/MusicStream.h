// One streamed music file over SDL2_mixer's single music slot, looping until stopped. The
// volume is kept by the stream and applied when it plays; stopping or changing the volume of a
// stream touches the mixer only while that stream is the one playing.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <string>

class MusicStream {
public:
    // Opens the file (data-root relative, backslashes allowed) without playing it. A file that
    // does not open, or no open audio device, leaves a stream object without a stream.
    explicit MusicStream(const std::string& fileName);
    // Close.
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts the stream looping at its volume: 0 (the channel) or -1 without a stream or when
    // the mixer refuses it.
    int Play();
    // Halts the music when it is this stream's; the stream stays open. False without a stream.
    bool Stop();
    // 0..255; applied at once when this stream is playing, else at the next Play.
    void SetVolume(int volume);
    // Stops and frees the stream.
    void Close();

    bool IsOpen() const { return stream_ != nullptr; }
    int GetLength() const { return length_; }                 // ms; 0 without a stream
    std::uint32_t GetStartTime() const { return startTime_; } // KSystem::Milliseconds at Play
    int GetChannel() const { return channel_; }               // -1 before the first play
    int GetVolume() const { return volume_; }

private:
    bool IsPlayingThis() const { return current_ == this; }

    // The stream that owns the mixer's one music slot; null when none of ours plays.
    static inline const MusicStream* current_ = nullptr;

    Mix_Music* stream_ = nullptr;
    int length_ = 0;
    std::uint32_t startTime_ = 0;
    int channel_ = -1;
    int volume_ = 255;
};
