// corvanta's five sound effects: ball clicks, a pocket drop, a cushion knock, the cue hit and
// the end-of-game chime. Rendered at the synthesis rate and halved to 22,050 Hz mono.
#pragma once

#include <string>
#include <vector>

inline constexpr int kPoolSampleRate = 22050;

// Whether `name` is one of corvanta's sounds.
bool IsPoolEffect(const std::string& name);
// Samples at kPoolSampleRate, normalised with short fades; empty for an unknown name.
std::vector<float> RenderPoolEffect(const std::string& name);
