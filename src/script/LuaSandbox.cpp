// The sandboxed loaders of a game's Lua state: dofile, loadfile and require's Lua
// searcher read files only below the game folder, walking the path one folder at a time
// without following links, and compile only source text; package.loadlib and the C
// searchers only refuse.
#include "script/LuaSandbox.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/FolderFile.h"
#include "common/SystemPaths.h"
#include "common/UserMessage.h"
#include "common/WindowsNames.h"
#include "script/PrecompiledChunks.h"
#include "storage/ExecutableDir.h"

namespace {
constexpr const char* kNoNativeCode =
    "the sandbox loads no native code (zem --unsafe-lua allows it)";

// Why a game file could not be read: a refusal of the sandbox, or the system's error.
struct GameFileResult {
    bool ok = false;
    const char* refusal = nullptr;  // Set when the sandbox refused the path.
    int error = 0;                  // Else the errno of the failed step.
};

GameFileResult refused(const char* why) {
    return {false, why, 0};
}
GameFileResult failed(int error) {
    return {false, nullptr, error};
}

constexpr const char* kOutside =
    "outside the game folder, which the sandbox refuses (zem --unsafe-lua allows it)";

// The path below the game folder (`root`, resolved) that `path` names: relative paths
// start at the game folder, absolute ones must lie inside it. False when it does not.
bool pathBelowGameFolder(const std::string& path, const std::string& root, std::string& below) {
    if (path.empty() || path[0] != '/') {
        below = path;
        return true;
    }
    if (path.compare(0, root.size(), root) != 0 || path.size() <= root.size() ||
        path[root.size()] != '/')
        return false;
    below = path.substr(root.size() + 1);
    return true;
}

// The errno for a file of the walk that could not be opened: Missing is ENOENT, a thing
// of the wrong kind is a folder where a file was wanted, or not a folder on the way.
int walkError(const FolderFile& file, bool last) {
    if (file.fault == FileFault::Missing) return ENOENT;
    if (file.fault == FileFault::System) return file.error;
    if (!last) return ENOTDIR;
    return file.type == FileKind::Folder ? EISDIR : EINVAL;
}

// Reads the regular file `path` below the game folder into `bytes`. Every folder on the
// way and the file itself are opened without following links, and ".." is refused, so
// nothing outside the game folder can be reached.
GameFileResult readGameFile(const std::string& path, std::vector<char>& bytes) {
    std::string resolvedRoot;
    if (!resolvePath(executableDirectory(), resolvedRoot)) return failed(errno);
    if (kWindowsFileNames && isWindowsSpecialPath(path))
        return refused(
            "a drive, server, stream or '\\' path, which the sandbox refuses (zem --unsafe-lua "
            "allows it)");
    std::string relative;
    if (!pathBelowGameFolder(path, resolvedRoot, relative)) return refused(kOutside);

    FolderFile folder = openFolderPath(resolvedRoot);
    if (!folder) return failed(walkError(folder, false));
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string part = relative.substr(start, last ? std::string::npos : slash - start);
        start = slash + 1;
        if (part == "..")
            return refused(
                "a path through '..', which the sandbox refuses (zem --unsafe-lua allows it)");
        if (!last && (part.empty() || part == ".")) continue;
        if (part.empty() || part == ".") return failed(EISDIR);  // The folder itself.
        FolderFile next = last ? openInFolder(folder.fd.get(), part, O_RDONLY)
                               : openSubfolder(folder.fd.get(), part, false);
        if (next.fault == FileFault::Link)
            return refused(
                "a symbolic link, which the sandbox does not follow (zem --unsafe-lua does)");
        if (!next) return failed(walkError(next, last));
        folder = std::move(next);
        if (!last) continue;
        std::string text;
        if (!readAll(folder.fd.get(), text)) return failed(errno);
        bytes.assign(text.begin(), text.end());
        return {true, nullptr, 0};
    }
}

// How loading a game file went: Lua's status (the function or the message is pushed),
// and whether the sandbox refused the path or the bytes.
struct GameFileLoad {
    int status = LUA_ERRFILE;
    bool refusedPath = false;
    bool precompiled = false;
};

