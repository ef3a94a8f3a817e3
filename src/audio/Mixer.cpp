// The mixing core. Voices are summed in 32-bit as sample * volume, then divided by the
// full volume and limited once per output frame, so loud sums are turned down instead
// of clipping or wrapping. Module players are libxmp contexts, one per music channel,
// made at open; they mix with headroom, at half their usual level, and the music is
// brought back up here to a little below it, where the limiter can catch its peaks.
#include "audio/Mixer.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "audio/Module.h"
#include "audio/PcmConvert.h"
#include "audio/Sound.h"

struct Mixer::Channel {
    enum class State { Free, Reserved, Playing };
    bool music = false;
    State state = State::Free;
    bool paused = false;
    bool loop = false;
    int volume = kMaxVolume;
    // Sound channels: the voice's samples and its next frame.
    std::shared_ptr<const PcmBuffer> samples;
    size_t position = 0;
    bool wrapped = false;  // A looping voice past its first wrap plays the seam's head.
    // Music channels: the player, and whether it holds a module and has started it.
    xmp_context player = nullptr;
    bool moduleLoaded = false;
    bool playerStarted = false;
};

namespace {
// Ends playback before releasing the module, the reverse of loading and starting. Clearing both
// flags makes a second call harmless.
void unloadPlayer(xmp_context player, bool& loaded, bool& started) {
    if (started) xmp_end_player(player);
    if (loaded) xmp_release_module(player);
    started = false;
    loaded = false;
}

// The module players' output is multiplied by 8/5 (+4.1 dB): with their headroom of
// 6 dB, music plays 1.9 dB below what the players give without it.
constexpr int32_t kMusicGainNumerator = 8;
constexpr int32_t kMusicGainDenominator = 5;
}  // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() {
    close();
}

