// The checks behind --warn: each argument of a call against the kind the function table
// gives it, the call site from Lua's stack, one line per call site through the user
// messages. Lua is only read, with calls that cannot raise; the C++ work comes after.
#include "script/ArgumentWarnings.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioTables.h"
#include "binding/LuaArgs.h"
#include "binding/ScriptContext.h"
#include "common/UserMessage.h"
#include "graphics/Images.h"
#include "grid/GridTable.h"
#include "script/ArgumentKinds.h"
#include "script/ScriptErrors.h"
#include "script/ScriptFunction.h"
#include "storage/UserFileTable.h"
#include "text/GfxFontTable.h"
#include "text/TtfFontTable.h"

namespace argument_warnings {
bool on = false;
}

namespace {
// A game that makes call sites without end (chunks loaded in a loop) keeps the first ones;
// lines of later sites are still told, each distinct line once.
constexpr size_t kMaxCallSites = 4096;

struct SlotTableInfo {
    const char* noun;    // "image 7"
    const char* number;  // "not an image number"
    int limit;
    const char* missing;  // "image 7, which is not loaded"
    const char* maker;    // The function whose failure gives false.
};

SlotTableInfo infoOf(SlotTable table) {
    switch (table) {
        case SlotTable::Image:
            return {"image", "an image number", ImageTable::kLimit, "which is not loaded",
                    "loadimage"};
        case SlotTable::Sound:
            return {"sound", "a sound number", AudioTables::kSoundLimit, "which is not loaded",
                    "loadsound"};
        case SlotTable::Music:
            return {"music", "a music number", AudioTables::kMusicLimit, "which is not loaded",
                    "loadmusic"};
        case SlotTable::Grid:
            return {"grid", "a grid number", GridTable::kLimit, "which does not exist",
                    "creategrid"};
        case SlotTable::Font:
            return {"font", "a font number", TtfFontTable::kLimit, "which is not loaded",
                    "loadfont"};
        case SlotTable::GfxFont:
            return {"bitmap font", "a bitmap font number", GfxFontTable::kLimit,
                    "which is not loaded", "loadgfxfont"};
        case SlotTable::File:
            return {"file", "a file descriptor", UserFileTable::kDescriptors, "which is not open",
                    "openfile"};
    }
    return {"slot", "a slot number", 0, "which is not in use", "?"};
}

bool slotInUse(SlotTable table, int slot) {
    const ScriptContext& host = scriptContext();
    if (!host.images) return true;
    switch (table) {
        case SlotTable::Image:
            return host.images->isUsed(slot);
        case SlotTable::Sound:
            return host.audio->sounds().objects.isUsed(slot);
        case SlotTable::Music:
            return host.audio->musics().objects.isUsed(slot);
        case SlotTable::Grid:
            return host.grids->isUsed(slot);
        case SlotTable::Font:
            return host.ttfFonts->isUsed(slot);
        case SlotTable::GfxFont:
            return host.gfxFonts->isUsed(slot);
        case SlotTable::File:
            return !host.userFiles || host.userFiles->isOpen(slot);
    }
    return true;
}

// The parsed argument list of each function, made on first use; null for a row whose
// list does not parse (a test holds every row to parsing).
const ArgumentList* argumentList(size_t function) {
    static const std::vector<std::optional<ArgumentList>> lists = [] {
        std::vector<std::optional<ArgumentList>> all;
        for (const ScriptFunction& f : scriptFunctionTable())
            all.push_back(parseArguments(f.arguments));
        return all;
    }();
    return function < lists.size() && lists[function] ? &*lists[function] : nullptr;
}

struct Problem {
    enum class What { WrongType, FalseSlot, OutOfRange, NotInUse } what;
    int position;
    const ArgumentRow* argument;
    int luaType;
    bool truth;  // A boolean argument's value.
    int slot;
};

// The first argument given that does not fit its kind. Reads values only.
std::optional<Problem> firstProblem(lua_State* L, const ArgumentList& list) {
    using Type = ArgumentKind::Type;
    const int count = lua_gettop(L);
    for (int position = 1; position <= count; ++position) {
        const ArgumentRow* argument = argumentAt(list, position, count);
        if (!argument || argument->kind.type == Type::Any) continue;
        const int type = lua_type(L, position);
        Problem problem{Problem::What::WrongType,
                        position,
                        argument,
                        type,
                        type == LUA_TBOOLEAN && lua_toboolean(L, position) != 0,
                        0};
        switch (argument->kind.type) {
            case Type::Number:
                if (!lua_isnumber(L, position)) return problem;
                break;
            case Type::Text:
                if (type != LUA_TSTRING && type != LUA_TNUMBER) return problem;
                break;
            case Type::Slot: {
                if (type == LUA_TBOOLEAN && !problem.truth) {
                    problem.what = Problem::What::FalseSlot;
                    return problem;
                }
                if (!lua_isnumber(L, position)) return problem;
                problem.slot = argInt(L, position);
                const SlotTableInfo info = infoOf(argument->kind.table);
                if (problem.slot < 0 || problem.slot >= info.limit) {
                    problem.what = Problem::What::OutOfRange;
                    return problem;
                }
                if (argument->kind.mustBeUsed && !slotInUse(argument->kind.table, problem.slot)) {
                    problem.what = Problem::What::NotInUse;
                    return problem;
                }
                break;
            }
            case Type::Any:
                break;
        }
    }
    return std::nullopt;
}

// The nearest Lua function on the stack above the script function: the line that made
// the call, also through pcall or another C function.
struct CallSite {
    char source[LUA_IDSIZE];
    int line;
};

bool findCallSite(lua_State* L, CallSite& site) {
    lua_Debug ar;
    for (int level = 1; level < 16 && lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "Sl", &ar)) return false;
        if (ar.currentline > 0) {
            std::snprintf(site.source, sizeof site.source, "%s", ar.short_src);
            site.line = ar.currentline;
            return true;
        }
    }
    return false;
}

