// soundgen: synthesises one of the game's sound effects or music tracks as Ogg Vorbis, or one
// of corvanta's effects as WAVE.
//   soundgen NAME OUTPUT.ogg    writes one sound (OUTPUT.wav for corvanta's)
//   soundgen --list             prints every sound: name, channels, frames at 44100 Hz
#include "Effects.h"
#include "Music.h"
#include "OggEncoder.h"
#include "PoolEffects.h"
#include "WaveWriter.h"
#include "WriteReplacing.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "soundgen: %s\n", message.c_str());
    return 1;
}

// A fixed serial per name keeps the output identical between runs.
int SerialFor(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return static_cast<int>(hash & 0x7fffffff);
}

bool Render(const std::string& name, Audio& audio, std::string& error)
{
    for (const EffectRecipe& recipe : EffectRecipes()) {
        if (name == recipe.name) {
            audio = RenderEffect(recipe);
            return true;
        }
    }
    for (const Song& song : Songs()) {
        if (name == song.name) {
            return RenderSong(song, audio, error);
        }
    }
    error = "unknown sound " + name;
    return false;
}

void List()
{
    for (const EffectRecipe& recipe : EffectRecipes()) {
        std::printf("%s 1 %zu\n", recipe.name,
                    static_cast<std::size_t>(recipe.seconds * kSampleRate));
    }
    for (const Song& song : Songs()) {
        std::printf("%s 2 %zu\n", song.name, song.Frames());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        List();
        return 0;
    }
    if (argc != 3) {
        return Fail("usage: soundgen NAME OUTPUT.ogg | soundgen --list");
    }
    const std::string name = argv[1];
    if (IsPoolEffect(name)) {
        std::string error;
        if (!WriteReplacing(argv[2], EncodeWave(RenderPoolEffect(name), kPoolSampleRate), error))
            return Fail(std::string("cannot write ") + argv[2]);
        return 0;
    }
    Audio audio;
    std::string error;
    if (!Render(name, audio, error)) {
        return Fail(error);
    }
    const float quality = audio.channels == 2 ? 0.3f : 0.4f;
    std::string bytes;
    if (!EncodeOggVorbis(audio, quality, SerialFor(name), bytes, error)) {
        return Fail(name + ": " + error);
    }
    if (!WriteReplacing(argv[2], bytes, error)) {
        return Fail(std::string("cannot write ") + argv[2]);
    }
    return 0;
}
