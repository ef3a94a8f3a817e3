// --warn through the real runtime, headless: one exact line per forgiven mistake and call
// site, repeats counted at the end, nothing for correct calls, results and log unchanged.
#include <gtest/gtest.h>

#include "support/Program.h"
#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// What goes into one game archive: main becomes the entry main.zem, and each pair in more is a
// further entry, its full name with the extension first and its text second. pack writes them as
// zem.dat into a temporary folder, and warningsOf runs the program on that folder.
struct GameFiles {
    std::string main;
    std::vector<std::pair<std::string, std::string>> more;  // Further archive entries.
};

// Returns nothing because ASSERT_TRUE needs a function returning void; warningsOf, which returns
// the lines, could not use it itself. A failed write shows the error text that writeArchive filled
// in.
void pack(const TempDir& dir, const GameFiles& files) {
    std::vector<ArchiveInput> inputs = {{"main.zem", bytesOf(files.main), false}};
    for (const auto& [name, text] : files.more) inputs.push_back({name, bytesOf(text), false});
    std::string error;
    ASSERT_TRUE(writeArchive(dir.path() + "zem.dat", inputs, error)) << error;
}

// Hands back standard error unfiltered, so comparing it with the expected lines also catches a
// line too many. The exit code is checked with EXPECT because a value must still be returned
// afterwards. A caller's options replace the default --warn instead of adding to it, so an empty
// list runs without it.
std::vector<std::string> warningsOf(const GameFiles& files, unsigned frames,
                                    const std::vector<std::string>& options = {"--warn"}) {
    TempDir dir;
    pack(dir, files);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames)};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir.path());
    const ProgramResult r = runProgram("zem", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.errLines();
}

// A main script that also defines an empty onmainloop after its own lines.
GameFiles withLoop(std::string main, std::vector<std::pair<std::string, std::string>> more = {}) {
    // The loop is added behind the script, so the line numbers quoted in the warnings are those of
    // the script as the case writes it.
    return {main + "function onmainloop() end\n", std::move(more)};
}

