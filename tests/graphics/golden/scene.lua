-- The golden scene: every frame draws the same picture on a 160 x 200 screen, and the
-- last one is compared with scene.png. Each part below draws in its own band and checks
-- the answers it gets; a failed check logs "T:FAIL <what>". To add a part, append a
-- function to `parts` that draws in a new band (the screen is full: make it taller),
-- then regenerate scene.png with ZEM_UPDATE_GOLDEN=1 and look at it before committing.
-- Entries packed by the test: sprite.img (16 x 16), arrow.img (11 x 7), font.ttf (a
-- DejaVu face); the transparent colour is magenta.

local function check(what, ok)
    if not ok then addconsole("T:FAIL " .. what) end
end

local W, H = screenwidth(), screenheight()
check("screen size", W == 160 and H == 200)

local sprite = loadimage("sprite")
local arrow = loadimage(1, "arrow.png")
check("loadimage", sprite == 0 and arrow == 1)
check("image size", imagewidth(arrow) == 11 and imageheight(arrow) == 7)
local work = createimage(24, 24)
local canvas = createimage(32, 32)
check("createimage", work == 2 and canvas == 3)
local scratch = createimage(4, 4)
check("destroyimage", destroyimage(scratch) and imagewidth(scratch) == 0)

-- RGB565 back to three numbers the colour functions accept.
local function unpack565(c)
    return math.floor(c / 2048) * 8, math.floor(c / 32) % 64 * 4, c % 32 * 8
end

local parts = {}

