// The sound and music script functions in a real headless run: results, volumes and
// message pairs, the recorded-channel rules with a single sound channel, a closed
// output, and a recorded mix whose loud stretches match the script's plays.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
using namespace audio_fixtures;

// `show(label, ...)` logs "T:label=count:values" so results, nothing included, can be read.
const char* kShow = R"(
local function show(label, ...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    addconsole("T:" .. label .. "=" .. select('#', ...) .. ":" .. table.concat(parts, ","))
end
)";

// Mono 16-bit samples at 22050 Hz, all at one level, so a played blip is one unbroken loud
// stretch. The count rounds down: 50 ms gives 1102 samples, 100 ms gives 2205.
std::vector<uint8_t> blip(int milliseconds, int level = 8000) {
    return pcmWav(22050, 1, 16,
                  std::vector<int>(static_cast<size_t>(22050 * milliseconds / 1000), level));
}

TEST(SoundApi, ResultsVolumesAndMessages) {
    TestGame game;
    // The names differ only in their endings to pin the lookup: "boom" finds boom.wav, "boom.WAV"
    // is taken as it stands, and "boom.ogg" falls back to boom.ogg.wav because no boom.ogg entry
    // exists.
    game.addEntry("boom.wav", blip(50));
    game.addEntry("boom.WAV", blip(50));
    game.addEntry("boom.ogg.wav", blip(50));
    game.addEntry("bad.wav", std::string("RIFF....WAVEjunk"));
    game.addEntry("tune.mod", squareMod("M.K.", 4));
    game.addEntry("flt.mod", squareMod("FLT4", 4));
    // Without an index a load takes the next slot, so the three good sounds land in 0, 1 and 2. A
    // failed load into a used slot leaves it empty, which the playsound(1) and playmusic(2) after
    // such loads show. Index 9 lies past the slots in use but below the limits, so it counts as
    // not loaded rather than out of bounds.
    game.setMain(std::string(kShow) + R"(
show("load", loadsound("boom"))
show("far", loadsound(600, "boom"))
show("negative", loadsound(-1, "boom"))
show("upper", loadsound("boom.WAV"))
show("ogg", loadsound("boom.ogg"))
show("replacefail", loadsound(1, "nosuch"), playsound(1))
show("bad", loadsound(7, "bad"))
show("music", loadmusic("tune"))
show("refusedtag", loadmusic("flt"))
show("missingmusic", loadmusic(4, "nosuch"))
show("playmissing", playmusic(4))
show("musicreplacefail", loadmusic(2, "tune"), loadmusic(2, "flt"), playmusic(2))
show("musicfar", loadmusic(50, "tune"))
show("play", playsound(0))
show("volume", soundvolume(0))
show("set", soundvolume(0, 100))
show("volume100", soundvolume(0))
soundvolume(0, 10)
show("volume10", soundvolume(0))
soundvolume(0, -5)
show("volumenegative", soundvolume(0))
show("playmusic", playmusic(0, true), musicvolume(0))
show("setmusic", musicvolume(0, 20))
show("music20", musicvolume(0))
show("notloaded", soundvolume(7), musicvolume(7), soundvolume(7, 3), playsound(7))
show("ops", pausesound(0), resumesound(0), stopsound(0), pausemusic(0), resumemusic(0), stopmusic(0))
show("opsnotloaded", pausesound(9), resumesound(9), stopsound(9), pausemusic(9), resumemusic(9), stopmusic(9))
show("destroyempty", destroysound(3), destroymusic(3))
show("destroyfar", destroysound(500), destroymusic(-1))
show("destroy", destroysound(0), playsound(0))
show("stopall", stopallsounds(), stopallmusics())
)");
    const RunResult r = game.run(3);
    ASSERT_EQ(r.exitCode, 0);
    // The count before the colon tells "no value" from a value: setting a volume on a loaded slot
    // returns nothing (0:), while on an unloaded slot it returns false. Volumes are held to 0 to
    // 64, so 100 reads back as 64 and -5 as 0. Destroying an empty slot within bounds is true;
    // only an index out of bounds gives false.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:load=1:0",
                              "T:far=1:false",
                              "T:negative=1:false",
                              "T:upper=1:1",
                              "T:ogg=1:2",
                              "T:replacefail=2:false,false",
                              "T:bad=1:false",
                              "T:music=1:0",
                              "T:refusedtag=1:false",
                              "T:missingmusic=1:false",
                              "T:playmissing=1:false",
                              "T:musicreplacefail=3:2,false,false",
                              "T:musicfar=1:false",
                              "T:play=1:true",
                              "T:volume=1:64",
                              "T:set=0:",
                              "T:volume100=1:64",
                              "T:volume10=1:10",
                              "T:volumenegative=1:0",
                              "T:playmusic=2:true,64",
                              "T:setmusic=0:",
                              "T:music20=1:20",
                              "T:notloaded=4:false,false,false,false",
                              "T:ops=6:true,true,true,true,true,true",
                              "T:opsnotloaded=6:false,false,false,false,false,false",
                              "T:destroyempty=2:true,true",
                              "T:destroyfar=2:false,false",
                              "T:destroy=2:true,false",
                              "T:stopall=2:true,true",
                          }))
        << r.text();
    // These texts are matched as they are, uneven forms included: an index out of bounds has one
    // bar after ERR in the load functions but two in the destroy functions. The REALLOCATE lines
    // show how slots grow: loading into 7 with three sounds present goes from 3 to 8. The refused
    // flt.mod still took music slot 1, which is why the later load into 4 starts from 2.
    for (const char* line : {
             "REALLOCATE SOUNDS FROM 0 TO 1",
             "INF||REALLOCATE SOUNDS FROM 0 TO 1",
             "LOADED SOUND 0 - boom.wav",
             "INF||LOADED SOUND 0 - boom.wav",
             "LOADSOUND: OUTBOUND SOUND INDEX 600 - MAX: 500",
             "ERR|LOADSOUND: OUTBOUND SOUND INDEX 600 - MAX: 500",
             "ERR|LOADSOUND: OUTBOUND SOUND INDEX -1 - MAX: 500",
             "LOADED SOUND 1 - boom.WAV",
             "LOADED SOUND 2 - boom.ogg.wav",
             "REALLOCATE SOUNDS FROM 3 TO 8",
             "CANNOT LOAD SOUND 1",
             "ERR||TRYING TO PLAY A SOUND NOT LOADED! 1",
             "CANNOT LOAD SOUND 7",
             "ERR||CANNOT LOAD SOUND 7",
             "INF||LOADED MUSIC 0 - tune.mod",
             "ERR||CANNOT LOAD MUSIC 1",
             "INF||REALLOCATE MUSICS FROM 2 TO 5",
             "ERR||CANNOT LOAD MUSIC 4",
             "ERR||TRYING TO PLAY A MUSIC NOT LOADED! 4",
             "ERR||CANNOT LOAD MUSIC 2",
             "ERR||TRYING TO PLAY A MUSIC NOT LOADED! 2",
             "ERR|LOADMUSIC: OUTBOUND MUSIC INDEX 50 - MAX: 50",
             "PLAY SOUND: 0",
             "INF||PLAY SOUND: 0",
             "INF||PLAY MUSIC: 0",
             "ERR||TRYING TO SOUNDVOLUME A SOUND NOT LOADED! 7",
             "ERR||TRYING TO MUSICVOLUME A SOUND NOT LOADED! 7",
             "ERR||TRYING TO PLAY A SOUND NOT LOADED! 7",
             "ERR||TRYING TO PAUSE A SOUND NOT LOADED! 9",
             "ERR||TRYING TO RESUME A SOUND NOT LOADED! 9",
             "ERR||TRYING TO STOP A SOUND NOT LOADED! 9",
             "ERR||TRYING TO PAUSE A MUSIC NOT LOADED! 9",
             "ERR||TRYING TO RESUME A MUSIC NOT LOADED! 9",
             "TRYING TO STOP A MUSIC NOT LOADED! 9",
             "ERR||TRYING TO STOP A MUSIC NOT LOADED! 9",
             "DESTROYSOUND: OUTBOUND SOUNDS INDEX 500 - MAX: 500",
             "ERR||DESTROYSOUND: OUTBOUND SOUNDS INDEX 500 - MAX: 500",
             "ERR||DESTROYMUSIC: OUTBOUND MUSIC INDEX -1 - MAX: 50",
             "ERR||TRYING TO PLAY A SOUND NOT LOADED! 0",
         }) {
        EXPECT_TRUE(r.has(line)) << line;
    }
}

