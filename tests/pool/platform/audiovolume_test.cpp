/*
 * Mixer volume runs from 0 to 128; gains at or above 0 give 128, and -10000 hundredths gives 0.
 */
#include "AudioOutput.h"

#include <gtest/gtest.h>

TEST(AudioOutput, VolumeInHundredthsOfADecibel)
{
    const struct {
        int hundredths;
        int volume;
    } cases[] = {{0, 128}, {-1250, 30}, {-1666, 19}, {-2000, 13}, {-10000, 0}, {500, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::MixerVolumeFromHundredthsOfDecibel(c.hundredths), c.volume)
            << c.hundredths;
}
