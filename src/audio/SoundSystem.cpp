// Output of the sound system: the device's pull runs the mixer; without a device the
// pump pulls exactly the frames the clock's elapsed milliseconds correspond to, keeping
// the fraction, so a headless run's audio neither drifts nor depends on the machine.
#include "audio/SoundSystem.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "common/Clock.h"
#include "common/UserMessage.h"

namespace {
// The largest block the pump mixes at once. open() sizes pumpBuffer_ for it, so the two uses must
// stay in step.
constexpr size_t kPumpBlockFrames = 4096;
}  // namespace

void SoundSystem::setOutput(AudioDevice* device, const std::string& wavPath) {
    device_ = device;
    wavPath_ = wavPath;
}

SampleLayout SoundSystem::soundLayout() const {
    return isOpen() ? mixer_.format().layout : SampleLayout{};
}

// Starts from a closed state, so it can be called again to change the format. After the mixer,
// either the pump buffer or the device is set up, and a failure there closes everything again.
bool SoundSystem::open(int frequency, int bits, bool stereo, int musicChannels, int soundChannels) {
    close();
    OutputFormat format;
    format.layout = SampleLayout{frequency, stereo ? 2 : 1};
    format.bits = bits;
    if (!mixer_.open(format, musicChannels, soundChannels)) return false;
    if (!wavPath_.empty() && !wavFile_.open(wavPath_, format))
        tellFailure(ExitCode::BadRequest, "cannot write audio to %s", wavPath_.c_str());
    if (!device_) {
        try {
            pumpBuffer_.resize(kPumpBlockFrames * format.frameBytes());
        } catch (const std::bad_alloc&) {
            close();
            return false;
        }
        // Counting starts here, so the first pump does not render the time before opening.
        lastPumpMs_ = millisecondClock();
        pendingThousandths_ = 0;
        return true;
    }
    // The mixer and the capture file are opened first because the pull uses both.
    if (!device_->open(format, &SoundSystem::pullFromDevice, this)) {
        close();
        return false;
    }
    // Set only on success, so close() never closes a device that did not open.
    deviceOpen_ = true;
    return true;
}

void SoundSystem::pullFromDevice(void* user, uint8_t* stream, size_t bytes) {
    auto* self = static_cast<SoundSystem*>(user);
    self->mixer_.mix(stream, bytes / self->mixer_.format().frameBytes());
    self->wavFile_.append(stream, bytes);
}

void SoundSystem::close() {
    if (deviceOpen_) {
        // Returns once the pull has finished, so nothing mixes or writes after this.
        device_->close();
        deviceOpen_ = false;
    }
    mixer_.close();
    // Lets the pump run again after the next open.
    outsideOutput_ = false;
    wavFile_.close();
    pumpBuffer_.clear();
    pumpBuffer_.shrink_to_fit();
}

void SoundSystem::mixOut(uint8_t* stream, size_t bytes) {
    if (!isOpen()) {
        std::fill(stream, stream + bytes, uint8_t{0});
        return;
    }
    // From here until close() the pump stands down; otherwise both would advance the mixer.
    outsideOutput_ = true;
    mixer_.mix(stream, bytes / mixer_.format().frameBytes());
    wavFile_.append(stream, bytes);
}

void SoundSystem::pump() {
    if (device_ || outsideOutput_ || !isOpen() || pumpBuffer_.empty()) return;
    const uint32_t now = millisecondClock();
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 4 is 10 ms.
    const uint32_t elapsed = now - lastPumpMs_;
    lastPumpMs_ = now;
    const OutputFormat& format = mixer_.format();
    // Counts thousandths of a frame: at 44100 Hz, 16 ms adds 705600, which gives 705 frames and
    // carries 600 over to the next pump.
    pendingThousandths_ +=
        static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(format.layout.frequency);
    uint64_t frames = pendingThousandths_ / 1000;
    pendingThousandths_ %= 1000;
    // A long gap is mixed in pieces that fit the buffer: 10000 frames go as 4096, 4096 and 1808.
    while (frames > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, kPumpBlockFrames));
        mixer_.mix(pumpBuffer_.data(), n);
        wavFile_.append(pumpBuffer_.data(), n * format.frameBytes());
        frames -= n;
    }
}
