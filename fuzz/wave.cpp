// Feeds arbitrary bytes to the WAVE reader: it must refuse or describe samples that lie inside
// the input, never read past it.
#include "WaveReader.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::WaveParse parse = platform::ParseWave(std::span(data, size));
    if (parse.ok) {
        const std::size_t frame =
            static_cast<std::size_t>(parse.format.channels) * (parse.format.bitsPerSample / 8u);
        if (parse.dataOffset > size || parse.dataSize > size - parse.dataOffset || frame == 0 ||
            parse.dataSize % frame != 0)
            std::abort();
        // Touch every sample byte so the sanitizer sees any bad range.
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0; i < parse.dataSize; ++i)
            sum = static_cast<std::uint8_t>(sum + data[parse.dataOffset + i]);
    }
    return 0;
}