// A refused load keeps the game's own texts and tells the person running the game, on
// stderr, which entry failed and why; sizes left by a streaming writer do not refuse.
TEST(SoundApi, RefusedLoadsSayWhyOnStderr) {
    std::vector<uint8_t> streamed = blip(20);
    // In the 44-byte WAVE header, offset 4 holds the RIFF size and offset 40 the data size. A
    // writer that cannot seek back may leave both as 0xFFFFFFFF, and the reader must then go by
    // the bytes that are there.
    for (size_t at : {size_t{4}, size_t{40}}) std::fill_n(streamed.begin() + at, 4, 0xFF);
    std::vector<uint8_t> floating = blip(20), slow = blip(20);
    // Byte 20 is the low byte of the format tag, where 3 means floating point. The header still
    // says 16 bits per sample, a width the reader refuses for that format.
    floating[20] = 3;
    // Bytes 24 to 27 hold the rate, low byte first. The upper two are already zero for 22050, so
    // setting the lower two is enough.
    slow[24] = 200, slow[25] = 0;  // 200 Hz.
    TestGame game;
    game.addEntry("streamed.wav", streamed);
    game.addEntry("float.wav", floating);
    game.addEntry("slow.wav", slow);
    game.addEntry("text.wav", std::string("just some text"));
    game.addEntry("flt.mod", squareMod("FLT4", 4));
    game.setMain(std::string(kShow) + R"(
show("loads", loadsound(0, "streamed"), loadsound(1, "float"), loadsound(2, "slow"),
     loadsound(3, "text"), loadsound(4, "nosuch"), loadmusic(0, "flt"))
)");
    // The capture must start before the run and is ended right after it, ahead of any ASSERT, so
    // that a failing check cannot return with stderr still captured.
    testing::internal::CaptureStderr();
    const RunResult r = game.run(3);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:loads=6:0,false,false,false,false,false"}))
        << r.text();
    for (const char* line : {"ERR||CANNOT LOAD SOUND 1", "CANNOT LOAD SOUND 2",
                             "ERR||CANNOT LOAD SOUND 4", "ERR||CANNOT LOAD MUSIC 0"})
        EXPECT_TRUE(r.has(line)) << line;
    // Each text needs to appear only as a part of stderr, so the slow.wav line can stop in the
    // middle of its message. The nosuch.wav line includes the newline to show that nothing
    // follows: a name without an ending of its own is looked up just once, so there is no "(nor
    // ...)" part.
    for (const char* line : {
             "zem: cannot load sound 1 from float.wav: damaged: floating-point samples of 16 bits",
             "zem: cannot load sound 2 from slow.wav: a sample rate of 200 Hz (the least is 1000",
             "zem: cannot load sound 3 from text.wav: not a sound file the reader knows",
             "zem: cannot load sound 4 from nosuch.wav: zem.dat has no such entry\n",
             "zem: cannot load music 0 from flt.mod: not a module: no 31-sample MOD channel tag",
         })
        EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
    // The streamed file loaded, so stderr must not mention it at all.
    EXPECT_EQ(err.find("streamed.wav"), std::string::npos) << err;
}

