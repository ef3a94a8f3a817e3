// The modules' life: the script context set to them when made, and the fixed order in
// which they are freed.
#include "script/ScriptModules.h"

#include "audio/SoundSystem.h"
#include "binding/ScriptContext.h"

// Lends the script context plain pointers to the modules held here, so script functions reach them
// through scriptContext(). The constructor fills the context, and the destructor empties the
// modules and then blanks it. The sound system is only borrowed: it may be null, but otherwise
// must outlive this object, because the destructor still calls it.
ScriptModules::ScriptModules(uint16_t transparentColour, Display* display, SoundSystem* sound,
                             const KeyList* keyList, const std::string* ignoreList,
                             LuaLibraryOptions libraryOptions)
    : libraries(libraryOptions),
      ignoreIncludeList(ignoreList),
      soundSystem(sound),
      screen(display),
      images(transparentColour, screen),
      input(keyList),
      printCache(std::make_unique<PrintGlyphCache>()),
      userFiles(std::make_unique<UserFileTable>()) {
    ScriptContext& context = scriptContext();
    context.screen = &screen;
    context.images = &images;
    context.gfxFonts = &gfxFonts;
    context.ttfFonts = &ttfFonts;
    context.printCache = printCache.get();
    context.grids = &grids;
    context.audio = &audio;
    context.soundSystem = soundSystem;
    context.input = &input;
    context.userFiles = userFiles.get();
    context.config = &config;
    context.resourceText = &resourceText;
    context.libraries = &libraries;
    context.ignoreIncludeList = ignoreIncludeList;
}

ScriptModules::~ScriptModules() {
    ScriptContext& context = scriptContext();
    config.reset();
    userFiles.reset();
    // Nulled at once, because the context is blanked only at the end and would otherwise point at
    // a freed table during the steps between.
    context.userFiles = nullptr;
    printCache.reset();
    context.printCache = nullptr;
    grids.destroyAll();
    gfxFonts.destroyAll();
    images.releaseAll();
    ttfFonts.destroyAll();
    if (soundSystem) {
        // Playback stops before audio.destroyAll below, so nothing is still playing from the
        // tables when they are emptied.
        soundSystem->stopAllSounds();
        soundSystem->stopAllMusics();
    }
    audio.destroyAll(soundSystem);
    resourceText.clear();
    context = ScriptContext{};
}
