// The slot work behind the sound and music script functions, written once for both
// tables: the kind picks the table, its texts and the object it makes.
#include "audio/AudioTables.h"

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "audio/AudioNames.h"
#include "audio/SoundSystem.h"
#include "binding/Report.h"
#include "common/UserMessage.h"

namespace {
// Carries out loading, playing, channel control, volume and destruction for numbered sounds and
// musics with one set of code. The operations take their texts by kind and mostly run a generic
// lambda on the matching PlayTable through withTable. A load checks the index, grows the table,
// empties the slot and tries the candidate entries; the object enters the slot only once its bytes
// are accepted. A play records its channel beside the object, and later pause, resume, stop and
// volume calls act through that record. The sound system may be null: slots still load and play
// reports success, but no channel is recorded.
const AudioTexts kSoundTexts = {
    "sound",
    "wav",
    kSoundFileEndings,
    {"LOADSOUND: OUTBOUND SOUND INDEX %d - MAX: %d",
     "ERR|LOADSOUND: OUTBOUND SOUND INDEX %d - MAX: %d"},
    {"REALLOCATE SOUNDS FROM %d TO %d", "INF||REALLOCATE SOUNDS FROM %d TO %d"},
    {"LOADED SOUND %d - %s", "INF||LOADED SOUND %d - %s"},
    {"CANNOT LOAD SOUND %d", "ERR||CANNOT LOAD SOUND %d"},
    {"PLAY SOUND: %d", "INF||PLAY SOUND: %d"},
    {"TRYING TO PLAY A SOUND NOT LOADED! %d", "ERR||TRYING TO PLAY A SOUND NOT LOADED! %d"},
    {"TRYING TO PAUSE A SOUND NOT LOADED! %d", "ERR||TRYING TO PAUSE A SOUND NOT LOADED! %d"},
    {"TRYING TO RESUME A SOUND NOT LOADED! %d", "ERR||TRYING TO RESUME A SOUND NOT LOADED! %d"},
    {"TRYING TO STOP A SOUND NOT LOADED! %d", "ERR||TRYING TO STOP A SOUND NOT LOADED! %d"},
    {"TRYING TO SOUNDVOLUME A SOUND NOT LOADED! %d",
     "ERR||TRYING TO SOUNDVOLUME A SOUND NOT LOADED! %d"},
    {"DESTROYSOUND: OUTBOUND SOUNDS INDEX %d - MAX: %d",
     "ERR||DESTROYSOUND: OUTBOUND SOUNDS INDEX %d - MAX: %d"},
};

// Filled by position, so the pairs must keep the member order of AudioTexts: they all have the
// same type, and two swapped ones would still compile.
const AudioTexts kMusicTexts = {
    "music",
    "mod",
    kModuleFileEndings,
    {"LOADMUSIC: OUTBOUND MUSIC INDEX %d - MAX: %d",
     "ERR|LOADMUSIC: OUTBOUND MUSIC INDEX %d - MAX: %d"},
    {"REALLOCATE MUSICS FROM %d TO %d", "INF||REALLOCATE MUSICS FROM %d TO %d"},
    {"LOADED MUSIC %d - %s", "INF||LOADED MUSIC %d - %s"},
    {"CANNOT LOAD MUSIC %d", "ERR||CANNOT LOAD MUSIC %d"},
    {"PLAY MUSIC: %d", "INF||PLAY MUSIC: %d"},
    {"TRYING TO PLAY A MUSIC NOT LOADED! %d", "ERR||TRYING TO PLAY A MUSIC NOT LOADED! %d"},
    {"TRYING TO PAUSE A MUSIC NOT LOADED! %d", "ERR||TRYING TO PAUSE A MUSIC NOT LOADED! %d"},
    {"TRYING TO RESUME A MUSIC NOT LOADED! %d", "ERR||TRYING TO RESUME A MUSIC NOT LOADED! %d"},
    {"TRYING TO STOP A MUSIC NOT LOADED! %d", "ERR||TRYING TO STOP A MUSIC NOT LOADED! %d"},
    {"TRYING TO MUSICVOLUME A SOUND NOT LOADED! %d",
     "ERR||TRYING TO MUSICVOLUME A SOUND NOT LOADED! %d"},
    {"DESTROYMUSIC: OUTBOUND MUSIC INDEX %d - MAX: %d",
     "ERR||DESTROYMUSIC: OUTBOUND MUSIC INDEX %d - MAX: %d"},
};

// Both kinds load from this archive. kNoSuchEntry spells the same name in its text, so the two
// must change together.
constexpr const char* kArchiveName = "zem.dat";

// The three helpers differ only in the arguments they format. Both texts of a pair get the same
// ones, so the placeholders must agree with each other and with the helper chosen: "LOADED SOUND
// %d - %s" needs reportIndexName.
void reportIndex(int level, const MessagePair& pair, int index) {
    reportPair(level, pair.log, pair.tagged, index);
}
void reportIndexAnd(int level, const MessagePair& pair, int index, int other) {
    reportPair(level, pair.log, pair.tagged, index, other);
}
void reportIndexName(int level, const MessagePair& pair, int index, const char* name) {
    reportPair(level, pair.log, pair.tagged, index, name);
}

// The entry names to look for, in order: the name unchanged when it ends in a full stop
// and the extension (any case), else with ".extension" appended, so boom and boom.WAV
// give boom.wav and boom.WAV; a name with an ending of its own format comes first as it
// is, so boom.ogg gives boom.ogg, then boom.ogg.wav.
std::vector<std::string> entryNames(const char* name, const AudioTexts& texts) {
    const std::string given = name;
    if (nameEndsWith(given, texts.extension)) return {given};
    std::vector<std::string> names;
    if (nameEndsWithAny(given, texts.ownNames)) names.push_back(given);
    // Added whether or not the name itself went in, so the list is never empty; load takes
    // names[0], front() and back() without checking.
    names.push_back(given + "." + texts.extension);
    return names;
}

// Stops the recorded channel while the object still exists, then destroys the object and forgets
// the channel, so that a new object in the slot cannot act on the old one's voice. A slot that is
// not loaded returns before its channel is looked up.
template <class Table>
void emptySlot(Table& table, int index, SoundSystem* system) {
    if (!table.objects.isUsed(index)) return;
    const ChannelHandle channel = table.channels[static_cast<size_t>(index)];
    if (system && channel != kNoChannel) system->stop(channel);
    table.objects.destroy(index);
    table.channels[static_cast<size_t>(index)] = kNoChannel;
}

// Grows both lists to reach `index`; the slots that are not loaded lose their channel.
template <class Table>
bool growFor(Table& table, int index, const MessagePair& growth) {
    if (index < table.objects.slotCount()) return true;
    if (!table.objects.growFor(index, growth)) return false;
    try {
        // The size is read back from the object list, so both lists match however far that one
        // grew. resize sets only the entries it adds; the loop below clears older ones.
        table.channels.resize(static_cast<size_t>(table.objects.slotCount()), kNoChannel);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < table.objects.slotCount(); ++i)
        if (!table.objects.isUsed(i)) table.channels[static_cast<size_t>(i)] = kNoChannel;
    return true;
}

template <class T>
std::unique_ptr<T> makeObject(SoundSystem* system) {
    try {
        // ArchiveSound has no default constructor, so the choice has to be made at compile time.
        // Without a sound system its samples take the default layout, 44100 Hz stereo.
        if constexpr (std::is_same_v<T, ArchiveSound>)
            return std::make_unique<ArchiveSound>(system ? system->soundLayout() : SampleLayout{});
        else
            return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}  // namespace

const AudioTexts& AudioTables::texts(Kind kind) {
    return kind == Kind::Sound ? kSoundTexts : kMusicTexts;
}

// Both calls of `f` are compiled whatever the kind, so it must accept either table and return the
// same type for both. The deduced return type also requires this definition to stand before its
// first use.
template <class F>
decltype(auto) AudioTables::withTable(Kind kind, F&& f) {
    if (kind == Kind::Sound) return f(sounds_);
    return f(musics_);
}

int AudioTables::automaticIndex(Kind kind) const {
    // Written out for each table because withTable is not const.
    return kind == Kind::Sound ? sounds_.objects.automaticIndex()
                               : musics_.objects.automaticIndex();
}

std::optional<int> AudioTables::load(Kind kind, int index, const char* name, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) -> std::optional<int> {
        using T = typename std::remove_reference_t<decltype(table)>::Object;
        if (!table.objects.inRange(index)) {
            reportIndexAnd(kReportError, t.loadOutOfRange, index, table.objects.kLimit);
            return std::nullopt;
        }
        // A null name counts as an empty one, since a std::string cannot be built from null.
        const std::vector<std::string> names = entryNames(name ? name : "", t);
        const bool grown = growFor(table, index, t.growth);
        // The old object goes before the new one is read, so a load that fails from here on leaves
        // the slot empty rather than with its former contents.
        if (grown) emptySlot(table, index, system);
        std::unique_ptr<T> object = grown ? makeObject<T>(system) : nullptr;
        // The first name the archive holds is the one loaded.
        ArchiveLoad result = ArchiveLoad::NoEntry;
        size_t tried = 0;
        // Only a missing entry moves on to the next name. If the archive holds boom.ogg but its
        // bytes are refused, boom.ogg.wav is not tried.
        while (object && result == ArchiveLoad::NoEntry && tried < names.size())
            result = object->loadFromArchive(kArchiveName, names[tried++]);
        // The last name tried, or the first when no object could be made and the loop never ran.
        const std::string& entry = names[tried > 0 ? tried - 1 : 0];
        if (result != ArchiveLoad::Loaded) {
            reportIndex(kReportError, t.cannotLoad, index);
            const std::string also = result == ArchiveLoad::NoEntry && names.size() > 1
                                         ? " (nor " + names.back() + ")"
                                         : "";
            // With neither entry present, boom.ogg is reported as the missing name and " (nor
            // boom.ogg.wav)" follows the reason. A refused entry is named alone.
            tellUser("cannot load %s %d from %s: %s%s", t.kind, index,
                     (result == ArchiveLoad::NoEntry ? names.front() : entry).c_str(),
                     object ? object->failure().c_str() : "out of memory", also.c_str());
            return std::nullopt;
        }
        table.objects.put(index, std::move(object));
        reportIndexName(kReportResource, t.loaded, index, entry.c_str());
        return index;
    });
}

