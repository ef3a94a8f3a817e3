// The sixteen sound and music script functions. Each reads its arguments into plain
// values, lets the audio tables do the work, and pushes the result.
#include <optional>

#include "audio/AudioTables.h"
#include "audio/SoundSystem.h"
#include "binding/LuaArgs.h"
#include "binding/LuaResults.h"
#include "binding/ScriptContext.h"
#include "binding/ScriptEntries.h"

namespace {
using Kind = AudioTables::Kind;
using ChannelOp = AudioTables::ChannelOp;

AudioTables& tables() {
    return *scriptContext().audio;
}
SoundSystem* soundSystem() {
    return scriptContext().soundSystem;
}

// A volume from a script: below 0 counts as 0, above 64 as 64.
int volumeArgument(lua_State* L, int index) {
    const double value = argNumber(L, index);
    if (!(value > 0)) return 0;
    const uint32_t volume = toUint32(value);
    return volume > 64 ? 64 : static_cast<int>(volume);
}

// One name gives an automatic index; otherwise argument 1 is the index and 2 the name.
template <Kind kind>
int load(lua_State* L) {
    const bool automatic = argCount(L) == 1;
    // The name is read before a free slot is chosen: turning a number into text can run
    // a finaliser that takes slots itself.
    const char* name = argText(L, automatic ? 1 : 2).c_str();
    const int index = automatic ? tables().automaticIndex(kind) : argInt(L, 1);
    pushIndexOrFalse(L, tables().load(kind, index, name, soundSystem()));
    return 1;
}

// Loops only when exactly two arguments are given and the second is true to Lua.
template <Kind kind>
int play(lua_State* L) {
    const int index = argInt(L, 1);
    const bool loop = argCount(L) == 2 && argFlag(L, 2);
    lua_pushboolean(L, tables().play(kind, index, loop, soundSystem()));
    return 1;
}

template <Kind kind, ChannelOp op>
int channelOp(lua_State* L) {
    const int index = argInt(L, 1);
    lua_pushboolean(L, tables().channelOp(kind, op, index, soundSystem()));
    return 1;
}

// With one argument the volume; with two it sets the volume and gives nothing.
template <Kind kind>
int volume(lua_State* L) {
    const int index = argInt(L, 1);
    if (argCount(L) == 2) {
        const int volume = volumeArgument(L, 2);
        if (tables().setVolume(kind, index, volume, soundSystem())) return 0;
        lua_pushboolean(L, 0);
        return 1;
    }
    pushIndexOrFalse(L, tables().volume(kind, index, soundSystem()));
    return 1;
}

template <Kind kind>
int destroy(lua_State* L) {
    const int index = argInt(L, 1);
    lua_pushboolean(L, tables().destroy(kind, index, soundSystem()));
    return 1;
}
}  // namespace

int api::destroysound(lua_State* L) {
    return destroy<Kind::Sound>(L);
}
int api::destroymusic(lua_State* L) {
    return destroy<Kind::Music>(L);
}
int api::loadsound(lua_State* L) {
    return load<Kind::Sound>(L);
}
int api::loadmusic(lua_State* L) {
    return load<Kind::Music>(L);
}
int api::playsound(lua_State* L) {
    return play<Kind::Sound>(L);
}
int api::playmusic(lua_State* L) {
    return play<Kind::Music>(L);
}
int api::pausesound(lua_State* L) {
    return channelOp<Kind::Sound, ChannelOp::Pause>(L);
}
int api::resumesound(lua_State* L) {
    return channelOp<Kind::Sound, ChannelOp::Resume>(L);
}
int api::pausemusic(lua_State* L) {
    return channelOp<Kind::Music, ChannelOp::Pause>(L);
}
int api::resumemusic(lua_State* L) {
    return channelOp<Kind::Music, ChannelOp::Resume>(L);
}
int api::stopmusic(lua_State* L) {
    return channelOp<Kind::Music, ChannelOp::Stop>(L);
}
int api::stopsound(lua_State* L) {
    return channelOp<Kind::Sound, ChannelOp::Stop>(L);
}
int api::musicvolume(lua_State* L) {
    return volume<Kind::Music>(L);
}
int api::soundvolume(lua_State* L) {
    return volume<Kind::Sound>(L);
}

int api::stopallsounds(lua_State* L) {
    if (SoundSystem* system = soundSystem()) system->stopAllSounds();
    lua_pushboolean(L, 1);
    return 1;
}

int api::stopallmusics(lua_State* L) {
    if (SoundSystem* system = soundSystem()) system->stopAllMusics();
    lua_pushboolean(L, 1);
    return 1;
}
