// zempack stores sounds and musics as they are, and warns of each one the runtime will
// not be able to play, with the reason it would give.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "support/GameFolder.h"
#include "tools/ZempackRun.h"

namespace {
using namespace audio_fixtures;

TEST(MediaCheck, ZempackWarnsOfSoundsAndMusicsTheRuntimeCannotPlay) {
    // Whether a file is checked at all goes by its name: notes.txt and text.wav both hold plain
    // text, but only the second is warned of. slow.WAV expects the same for an extension in
    // capitals.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* warning;  // Empty: none.
    } cases[] = {
        {"boom.wav", pcmWav(22050, 1, 16, {1, 2, 3, 4}), ""},
        {"notes.txt", {'h', 'i'}, ""},
        {"text.wav",
         {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'},
         "loadsound cannot play this sound: not a sound file the reader knows"},
        {"slow.WAV", pcmWav(500, 1, 16, {1, 2, 3, 4}),
         "loadsound cannot play this sound: a sample rate of 500 Hz (the least is 1000 Hz)"},
        {"rain.ogg",
         {'O', 'g', 'g', 'S', 0, 2, 0, 0},
         "loadsound cannot play this sound: damaged: cut off inside its first Ogg page"},
        {"tune.mod", squareMod("M.K.", 4), ""},
        {"song.xm", squareXm(4), ""},
        {"flt.mod", squareMod("FLT4", 4),
         "loadmusic cannot play this music: not a module: no 31-sample MOD channel tag"},
        {"wide.mod", squareMod("33CH", 4),
         "loadmusic cannot play this music: a MOD of 33 channels (1 to 32 play)"},
        {"empty.s3m", squareS3m({}), "loadmusic cannot play this music: a Scream Tracker 3"},
    };
    GameFolder game;
    const TempDir& dir = game.dir();
    std::vector<std::string> args = {"create", dir.path() + "zem.dat"};
    for (const Case& c : cases) {
        dir.write("media/" + std::string(c.name), fromBytes(c.bytes));
        args.push_back(dir.path() + "media/" + c.name);
    }
    // One run packs every file, so the warnings of all the cases share one error output and have
    // to be told apart by path.
    const ToolRun run = zempack(args);
    // A file that cannot be played is only warned of; the pack still succeeds.
    EXPECT_EQ(run.code, 0) << run.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = "zempack: warning: " + dir.path() + "media/" + c.name + ": ";
        const size_t at = run.err.find(prefix);
        if (*c.warning == 0) {
            EXPECT_EQ(at, std::string::npos) << run.err;
        } else {
            // The reason must come straight after the prefix, though more text may follow it, as
            // the cut-short empty.s3m case allows. With no warning at all, at is npos and the
            // search gives npos, while npos + prefix.size() wraps round to a small number, so the
            // check still fails.
            EXPECT_EQ(run.err.find(c.warning, at), at + prefix.size()) << run.err;
        }
    }
}
}  // namespace