// Compiles the game file `name` as luaL_loadfile would (chunk "@name", a first line
// starting with '#' skipped), refusing precompiled chunks. The C++ objects here live
// only across luaL_loadbuffer, which never raises.
GameFileLoad loadGameFile(lua_State* L, const char* name) {
    lua_pushfstring(L, "@%s", name);
    const int chunkName = lua_gettop(L);
    GameFileResult result;
    GameFileLoad load;
    try {
        std::vector<char> bytes;
        result = readGameFile(name, bytes);
        if (result.ok) {
            size_t skip = 0;
            if (!bytes.empty() && bytes[0] == '#') {
                // The first line goes, its line end stays, so line numbers hold.
                while (skip < bytes.size() && bytes[skip] != '\n') ++skip;
            }
            load.precompiled = isPrecompiledChunk(bytes.data() + skip, bytes.size() - skip);
            if (!load.precompiled)
                load.status = luaL_loadbuffer(L, bytes.data() + skip, bytes.size() - skip,
                                              lua_tostring(L, chunkName));
        }
    } catch (const std::bad_alloc&) {
        result = failed(ENOMEM);
    }
    load.refusedPath = result.refusal != nullptr;
    if (!result.ok)
        lua_pushfstring(L, "cannot open %s: %s", name,
                        result.refusal ? result.refusal : std::strerror(result.error));
    if (load.precompiled) {
        load.status = LUA_ERRSYNTAX;
        pushPrecompiledRefusal(L, name);
    }
    lua_remove(L, chunkName);
    return load;
}

// Standard input is no file of the game folder.
int refuseStandardInput(lua_State* L) {
    lua_pushliteral(L,
                    "cannot read standard input: the sandbox reads only files of the game "
                    "folder (zem --unsafe-lua allows it)");
    return LUA_ERRFILE;
}

// A refused chunk is told to the person running the game where it is answered with nil,
// which a game may drop unseen; where it is raised, it is told like any other error.
int sandboxLoadfile(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    const GameFileLoad load = name ? loadGameFile(L, name) : GameFileLoad{refuseStandardInput(L)};
    if (load.status == 0) return 1;
    if (load.precompiled) tellUser("%s", lua_tostring(L, -1));
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int sandboxDofile(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    const int before = lua_gettop(L);
    if ((name ? loadGameFile(L, name).status : refuseStandardInput(L)) != 0) lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - before;
}

// The next template of a path list (templates separated by ';'), pushed; null at the end.
const char* pushNextTemplate(lua_State* L, const char* path) {
    while (*path == ';') ++path;
    if (*path == '\0') return nullptr;
    const char* end = std::strchr(path, ';');
    if (!end) end = path + std::strlen(path);
    lua_pushlstring(L, path, static_cast<size_t>(end - path));
    return end;
}

// require's Lua searcher over package.path (the package table is upvalue 1), reading
// through the sandbox: the module's function, or the list of files it did not find.
int sandboxLuaSearcher(lua_State* L) {
    const char* module = luaL_checkstring(L, 1);
    const char* name = luaL_gsub(L, module, ".", "/");
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) luaL_error(L, "'package.path' must be a string");
    lua_pushliteral(L, "");  // What was not found, for require's message.
    while ((path = pushNextTemplate(L, path)) != nullptr) {
        const char* fileName = luaL_gsub(L, lua_tostring(L, -1), "?", name);
        lua_remove(L, -2);
        const GameFileLoad load = loadGameFile(L, fileName);
        const bool refusal = load.refusedPath;
        const int status = load.status;
        if (status == 0) return 1;
        if (status != LUA_ERRFILE)
            luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", module, fileName,
                       lua_tostring(L, -1));
        lua_pop(L, 1);  // The message of the failed open.
        lua_pushfstring(L, "\n\tno file '%s'%s", fileName,
                        refusal ? " (refused by the sandbox)" : "");
        lua_remove(L, -2);  // The file name.
        lua_concat(L, 2);
    }
    return 1;
}

int refuseLoadlib(lua_State* L) {
    const char* library = lua_tostring(L, 1);
    tellUser(
        "the game asked for native code (%s), which the sandbox refuses; zem "
        "--unsafe-lua allows it",
        library ? library : "?");
    lua_pushnil(L);
    lua_pushfstring(L, "package.loadlib is disabled: %s", kNoNativeCode);
    lua_pushliteral(L, "absent");
    return 3;
}

int refuseNativeModule(lua_State* L) {
    const char* module = lua_tostring(L, 1);
    lua_pushfstring(L, "\n\tno native module '%s': %s", module ? module : "?", kNoNativeCode);
    return 1;
}
}  // namespace

void applyLuaSandbox(lua_State* L) {
    const int top = lua_gettop(L);
    lua_pushcfunction(L, sandboxLoad);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, sandboxLoadstring);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, sandboxDofile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, sandboxLoadfile);
    lua_setglobal(L, "loadfile");

    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        const int package = lua_gettop(L);
        lua_pushcfunction(L, refuseLoadlib);
        lua_setfield(L, package, "loadlib");
        lua_getfield(L, package, "loaders");
        if (lua_istable(L, -1)) {
            // 1: preload (kept), 2: Lua files, 3: C libraries, 4: C libraries by root name.
            lua_pushvalue(L, package);
            lua_pushcclosure(L, sandboxLuaSearcher, 1);
            lua_rawseti(L, -2, 2);
            lua_pushcfunction(L, refuseNativeModule);
            lua_rawseti(L, -2, 3);
            lua_pushnil(L);
            lua_rawseti(L, -2, 4);
        }
    }
    lua_settop(L, top);
}