bool AudioTables::play(Kind kind, int index, bool loop, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) {
        auto* object = table.objects.get(index);
        if (!object) {
            reportIndex(kReportError, t.playNotLoaded, index);
            return false;
        }
        // Must come before play: the mixer copies the loop flag into the voice when it starts, so
        // a later change would not reach it.
        object->setLoop(loop);
        // Without a system or a free channel this records kNoChannel and the call still returns
        // true: the result says that the slot was loaded, not that it is heard. Playing again
        // replaces the record, so later operations follow the newest play.
        table.channels[static_cast<size_t>(index)] = system ? system->play(*object) : kNoChannel;
        reportIndex(kReportResource, t.play, index);
        return true;
    });
}

bool AudioTables::channelOp(Kind kind, ChannelOp op, int index, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) {
        if (!table.objects.isUsed(index)) {
            const MessagePair& pair = op == ChannelOp::Pause    ? t.pauseNotLoaded
                                      : op == ChannelOp::Resume ? t.resumeNotLoaded
                                                                : t.stopNotLoaded;
            reportIndex(kReportError, pair, index);
            return false;
        }
        const ChannelHandle channel = table.channelOf(index);
        // A loaded slot that has no channel is no error: there is simply nothing to act on.
        if (!system || channel == kNoChannel) return true;
        switch (op) {
            case ChannelOp::Pause:
                system->pause(channel);
                break;
            case ChannelOp::Resume:
                system->resume(channel);
                break;
            case ChannelOp::Stop:
                system->stop(channel);
                break;
        }
        return true;
    });
}

