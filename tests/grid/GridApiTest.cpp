// The grid functions through the real runtime, headless: slots and their message pairs,
// cells and fills by argument count, world offsets, drawing into an image render target
// with the clip rectangle restored, a freed tile image, and drawing outside a frame.
#include <gtest/gtest.h>

#include "support/ScriptOutput.h"
#include "support/TestGame.h"

namespace {
// Every line logged after the marker line `from` and before the marker line `to`.
std::vector<std::string> linesBetween(const RunResult& r, const std::string& from,
                                      const std::string& to) {
    // Neither marker is part of the result. Without `from` in the log the result is empty; without
    // `to` it runs to the end of the log.
    std::vector<std::string> lines;
    bool inside = false;
    for (const auto& line : r.log) {
        if (line == from) {
            inside = true;
        } else if (line == to) {
            // Stops at the first `to`, even when `from` has not been seen yet, so later lines of
            // the run cannot leak into the result.
            break;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Lua helper that writes the pixels of an image as text, one character per colour.
constexpr const char* kPictureHelper = R"(
local names = {[0] = ".", [63488] = "R", [2016] = "G", [31] = "B"}
function picture(image, width, height)
    for y = 0, height - 1 do
        local row = ""
        for x = 0, width - 1 do row = row .. (names[imagecolor(image, x, y)] or "?") end
        addconsole("T:" .. row)
    end
end
function onmainloop() quit() end
)";

// Runs `main` after the picture helper for a few frames; the helper's onmainloop quits.
RunResult play(const std::string& main) {
    TestGame game;
    // The helper comes first in the same chunk, so `main` can call `picture` while it loads. A
    // `main` that defined its own onmainloop would replace the helper's and lose the quit.
    game.setMain(kPictureHelper + main);
    return game.run(5);
}

// Checks the whole log between two markers instead of only the script's own lines, because the
// order and the pairing of the runtime's messages are what matters here.
TEST(GridApi, SlotsAndTheirMessages) {
    // Lua evaluates all arguments before it calls `say`, so the messages of the grid calls come
    // before the T: line with their results. The extra parentheses around `select` keep just one
    // value per argument. Three arguments to gridcell read a cell, four write it. With six
    // arguments creategrid takes the slot first, and 4.9 counts as 4; with five it picks a free
    // slot, here 1, as 0 and 4 are taken.
    const RunResult r = play(R"(
        local img = createimage(32, 16)
        local function say(...)
            local parts = {}
            for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
            addconsole("T:" .. table.concat(parts, " "))
        end
        addconsole("T:start")
        say(creategrid(img, 20, 15, 16, 16))
        say(gridcell(0, 0, 0), gridcell(0, 19, 14), gridcell(0, 20, 0), gridcell(0, 0, -1))
        say(gridcell(0, 20, 3, 7), gridcell(0, 19, 14, 5), gridcell(0, 19, 14))
        say(creategrid(4.9, img, 2, 2, 8, 8), creategrid(img, 2, 2, 8, 8))
        -- The image is checked before the grid index, so a bad index goes unreported.
        say(creategrid(img + 1, 2, 2, 8, 8), creategrid(10, img + 1, 2, 2, 8, 8))
        say(creategrid(10, img, 2, 2, 8, 8), creategrid(-1, img, 2, 2, 8, 8))
        say(creategrid(4, img, 0, 2, 8, 8), gridcell(4, 0, 0))
        say(destroygrid(1), destroygrid(1), destroygrid(10), gridworldx(1))
        addconsole("T:end")
    )");
    // Most messages appear twice, plain and then with a level prefix; the one for a missing
    // surface has the prefix both times, and CREATEINDEX has a single bar. Naming slot 4 grows the
    // table to 4 + 1 = 5 entries, and indices from 10 up are refused. Reading outside the grid
    // gives -1 silently, while writing there logs an error. Destroying slot 1 a second time still
    // returns true, but using it afterwards gives false.
    EXPECT_EQ(linesBetween(r, "T:start", "T:end"),
              (std::vector<std::string>{
                  "REALLOCATE GAMEGRIDS FROM 0 TO 1",
                  "INF||REALLOCATE GAMEGRIDS FROM 0 TO 1",
                  "CREATED GAMEGRID 0 - 20, 15",
                  "INF||CREATED GAMEGRID 0 - 20, 15",
                  "T:0",
                  "T:-1 -1 -1 -1",
                  "CANNOT SET CELL INDEX 3, 20 - 7",  // y, x, value.
                  "ERR||CANNOT SET CELL INDEX 3, 20 - 7",
                  "T:false true 5",
                  "REALLOCATE GAMEGRIDS FROM 1 TO 5",
                  "INF||REALLOCATE GAMEGRIDS FROM 1 TO 5",
                  "CREATED GAMEGRID 4 - 2, 2",
                  "INF||CREATED GAMEGRID 4 - 2, 2",
                  "CREATED GAMEGRID 1 - 2, 2",
                  "INF||CREATED GAMEGRID 1 - 2, 2",
                  "T:4 1",
                  "ERR||GameGrid surface 1 not exists!",
                  "ERR||GameGrid surface 1 not exists!",
                  "T:false false",
                  "CREATEINDEX: OUTBOUND GRID INDEX 10 - MAX: 10",
                  "ERR|CREATEINDEX: OUTBOUND GRID INDEX 10 - MAX: 10",
                  "CREATEINDEX: OUTBOUND GRID INDEX -1 - MAX: 10",
                  "ERR|CREATEINDEX: OUTBOUND GRID INDEX -1 - MAX: 10",
                  "T:false false",
                  // A failed creation leaves the slot empty, also when a grid was there.
                  "CANNOT CREATE GAMEGRID 4",
                  "ERR||CANNOT CREATE GAMEGRID 4",
                  "GAMEGRID INDEX 4 NOT EXISTS!",
                  "ERR||GAMEGRID INDEX 4 NOT EXISTS!",
                  "T:false false",
                  "DESTROYGRID: OUTBOUND GRIDS INDEX 10 - MAX: 10",
                  "ERR||DESTROYGRID: OUTBOUND GRIDS INDEX 10 - MAX: 10",
                  "GAMEGRID INDEX 1 NOT EXISTS!",
                  "ERR||GAMEGRID INDEX 1 NOT EXISTS!",
                  "T:true true false false",
              }))
        << r.text();
}

TEST(GridApi, WorldOffsetsAndFillsByArgumentCount) {
    // Two arguments to fillgrid fill the whole grid, six fill a region with both corners included.
    // Corner -3 becomes 0, so the second fill covers columns 0 to 4 of row 1. In the third, both
    // 50s become 0, which leaves 2 > 0 and nothing to fill, yet the call returns true. Setting a
    // world offset returns no value at all on an existing grid, but false on a missing one.
    const RunResult r = play(R"(
        local g = creategrid(createimage(8, 8), 6, 2, 8, 8)
        local function row(y)
            local s = ""
            for x = 0, 5 do s = s .. gridcell(g, x, y) .. "," end
            return s
        end
        addconsole("T:set x gives " .. select("#", gridworldx(g, 20.7)) .. " values")
        gridworldy(g, -5)
        addconsole("T:world " .. gridworldx(g) .. " " .. gridworldy(g))
        addconsole("T:" .. tostring(fillgrid(g, 3)) .. " " .. row(0) .. " " .. row(1))
        addconsole("T:" .. tostring(fillgrid(g, 5, -3, 1, 4, 1)) .. " " .. row(0) .. " " .. row(1))
        addconsole("T:" .. tostring(fillgrid(g, 9, 2, 1, 50, 50)) .. " " .. row(0) .. " " .. row(1))
        addconsole("T:missing " .. tostring(fillgrid(7, 1)) .. " " .. tostring(gridworldy(7, 1)))
    )");
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:set x gives 0 values",
                              "T:world 20 -5",
                              "T:true 3,3,3,3,3,3, 3,3,3,3,3,3,",
                              "T:true 3,3,3,3,3,3, 5,5,5,5,5,3,",
                              "T:true 3,3,3,3,3,3, 5,5,5,5,5,3,",
                              "T:missing false false",
                          }))
        << r.text();
}

