// Encodes float samples as Ogg Vorbis with libvorbisenc. The quality and the stream serial
// number are fixed by the caller, so the same samples always give the same bytes.
#pragma once

#include "Synth.h"

#include <string>

// Quality -0.1..1; returns false with a message in error when the encoder refuses the setup.
bool EncodeOggVorbis(const Audio& audio, float quality, int serial, std::string& bytes,
                     std::string& error);