// A sound in sox's encoding of `wav` as `ending` (ogg, flac, ...); empty when sox fails.
std::string soxEncoded(const std::vector<uint8_t>& wav, const std::string& ending) {
    TempDir dir;
    dir.write("in.wav", std::string(wav.begin(), wav.end()));
    // The quotes keep the path one argument within the option string. The encoded bytes are read
    // back before `dir` goes out of scope.
    const std::vector<uint8_t> bytes = soxWritten("'" + dir.path() + "in.wav'", ending);
    return std::string(bytes.begin(), bytes.end());
}

// Names ending in a format of their own are looked up as they are, then by the usual
// rule; what a file holds, not its name, decides how it decodes.
TEST(SoundApi, OwnFormatsLoadUnderTheirOwnNames) {
    const std::string ogg = soxEncoded(blip(100), "ogg");
    const std::string flac = soxEncoded(blip(100), "flac");
    // An empty result means that sox failed, so the test stops here instead of reporting it later
    // as a load error.
    ASSERT_FALSE(ogg.empty());
    ASSERT_FALSE(flac.empty());
    TestGame game;
    // Each entry takes one path through the lookup: rain.ogg, song.xm and Tune.S3M are found under
    // their own names, the last despite its capitals. "old.ogg" and "song.s3m" are found only once
    // .wav or .mod is added. flac-inside.wav holds FLAC data, so decoding it by its name would
    // fail.
    game.addEntry("rain.ogg", ogg);
    game.addEntry("old.ogg.wav", blip(50));
    game.addEntry("flac-inside.wav", flac);
    game.addEntry("song.xm", squareXm(4));
    game.addEntry("song.s3m.mod", squareS3m({0, 8}));
    game.addEntry("Tune.S3M", squareS3m({0, 8}));
    game.setMain(std::string(kShow) + R"(
show("sounds", loadsound("rain.ogg"), loadsound("old.ogg"), loadsound("flac-inside"),
     loadsound("nosuch.mp3"))
show("musics", loadmusic("song.xm"), loadmusic("song.s3m"), loadmusic("Tune.S3M"),
     loadmusic("nosuch.it"))
show("play", playsound(0, true), playmusic(0), playmusic(2))
)");
    testing::internal::CaptureStderr();
    const RunResult r = game.run(3);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(outputs(r),
              (std::vector<std::string>{"T:sounds=4:0,1,2,false", "T:musics=4:0,1,2,false",
                                        "T:play=3:true,true,true"}))
        << r.text() << err;
    for (const char* line : {"LOADED SOUND 0 - rain.ogg", "LOADED SOUND 1 - old.ogg.wav",
                             "LOADED SOUND 2 - flac-inside.wav", "LOADED MUSIC 0 - song.xm",
                             "LOADED MUSIC 1 - song.s3m.mod", "LOADED MUSIC 2 - Tune.S3M"})
        EXPECT_TRUE(r.has(line)) << line;
    // When both lookups fail, the message gives the name as asked for and then the one with the
    // usual ending added. The failed load reports slot 3, the next one after the three that
    // loaded.
    for (const char* line :
         {"zem: cannot load sound 3 from nosuch.mp3: zem.dat has no such entry (nor "
          "nosuch.mp3.wav)\n",
          "zem: cannot load music 3 from nosuch.it: zem.dat has no such entry (nor "
          "nosuch.it.mod)\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
}

// One sound channel makes every channel hand-over visible through the volume query:
// a slot whose recorded channel is busy with another voice reads that voice's volume,
// and a play that found no free channel reads 0.
TEST(SoundApi, RecordedChannelsWithASingleSoundChannel) {
    TestGame game;
    // With a single channel, every slot that has played has the same channel on record, so
    // whichever voice is on it answers for all of them.
    game.setIni("[sound]\nmaxsfxchannels=1\n");
    game.addEntry("blip.wav", blip(40));  // About three frames.
    // The gaps of about ten frames let a blip that plays once end by itself, so a channel still
    // busy after one means a loop. In frame 1 the second argument 0 counts as true in Lua, so slot
    // 0 loops and still holds the channel in frame 10. In frame 21 stopsound(1) stops slot 0's
    // voice, because that voice is on slot 1's recorded channel. In frame 40 the third argument 1
    // makes the sound play once although the second is true.
    game.setMain(std::string(kShow) + R"(
loadsound(0, "blip")
loadsound(1, "blip")
local frame = 0
function onmainloop()
    frame = frame + 1
    if frame == 1 then playsound(0, 0) end
    if frame == 10 then
        show("busy", playsound(1), soundvolume(1))
    elseif frame == 11 then
        destroysound(0)
        playsound(1)
        show("destroyfreed", soundvolume(1))
    elseif frame == 20 then
        loadsound(0, "blip")
        playsound(0, false)
        soundvolume(0, 20)
        show("recorded", soundvolume(1))
    elseif frame == 21 then
        stopsound(1)
        playsound(1)
        show("stoppedthroughold", soundvolume(1), soundvolume(0))
    elseif frame == 30 then
        playsound(1, true)
    elseif frame == 31 then
        stopallsounds()
        show("afterstopall", playsound(0), soundvolume(0))
    elseif frame == 40 then
        playsound(1, true, 1)
    elseif frame == 50 then
        show("threeargsplayonce", playsound(0), soundvolume(0))
    end
end
)");
    // The last check is in frame 50, so a shorter run would lose its output.
    const RunResult r = game.run(52);
    ASSERT_EQ(r.exitCode, 0);
    // A play that finds no channel still returns true, so only the volume tells the cases apart. 0
    // means that no channel was given, 64 a new voice at full volume, and 20 the volume set
    // through slot 0 but read through slot 1. In the fourth line both slots read 64: the new voice
    // does not inherit the 20.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:busy=2:true,0",
                              "T:destroyfreed=1:64",
                              "T:recorded=1:20",
                              "T:stoppedthroughold=2:64,64",
                              "T:afterstopall=2:true,64",
                              "T:threeargsplayonce=2:true,64",
                          }))
        << r.text();
}

