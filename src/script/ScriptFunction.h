// The one table of script functions: a row per function in registration order, with its
// entry, arguments and their kinds, result and reference text; and the callbacks.
#pragma once

// The host registers from the table, zemdoc writes the reference and the editor
// definitions from it, and --warn checks calls against its argument kinds.

#include <lua.hpp>

#include <cstddef>
#include <span>
#include <vector>

struct ScriptFunction {
    const char* name;
    lua_CFunction entry;
    const char* group;  // The reference's section.
    // The arguments as the reference shows them, each name followed by its kind unless it
    // is a number: "index:image, x, y [, left, top, right, bottom]" (ArgumentKinds.h).
    const char* arguments;
    const char* result;
    const char* summary;
};

constexpr size_t kScriptFunctionCount = 92;

// The rows in registration order.
std::span<const ScriptFunction> scriptFunctionTable();

// The rows by reference section, the sections in the order they first appear.
struct ScriptSection {
    const char* name;
    std::vector<const ScriptFunction*> functions;
};
std::vector<ScriptSection> scriptFunctionSections();

// A callback the game may define, for the editor definitions.
struct ScriptCallback {
    const char* name;
    const char* parameters;  // "x, y": numbers.
    const char* summary;
};

std::span<const ScriptCallback> scriptCallbacks();