-- Rows 0-39: points, lines, outlines and fills.
parts[#parts + 1] = function()
    for i = 0, 15 do point(4 + 2 * i, 2, 255, i * 16, 0) end
    line(4, 6, 36, 36, 255, 255, 255)
    line(36, 6, 4, 36, 0, 200, 255)
    line(20, 6, 20, 36, 255, 0, 0)
    rect(40, 4, 70, 36, 255, 255, 0)
    fillrect(44, 8, 67, 33, 0, 128, 128)
    circle(88, 20, 15, 255, 255, 255)
    fillcircle(88, 20, 10, 255, 128, 0)
    poly(0, 255, 0, 108, 6, 136, 34, 106, 34)
    fillpoly(160, 64, 255, 148, 6, 158, 14, 154, 34, 142, 34, 138, 14)
end

-- Rows 40-79: blending and clipping.
parts[#parts + 1] = function()
    local stripes = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}
    for i, c in ipairs(stripes) do fillrect(4 + (i - 1) * 18, 44, 22 + (i - 1) * 18, 76, c[1], c[2], c[3]) end
    blending(128)
    fillrect(4, 50, 76, 60, 255, 255, 255)
    blending(300)
    check("blending 300", blending() == 44)
    fillcircle(40, 68, 8, 255, 255, 0)
    blending(255)
    check("blending 255", blending() == 255)

    clipping(84, 44, 120, 76)
    local l, t, r, b = clipping()
    check("clipping", l == 84 and t == 44 and r == 120 and b == 76)
    fillcircle(100, 60, 24, 0, 255, 255)
    line(80, 40, 130, 80, 255, 0, 255)
    clipping(-10, -10, 5000, 5000)
    l, t, r, b = clipping()
    check("clipping wide", l == 0 and t == 0 and r == W and b == H)
    rect(84, 44, 119, 75, 255, 255, 255)
    check("getcolor", getcolor(255, 255, 255) == 65535 and getcolor(0, 0, 256) == 32)
    local r2, g2, b2 = unpack565(getcolor(200, 100, 50))
    fillrect(124, 44, 156, 76, r2, g2, b2)
end

-- Rows 80-119: drawing images plain, cut, stretched, mirrored, rotated.
parts[#parts + 1] = function()
    check("drawimage", drawimage(sprite, 4, 84))
    drawimage(sprite, 24, 84, 4, 4, 12, 12)
    drawimage(sprite, 24, 100, -4, -4, 8, 8)
    drawstretchimage(sprite, 0, 0, 16, 16, 40, 84, 72, 116)
    drawstretchimage(sprite, 16, 0, 0, 16, 76, 84, 92, 100)
    drawstretchimage(arrow, 0, 0, 11, 7, 76, 104, 98, 118)
    drawrotateimage(arrow, 108, 92, 90)
    drawrotateimage(arrow, 108, 110, -45)
    drawrotateimage(sprite, 124, 92, 30)
    check("drawrotatestretchimage", drawrotatestretchimage(sprite, work, 144, 100, 30, 0, 0, 16, 16))
end

-- Rows 120-159: a canvas image drawn by script, pixels set and read, colour keys.
parts[#parts + 1] = function()
    colormask(canvas, 255, 0, 255)
    check("rendertarget", rendertarget(canvas))
    clear(40, 40, 40)
    fillcircle(16, 16, 12, 0, 0, 255)
    for i = 0, 31 do imagecolor(canvas, i, i, 255, 255, 255) end
    check("imagecolor", imagecolor(canvas, 5, 5) == 65535)
    rendertarget()
    drawimage(canvas, 4, 124)
    colormask(canvas, 40, 40, 40)
    drawimage(canvas, 40, 124)
    drawimage(arrow, 76, 124)
    drawimage(arrow, 76 + imagewidth(arrow) + 2, 124 + imageheight(arrow))
    local r, g, b = unpack565(imagecolor(sprite, 5, 5))
    fillrect(112, 124, 124, 156, r, g, b)
    r, g, b = unpack565(imagecolor(sprite, 10, 12))
    fillrect(128, 124, 140, 156, r, g, b)
end

-- Rows 160-179: a scrolled tile grid drawn from a strip of four 8 x 8 tiles, cut to its
-- rectangle, with the script's clip rectangle restored afterwards.
local tiles = createimage(32, 8)
local grid = creategrid(tiles, 12, 4, 8, 8)
check("creategrid", grid == 0)
fillgrid(grid, 0)
fillgrid(grid, 1, 2, 1, 5, 2)
fillgrid(grid, 3, 7, 0, 9, 3)
for i = 0, 11 do gridcell(grid, i, 3, i % 3) end
gridcell(grid, 11, 0, 2)
gridcell(grid, 0, 0, -1)
check("gridcell", gridcell(grid, 11, 0) == 2 and gridcell(grid, 12, 0) == -1)
parts[#parts + 1] = function()
    rendertarget(tiles)
    clear(255, 0, 255)
    fillrect(0, 0, 8, 8, 200, 60, 60)
    fillrect(8, 0, 16, 8, 60, 200, 60)
    fillcircle(12, 4, 3, 255, 255, 255)
    fillrect(16, 0, 24, 8, 60, 60, 200)
    point(19, 3, 255, 255, 0)
    rect(24, 0, 31, 7, 255, 255, 0)
    rendertarget()
    clipping(0, 0, 150, 200)
    gridworldx(grid, 5)
    gridworldy(grid, -3)
    check("gridworld", gridworldx(grid) == 5 and gridworldy(grid) == -3)
    check("drawgrid", drawgrid(grid, 4, 160, 90, 19))
    local l, t, r, b = clipping()
    check("grid clip restored", l == 0 and t == 0 and r == 150 and b == 200)
    gridworldx(grid, -7)
    gridworldy(grid, 9)
    blending(128)
    drawgrid(grid, 100, 160, 56, 19)
    blending(255)
    clipping(0, 0, W, H)
end

-- Rows 180-199: TrueType text, a bitmap font cut from a picture the script draws, and
-- the built-in font.
local font = loadfont("font.ttf")
check("loadfont", font == 0)
local picture = createimage(10, 7)
rendertarget(picture)
clear(255, 0, 255)
fillrect(0, 0, 3, 1, 255, 255, 255)
fillrect(4, 0, 9, 1, 255, 255, 255)
fillrect(1, 2, 2, 7, 255, 255, 255)
rect(4, 2, 8, 6, 255, 255, 255)
point(6, 4, 255, 255, 255)
rendertarget()
local bitmapFont = loadgfxfont(picture, "IO", 1)
check("loadgfxfont", bitmapFont == 0)
parts[#parts + 1] = function()
    setfont(font, 12, 255, 255, 0)
    check("textwidth", textwidth(font, "Zem") > 10)
    check("drawtext", drawtext(font, 4, 196, "Zem"))
    setfont(font, 9, 120, 200, 255)
    drawtext(font, 36, 196, "ttf")
    check("drawgfxtext", drawgfxtext(bitmapFont, 64, 184, "IOOI O", 0, 255, 0) == nil)
    drawgfxtext(bitmapFont, 64, 192, "OIIO", 255, 128, 0)
    blending(128)
    print(100, 184, "hello 42!", 255, 255, 255)
    blending(255)
    print(100, 192, "[A-Z] %", 255, 0, 255)
end

function onmainloop()
    clear(24, 28, 40)
    rect(0, 0, W - 1, H - 1, 90, 90, 110)
    for _, part in ipairs(parts) do part() end
    addconsole("T:scene done")
end