TEST(ArgumentWarnings, EachForgivenMistakeIsToldWithItsCallSite) {
    struct Case {
        const char* name;
        GameFiles files;
        // Everything expected on standard error, in order, including lines that are not warnings,
        // such as the failed load of hero.img. Empty means the run must print nothing there.
        std::vector<std::string> lines;
    };
    // The argument count decides how a leading index is read: createimage('big', 4, 4) passes
    // three, so 'big' stands for the image number, while createimage(4, 'x') passes two, so 'x' is
    // argument 2 and should be a number. In the loop, images 1, 2 and 3 share one call site: image
    // 1 gets the line, the other two become "2 more times", quoted in full because other warnings
    // came in between. In the last case destroyimage(12) stays silent although slot 12 is unused,
    // unlike imagewidth(7).
    const Case cases[] = {
        {"text where a number belongs",
         withLoop("fillrect('a', 'b', 10, 10, 255, 0, 0)\n"),
         {"zem: warning: main.zem:1: fillrect: argument 1 is a string, not a number"}},
        {"nil where a number belongs, found past the good arguments",
         withLoop("local p = {}\nline(0, 0, p.x, 5, 255, 255, 255)\n"),
         {"zem: warning: main.zem:2: line: argument 3 is nil, not a number"}},
        {"table where a text belongs",
         withLoop("local score = 3\nprint(4, 14, {score}, 255, 255, 255)\n"),
         {"zem: warning: main.zem:2: print: argument 3 is a table, not a text"}},
        {"false from a failed load, as a slot",
         withLoop("local hero = loadimage('hero')\ndrawimage(hero, 0, 0)\n"),
         {"zem: cannot load image 0 from hero.img: zem.dat has no such entry",
          "zem: warning: main.zem:2: drawimage: argument 1 is false, not an image number "
          "(loadimage gives false when it fails)"}},
        {"a slot out of range",
         withLoop("destroyimage(2000)\nplaysound(-1)\n"),
         {"zem: warning: main.zem:1: destroyimage: argument 1 is image 2000, out of range (0-1999)",
          "zem: warning: main.zem:2: playsound: argument 1 is sound -1, out of range (0-499)"}},
        {"slots not in use",
         withLoop("imagewidth(7)\nclosefile(3)\ngridcell(0, 1, 1)\ndrawgfxtext(2, 0, 0, 'A', 1, 2, "
                  "3)\n"),
         {"zem: warning: main.zem:1: imagewidth: argument 1 is image 7, which is not loaded",
          "zem: warning: main.zem:2: closefile: argument 1 is file 3, which is not open",
          "zem: warning: main.zem:3: gridcell: argument 1 is grid 0, which does not exist",
          "zem: warning: main.zem:4: drawgfxtext: argument 1 is bitmap font 2, which is not "
          "loaded"}},
        {"a leading index given, or left out by the argument count",
         withLoop("createimage('big', 4, 4)\ncreateimage(4, 'x')\nloadmusic(50, 'song')\n"),
         {"zem: warning: main.zem:1: createimage: argument 1 is a string, not an image number",
          "zem: warning: main.zem:2: createimage: argument 2 is a string, not a number",
          "zem: warning: main.zem:3: loadmusic: argument 1 is music 50, out of range (0-49)"}},
        {"the points of a polygon",
         withLoop("fillpoly(255, 0, 0, 1, 1, 5, true)\n"),
         {"zem: warning: main.zem:1: fillpoly: argument 7 is true, not a number"}},
        {"through pcall, in an included script",
         withLoop("include('levels/one')\n",
                  {{"levels/one.zem", "local x = 1\npcall(setfont, x)\n"}}),
         {"zem: warning: levels/one.zem:2: setfont: argument 1 is font 1, which is not loaded"}},
        {"one line per call site, the first mistake of a call",
         withLoop(
             "for i = 1, 3 do imagewidth(i) end\nimagewidth('x')\nrect(nil, {}, 0, 0, 0, 0, 0)\n"),
         {"zem: warning: main.zem:1: imagewidth: argument 1 is image 1, which is not loaded",
          "zem: warning: main.zem:2: imagewidth: argument 1 is a string, not an image number",
          "zem: warning: main.zem:3: rect: argument 1 is nil, not a number",
          "zem: that warning happened 2 more times: main.zem:1: imagewidth: argument 1 is image "
          "1, which is not loaded"}},
        {"correct calls, also those the lenient rules read",
         withLoop("local img = createimage(8, 8)\ndrawimage(img, '3', 4)\n"
                  "openres('note.txt', {})\naddconsole(12)\ndebug(nil, {})\n"
                  "createimage(3, 2, 2)\ndrawimage(3, 0, 0, 0, 0, 2, 2)\n"
                  "readconfigstring('s', 'k')\nrendertarget()\nimagecolor(img, 1, 1)\n"
                  "clipping()\ndestroyimage(12)\npoly(1, 2, 3)\n",
                  {{"note.txt", "a\nb\n"}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and process, so no loaded slot and no repeat count carries
        // over to the next one.
        EXPECT_EQ(warningsOf(c.files, 2), c.lines);
    }
}

TEST(ArgumentWarnings, ACallSiteRepeatingEveryFrameIsCountedAtTheEnd) {
    const GameFiles files{"function onmainloop()\n  drawimage(false, 0, 0)\nend\n", {}};
    const std::string line =
        "zem: warning: main.zem:2: drawimage: argument 1 is false, not an image number "
        "(loadimage gives false when it fails)";
    // Five frames call onmainloop four times: the first call prints the line and the other three
    // are counted at the end. Nothing was printed in between, so the closing line says "that
    // warning" without quoting it.
    EXPECT_EQ(warningsOf(files, 5),
              (std::vector<std::string>{line, "zem: that warning happened 3 more times"}));
    EXPECT_EQ(warningsOf(files, 5, {}), std::vector<std::string>{}) << "without --warn";
}

// Results, log lines and user lines other than the warnings are the same either way.
TEST(ArgumentWarnings, ChangeNoResultAndNoLogText) {
    // Each call's result lands at its own position in the table, and a call that gives nothing
    // leaves nil there. The loop therefore counts to a fixed 10, as ipairs would stop at the first
    // nil. The rect call in onmainloop makes the same mistake again in each frame.
    const std::string script = R"(
        local results = {
            drawimage(false, 0, 0), fillrect('a', 'b', 10, 10, 1, 2, 3), imagewidth(7),
            destroyimage(2000), createimage('big', 4, 4), closefile(3), gridcell(0, 1, 1),
            loadsound(600, 'boom'), print(1, 1, {}, 1, 1, 1), openconfig(nil),
        }
        for i = 1, 10 do addconsole("T:" .. i .. " " .. tostring(results[i])) end
        function onmainloop() addconsole("T:frame " .. tostring(rect(nil, 0, 0, 0, 0, 0, 0))) end
    )";
    // A new TestGame for each run keeps files or state of the first from reaching the second.
    const auto run = [&](const std::vector<std::string>& options) {
        TestGame game;
        game.setMain(script);
        return game.run(3, "", options);
    };
    const RunResult quiet = run({});
    const RunResult warned = run({"--warn"});
    // Ten results plus one line from each of the two onmainloop calls that three frames give.
    // Without this check, two runs that both failed early with equal logs would pass the
    // comparisons below.
    EXPECT_EQ(outputs(quiet).size(), 12u) << quiet.text();
    EXPECT_EQ(warned.log, quiet.log);
    EXPECT_EQ(warned.exitCode, quiet.exitCode);
}

// Passes no --warn, so the warning can come from --watch alone. The game is a loose main.zem in a
// folder here, not an archive.
TEST(ArgumentWarnings, AreOnUnderWatch) {
    TempDir source;
    TempDir cache;
    source.write("main.zem", "imageheight(-5)\nfunction onmainloop() end\n");
    // The cache folder is pointed at a temporary one, so the run neither reads nor fills the cache
    // of the user running the tests.
    const ProgramResult r =
        runProgram("zem", {"--headless", "--frames", "2", "--watch", source.path()},
                   {{"XDG_CACHE_HOME", cache.path().c_str()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.errLines(),
              std::vector<std::string>{
                  "zem: warning: main.zem:1: imageheight: argument 1 is image -5, out of range "
                  "(0-1999)"});
}
}  // namespace