bool Mixer::open(const OutputFormat& format, int musicChannels, int soundChannels) {
    close();
    const SampleLayout& layout = format.layout;
    if (layout.frequency < kMinFrequency || layout.frequency > kMaxFrequency) return false;
    if (layout.channels != 1 && layout.channels != 2) return false;
    if (format.bits != 8 && format.bits != 16) return false;
    if (musicChannels < 0 || musicChannels > kMaxChannelsPerKind) return false;
    if (soundChannels < 0 || soundChannels > kMaxChannelsPerKind) return false;

    std::vector<Channel> channels;
    try {
        channels.resize(static_cast<size_t>(soundChannels + musicChannels));
        accumulator_.assign(kBlockFrames * 2, 0);
        musicBlock_.assign(kBlockFrames * 2, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool playersMade = true;
    for (size_t i = static_cast<size_t>(soundChannels); i < channels.size(); ++i) {
        channels[i].music = true;
        channels[i].player = xmp_create_context();
        playersMade = playersMade && channels[i].player != nullptr;
    }
    if (!playersMade) {
        for (Channel& c : channels)
            if (c.player) xmp_free_context(c.player);
        return false;
    }

    std::lock_guard lock(mutex_);
    channels_ = std::move(channels);
    format_ = format;
    limiter_.reset(layout.frequency);
    soundChannels_ = soundChannels;
    musicChannels_ = musicChannels;
    open_ = true;
    return true;
}

void Mixer::close() {
    std::vector<Channel> channels;
    {
        std::lock_guard lock(mutex_);
        if (!open_) return;
        open_ = false;
        // Taking the channels out under the lock lets the players be freed after it is released,
        // without holding up mix.
        channels = std::move(channels_);
        channels_.clear();
        soundChannels_ = 0;
        musicChannels_ = 0;
    }
    // No mix can reach the players any more.
    for (Channel& c : channels) {
        if (!c.player) continue;
        unloadPlayer(c.player, c.moduleLoaded, c.playerStarted);
        xmp_free_context(c.player);
    }
}

// The caller holds the lock. kNoChannel is negative and so gives null, as does every handle after
// close.
Mixer::Channel* Mixer::channelAt(ChannelHandle handle) const {
    if (handle < 0 || static_cast<size_t>(handle) >= channels_.size()) return nullptr;
    return const_cast<Channel*>(&channels_[static_cast<size_t>(handle)]);
}

// Takes the lowest free channel of the kind, with the lock held by the caller. The caller must
// then move it on from Reserved, since stop and the mix both pass over that state.
ChannelHandle Mixer::reserveFree(bool music) {
    const int first = music ? soundChannels_ : 0;
    const int end = music ? soundChannels_ + musicChannels_ : soundChannels_;
    for (int i = first; i < end; ++i) {
        Channel& c = channels_[static_cast<size_t>(i)];
        if (c.state == Channel::State::Free) {
            c.state = Channel::State::Reserved;
            return i;
        }
    }
    return kNoChannel;
}

ChannelHandle Mixer::play(const Sound& sound) {
    if (!open_ || !sound.isLoaded()) return kNoChannel;
    std::shared_ptr<const PcmBuffer> samples = sound.samples();
    if (!(samples->layout == format_.layout)) {
        // Loaded for another output layout: convert for this play.
        samples = convertPcm(*samples, format_.layout);
        if (!samples) return kNoChannel;
    }
    std::lock_guard lock(mutex_);
    const ChannelHandle handle = reserveFree(false);
    if (handle == kNoChannel) return kNoChannel;
    Channel& c = channels_[static_cast<size_t>(handle)];
    c.samples = std::move(samples);
    c.position = 0;
    c.wrapped = false;
    c.loop = sound.loop();
    c.volume = kMaxVolume;
    c.paused = false;
    c.state = Channel::State::Playing;
    return handle;
}

ChannelHandle Mixer::play(const Module& module) {
    if (!open_ || !module.playable()) return kNoChannel;
    const int rate = format_.layout.frequency;
    if (rate < XMP_MIN_SRATE || rate > XMP_MAX_SRATE) return kNoChannel;
    ChannelHandle handle;
    xmp_context player;
    Channel* channel;
    {
        std::lock_guard lock(mutex_);
        handle = reserveFree(true);
        if (handle == kNoChannel) return kNoChannel;
        channel = &channels_[static_cast<size_t>(handle)];
        player = channel->player;
    }
    // A reserved channel is skipped by the mix, so its player is ours until it plays.
    // Only this thread opens, closes or reserves, so `channel` stays put meanwhile.
    unloadPlayer(player, channel->moduleLoaded, channel->playerStarted);
    const std::vector<uint8_t>& bytes = module.bytes();
    channel->moduleLoaded =
        xmp_load_module_from_memory(player, bytes.data(), static_cast<long>(bytes.size())) == 0;
    if (channel->moduleLoaded) {
        const int flags = format_.layout.channels == 1 ? XMP_FORMAT_MONO : 0;
        channel->playerStarted = xmp_start_player(player, rate, flags) == 0;
        if (channel->playerStarted) xmp_set_player(player, XMP_PLAYER_AMP, 0);
    }
    const bool ready = channel->playerStarted;
    if (!ready) unloadPlayer(player, channel->moduleLoaded, channel->playerStarted);

    std::lock_guard lock(mutex_);
    channel->paused = false;
    channel->loop = module.loop();
    channel->volume = kMaxVolume;
    channel->state = ready ? Channel::State::Playing : Channel::State::Free;
    return ready ? handle : kNoChannel;
}

// A paused voice stays Playing, so it keeps its place and its channel cannot be reused. The handle
// names the channel, so this acts on whichever voice holds it now.
void Mixer::pause(ChannelHandle handle) {
    std::lock_guard lock(mutex_);
    if (Channel* c = channelAt(handle); c && c->state == Channel::State::Playing) c->paused = true;
}

void Mixer::resume(ChannelHandle handle) {
    std::lock_guard lock(mutex_);
    if (Channel* c = channelAt(handle); c && c->state == Channel::State::Playing) c->paused = false;
}

void Mixer::stop(ChannelHandle handle) {
    std::lock_guard lock(mutex_);
    Channel* c = channelAt(handle);
    if (!c || c->state != Channel::State::Playing) return;
    // A music channel keeps its module loaded; the next play on it or close unloads it.
    c->state = Channel::State::Free;
    c->paused = false;
    c->samples.reset();
}

int Mixer::volume(ChannelHandle handle) const {
    std::lock_guard lock(mutex_);
    const Channel* c = channelAt(handle);
    return c ? c->volume : 0;
}

void Mixer::setVolume(ChannelHandle handle, int volume) {
    std::lock_guard lock(mutex_);
    if (Channel* c = channelAt(handle)) c->volume = std::clamp(volume, 0, kMaxVolume);
}

bool Mixer::isBusy(ChannelHandle handle) const {
    std::lock_guard lock(mutex_);
    const Channel* c = channelAt(handle);
    return c && c->state == Channel::State::Playing;
}

void Mixer::stopKind(bool music) {
    std::lock_guard lock(mutex_);
    for (Channel& c : channels_) {
        if (c.music != music || c.state != Channel::State::Playing) continue;
        c.state = Channel::State::Free;
        c.paused = false;
        c.samples.reset();
    }
}

void Mixer::stopAllSounds() {
    stopKind(false);
}
void Mixer::stopAllMusics() {
    stopKind(true);
}

// The lock is held for the whole request, which is cut into blocks the buffers can hold: 1200
// frames become 512, 512 and 176.
void Mixer::mix(void* out, size_t frames) {
    std::lock_guard lock(mutex_);
    if (!open_ || !out) return;
    uint8_t* bytes = static_cast<uint8_t*>(out);
    const size_t frameBytes = format_.frameBytes();
    while (frames > 0) {
        const size_t n = std::min(frames, kBlockFrames);
        mixBlock(bytes, n);
        bytes += n * frameBytes;
        frames -= n;
    }
}

void Mixer::mixBlock(uint8_t* out, size_t frames) {
    const size_t samples = frames * static_cast<size_t>(format_.layout.channels);
    std::fill_n(accumulator_.begin(), samples, 0);
    for (Channel& c : channels_) {
        if (c.state != Channel::State::Playing || c.paused) continue;
        if (c.music)
            addMusic(c, frames);
        else
            addSound(c, frames);
    }
    int16_t* mixed = musicBlock_.data();
    limiter_.apply(accumulator_.data(), frames, format_.layout.channels, kMaxVolume, mixed);
    if (format_.bits == 16) {
        std::memcpy(out, mixed, samples * sizeof(int16_t));
    } else {
        for (size_t i = 0; i < samples; ++i) out[i] = static_cast<uint8_t>((mixed[i] >> 8) + 128);
    }
}

void Mixer::addSound(Channel& c, size_t frames) {
    const PcmBuffer& pcm = *c.samples;
    const size_t total = pcm.frames();
    const size_t width = static_cast<size_t>(format_.layout.channels);
    const int32_t volume = c.volume;
    // A looping voice plays the seam's tail before each wrap and its head after one.
    const size_t seam = c.loop ? std::min(pcm.seamFrames(), total / 2) : 0;
    size_t done = 0;
    while (done < frames && total > 0) {
        if (c.position >= total) {
            if (!c.loop) break;
            c.position = 0;
            c.wrapped = true;
        }
        const int16_t* src = pcm.samples.data() + c.position * width;
        size_t end = total - seam;
        if (seam > 0 && c.position >= total - seam) {
            src = pcm.loopTail.data() + (c.position - (total - seam)) * width;
            end = total;
        } else if (seam > 0 && c.wrapped && c.position < seam) {
            src = pcm.loopHead.data() + c.position * width;
            end = seam;
        }
        const size_t run = std::min(frames - done, end - c.position);
        int32_t* dst = accumulator_.data() + done * width;
        for (size_t i = 0; i < run * width; ++i) dst[i] += src[i] * volume;
        done += run;
        c.position += run;
    }
    // A one-shot voice frees its channel as soon as its last frame is mixed.
    if (total == 0 || (!c.loop && c.position >= total)) {
        c.state = Channel::State::Free;
        c.samples.reset();
    }
}

void Mixer::addMusic(Channel& c, size_t frames) {
    const size_t samples = frames * static_cast<size_t>(format_.layout.channels);
    const int bytes = static_cast<int>(samples * sizeof(int16_t));
    // The player counts passes: 1 ends after the first, 0 repeats for ever.
    if (xmp_play_buffer(c.player, musicBlock_.data(), bytes, c.loop ? 0 : 1) != 0) {
        c.state = Channel::State::Free;  // The module stays loaded until the next play.
        return;
    }
    const int32_t volume = c.volume * kMusicGainNumerator;
    for (size_t i = 0; i < samples; ++i)
        accumulator_[i] += musicBlock_[i] * volume / kMusicGainDenominator;
}
