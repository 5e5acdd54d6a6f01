// Sound output over SDL2_mixer: one open mixer device, PCM converted once to the device's format
// with SDL_AudioCVT and kept as a mixer chunk, and one fixed mixer channel per sound so a replay
// restarts that sound instead of stacking copies. Nothing here can be "lost" as DirectSound
// buffers could, so callers never refill.
#pragma once

#include "WaveReader.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// round(128 * 10^(v / 2000)) for v in hundredths of a decibel (0 = full, negative = softer),
// clamped to the mixer's 0..128.
int MixerVolumeFromHundredthsOfDecibel(int hundredths);

// The opened mixer; at most one exists. Opening can fail (no sound card, no server): the game
// then runs silent.
class AudioDevice {
public:
    AudioDevice(int frequency, int channels, int chunkBytes);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; } // why it did not open
    int Frequency() const { return frequency_; }
    SDL_AudioFormat Format() const { return format_; }
    int Channels() const { return channels_; }

    // A mixer channel of its own for one buffer of a sound; -1 when the device is closed.
    int AllocateChannel();

private:
    bool subsystemStarted_ = false;
    bool open_ = false;
    std::string error_;
    int frequency_ = 0;
    SDL_AudioFormat format_ = 0;
    int channels_ = 0;
    int allocatedChannels_ = 0;
};

// PCM samples in the device's format, playable on a mixer channel. The chunk points into our own
// buffer, freed after the chunk (freeing the chunk halts the channels playing it).
class MixerChunk {
public:
    // Converts 8-bit unsigned or 16-bit signed little-endian PCM. Null with errorText on failure.
    static std::unique_ptr<MixerChunk> FromPcm(const AudioDevice& device, const WaveFormat& format,
                                               std::span<const std::uint8_t> pcm,
                                               std::string& errorText);
    ~MixerChunk();
    MixerChunk(const MixerChunk&) = delete;
    MixerChunk& operator=(const MixerChunk&) = delete;

    // Starts the chunk from its beginning on the channel, replacing whatever played there.
    bool PlayOn(int channel, int mixerVolume) const;
    std::size_t ByteCount() const { return samples_.size(); }

private:
    explicit MixerChunk(std::vector<std::uint8_t> samples);

    std::vector<std::uint8_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
};

bool IsChannelPlaying(int channel);
void HaltChannel(int channel);
// Number of mixer channels playing now.
int PlayingChannelCount();

} // namespace platform
