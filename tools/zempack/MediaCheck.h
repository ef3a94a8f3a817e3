// What the archive tool says about a sound or music file it stores: the runtime reads
// sounds and modules only when they play, so a file it cannot read is told at packing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Why the runtime cannot play the file stored as `name` (a sound by a .wav or sound
// format ending, music by .mod or a module format ending); empty when it can, or when
// the name is neither a sound's nor a music's.
std::string unplayableReason(const std::string& name, const std::vector<uint8_t>& bytes);
