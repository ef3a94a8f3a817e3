// MOD channel tags.
#include "audio/ModFormat.h"

#include <cstring>

namespace {
// Reads a channel count from a few characters of a tag, and writes a count back in one of three
// fixed spellings.
bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}
}  // namespace

int modTagChannels(const uint8_t tag[4]) {
    if (tag[0] == 'M' && tag[2] == 'K') return 4;
    if (tag[1] != 'C' && tag[2] != 'C') return -1;
    int count = 0;
    // 12CH gives 12; 8CHN gives 8, as the C ends the number.
    for (int i = 0; i < 2 && isDigit(tag[i]); ++i) count = count * 10 + (tag[i] - '0');
    return count;
}

void writePlayerModTag(int channels, uint8_t tag[4]) {
    const auto digit = [](int n) { return static_cast<uint8_t>('0' + n % 10); };
    if (channels == 4) {
        std::memcpy(tag, "M.K.", 4);
    } else if (channels < 10) {
        tag[0] = digit(channels);
        std::memcpy(tag + 1, "CHN", 3);
    } else {
        tag[0] = digit(channels / 10);
        tag[1] = digit(channels);
        std::memcpy(tag + 2, "CH", 2);
    }
}
