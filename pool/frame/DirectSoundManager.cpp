/*
 * Owns the one audio device and builds SoundBuffers from WAVE data. Initialize must succeed first.
 * Both create paths load a WaveFile and end in MakeSound, which converts the samples into a mixer
 * chunk for the device and gives it the requested number of mixer channels. Failures return a
 * result code, and only read or conversion errors are logged.
 */
#include "DirectSoundManager.h"

#include "DebugLog.h"
#include "Folders.h"
#include "WaveFile.h"

#include <optional>

namespace {

// Small enough for short effects to start promptly, large enough not to stutter.
constexpr int MixerChunkBytes = 1024;

// The game never asks for more than a few buffers of one sound.
constexpr std::uint32_t MaxBufferCount = 16;

} // namespace

DirectSoundManager::~DirectSoundManager() = default;

HResult DirectSoundManager::Initialize(int channels, int samplesPerSecond, int)
{
    // The old device goes first, so a failed Initialize leaves IsOpen false and later creates
    // answer ResultNotInitialized.
    device_.reset();
    auto device =
        std::make_unique<platform::AudioDevice>(samplesPerSecond, channels, MixerChunkBytes);
    if (!device->IsOpen()) {
        DebugLog("No audio device (" + device->Error() + "); playing without sound");
        return ResultFail;
    }
    device_ = std::move(device);
    return ResultOk;
}

HResult DirectSoundManager::CreateSound(std::unique_ptr<SoundBuffer>& out, const std::string& name,
                                        std::uint32_t bufferCount)
{
    if (!IsOpen())
        return ResultNotInitialized;
    if (name.empty() || bufferCount == 0)
        return ResultInvalidArgument;
    WaveFile wave;
    const std::optional<std::filesystem::path> found = platform::FindDataFile(name);
    if (!found)
        return ResultFail; // a missing sound is not reported, only absent
    if (Failed(wave.Open(name))) {
        DebugLog("Sound " + name + ": " + wave.Error());
        return ResultFail;
    }
    return MakeSound(out, wave, name, bufferCount);
}

HResult DirectSoundManager::CreateSoundFromMemory(std::unique_ptr<SoundBuffer>& out,
                                                  std::vector<std::uint8_t> bytes,
                                                  const std::string& name,
                                                  std::uint32_t bufferCount)
{
    if (!IsOpen())
        return ResultNotInitialized;
    // The name here serves only the log lines, so an empty one is accepted.
    if (bufferCount == 0)
        return ResultInvalidArgument;
    WaveFile wave;
    if (Failed(wave.OpenFromMemory(std::move(bytes)))) {
        DebugLog("Sound " + name + ": " + wave.Error());
        return ResultFail;
    }
    return MakeSound(out, wave, name, bufferCount);
}

HResult DirectSoundManager::MakeSound(std::unique_ptr<SoundBuffer>& out, WaveFile& wave,
                                      const std::string& name, std::uint32_t bufferCount)
{
    if (wave.GetSize() == 0)
        return ResultFail;
    // Checked after the file is parsed, so an oversized count still costs the load.
    if (bufferCount > MaxBufferCount)
        return ResultInvalidArgument;
    std::string error;
    std::unique_ptr<platform::MixerChunk> chunk =
        platform::MixerChunk::FromPcm(*device_, wave.Format(), wave.Samples(), error);
    if (!chunk) {
        DebugLog("Sound " + name + ": " + error);
        return ResultFail;
    }
    // One channel taken from the device per requested buffer, handed to the sound with the chunk
    // and the byte size.
    std::vector<int> channels;
    for (std::uint32_t i = 0; i < bufferCount; ++i)
        channels.push_back(device_->AllocateChannel());
    out = std::make_unique<SoundBuffer>(std::move(chunk), std::move(channels), wave.GetSize());
    return ResultOk;
}