std::string valueText(const Problem& p) {
    switch (p.luaType) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return p.truth ? "true" : "false";
        case LUA_TSTRING:
            return "a string";
        case LUA_TTABLE:
            return "a table";
        case LUA_TFUNCTION:
            return "a function";
        case LUA_TTHREAD:
            return "a coroutine";
        default:
            return "a userdata";
    }
}

std::string problemText(const Problem& p) {
    const std::string argument = "argument " + std::to_string(p.position) + " is ";
    const ArgumentKind& kind = p.argument->kind;
    if (kind.type != ArgumentKind::Type::Slot)
        return argument + valueText(p) +
               (kind.type == ArgumentKind::Type::Text ? ", not a text" : ", not a number");
    const SlotTableInfo info = infoOf(kind.table);
    const std::string slot = std::string(info.noun) + " " + std::to_string(p.slot);
    switch (p.what) {
        case Problem::What::FalseSlot:
            return argument + "false, not " + info.number + " (" + info.maker +
                   " gives false when it fails)";
        case Problem::What::OutOfRange:
            return argument + slot + ", out of range (0-" + std::to_string(info.limit - 1) + ")";
        case Problem::What::NotInUse:
            return argument + slot + ", " + info.missing;
        case Problem::What::WrongType:
            break;
    }
    return argument + valueText(p) + ", not " + info.number;
}

// The first line told for each call site; its later problems count as repeats of it.
std::unordered_map<std::string, std::string>& firstLines() {
    static auto* lines = new std::unordered_map<std::string, std::string>();  // Outlives callers.
    return *lines;
}

void tell(const char* function, const Problem& problem, const CallSite* site) {
    const std::string where =
        site ? withFileNames(site->source) + ":" + std::to_string(site->line) + ": " : "";
    const std::string key = where + function;
    auto& seen = firstLines();
    auto found = seen.find(key);
    if (found == seen.end()) {
        std::string line = "warning: " + where + function + ": " + problemText(problem);
        if (seen.size() >= kMaxCallSites) {
            warnUser("%s", line.c_str());
            return;
        }
        found = seen.emplace(key, std::move(line)).first;
    }
    warnUser("%s", found->second.c_str());
}
}  // namespace

void setArgumentWarnings(bool on) {
    argument_warnings::on = on;
    firstLines().clear();
}

void warnAboutArguments(lua_State* L, size_t function) noexcept {
    try {
        const ArgumentList* list = argumentList(function);
        if (!list) return;
        const std::optional<Problem> problem = firstProblem(L, *list);
        if (!problem) return;
        CallSite site{};
        const bool located = findCallSite(L, site);
        tell(scriptFunctionTable()[function].name, *problem, located ? &site : nullptr);
    } catch (const std::bad_alloc&) {
        // Without memory for the line the warning is lost; the call goes on as always.
    }
}
