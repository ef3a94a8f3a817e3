// A headless run maps only the libraries it uses: a game that draws, shows an image,
// plays a WAV sound and a module, all packed in the archive, never brings in the window
// and device library. Read from /proc/PID/maps of a running headless child.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "support/ChildProcess.h"
#include "support/TestGame.h"
#include "zempack/ArchiveWriter.h"
#include "zempack/ImageEntry.h"

namespace {
// Starts build/zem on `game`, reads its log until the line `marker`, and gives back what
// the process has mapped then; empty when the marker never came.
std::string mapsOnceReady(const std::string& game, const std::string& marker) {
    int readEnd = -1;
    const pid_t child =
        spawnWithStderrPipe({ZEM_BINARY_DIR "/zem", "--headless", "--log", game}, readEnd);
    if (child < 0) return {};
    std::string log;
    char chunk[4096];
    ssize_t got;
    while (log.find(marker) == std::string::npos && (got = read(readEnd, chunk, sizeof chunk)) > 0)
        log.append(chunk, static_cast<size_t>(got));
    std::string maps;
    if (log.find(marker) != std::string::npos) {
        std::ifstream file("/proc/" + std::to_string(child) + "/maps");
        maps.assign(std::istreambuf_iterator<char>(file), {});
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(readEnd);
    return maps;
}
}  // namespace

TEST(HeadlessLibraries, AGameThatDrawsAndPlaysMapsNoWindowLibrary) {
    TempDir game;
    const std::vector<uint16_t> pixels(16, 0xF800);
    const std::string script = R"lua(
        local frame = 0
        loadimage(0, "dot")
        loadsound(0, "blip")
        loadmusic("tune")
        playsound(0)
        playmusic()
        function onmainloop()
            frame = frame + 1
            fillrect(0, 0, 20, 20, 1000)
            drawimage(0, 10, 10)
            drawtext("hello", 0, 40)
            if frame == 3 then addconsole("drawn and playing") end
        end
    )lua";
    std::string error;
    ASSERT_TRUE(writeArchive(
        game.path() + "zem.dat",
        {{"main.zem", bytesOf(script), false},
         {"dot.img", encodeImageEntry(4, 4, pixels.data()), false},
         {"blip.wav", audio_fixtures::pcmWav(22050, 1, 16, std::vector<int>(2205, 8000)), false},
         {"tune.mod", audio_fixtures::squareMod("M.K.", 4), false}},
        error))
        << error;
    game.write("zem.ini", "");
    const std::string maps = mapsOnceReady(game.path(), "drawn and playing");
    ASSERT_FALSE(maps.empty()) << "the game did not reach its third frame";
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos) << maps;
    // The check sees what it looks for: the module player is mapped by now.
    EXPECT_NE(maps.find("libxmp"), std::string::npos) << maps;
}
