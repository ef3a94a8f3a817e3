// Decoding of Ogg Vorbis sounds held in memory through libvorbisfile, the reference
// decoder. Ogg streams go to it unless their first page starts an Opus stream, so the
// sound file reader's own Vorbis code (which leaks what damaged headers leave set up,
// and decodes on after a setup header that did not read) is never reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/AudioFormat.h"

class BudgetHold;

// True for an Ogg stream (the sound file reader's test: "OggS" at byte 0) whose first
// page does not hold an Opus header.
bool readsAsOggVorbis(const uint8_t* data, size_t size);

// As `readSoundFile`, for Ogg Vorbis.
std::optional<PcmBuffer> readOggVorbis(const uint8_t* data, size_t size, uint64_t maxFrames,
                                       int minRate, BudgetHold& hold, std::string& failure);