// With bps=12 the output stays closed, but loads still return their slots and the play, pause and
// stop calls return true, so a script runs on as usual. Only the volume queries differ: they read
// 0, not 64, since no voice exists.
TEST(SoundApi, ClosedOutputStillLoadsAndPlaysNothing) {
    TestGame game;
    game.setIni("[sound]\nbps=12\n");
    game.addEntry("boom.wav", blip(50));
    game.addEntry("tune.mod", squareMod("M.K.", 4));
    game.setMain(std::string(kShow) + R"(
show("closed", loadsound("boom"), loadmusic("tune"), playsound(0, true), playmusic(0), soundvolume(0),
     musicvolume(0), pausesound(0), stopallsounds(), stopallmusics())
)");
    const RunResult r = game.run(3);
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:closed=9:0,0,true,true,0,0,true,true,true"}))
        << r.text();
}

// A game with a WAVE and a MOD recorded with --audio-out: the loud stretches of the
// file are the sound's play and the music from its start to its stop. Frame n of the
// script is followed by the pump that mixes output time 16 * n to 16 * (n + 1) ms.
TEST(SoundApi, RecordedMixMatchesTheScriptsPlays) {
    TestGame game;
    // The output has the same rate and channel count as the blip, so its 2205 samples reach the
    // file without conversion and the length can be checked exactly.
    game.setIni("[sound]\nfrequency=22050\nstereo=0\n");
    game.addEntry("boom.wav", blip(100));
    game.addEntry("tune.mod", squareMod("M.K.", 4));
    game.setMain(R"(
loadsound("boom")
loadmusic("tune")
local frame = 0
function onmainloop()
    frame = frame + 1
    if frame == 5 then playsound(0) end
    if frame == 20 then playmusic(0, true) end
    if frame == 40 then stopmusic(0) end
end
)");
    const std::string out = game.dir().path() + "mix.wav";
    const RunResult r = game.run(50, "", {"--audio-out", out});
    ASSERT_EQ(r.exitCode, 0);
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    ASSERT_TRUE(readWavFile(out, rate, channels, samples));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    // 50 frames of 16 ms are 800 ms, or 17640 samples.
    EXPECT_EQ(samples.size(), 50u * 16u * 22050u / 1000u);
    // Multiplies before dividing, because a frame is 352.8 samples: at(5) is 1764 and at(40) is
    // 14112, whereas a step rounded down to 352 would put frame 40 at 14080.
    const auto at = [](int frame) { return static_cast<size_t>(frame * 16 * 22050 / 1000); };
    const std::vector<Stretch> loud = loudStretches(samples, 100, 50);
    // Must hold before loud[0] and loud[1] are read. The sound fills 80 to 180 ms and the music
    // 320 to 640 ms, so silence separates them.
    ASSERT_EQ(loud.size(), 2u) << "stretches: " << loud.size();
    EXPECT_EQ(loud[0].start, at(5));
    EXPECT_EQ(loud[0].end - loud[0].start, 2205u);  // The sound's 100 ms.
    // The music's edges may be off by 22 samples, about 1 ms, while the constant-level blip above
    // must start on the exact sample.
    EXPECT_NEAR(static_cast<double>(loud[1].start), static_cast<double>(at(20)), 22.0);
    EXPECT_NEAR(static_cast<double>(loud[1].end), static_cast<double>(at(40)), 22.0);
}
}  // namespace

