/*
 * Opens one SDL_mixer device, converts PCM sounds to its format, and plays each sound on a channel
 * handed out by AllocateChannel. AudioDevice records in two flags how far opening got, so its
 * destructor undoes only those steps. MixerChunk owns the converted bytes that its mixer chunk
 * points into. IsChannelPlaying and HaltChannel ignore channel -1, while PlayingChannelCount asks
 * about all channels.
 */
#include "AudioOutput.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Far above the game's short effects; keeps a converted buffer's size well inside int.
constexpr std::size_t MaxConvertedBytes = 256u * 1024u * 1024u;

} // namespace

int MixerVolumeFromHundredthsOfDecibel(int hundredths)
{
    if (hundredths >= 0)
        return MIX_MAX_VOLUME;
    // The amplitude factor is 10^(dB/20). Example: -600 (-6 dB) gives 128 x 10^-0.3 = 64.2, so 64.
    // Very low values round to 0.
    const double volume = std::round(MIX_MAX_VOLUME * std::pow(10.0, hundredths / 2000.0));
    return volume < 0.0 ? 0 : static_cast<int>(volume);
}

AudioDevice::AudioDevice(int frequency, int channels, int chunkBytes)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, chunkBytes) != 0) {
        error_ = Mix_GetError();
        return;
    }
    open_ = true;
    Uint16 format = 0;
    // The device may not grant the requested spec, so conversion targets what it reports.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    format_ = format;
    // Mix_OpenAudio starts with eight channels of its own choosing; we hand ours out explicitly.
    Mix_AllocateChannels(0);
}

AudioDevice::~AudioDevice()
{
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystemStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::AllocateChannel()
{
    if (!open_)
        return -1;
    // Channels grow one at a time from the zero set in the constructor: the first call makes 1
    // channel and returns 0.
    ++allocatedChannels_;
    Mix_AllocateChannels(allocatedChannels_);
    return allocatedChannels_ - 1;
}

std::unique_ptr<MixerChunk> MixerChunk::FromPcm(const AudioDevice& device, const WaveFormat& format,
                                                std::span<const std::uint8_t> pcm,
                                                std::string& errorText)
{
    if (!device.IsOpen()) {
        errorText = "no audio device";
        return nullptr;
    }
    // Any width other than 8 bits is read as 16-bit little-endian.
    const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels),
                                        static_cast<int>(format.samplesPerSecond), device.Format(),
                                        static_cast<Uint8>(device.Channels()), device.Frequency());
    if (built < 0) {
        errorText = SDL_GetError();
        return nullptr;
    }
    // SDL_ConvertAudio works in place and may need len_mult times the input. The check divides
    // rather than multiplies so the size cannot overflow, and the length must fit in int for
    // cvt.len.
    const std::size_t multiplier = static_cast<std::size_t>(cvt.len_mult < 1 ? 1 : cvt.len_mult);
    if (pcm.size() > MaxConvertedBytes / multiplier ||
        pcm.size() > static_cast<std::size_t>(INT_MAX)) {
        errorText = "sound too long";
        return nullptr;
    }
    std::vector<std::uint8_t> buffer(pcm.size() * multiplier);
    std::memcpy(buffer.data(), pcm.data(), pcm.size());
    // SDL_BuildAudioCVT returns 1 when a conversion is needed and 0 when the formats already
    // match, in which case the bytes are kept as they are.
    if (built == 1) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(pcm.size());
        if (SDL_ConvertAudio(&cvt) != 0) {
            errorText = SDL_GetError();
            return nullptr;
        }
        // Shrinks the buffer to the length the conversion produced.
        buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        buffer.resize(pcm.size());
    }
    std::unique_ptr<MixerChunk> chunk(new MixerChunk(std::move(buffer)));
    if (chunk->chunk_ == nullptr) {
        errorText = Mix_GetError();
        return nullptr;
    }
    return chunk;
}

MixerChunk::MixerChunk(std::vector<std::uint8_t> samples) : samples_(std::move(samples))
{
    // Mix_QuickLoad_RAW does not copy, so samples_ must outlive chunk_; an empty buffer gets no
    // chunk.
    if (!samples_.empty())
        chunk_ = Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()));
}

MixerChunk::~MixerChunk()
{
    // Members are destroyed after this body, so the chunk is freed before the samples it points
    // into.
    if (chunk_ != nullptr)
        Mix_FreeChunk(chunk_);
}

bool MixerChunk::PlayOn(int channel, int mixerVolume) const
{
    if (chunk_ == nullptr || channel < 0)
        return false;
    Mix_Volume(channel, mixerVolume);
    // Volume is set first so the sound starts at it. With 0 loops the chunk plays once, and
    // success means it landed on the requested channel.
    return Mix_PlayChannel(channel, chunk_, 0) == channel;
}

bool IsChannelPlaying(int channel)
{
    // Without the check, -1 would ask whether any channel is playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void HaltChannel(int channel)
{
    // Without the check, -1 would halt every channel.
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

int PlayingChannelCount()
{
    return Mix_Playing(-1);
}

} // namespace platform
