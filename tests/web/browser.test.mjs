// The web build in a real browser: Debian's chromium, headless, driven by puppeteer-core,
// over pages served from 127.0.0.1. The page must load without console errors, draw
// exactly what the native runtime draws for the same frames and events, and pass taps,
// keys and saved files through to the game, and say so when there is no game to play.
//
// Environment: ZEM_WEB_DEMO, ZEM_WEB_PROBE and ZEM_WEB_BROKEN are folders written by
// scripts/web (the demo, tests/web/probe and tests/web/broken); ZEM_NATIVE is the native
// runtime; ZEM_CHROMIUM, when set, is the browser to use instead of chromium on PATH.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { puppeteer, serveFolders, findChromium, launchChromium } from "./harness.mjs";

const demoDir = process.env.ZEM_WEB_DEMO;
const probeDir = process.env.ZEM_WEB_PROBE;
const brokenDir = process.env.ZEM_WEB_BROKEN;
const native = process.env.ZEM_NATIVE;
const here = path.dirname(new URL(import.meta.url).pathname);

let server, browser, base, emptyDir;

before(async () => {
  for (const [name, value] of Object.entries({ ZEM_WEB_DEMO: demoDir, ZEM_WEB_PROBE: probeDir,
                                             ZEM_WEB_BROKEN: brokenDir, ZEM_NATIVE: native }))
    assert.ok(value && fs.existsSync(value), `${name} must name an existing path`);
  fs.copyFileSync(path.join(here, "demo-events.txt"), path.join(demoDir, "test-events.txt"));
  fs.writeFileSync(path.join(probeDir, "fail-events.txt"), "5 keydown 69\n6 keydown 69\n");
  // The runtime's page with no game beside it.
  emptyDir = fs.mkdtempSync(path.join(os.tmpdir(), "zem-web-empty-"));
  for (const f of ["index.html", "zem-page.js", "zem.js", "zem.wasm"])
    fs.copyFileSync(path.join(demoDir, f), path.join(emptyDir, f));
  server = await serveFolders({ "/demo/": demoDir, "/probe/": probeDir, "/broken/": brokenDir,
                                "/empty/": emptyDir });
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium(puppeteer, findChromium());
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (emptyDir) fs.rmSync(emptyDir, { recursive: true, force: true });
});

// A new page whose console errors and uncaught exceptions are collected, at the
// viewport given (default: puppeteer's 800 × 600).
async function openPage(url, viewport = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
  await page.goto(url, { waitUntil: "load" });
  return { page, errors, context };
}

const logOf = (page) => page.evaluate(() => window.zemState.log.slice());
async function waitForLine(page, line) {
  await page.waitForFunction((l) => window.zemState && window.zemState.log.includes(l), { timeout: 10000 }, line);
}

test("the demo page loads and plays without console errors", async () => {
  const { page, errors, context } = await openPage(`${base}/demo/`);
  await page.waitForFunction(() => window.zemState.running && window.zemState.width > 0, { timeout: 10000 });
  // A few frames of the running game.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  assert.deepEqual(errors, []);
  const shown = await page.evaluate(() => {
    const c = document.getElementById("screen");
    return [c.width, c.height, getComputedStyle(c).imageRendering, c.style.display];
  });
  assert.deepEqual(shown, [240, 320, "pixelated", "block"]);
  await context.close();
});

