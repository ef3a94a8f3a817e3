// Start-up from zem.ini, the frame loop and the forwarding of input to the script host.
#include "game/RuntimeApp.h"

#include <new>

#include "common/Clock.h"
#include "common/Colour.h"
#include "common/DebugLog.h"
#include "common/UserMessage.h"
#include "game/SettingsReader.h"
#include "game/WatchedGame.h"
#include "raster/Raster.h"
#include "script/LuaMemory.h"
#include "script/ScriptErrors.h"
#include "script/ScriptHost.h"
#include "storage/DataFolder.h"
#include "storage/ExecutableDir.h"
#include "storage/IniFile.h"

namespace {
// The largest screen side: far beyond any handheld, and a back buffer of 32 MiB at most.
constexpr long kMaxScreenSide = 4096;
// More than any title bar shows.
constexpr size_t kMaxTitleLength = 100;

// "NAME - ZEM 0.240": the game's own title when it gives one, else its folder's name.
std::string windowTitle(const std::string& title, const std::string& folderName) {
    const bool blank = title.find_first_not_of(" \t") == std::string::npos;
    const std::string& name = blank ? folderName : title;
    return name.empty() ? "ZEM 0.240" : name + " - ZEM 0.240";
}

// The reason a screen side read from zem.ini cannot work, or nothing.
std::string screenSideError(const IniFile& ini, const char* key, long value,
                            const char* dimension) {
    if (value >= 1 && value <= kMaxScreenSide) return {};
    return "zem.ini [startup] " + std::string(key) + "=" + ini.getString("startup", key, "", 30) +
           ": the screen must be 1 to " + std::to_string(kMaxScreenSide) + " pixels " + dimension;
}
}  // namespace

int RuntimeApp::mapOrientation(long setting) {
    switch (setting) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        default:
            return 0;
    }
}

RuntimeApp::RuntimeApp(const RuntimeOptions& options)
    : libraries_{options.unsafeLua, !options.noNetwork},
      endWhenStartFails_(options.endWhenStartFails),
      showErrors_(options.showErrors) {
    forgetLatestScriptError();
    Platform* platform = options.platform;
    soundSystem_.setOutput(platform ? platform->audioDevice() : nullptr, options.audioOutPath);
    if (!options.watchDir.empty()) {
        // Start from the sources as they are now, so the first run is already current.
        watched_ = std::make_unique<WatchedGame>(options.watchDir, executableDirectory(),
                                                 platform ? platform->watchFolders() : nullptr,
                                                 platform ? platform->processes() : nullptr);
        if (!watched_->watching()) tellUser("cannot watch %s", watched_->source().c_str());
        refreshWatched();
    }
    const SettingsLocation location = settingsLocation();
    auto ini = std::make_unique<IniFile>(location.folder, location.name, location.path);
    ini->open();
    const SettingsReader read(*ini);
    // A watched game plays from a folder of its own; its name is the source folder's.
    const std::string name = !options.gameName.empty() ? options.gameName
                             : !watched_               ? gameFolderName(executableDirectory())
                                                       : gameFolderName(watched_->source());
    setTitle(windowTitle(read.text("startup", "title", "", kMaxTitleLength), name));

    RuntimeSettings& s = settings_;
    const long width = read.number("startup", "windowswidth", 240);
    const long height = read.number("startup", "windowsheight", 320);
    s.windowWidth = static_cast<int>(width);
    s.windowHeight = static_cast<int>(height);
    settingsError_ = screenSideError(*ini, "windowswidth", width, "wide");
    if (settingsError_.empty())
        settingsError_ = screenSideError(*ini, "windowsheight", height, "high");
    s.orientation = mapOrientation(read.number("startup", "orientation", 0));
    const long bg3 = read.number("startup", "bgcolor_3", 0);
    const long bg2 = read.number("startup", "bgcolor_2", 0);
    const long bg1 = read.number("startup", "bgcolor_1", 0);
    const long tr3 = read.number("startup", "trans_3", 0);
    const long tr2 = read.number("startup", "trans_2", 0);
    const long tr1 = read.number("startup", "trans_1", 0);
    s.fps = static_cast<int16_t>(read.number("startup", "fps", 60));
    s.ignoreIncludeList = read.text("startup", "ignore_include_void", "", 512);
    s.soundChannels = static_cast<int>(read.number("sound", "maxsfxchannels", 16));
    s.musicChannels = static_cast<int>(read.number("sound", "maxmodchannels", 2));
    s.stereo = read.flag("sound", "stereo", true);
    s.bitsPerSample = static_cast<int>(read.number("sound", "bps", 16));
    s.frequency = static_cast<int>(read.number("sound", "frequency", 44100));

    // Only the low 8 bits of each component count.
    s.backgroundColor = packColour(bg1 & 0xFF, bg2 & 0xFF, bg3 & 0xFF);
    s.transparentColor = packColour(tr1 & 0xFF, tr2 & 0xFF, tr3 & 0xFF);
    setSize(s.windowWidth, s.windowHeight);
    setOrientation(s.orientation);

    // A sound output that cannot open leaves the sound system closed; the sound
    // functions find it so. The person playing is told why the game is silent.
    if (!soundSystem_.open(s.frequency, s.bitsPerSample, s.stereo, s.musicChannels,
                           s.soundChannels))
        warnUser(
            "no sound: the output does not open with zem.ini [sound] frequency=%d bps=%d "
            "stereo=%d maxsfxchannels=%d maxmodchannels=%d",
            s.frequency, s.bitsPerSample, s.stereo ? 1 : 0, s.soundChannels, s.musicChannels);

    ini->close();  // Writes zem.ini back (and creates it when it was missing).
    ini.reset();
    firstFrame_ = true;
}