// Strip of two 2 x 2 tiles: tile 0 red with a black (key-coloured) corner, tile 1
// green. Grid of 3 x 2 scrolled one pixel right, drawn at (1, 0, 4, 4) into a 6 x 4
// image; cell (2, 1) names a tile beyond the strip.
constexpr const char* kDrawScene = R"(
strip = createimage(4, 2)
for y = 0, 1 do
    for x = 0, 3 do
        if x < 2 then imagecolor(strip, x, y, 255, 0, 0) else imagecolor(strip, x, y, 0, 255, 0) end
    end
end
imagecolor(strip, 1, 1, 0, 0, 0)
canvas = createimage(6, 4)
grid = creategrid(strip, 3, 2, 2, 2)
gridcell(grid, 0, 0, 0) gridcell(grid, 1, 0, 1) gridcell(grid, 2, 0, 0)
gridcell(grid, 0, 1, 1) gridcell(grid, 2, 1, 7)
gridworldx(grid, 1)
)";

TEST(GridApi, DrawsIntoTheRenderTargetAndRestoresTheClip) {
    // Column 0 starts at 1 - 1 = 0, so the rectangle, x 1 to 4, cuts its left pixel; column 2
    // starts at 4 and loses its right one. Cell (1, 1) is never set and stays empty.
    const RunResult r = play(std::string(kDrawScene) + R"(
        rendertarget(canvas)
        clipping(0, 0, 3, 3)
        addconsole("T:drawn " .. tostring(drawgrid(grid, 1, 0, 4, 4)))
        addconsole("T:clip " .. table.concat({clipping()}, " "))
        rendertarget()
        picture(canvas, 6, 4)
    )");
    // Pixels at x = 4 and in row 3 are drawn although the script's clip ends at 3: during the call
    // the grid's rectangle replaces that clip, and does not intersect with it.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:drawn true",
                              "T:clip 0 0 3 3",
                              "T:.RGGR.",
                              "T:..GGR.",
                              "T:.G....",
                              "T:.G....",
                          }))
        << r.text();
}

