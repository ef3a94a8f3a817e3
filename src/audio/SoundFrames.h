// Where decoded sound frames come from, and the one loop that turns any such source
// into 16-bit mono or stereo samples within the sample budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioFormat.h"
#include "audio/ChannelDownmix.h"

class BudgetHold;

// An open decoder: its layout, the length its headers state (0 when unknown) and its
// frames as interleaved floats at full scale 1.0.
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    int channels = 0;
    int rate = 0;
    uint64_t statedFrames = 0;
    uint64_t fileBytes = 0;          // The size of the file, to judge the stated length by.
    std::vector<ChannelSide> sides;  // Where each channel sits, for mixing down.
    // Reads up to `frames` frames into `out` (frames * channels floats); the frames read,
    // 0 at the end.
    virtual size_t read(float* out, size_t frames) = 0;
};

// The samples of at most `maxFrames` frames of `source`, charged to `hold` as they
// decode; nullopt with `failure` set when they would pass the budget, the rate is below
// `minRate` or memory runs out.
std::optional<PcmBuffer> decodeFrames(FrameSource& source, uint64_t maxFrames, int minRate,
                                      BudgetHold& hold, std::string& failure);
