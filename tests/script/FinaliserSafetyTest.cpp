// Script functions called while a script's finaliser runs inside them. With the
// collector's pause and step multiplier at 0, the first allocation after arm() runs a
// whole collection, and with it the finaliser, inside the function under test: in a push
// of its result, or in turning a number argument into text. Each row checks that the
// function answers from a consistent state (before or after the finaliser) and, under
// AddressSanitizer, that it never reads what the finaliser freed.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "support/ScriptProbe.h"
#include "support/TestGame.h"
#include "text/TextTestSupport.h"

namespace {
const std::string kArmLua = R"lua(
function arm(action)
    fired = false
    collectgarbage("setpause", 0)
    collectgarbage("setstepmul", 0)
    collectgarbage("collect")  -- From here on every allocation runs a whole collection.
    local p = newproxy(true)
    getmetatable(p).__gc = function() fired = true; action() end
    p = nil
end
function brief(v)
    if type(v) == "string" and #v > 40 then return #v .. " bytes" end
    return v
end
function disarm()
    collectgarbage("setpause", 200)
    collectgarbage("setstepmul", 200)
end
)lua";

struct Row {
    const char* name;
    const char* setup;   // Runs before arming.
    const char* action;  // The finaliser's body.
    const char* call;    // Evaluated right after arming; its values are printed.
    const char* expected;
};

// Texts of more than a C-stack buffer take the path through Lua-owned memory.
const Row kRows[] = {
    {"getres copies before its push", "openres('text.txt', 1)", "closeres()",
     "getres(0, 2), fired, closeres()", "'ab' true false"},
    {"getres of a long range", "openres('big.txt')", "closeres()", "brief(getres(0, 20000)), fired",
     "false true"},
    {"getres of the whole long resource", "openres('big.txt')", "closeres()", "getres(), fired",
     "'' true"},
    {"getres sees a replaced resource whole", "openres('big.txt')", "openres('other.txt')",
     "getres(0, 20000) == string.rep('o', 20000), fired", "true true"},
    {"getresline", "openres('text.txt', 1)", "closeres()", "getresline(1), fired", "'cd' true"},
    {"getresline of a long line", "openres('big.txt', 1)", "closeres()",
     "brief(getresline(0)), fired", "false true"},
    {"readfile copies before its push", "d = openfile('five', 'r')", "closefile(d)",
     "readfile(d, 5), fired, closefile(d)", "'hello' true false"},
    {"readfile of a long count", "d = openfile('long', 'r')", "closefile(d)",
     "brief(readfile(d, 100000)), fired, closefile(d)", "false true false"},
    {"readfile shares its file with the finaliser", "d = openfile('long', 'r')", "readfile(d, 10)",
     "#(readfile(d, 99990) or ''), fired", "99990 true"},
    {"readconfigstring", "openconfig('c'); writeconfigstring('s', 'k', 'value')", "closeconfig()",
     "readconfigstring('s', 'k'), fired, readconfigstring('s', 'k')", "'value' true false"},
    {"writeconfigstring with a number", "openconfig('c')", "closeconfig()",
     "writeconfigstring('s', 'k', 42), fired", "false true"},
    {"writefile with a number", "d = openfile('w', 'w')", "closefile(d)",
     "writefile(d, 12345), fired, closefile(d)", "false true false"},
    {"loadimage with a number", "", "createimage(8, 8)", "loadimage(7), fired, imagewidth(0)",
     "false true 8"},
    {"loadgfxfont with a number", "img = createimage(8, 8)", "destroyimage(img)",
     "loadgfxfont(img, 123, 0), fired", "false true"},
    {"loadfont with a number", "", "loadfont('DejaVuSans.ttf')",
     "loadfont(7), fired, textwidth(0, 'W') > 0", "false true true"},
    {"drawtext with a number", "f = loadfont(3, 'DejaVuSans.ttf'); setfont(f, 12, 0, 0, 0)",
     "destroyfont(f)", "drawtext(f, 0, 0, 12345), fired", "false true"},
    {"loadsound with a number", "", "loadsound('beep')", "loadsound(7), fired, playsound(0)",
     "false true true"},
};

TEST(FinaliserSafety, FunctionsStaySoundWhenAFinaliserRunsInside) {
    TestGame game;
    game.addEntry("text.txt", std::string("ab\ncd\n"));
    game.addEntry("big.txt", std::string(20000, 'b'));
    game.addEntry("other.txt", std::string(20000, 'o'));
    game.addEntry("DejaVuSans.ttf", dejaVuBytes());
    game.addEntry("beep.wav", audio_fixtures::pcmWav(22050, 1, 16, {0, 1000, -1000, 0}));
    game.dir().write("userdata/five.zemff", "hello");
    game.dir().write("userdata/long.zemff", std::string(100000, 'l'));
    std::string script = kProbeLua + kArmLua;
    for (const Row& row : kRows) {
        script += std::string(row.setup) + "\narm(function() " + row.action + " end)\nout(" +
                  row.call +
                  ")\ndisarm()\ncloseres(); closeconfig(); for i = 0, 9 do closefile(i) end\n";
    }
    script += "function onmainloop() end\n";
    game.setMain(script);
    const Lines lines = probeLines(game.run(2));
    ASSERT_EQ(lines.size(), std::size(kRows));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], kRows[i].expected) << kRows[i].name;
}
}  // namespace