// With every cell set to tile 0 and no offset, 3 x 2 cells of 2 pixels cover the 6 x 4 canvas
// exactly. Passing the old index to createimage puts the new image where the grid looks for it.
TEST(GridApi, FreedTileImageDrawsNothingAndAReplacementIsUsed) {
    // The grid finds its tile image by index when it draws: freed, nothing is read;
    // replaced, the new image is drawn.
    const RunResult r = play(std::string(kDrawScene) + R"(
        fillgrid(grid, 0)
        gridworldx(grid, 0)
        destroyimage(strip)
        rendertarget(canvas)
        addconsole("T:freed " .. tostring(drawgrid(grid, 0, 0, 6, 4)))
        rendertarget()
        picture(canvas, 6, 4)
        createimage(strip, 2, 2)
        for y = 0, 1 do for x = 0, 1 do imagecolor(strip, x, y, 0, 0, 255) end end
        rendertarget(canvas)
        addconsole("T:replaced " .. tostring(drawgrid(grid, 0, 0, 6, 4)))
        rendertarget()
        picture(canvas, 6, 4)
    )");
    // drawgrid returns true both times, so its result does not tell whether any pixel was drawn.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{
                              "T:freed true",
                              "T:......",
                              "T:......",
                              "T:......",
                              "T:......",
                              "T:replaced true",
                              "T:BBBBBB",
                              "T:BBBBBB",
                              "T:BBBBBB",
                              "T:BBBBBB",
                          }))
        << r.text();
}

TEST(GridApi, DrawgridOutsideAFrameDrawsNothing) {
    // Does not go through `play`, whose helper would quit from onmainloop before the stylus input
    // arrives.
    TestGame game;
    game.setMain(std::string(kDrawScene) + R"(
        function onmainloop() end
        function onstylusdown() addconsole("T:input " .. tostring(drawgrid(grid, 0, 0, 6, 4))) end
        function onquit() addconsole("T:quit " .. tostring(drawgrid(grid, 0, 0, 6, 4))) end
    )");
    const RunResult r = game.run(4, "3 stylusdown 1 1\n");
    // Grid and strip both exist in these handlers, so false comes from the moment of the call
    // alone. The script never calls quit(); onquit runs when the run ends.
    EXPECT_EQ(outputs(r), (std::vector<std::string>{"T:input false", "T:quit false"})) << r.text();
}
}  // namespace
