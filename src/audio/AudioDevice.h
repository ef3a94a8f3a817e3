// The sound output seam: a platform's device that plays the mix, pulling it from a
// thread of its own. Without a device the sound system consumes the mix at the pace of
// the active clock instead (or the platform pulls it itself, as a browser's audio does).
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/AudioFormat.h"

class AudioDevice {
  public:
    // Fills `out` with the next `bytes` of the mix; called from the device's thread.
    using Pull = void (*)(void* user, uint8_t* out, size_t bytes);

    virtual ~AudioDevice() = default;
    // Starts playing `format`, calling `pull` for every buffer; false when the device does
    // not open (it then never calls).
    virtual bool open(const OutputFormat& format, Pull pull, void* user) = 0;
    // Stops; returns once `pull` has run for the last time.
    virtual void close() = 0;
};
