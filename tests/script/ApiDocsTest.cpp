// The committed references are what zemdoc makes of the function table today.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/ScriptFunctionDocs.h"
#include "support/Program.h"

namespace {
// Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A file that
// cannot be opened gives an empty string, which then fails as a difference.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares three texts: the committed file, the one generated in this process and the tool's
// output. If only the first differs, the file needs regenerating. If the tool's differs, the
// program does not print what the function returns.
TEST(ApiDocs, CommittedReferencesAreWhatZemdocWrites) {
    struct Case {
        const char* file;
        std::vector<std::string> zemdocArgs;
        std::string generated;
    };
    const Case cases[] = {
        {"docs/api.md", {}, apiReferenceMarkdown()},
        {"docs/zem.lua", {"--lua"}, luaDefinitionsFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The macro has to be a string literal, since it is joined to the slash at compile time.
        const std::string committed = fileText(std::string(ZEM_SOURCE_DIR "/") + c.file);
        EXPECT_EQ(committed, c.generated)
            << "regenerate with: build/zemdoc " << (c.zemdocArgs.empty() ? "" : "--lua ") << c.file;
        const ProgramResult tool = runProgram("zemdoc", c.zemdocArgs);
        EXPECT_EQ(tool.exitCode, 0) << tool.err;
        EXPECT_EQ(tool.out, c.generated);
    }
}

// Every function has a stub whose parameters the language server reads, the leading
// index of the creating functions as an overload without it, and every callback a stub.
TEST(ApiDocs, LuaDefinitionsAnnotateEveryStub) {
    const std::string lua = luaDefinitionsFile();
    // Searching backwards from position 0 can match only there, so this tests the prefix.
    EXPECT_EQ(lua.rfind("---@meta\n", 0), 0u);
    // Each entry is a whole block of annotations matched as one substring, so their order, wording
    // and line breaks all count. The trailing underscore in end_ is needed because end is a Lua
    // keyword.
    const char* const expected[] = {
        "---@param index integer\n---@param name string|number\n---@return integer|false\n"
        "---@overload fun(name: string|number): integer|false\nfunction loadimage(index, name) "
        "end\n",
        "---@param index integer\n---@param loop? any\n---@return boolean\n"
        "function playsound(index, loop) end\n",
        "---@param r number\n---@param g number\n---@param b number\n---@param x1 number\n"
        "---@param y1 number\n---@param x2 number\n---@param y2 number\n---@param ... number\n"
        "---@return boolean\nfunction poly(r, g, b, x1, y1, x2, y2, ...) end\n",
        "---@param first? number\n---@param end_? number\n---@return string|false\n"
        "function getres(first, end_) end\n",
        "---@return number|boolean\n---@return number?\n---@return number?\n---@return number?\n"
        "function clipping(left, top, right, bottom) end\n",
        "---@param x number\n---@param y number\nfunction onstylusdown(x, y) end\n",
        "function onquit() end\n",
    };
    for (const char* stub : expected) EXPECT_NE(lua.find(stub), std::string::npos) << stub;
}
}  // namespace