bool RuntimeApp::refreshWatched() {
    std::string error;
    if (watched_->refresh(error)) {
        notice_.clear();
    } else {
        tellUser("repacking %s failed, the last good pack plays on: %s", watched_->source().c_str(),
                 error.c_str());
        notice_ = "Repack failed: " + error;
    }
    setWindowOverlay(notice_);
    return notice_.empty();
}

void RuntimeApp::reloadGame() {
    // Every change starts a fresh account: the repeat counts of what was told so far
    // are given now, and each line of the new pack or game is told again.
    finishUserMessages();
    if (!refreshWatched()) return;
    noteUser("%s changed: restarting the game", watched_->source().c_str());
    if (scriptHost_) scriptHost_->notifyQuit();
    scriptHost_.reset();
    startFailure_.clear();      // The new game gets its own chance to start.
    forgetLatestScriptError();  // And its own errors only.
    errorNote_.clear();
    startFailed_ = false;
    firstFrame_ = true;
}

RuntimeApp::~RuntimeApp() {
    scriptHost_.reset();
    soundSystem_.close();
}

bool RuntimeApp::onStart() {
    setFrameRate(settings_.fps);
    DebugLog::instance().addLine(0, "FIXING FPS: %d", settings_.fps);
    scriptHost_.reset();
    if (!notice_.empty()) setWindowOverlay(notice_);
    return true;
}

void RuntimeApp::onFrame() {
    if (watched_ && watched_->changed()) reloadGame();
    Display* d = display();
    d->beginFrame();
    restoreMemoryReserve();
    try {
        scriptFrame(d);
    } catch (const std::bad_alloc&) {
        frameOutOfMemory();
    }
    DebugLog::instance().logFrame();
    if (showErrors_) {
        errorNote_.update(latestScriptError(), millisecondClock());
        setWindowNote(errorNote_.text(), errorNote_.tail(), errorNote_.strength());
    }
    present();
    if ((scriptHost_ && scriptHost_->quitRequested()) || (endWhenStartFails_ && startFailed()))
        endAfterThisFrame();
}

void RuntimeApp::onFrameWaited() {
    // The sound owed for the frame's period, before the next frame's input can start more.
    soundSystem_.pump();
}

void RuntimeApp::scriptFrame(Display* d) {
    if (!scriptHost_) {
        scriptHost_ =
            std::make_unique<ScriptHost>(settings_.transparentColor, d, &soundSystem_, &keyList(),
                                         &settings_.ignoreIncludeList, libraries_);
        scriptHost_->loadMainScript();
        noteStartFailure();
    }
    if (scriptHost_) {
        if (firstFrame_) {
            raster::clear(d->state(), settings_.backgroundColor);
            firstFrame_ = false;
        } else {
            scriptHost_->runFrame(d);
            noteStartFailure();
        }
    }
}

void RuntimeApp::noteStartFailure() {
    if (startFailed_ || !scriptHost_->startFailed()) return;
    startFailed_ = true;
    try {
        startFailure_ = scriptHost_->startFailure();
        setWindowOverlay(startFailure_);
    } catch (const std::bad_alloc&) {
        // The overlay needs memory; the failure itself is recorded.
    }
}

void RuntimeApp::frameOutOfMemory() {
    // Memory ran out in the runtime's own work for this frame (the script's own failures
    // never arrive here): what was left of the frame is lost. The reserve goes back so
    // that the line can be written; a game that had not started yet cannot start.
    noteRuntimeOutOfMemory();
    endMemoryCall();
    tellUser("not enough memory: the runtime could not finish frame %u", frameNumber());
    if (!scriptHost_ || !scriptHost_->mainRan()) startFailed_ = true;
}

void RuntimeApp::onEnd() {
    if (scriptHost_) scriptHost_->notifyQuit();
    scriptHost_.reset();
}

void RuntimeApp::onKeyDown(int key) {
    if (scriptHost_) scriptHost_->buttonDown(key);
}

void RuntimeApp::onKeyUp(int key) {
    if (scriptHost_) scriptHost_->buttonUp(key);
}

void RuntimeApp::onStylusDown(int x, int y) {
    if (scriptHost_) scriptHost_->stylusDown(x, y);
}

void RuntimeApp::onStylusMove(int x, int y) {
    if (scriptHost_) scriptHost_->stylusMove(x, y);
}

void RuntimeApp::onStylusUp(int x, int y) {
    if (scriptHost_) scriptHost_->stylusUp(x, y);
}
