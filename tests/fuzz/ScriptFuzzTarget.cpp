// Fuzz target of the script functions: the input is read as a sequence of operations on
// a real script host (calls of registered functions with arguments decoded from the
// bytes, inside or outside a frame, input events, frames), optionally with the Lua
// allocator failing after a number of allocations, so that a C++ object left alive
// across a raising push shows up as a leak.
#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSystem.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/TinyFont.h"
#include "game/Game.h"
#include "raster/Display.h"
#include "script/ScriptFunction.h"
#include "script/ScriptHost.h"
#include "zempack/ArchiveWriter.h"

namespace {
constexpr size_t kMaxOperations = 64;
constexpr int kMaxArguments = 7;

// The game the calls run in: callbacks (one raises a number), scripts to include (one
// includes itself, one does not compile, one raises), a text resource, an empty entry,
// an image, a sound, a module and a font.
const char* const kMainScript =
    "function onmainloop() frames = (frames or 0) + 1 end\n"
    "function onstylusdown(x, y) openres('text', true) getresline(x) end\n"
    "function onbuttondown(k) include('inc') end\n"
    "function onbuttonup(k) error(k, 0) end\n"
    "function onquit() closeconfig() end\n";

void putLe(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 5 x 3 image entry: the 16-byte header, then rows padded to 4 bytes.
std::vector<uint8_t> imageEntry() {
    std::vector<uint8_t> out;
    putLe(out, 5, 4);
    putLe(out, 3, 4);
    putLe(out, 0, 4);  // Two words the reader skips.
    putLe(out, 0, 4);
    for (int i = 0; i < 3 * 12; ++i) out.push_back(static_cast<uint8_t>(i * 37));
    return out;
}

// A mono 8-bit PCM WAVE image of 32 samples.
std::vector<uint8_t> wavEntry() {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    putLe(out, 36 + 32, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);     // PCM
    putLe(out, 1, 2);     // mono
    putLe(out, 8000, 4);  // rate
    putLe(out, 8000, 4);  // bytes per second
    putLe(out, 1, 2);     // block
    putLe(out, 8, 2);     // bits
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, 32, 4);
    for (int i = 0; i < 32; ++i) out.push_back(static_cast<uint8_t>(i & 8 ? 200 : 56));
    return out;
}

// A four-channel module: one pattern that strikes a looped square-wave sample.
std::vector<uint8_t> modEntry() {
    std::vector<uint8_t> out(20, 0);
    for (int sample = 0; sample < 31; ++sample) {
        out.insert(out.end(), 22, 0);
        const bool used = sample == 0;
        out.insert(
            out.end(),
            {0, static_cast<uint8_t>(used ? 16 : 0), 0, static_cast<uint8_t>(used ? 64 : 0), 0, 0,
             0, static_cast<uint8_t>(used ? 16 : 1)});  // length, finetune, volume, loop
    }
    out.push_back(1);    // song length
    out.push_back(127);  // restart
    out.insert(out.end(), 128, 0);
    out.insert(out.end(), {'M', '.', 'K', '.'});
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    pattern[0] = 0x01;  // Sample 1, period 428, on channel 0 of row 0.
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    out.insert(out.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 32; ++i) out.push_back(static_cast<uint8_t>(i < 16 ? 0x40 : 0xC0));
    return out;
}

std::vector<uint8_t> gameArchive() {
    const auto bytes = [](const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    const std::vector<ArchiveInput> entries{
        {"main.zem", bytes(kMainScript), true},
        {"inc.zem", bytes("included = (included or 0) + 1\n"), false},
        {"loop.zem", bytes("include('loop')\n"), false},
        {"bad.zem", bytes("function (\n"), false},
        {"raise.zem", bytes("error('raised on purpose')\n"), false},
        {"ignored.zem", bytes("error('must not run')\n"), false},
        {"text", bytes("first line\r\nsecond\rthird\n\nlast"), true},
        {"empty", {}, false},
        {"x.img", imageEntry(), true},
        {"x.wav", wavEntry(), false},
        {"x.mod", modEntry(), true},
        {"font.ttf", tinyTrueTypeFace(), true},
    };
    std::vector<uint8_t> archive;
    std::string error;
    buildArchive(entries, archive, error);
    return archive;
}

// Names that reach the interesting paths of the functions that take names.
const std::vector<std::string>& dictionary() {
    static const std::vector<std::string> words{
        "main.zem", "main",
        "inc",      "inc.zem",
        "loop",     "bad",
        "raise",    "ignored",
        "text",     "empty",
        "missing",  "zem.ini",
        "ZEM.INI",  "save",
        "write",    "w",
        "r",        "",
        ".",        "..",
        "a/b",      "a\\b",
        "startup",  "fps",
        "k",        std::string("a\0b", 3),
        "%s%n%d",   std::string(300, 'x'),
        "x",        "x.img",
        "x.png",    "x.wav",
        "x.mod",    "font.ttf",
    };
    return words;
}

// Numbers at the edges of the conversions.
constexpr double kEdgeNumbers[] = {0,
                                   1,
                                   -1,
                                   0.5,
                                   -0.5,
                                   9,
                                   10,
                                   255,
                                   256,
                                   1999,
                                   2000,
                                   65535,
                                   65536,
                                   2147483647.0,
                                   2147483648.0,
                                   -2147483649.0,
                                   4294967296.0,
                                   1e300,
                                   -1e300};

struct Argument {
    enum class Kind { Nil, Number, Text, Flag, Table, Function } kind = Kind::Nil;
    double number = 0;
    std::string text;
};

// A Lua allocator that fails every growing request once its budget is spent.
struct AllocBudget {
    lua_Alloc base = nullptr;
    void* baseData = nullptr;
    bool limited = false;
    uint32_t left = 0;
};

void* budgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* budget = static_cast<AllocBudget*>(ud);
    if (budget->limited && newSize > oldSize) {
        if (budget->left == 0) return nullptr;
        --budget->left;
    }
    return budget->base(budget->baseData, ptr, oldSize, newSize);
}

// One call, prepared outside Lua; the protected part below only pushes and calls.
struct PendingCall {
    lua_CFunction entry = nullptr;
    const Argument* args = nullptr;
    int argc = 0;
    bool called = false;
    int status = 0;
    char message[200] = {};
};

int pushAndCall(lua_State* L) {
    auto* call = static_cast<PendingCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_pushcfunction(L, call->entry);
    for (int i = 0; i < call->argc; ++i) {
        const Argument& a = call->args[i];
        switch (a.kind) {
            case Argument::Kind::Nil:
                lua_pushnil(L);
                break;
            case Argument::Kind::Number:
                lua_pushnumber(L, a.number);
                break;
            case Argument::Kind::Text:
                lua_pushlstring(L, a.text.data(), a.text.size());
                break;
            case Argument::Kind::Flag:
                lua_pushboolean(L, a.number != 0);
                break;
            case Argument::Kind::Table:
                lua_newtable(L);
                break;
            case Argument::Kind::Function:
                lua_getglobal(L, "print");
                break;
        }
    }
    call->status = lua_pcall(L, call->argc, 0, 0);
    call->called = true;
    if (call->status != 0) {
        const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(not a string)";
        std::snprintf(call->message, sizeof call->message, "%s", text);
    }
    return 0;
}

Argument readArgument(FuzzBytes& bytes) {
    Argument a;
    switch (bytes.u8() % 8) {
        case 0:
            break;
        case 1:
            a.kind = Argument::Kind::Number;
            a.number = static_cast<int8_t>(bytes.u8());
            break;
        case 2:
            a.kind = Argument::Kind::Number;
            a.number = bytes.f64();
            break;
        case 3:
            a.kind = Argument::Kind::Number;
            a.number = kEdgeNumbers[bytes.u8() % std::size(kEdgeNumbers)];
            break;
        case 4:
            a.kind = Argument::Kind::Text;
            a.text = dictionary()[bytes.u8() % dictionary().size()];
            break;
        case 5:
            a.kind = Argument::Kind::Text;
            a.text = bytes.text(bytes.u8() % 32);
            break;
        case 6:
            a.kind = Argument::Kind::Flag;
            a.number = bytes.u8() & 1;
            break;
        case 7:
            a.kind = bytes.u8() & 1 ? Argument::Kind::Table : Argument::Kind::Function;
            break;
    }
    return a;
}

// Runs the operations on `host`; the empty text, or the first function that raised.
std::string runOperations(ScriptHost& host, Display& display, AllocBudget& budget,
                          FuzzBytes& bytes) {
    const std::span<const ScriptFunction> table = scriptFunctionTable();
    lua_State* L = host.luaState();
    for (size_t n = 0; n < kMaxOperations && !bytes.empty(); ++n) {
        const uint8_t op = bytes.u8();
        const uint8_t allowance = bytes.u8();
        budget.limited = allowance != 0;
        budget.left = allowance - 1u;
        // Operands are read in a fixed order (not as call arguments, whose order of
        // evaluation differs between compilers), so fixtures replay the same anywhere.
        const int x = static_cast<int8_t>(bytes.u8());
        const int y = bytes.u8();
        switch (op % 8) {
            case 0:
                display.beginFrame();
                host.runFrame(&display);
                break;
            case 1:
                host.stylusDown(x, y);
                break;
            case 2:
                host.stylusMove(x, y);
                break;
            case 3:
                host.stylusUp(x, y);
                break;
            case 4:
                (y & 1 ? host.buttonDown(x) : host.buttonUp(x));
                break;
            default: {
                // Chosen by its place in the fixed registration order.
                const ScriptFunction* f = &table[static_cast<uint8_t>(x) % table.size()];
                const char* name = f->name;
                const bool inFrame = op & 8;
                std::vector<Argument> args;
                const int argc = y % (kMaxArguments + 1);
                for (int i = 0; i < argc; ++i) args.push_back(readArgument(bytes));
                PendingCall call;
                call.entry = f->entry;
                call.args = args.data();
                call.argc = argc;
                // The chunk of the main script waits on the stack for the next frame.
                const int base = lua_gettop(L);
                if (inFrame) display.beginFrame();
                host.setFrameScreen(inFrame ? &display : nullptr);
                const int outer = lua_cpcall(L, pushAndCall, &call);
                host.setFrameScreen(nullptr);
                lua_settop(L, base);
                const bool memoryFailure = call.status == LUA_ERRMEM || outer == LUA_ERRMEM;
                if (memoryFailure && budget.limited) break;
                if (outer != 0 || call.status != 0)
                    return std::string(name) +
                           " raised: " + (call.called ? call.message : "(before the call)");
                break;
            }
        }
    }
    budget.limited = false;
    return "";
}
}  // namespace

std::string fuzzScriptCalls(const uint8_t* data, size_t size) {
    ScratchFolder folder;
    folder.clear();
    static const std::vector<uint8_t> archive = gameArchive();
    folder.write("zem.dat", archive.data(), archive.size());
    folder.write("zem.ini", "[startup]\nfps=30\n\n");

    const std::unique_ptr<Display> display = Display::create(64, 48);
    SoundSystem sound;
    sound.setOutput(nullptr);
    sound.open(22050, 16, true, 2, 4);
    const KeyList keys;
    const std::string ignoreList = "||IGNORED.ZEM||";
    FuzzBytes bytes(data, size);
    std::string problem;
    {
        ScriptHost host(0xF81F, display.get(), &sound, &keys, &ignoreList);
        if (!host.luaState()) return "no Lua state";
        host.loadMainScript();
        AllocBudget budget;
        budget.base = lua_getallocf(host.luaState(), &budget.baseData);
        lua_setallocf(host.luaState(), budgetAlloc, &budget);
        problem = runOperations(host, *display, budget, bytes);
        host.notifyQuit();
        lua_setallocf(host.luaState(), budget.base, budget.baseData);
    }
    sound.close();
    return problem;
}
