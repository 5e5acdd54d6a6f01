// RIFF/WAVE writer for corvanta's sounds: mono 16-bit PCM with a plain 16-byte "fmt " chunk
// and one "data" chunk, the layout every WAVE reader takes.
#pragma once

#include <string>
#include <vector>

// Samples in -1..1 (clamped), written at `rate` frames per second.
std::string EncodeWave(const std::vector<float>& samples, int rate);