std::optional<int> AudioTables::volume(Kind kind, int index, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) -> std::optional<int> {
        if (!table.objects.isUsed(index)) {
            reportIndex(kReportError, t.volumeNotLoaded, index);
            return std::nullopt;
        }
        const ChannelHandle channel = table.channelOf(index);
        // A 0 may mean a silent channel or none at all; only nullopt tells that the slot is not
        // loaded.
        return system && channel != kNoChannel ? system->volume(channel) : 0;
    });
}

bool AudioTables::setVolume(Kind kind, int index, int volume, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) {
        if (!table.objects.isUsed(index)) {
            reportIndex(kReportError, t.volumeNotLoaded, index);
            return false;
        }
        const ChannelHandle channel = table.channelOf(index);
        // The volume goes to the channel and is not kept in the slot, so the next play starts at
        // the mixer's full volume again.
        if (system && channel != kNoChannel) system->setVolume(channel, volume);
        return true;
    });
}

bool AudioTables::destroy(Kind kind, int index, SoundSystem* system) {
    const AudioTexts& t = texts(kind);
    return withTable(kind, [&](auto& table) {
        if (!table.objects.inRange(index)) {
            reportIndexAnd(kReportError, t.destroyOutOfRange, index, table.objects.kLimit);
            return false;
        }
        // An empty slot within range is accepted without a report, unlike in the operations above,
        // which require a loaded one.
        emptySlot(table, index, system);
        return true;
    });
}

void AudioTables::destroyAll(SoundSystem* system) {
    // Everything is stopped before any object is destroyed. Stopping by kind also covers voices
    // whose slot has since recorded a newer play.
    if (system) {
        system->stopAllSounds();
        system->stopAllMusics();
    }
    sounds_.objects.destroyAll();
    sounds_.channels.clear();
    // clear alone would keep the capacity; this asks for the memory back as well.
    sounds_.channels.shrink_to_fit();
    musics_.objects.destroyAll();
    musics_.channels.clear();
    musics_.channels.shrink_to_fit();
}
