// Start-up from zem.ini, the frame loop and the forwarding of input to the script host.
#include "app/RuntimeApp.h"

#include <new>

#include "app/FrameTimer.h"
#include "app/GameRepack.h"
#include "app/SourceWatcher.h"
#include "common/Colour.h"
#include "common/DataFolder.h"
#include "common/DebugLog.h"
#include "common/ExecutableDir.h"
#include "common/UserMessage.h"
#include "framework/Raster.h"
#include "script/LuaMemory.h"
#include "script/ScriptHost.h"
#include "storage/IniFile.h"

namespace {
// The largest screen side: far beyond any handheld, and a back buffer of 32 MiB at most.
constexpr long kMaxScreenSide = 4096;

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

RuntimeApp::RuntimeApp(const RuntimeOptions& options) : unsafeLua_(options.unsafeLua) {
    soundSystem_.setHeadless(options.headless, options.audioOutPath);
    if (!options.watchDir.empty()) {
        // Start from the sources as they are now, so the first run is already current.
        watchDir_ = options.watchDir;
        if (watchDir_.back() != '/') watchDir_ += '/';
        watcher_ = std::make_unique<SourceWatcher>();
        if (!watcher_->start(watchDir_)) tellUser("cannot watch %s", watchDir_.c_str());
        repackWatched();
    }
    auto ini = std::make_unique<IniFile>(settingsFilePath("zem.ini"), false);
    ini->open();
    setTitle("ZEM 0.240");

    RuntimeSettings& s = settings_;
    const long width = ini->getNumber("startup", "windowswidth", 240);
    const long height = ini->getNumber("startup", "windowsheight", 320);
    s.windowWidth = static_cast<int>(width);
    s.windowHeight = static_cast<int>(height);
    settingsError_ = screenSideError(*ini, "windowswidth", width, "wide");
    if (settingsError_.empty())
        settingsError_ = screenSideError(*ini, "windowsheight", height, "high");
    s.orientation = mapOrientation(ini->getNumber("startup", "orientation", 0));
    const long bg3 = ini->getNumber("startup", "bgcolor_3", 0);
    const long bg2 = ini->getNumber("startup", "bgcolor_2", 0);
    const long bg1 = ini->getNumber("startup", "bgcolor_1", 0);
    const long tr3 = ini->getNumber("startup", "trans_3", 0);
    const long tr2 = ini->getNumber("startup", "trans_2", 0);
    const long tr1 = ini->getNumber("startup", "trans_1", 0);
    s.fps = static_cast<int16_t>(ini->getNumber("startup", "fps", 60));
    s.ignoreIncludeList = ini->getString("startup", "ignore_include_void", "", 512);
    s.soundChannels = static_cast<int>(ini->getNumber("sound", "maxsfxchannels", 16));
    s.musicChannels = static_cast<int>(ini->getNumber("sound", "maxmodchannels", 2));
    s.stereo = ini->getBool("sound", "stereo", 1) != 0;
    s.bitsPerSample = static_cast<int>(ini->getNumber("sound", "bps", 16));
    s.frequency = static_cast<int>(ini->getNumber("sound", "frequency", 44100));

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

bool RuntimeApp::repackWatched() {
    std::string error;
    if (repackGame(watchDir_, executableDirectory(), error)) {
        notice_.clear();
    } else {
        tellUser("repacking %s failed, the last good pack plays on: %s", watchDir_.c_str(),
                 error.c_str());
        notice_ = "Repack failed: " + error;
    }
    setWindowOverlay(notice_);
    return notice_.empty();
}

void RuntimeApp::reloadGame() {
    if (!repackWatched()) return;
    tellUser("%s changed: restarting the game", watchDir_.c_str());
    if (scriptHost_) scriptHost_->notifyQuit();
    scriptHost_.reset();
    startFailure_.clear();  // The new game gets its own chance to start.
    startFailed_ = false;
    firstFrame_ = true;
}

RuntimeApp::~RuntimeApp() {
    scriptHost_.reset();
    soundSystem_.close();
}

bool RuntimeApp::onStart() {
    DebugLog::instance().openLog(display());
    FrameTimer::instance().setRate(settings_.fps);
    DebugLog::instance().addLine(0, "FIXING FPS: %d", settings_.fps);
    scriptHost_.reset();
    if (!notice_.empty()) setWindowOverlay(notice_);
    return true;
}

void RuntimeApp::onFrame() {
    if (watcher_ && watcher_->changed()) reloadGame();
    Display* d = display();
    d->beginFrame();
    restoreMemoryReserve();
    try {
        scriptFrame(d);
    } catch (const std::bad_alloc&) {
        frameOutOfMemory();
    }
    DebugLog::instance().logFrame(d);
    FrameTimer::instance().waitFrame();
    soundSystem_.pump();
    present();
    if (scriptHost_ && scriptHost_->quitRequested()) shutdown();
}

void RuntimeApp::scriptFrame(Display* d) {
    if (!scriptHost_) {
        scriptHost_ =
            std::make_unique<ScriptHost>(settings_.transparentColor, d, &soundSystem_, &keyList(),
                                         &settings_.ignoreIncludeList, unsafeLua_);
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
    if (startFailed_ || !scriptHost_->startFailed) return;
    startFailed_ = true;
    try {
        startFailure_ = scriptHost_->startFailure;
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
    if (!scriptHost_ || !scriptHost_->mainRan) startFailed_ = true;
}

void RuntimeApp::onEnd() {
    if (scriptHost_) scriptHost_->notifyQuit();
    scriptHost_.reset();
    DebugLog::instance().closeLog();
}

void RuntimeApp::onKeyDown(int key) {
    if (scriptHost_) scriptHost_->buttonDown(key);
}

void RuntimeApp::onKeyUp(int key) {
    if (scriptHost_) scriptHost_->buttonUp(key);
}

void RuntimeApp::onStylusDown(int x, int y) {
    DebugLog::instance().logStylusDown(x, y);
    if (scriptHost_) scriptHost_->stylusDown(x, y);
}

void RuntimeApp::onStylusMove(int x, int y) {
    if (scriptHost_) scriptHost_->stylusMove(x, y);
}

void RuntimeApp::onStylusUp(int x, int y) {
    DebugLog::instance().logStylusUp(x, y);
    if (scriptHost_) scriptHost_->stylusUp(x, y);
}
