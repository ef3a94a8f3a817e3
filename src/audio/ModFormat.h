// The channel tag of 31-sample MOD modules, four characters at byte 1080: which tags are
// accepted, how many channels they give, and how the module player spells them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kModTagOffset = 1080;
constexpr size_t kModHeaderBytes = 1084;  // Title, 31 sample headers, order list and tag.
constexpr int kModMinChannels = 1;
constexpr int kModMaxChannels = 32;  // Modules outside 1 to 32 channels load but never play.

// The channel count of a tag, or -1 when the tag is refused. Tags whose first and third
// characters are M and K give 4; tags whose second or third character is C give the
// number in their leading one or two digits (0 when there are none).
int modTagChannels(const uint8_t tag[4]);

// Writes the spelling the module player understands for `channels` (1 to 32) into `tag`.
void writePlayerModTag(int channels, uint8_t tag[4]);
