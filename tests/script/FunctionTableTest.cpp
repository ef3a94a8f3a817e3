// The one function table: exactly the 92 names a game sees, in their fixed order, each
// row complete enough for registration, the references and the argument warnings.
#include <gtest/gtest.h>

#include "script/ArgumentKinds.h"
#include "script/ScriptFunction.h"
#include "script/ScriptFunctionDocs.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// The registration order games have always seen, written out here independently of the
// table.
const std::vector<std::string> kNamesInOrder = {
    "keyleft",
    "keyright",
    "keydown",
    "keyup",
    "keyfire1",
    "keyfire2",
    "keyfire3",
    "numkeypress",
    "mousedown",
    "mousex",
    "mousey",
    "mousein",
    "include",
    "getnumiterations",
    "quit",
    "debug",
    "clock",
    "destroysound",
    "destroymusic",
    "loadsound",
    "loadmusic",
    "playsound",
    "playmusic",
    "pausesound",
    "resumesound",
    "pausemusic",
    "resumemusic",
    "stopmusic",
    "stopsound",
    "musicvolume",
    "soundvolume",
    "stopallsounds",
    "stopallmusics",
    "addconsole",
    "rect",
    "fillrect",
    "drawimage",
    "clear",
    "screenwidth",
    "screenheight",
    "destroyimage",
    "loadimage",
    "imagewidth",
    "imageheight",
    "print",
    "blending",
    "createimage",
    "colormask",
    "rendertarget",
    "circle",
    "fillcircle",
    "line",
    "point",
    "getcolor",
    "imagecolor",
    "clipping",
    "drawrotatestretchimage",
    "drawstretchimage",
    "drawrotateimage",
    "poly",
    "fillpoly",
    "openconfig",
    "closeconfig",
    "writeconfignumber",
    "writeconfigstring",
    "readconfigstring",
    "readconfignumber",
    "creategrid",
    "gridcell",
    "drawgrid",
    "gridworldx",
    "gridworldy",
    "destroygrid",
    "fillgrid",
    "loadfont",
    "setfont",
    "drawtext",
    "destroyfont",
    "textwidth",
    "loadgfxfont",
    "drawgfxtext",
    "destroygfxfont",
    "openres",
    "getres",
    "getresline",
    "closeres",
    "openfile",
    "writefile",
    "readfile",
    "closefile",
    "fileexists",
    "deletefile",
};

// Compares the whole sequence, so a missing, added, repeated or swapped name fails. A new function
// needs its name at the same place in kNamesInOrder, and the count raised both here and in the log
// line that AGameSeesEveryFunctionRegistered expects.
TEST(FunctionTable, HoldsExactlyTheNinetyTwoNamesInRegistrationOrder) {
    // Checks the handwritten list first, so a slip in it is not mistaken for one in the table.
    ASSERT_EQ(kNamesInOrder.size(), 92u);
    std::vector<std::string> names;
    for (const ScriptFunction& f : scriptFunctionTable()) names.emplace_back(f.name);
    EXPECT_EQ(names, kNamesInOrder);
}

// Uses EXPECT throughout, so one run reports each incomplete row by its name instead of stopping
// at the first.
TEST(FunctionTable, EveryRowHasAnEntryArgumentKindsAndResultTypes) {
    for (const ScriptFunction& f : scriptFunctionTable()) {
        EXPECT_NE(f.entry, nullptr) << f.name << " has no entry";
        // An empty list parses, so a function without arguments passes; a misspelt kind such as
        // "index:imgae" does not.
        EXPECT_TRUE(parseArguments(f.arguments)) << f.name << ": bad arguments " << f.arguments;
        EXPECT_NE(luaReturnTypes(f.result), nullptr) << f.name << ": no Lua type for " << f.result;
        // Looks at the first character of each text: an empty one fails, and both pointers must be
        // non-null to be read at all.
        EXPECT_TRUE(*f.group && *f.summary) << f.name;
    }
}

// What a game sees: every name a global C function, and the count logged.
TEST(FunctionTable, AGameSeesEveryFunctionRegistered) {
    // Builds a Lua table from the same list; Lua accepts the comma left after the last name.
    std::string script = "local names = {";
    for (const std::string& name : kNamesInOrder) script += "\"" + name + "\",";
    // The type is tested, not mere presence, because debug is a table in Lua's own library and
    // must be a function here. The total is printed even when it is 0, which shows that the script
    // reached its end.
    script += R"(}
local missing = 0
for _, name in ipairs(names) do
    local f = _G[name]
    if type(f) ~= "function" then
        missing = missing + 1
        addconsole("T:missing " .. name)
    end
end
addconsole("T:missing " .. missing)
function onmainloop() end
)";
    TestGame game;
    game.setMain(script);
    const RunResult r = game.run(2);
    EXPECT_EQ(outputs(r), std::vector<std::string>{"T:missing 0"}) << r.text();
    // The logged count covers what the script cannot see: a function registered beyond the listed
    // names.
    EXPECT_TRUE(r.has("* REGISTERED 92 FUNCTIONS")) << r.text();
}
}  // namespace