test("test mode draws exactly the native headless picture", async () => {
  const frames = 90;
  const { page, errors, context } = await openPage(`${base}/demo/?test=${frames}&events=test-events.txt`);
  await page.waitForFunction(() => window.zemResult, { timeout: 30000 });
  const web = await page.evaluate(() => window.zemResult);
  await context.close();
  assert.deepEqual(errors, []);
  assert.equal(web.exitCode, 0);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), "zem-web-native-"));
  try {
    for (const f of ["zem.dat", "zem.ini"]) fs.copyFileSync(path.join(demoDir, f), path.join(work, f));
    const shot = path.join(work, "native.png");
    const run = spawnSync(native, ["--headless", "--log", "--frames", String(frames), "--events",
                                   path.join(here, "demo-events.txt"), "--screenshot", shot, work],
                          { stdio: ["ignore", "ignore", "pipe"], encoding: "utf8" });
    assert.equal(run.status, 0);
    const stderr = run.stderr;
    assert.ok(web.screenshot, "the page wrote no screenshot");
    assert.ok(Buffer.from(web.screenshot).equals(fs.readFileSync(shot)), "the pictures differ");
    assert.deepEqual(web.console, stderr.split("\n").filter((l) => l));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test("a tap reaches onstylusdown at its screen pixel and a key reaches onbuttondown", async () => {
  const { page, errors, context } = await openPage(`${base}/probe/?log=1`);
  await waitForLine(page, "T:start none");
  // The sound readers of the browser build take every format the native ones take.
  await waitForLine(page,
                    "T:formats tone.ogg=true tone.opus=true tone.flac=true tone.mp3=true tune.xm=true");
  const box = await (await page.$("#screen")).boundingBox();
  const scale = box.width / 160;
  for (const [x, y] of [[17, 33], [0, 0], [159, 119]]) {
    await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
    await waitForLine(page, `T:down ${x} ${y}`);
  }
  await page.touchscreen.tap(box.x + 40.5 * scale, box.y + 30.5 * scale);
  await waitForLine(page, "T:down 40 30");
  for (const [key, code] of [["KeyA", 65], ["ArrowLeft", 37], ["Enter", 13]]) {
    await page.keyboard.press(key);
    await waitForLine(page, `T:key ${code}`);
  }
  assert.equal((await logOf(page)).filter((l) => l.startsWith("T:down")).length, 4);

  // A phone 300 CSS pixels wide, two screen pixels each: 600 screen pixels across hold
  // the 160-pixel game three times, 240 CSS pixels wide (whole CSS pixels: only once).
  await page.setViewport({ width: 300, height: 640, deviceScaleFactor: 2 });
  await page.waitForFunction(() => document.getElementById("screen").style.width === "240px");
  const phone = await (await page.$("#screen")).boundingBox();
  for (const [x, y] of [[18, 34], [158, 118]]) {
    await page.touchscreen.tap(phone.x + (x + 0.5) * 1.5, phone.y + (y + 0.5) * 1.5);
    await waitForLine(page, `T:down ${x} ${y}`);
  }
  assert.equal((await logOf(page)).filter((l) => l.startsWith("T:down")).length, 6);
  assert.deepEqual(errors, []);
  await context.close();
});

// Counts the page's animation callbacks: a span of time the page has had to run frames.
const animationFrames = (page, n) => page.evaluate((count) => new Promise((done) => {
  const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
  next(count);
}), n);

test("a hidden tab runs no frames, and frames go on once it shows again", async () => {
  const { page, errors, context } = await openPage(`${base}/probe/?log=1`);
  await waitForLine(page, "T:start none");
  await page.waitForFunction(() => window.zemState.frames > 2, { timeout: 10000 });
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                         get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  // A frame due when the tab was hidden may still have been on its way.
  await animationFrames(page, 2);
  const hiddenAt = await page.evaluate(() => window.zemState.frames);
  await animationFrames(page, 30);
  assert.equal(await page.evaluate(() => window.zemState.frames), hiddenAt);
  await setHidden(false);
  await page.waitForFunction((n) => window.zemState.frames > n + 2, { timeout: 10000 }, hiddenAt);
  assert.deepEqual(errors, []);
  await context.close();
});

test("sound starts on the first tap, touch or key, carries the game's tone and resumes at a later one; until then the output is open and not pulled", async () => {
  for (const start of ["click", "touch", "key"]) {
    const { page, errors, context } = await openPage(`${base}/probe/?log=1`);
    await waitForLine(page, "T:start none");
    await animationFrames(page, 10);
    const before = await page.evaluate(() => ({ format: window.zemState.soundFormat(),
                                                context: window.zemState.audioContext,
                                                mixes: window.zemState.mixes }));
    assert.ok(before.format[0] > 0 && before.format[1] > 0 && before.format[2] > 0, start);
    assert.equal(before.context, null, start);
    assert.equal(before.mixes, 0, start);
    const box = await (await page.$("#screen")).boundingBox();
    const gesture = async () => {
      if (start === "click") {
        await page.mouse.click(box.x + 1, box.y + 1);
      } else if (start === "touch") {
        await page.touchscreen.tap(box.x + 1, box.y + 1);
      } else {
        await page.keyboard.press("KeyA");
      }
    };
    await gesture();
    await page.waitForFunction(() => window.zemState.audioContext &&
                               window.zemState.audioContext.state === "running" &&
                               window.zemState.mixes > 1, { timeout: 10000 });
    // The probe's looping tone swings a quarter of full scale each way (8-bit samples of
    // 128 +/- 64, up to the mixer's volume): silence or a garbled conversion fails here.
    const peak = await page.evaluate(() => window.zemState.peak);
    assert.ok(peak > 0.1 && peak <= 1, `${start}: peak ${peak}`);
    // A context the browser holds suspended (one made before a touch ended, say) runs
    // again at the next gesture.
    await page.evaluate(() => window.zemState.audioContext.suspend());
    await gesture();
    await page.waitForFunction(() => window.zemState.audioContext.state === "running", { timeout: 10000 });
    assert.deepEqual(errors, [], start);
    await context.close();
  }
});

test("a config the game wrote is read back after a reload", async () => {
  const { page, errors, context } = await openPage(`${base}/probe/?log=1`);
  await waitForLine(page, "T:start none");
  await page.keyboard.press("KeyQ");
  await waitForLine(page, "T:key 81");
  await page.waitForFunction(() => window.zemState.saves > 0, { timeout: 10000 });
  await page.reload({ waitUntil: "load" });
  await waitForLine(page, "T:start 81");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the page is titled with zem.ini's title, else the game folder's name", async () => {
  for (const [site, title] of [["probe", "Web probe - ZEM 0.240"], ["demo", "demo - ZEM 0.240"]]) {
    const { page, errors, context } = await openPage(`${base}/${site}/`);
    await page.waitForFunction((t) => document.title === t, { timeout: 10000 }, title);
    assert.deepEqual(errors, [], site);
    await context.close();
  }
});

test("a script error shows below the canvas with its count, and fades", async () => {
  // On the runtime's own clock: E fails twice, then the note is held a few seconds. The
  // 160 × 120 probe shows at 5 × in both heights: 700 leaves room below it, 600 none.
  const cases = [[30, 700, /^main\.zem:\d+: asked to fail \(2 times\)$/],
                 [30, 600, /^main\.zem:\d+: asked to fail \(2 times\)$/], [400, 600, /^$/]];
  for (const [frames, height, expected] of cases) {
    const { page, errors, context } = await openPage(
        `${base}/probe/?test=${frames}&events=fail-events.txt`, { width: 800, height });
    await page.waitForFunction(() => window.zemResult, { timeout: 30000 });
    const [note, shown, top, bottom, canvasBottom] = await page.evaluate(() => {
      const box = document.getElementById("note");
      const rect = box.getBoundingClientRect();
      return [window.zemState.note, box.style.display, rect.top, rect.bottom,
              document.getElementById("screen").getBoundingClientRect().bottom];
    });
    const name = `${frames} frames at ${height}`;
    assert.match(note, expected, name);
    assert.equal(shown, note ? "block" : "none", name);
    // Right below the canvas where there is room; at the foot of the page where not.
    if (note && height === 700) assert.ok(Math.abs(top - canvasBottom) < 1, `${name}: ${top}`);
    if (note && height === 600) assert.ok(Math.abs(bottom - 600) < 1, `${name}: ${bottom}`);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test("a page without a game, or with one that cannot start, says so in the page", async () => {
  for (const [site, expected] of [["empty", /No game here: zem\.dat was not found/],
                                  ["broken", /main\.zem/]]) {
    const { page, context } = await openPage(`${base}/${site}/`);
    await page.waitForFunction(() => document.getElementById("message").style.display === "block",
                               { timeout: 10000 });
    const text = await page.$eval("#message", (m) => m.textContent);
    assert.match(text, expected, site);
    await context.close();
  }
});
