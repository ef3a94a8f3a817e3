// The sound and music tables of the script host: sounds and musics by index, each slot
// with the channel its object was last played on, and the operations the sound and
// music script functions perform on them.
#pragma once

#include <optional>
#include <vector>

#include "audio/ArchiveSound.h"
#include "audio/Mixer.h"
#include "binding/IndexTable.h"

class SoundSystem;

// The texts of one kind of table.
struct AudioTexts {
    const char* kind;       // "sound" or "music", for the person running the game.
    const char* extension;  // Appended (after a full stop) unless the name already ends so.
    // Other endings (without the full stop, lower case) whose names are looked up as they
    // are before the extension is appended; null-terminated.
    const char* const* ownNames;
    MessagePair loadOutOfRange, growth, loaded, cannotLoad, play, playNotLoaded, pauseNotLoaded,
        resumeNotLoaded, stopNotLoaded, volumeNotLoaded, destroyOutOfRange;
};

// Objects by index and, in step with them, each slot's recorded channel. The channel
// is kept when its voice ends: a later play may reuse that channel.
template <class T, int N>
struct PlayTable {
    using Object = T;
    IndexTable<T, N> objects;
    std::vector<ChannelHandle> channels;

    ChannelHandle channelOf(int index) const {
        return objects.isUsed(index) && static_cast<size_t>(index) < channels.size()
                   ? channels[static_cast<size_t>(index)]
                   : kNoChannel;
    }
};

class AudioTables {
  public:
    enum class Kind { Sound, Music };
    enum class ChannelOp { Pause, Resume, Stop };
    static constexpr int kSoundLimit = 500;
    static constexpr int kMusicLimit = 50;

    static const AudioTexts& texts(Kind kind);

    // The lowest unloaded index, or the limit when all are loaded.
    int automaticIndex(Kind kind) const;
    // Loads `name` (".wav" or ".mod" appended as needed; a name with an ending of another
    // format it reads is looked up as it is first) into the slot; the index, or nullopt
    // after reporting why not.
    std::optional<int> load(Kind kind, int index, const char* name, SoundSystem* system);
    // Plays a loaded slot once or looping and records the channel it got (or none);
    // false after reporting a slot that is not loaded.
    bool play(Kind kind, int index, bool loop, SoundSystem* system);
    // Applies the operation to a loaded slot's recorded channel, if it has one.
    bool channelOp(Kind kind, ChannelOp op, int index, SoundSystem* system);
    // The recorded channel's volume (0 without one); nullopt for a slot not loaded.
    std::optional<int> volume(Kind kind, int index, SoundSystem* system);
    // Sets the recorded channel's volume, clamped to 0 to 64; false for a slot not loaded.
    bool setVolume(Kind kind, int index, int volume, SoundSystem* system);
    // Frees a loaded slot after stopping its channel; false only out of range.
    bool destroy(Kind kind, int index, SoundSystem* system);

    // Destroys every sound, then every music, in index order, and frees the lists.
    void destroyAll(SoundSystem* system);

    const PlayTable<ArchiveSound, kSoundLimit>& sounds() const { return sounds_; }
    const PlayTable<ArchiveMusic, kMusicLimit>& musics() const { return musics_; }

  private:
    template <class F>
    decltype(auto) withTable(Kind kind, F&& f);

    PlayTable<ArchiveSound, kSoundLimit> sounds_;
    PlayTable<ArchiveMusic, kMusicLimit> musics_;
};