namespace {
// Reads four bytes, lowest first, by shifting them in from the highest down: 44 AC 00 00 (hex)
// gives 0xAC44, which is 44100. The cast to uint8_t keeps a byte of 0x80 or more from being
// sign-extended over the upper bits. There is no bounds check, so the caller must make sure that
// at + 4 does not pass the end.
uint32_t le32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The windowed run plays through SDL's device (the dummy driver here); its callback
// appends to the file, whose header is fixed up when the output closes.
TEST(SoundApi, WindowedRunWritesTheDeviceMixToo) {
    // Both drivers must be chosen before the run starts SDL, so that no display or sound device is
    // needed. The variables stay set for the rest of this process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestGame game;
    game.setWindowed(true);
    game.addEntry("boom.wav", blip(50));
    game.setMain(
        "loadsound('boom') function onmainloop() addconsole('T:' .. tostring(playsound(0, true))) "
        "end");
    const std::string out = game.dir().path() + "mix.wav";
    const RunResult r = game.run(3, "", {"--audio-out", out});
    ASSERT_EQ(r.exitCode, 0);
    // A windowed run of 3 gives two calls of onmainloop. The second play returns true as well,
    // although the first one is still looping.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:true", "T:true"}));
    const std::string bytes = game.dir().read("mix.wav");
    // Guards the fixed-offset reads below, which all lie within the 44-byte header.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and size field, and the data size at
    // offset 40 leaves out the whole header. Both match the file's length only if they were
    // written again after the last samples.
    EXPECT_EQ(le32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(le32At(bytes, 40), bytes.size() - 44);
    // This game sets no [sound] options, so the rate is the default one.
    EXPECT_EQ(le32At(bytes, 24), 44100u);
}
}  // namespace
