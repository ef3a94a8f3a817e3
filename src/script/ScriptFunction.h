// The script function table: each subsystem's binding file exports one slice of
// {name, entry}; the fixed registration order of all 92 names lives in one place.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <span>
#include <vector>

struct ScriptFunction {
    const char* name;
    lua_CFunction entry;
};

constexpr size_t kScriptFunctionCount = 92;

// The 92 names in registration order.
std::span<const char* const> scriptFunctionOrder();

// Every implemented function, in registration order.
std::vector<ScriptFunction> scriptFunctionTable();

// The slices, one per binding file.
std::span<const ScriptFunction> inputFunctions();         // script/InputApi.cpp
std::span<const ScriptFunction> includeFunctions();       // script/IncludeApi.cpp
std::span<const ScriptFunction> soundFunctions();         // audio/SoundApi.cpp
std::span<const ScriptFunction> drawingFunctions();       // graphics/DrawingApi.cpp
std::span<const ScriptFunction> imageDrawingFunctions();  // graphics/ImageDrawingApi.cpp
std::span<const ScriptFunction> imageFunctions();         // graphics/ImageApi.cpp
std::span<const ScriptFunction> printFunctions();         // text/PrintApi.cpp
std::span<const ScriptFunction> configFunctions();        // storage/ConfigApi.cpp
std::span<const ScriptFunction> gridFunctions();          // grid/GridApi.cpp
std::span<const ScriptFunction> fontFunctions();          // text/FontApi.cpp
std::span<const ScriptFunction> gfxFontFunctions();       // text/GfxFontApi.cpp
std::span<const ScriptFunction> resourceFunctions();      // storage/ResourceApi.cpp
std::span<const ScriptFunction> userFileFunctions();      // storage/UserFileApi.cpp
