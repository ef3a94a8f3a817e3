// The application: reads zem.ini, configures the window, opens the sound output, and
// on each frame creates or runs the script host and presents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "game/ErrorNote.h"
#include "game/Game.h"
#include "game/Platform.h"
#include "script/LuaLibraries.h"

class ScriptHost;
class WatchedGame;

// How this run's output is set up (from the command line).
struct RuntimeOptions {
    // The platform: its sound device, file watching and program runs. Null: none of them
    // (the mix consumed at the pace of the active clock, watched sources looked at, no
    // repacking).
    Platform* platform = nullptr;
    std::string audioOutPath;  // With a device or without: the mix is written here as WAV.
    // The game's source folder: repacked into the game folder and the game restarted
    // in the same window whenever a file in it changes (empty: no watching).
    std::string watchDir;
    bool unsafeLua = false;  // The script host opens Lua's library without the sandbox.
    bool noNetwork = false;  // The game's socket and MIME libraries only refuse.
    // A game that cannot start ends the run after the frame that found it out, as a
    // closed window does (a run nobody sees); otherwise its reason stays on show.
    bool endWhenStartFails = false;
    // The name the window title gives the game when zem.ini has no title (empty: the
    // game folder's name).
    std::string gameName;
    // The latest script error is shown over the picture for a few seconds.
    bool showErrors = true;
};

// The settings read from zem.ini, as stored by the constructor.
struct RuntimeSettings {
    int windowWidth = 240;
    int windowHeight = 320;
    int orientation = 0;  // Framework orientation, after mapping.
    int16_t fps = 60;
    uint16_t backgroundColor = 0;
    uint16_t transparentColor = 0;
    std::string ignoreIncludeList;
    int soundChannels = 16;
    int musicChannels = 2;
    bool stereo = true;
    int bitsPerSample = 16;
    int frequency = 44100;
};

class RuntimeApp : public Game {
  public:
    explicit RuntimeApp(const RuntimeOptions& options = {});
    ~RuntimeApp() override;

    const RuntimeSettings& settings() const { return settings_; }
    SoundSystem& soundSystem() { return soundSystem_; }

    // Orientation setting → framework orientation: 1 → 2, 2 → 3, 3 → 1, else 0.
    static int mapOrientation(long setting);

    // Why zem.ini's settings cannot work (a screen size out of range); empty when they can.
    const std::string& settingsError() const { return settingsError_; }
    // Whether the game could not start: main.zem missing, not compiling or failing as it
    // ran. The reason was told to the user and is shown over the picture.
    bool startFailed() const { return startFailed_; }

  protected:
    bool onStart() override;
    void onEnd() override;
    void onFrame() override;
    void onFrameWaited() override;
    void onKeyDown(int key) override;
    void onKeyUp(int key) override;
    void onStylusDown(int x, int y) override;
    void onStylusMove(int x, int y) override;
    void onStylusUp(int x, int y) override;

  private:
    // Refreshes the game folder from the watched sources; on success the game restarts
    // at this frame with a fresh script host (userdata/ stays), else the old game runs
    // on and the error is shown.
    void reloadGame();
    bool refreshWatched();
    void scriptFrame(Display* display);
    void noteStartFailure();
    // Memory ran out in the runtime's own work for a frame.
    void frameOutOfMemory();

    std::unique_ptr<ScriptHost> scriptHost_;
    std::unique_ptr<WatchedGame> watched_;
    std::string notice_;  // What the window shows over the picture (a repack error).
    SoundSystem soundSystem_;
    RuntimeSettings settings_;
    bool firstFrame_ = true;
    std::string settingsError_;
    std::string startFailure_;
    LuaLibraryOptions libraries_;
    bool endWhenStartFails_ = false;
    bool showErrors_ = true;
    ErrorNote errorNote_;
    bool startFailed_ = false;
};
