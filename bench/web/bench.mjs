// Frames per second of one game in headless chromium (the web build's test mode, on the
// runtime's own clock, so the frame limiter never waits) beside the native headless
// runtime, in the same run, at 240x320 and 1280x720; then the gzip sizes of the
// runtime's .wasm and .js.
//   node bench.mjs SITE_DIR NATIVE_ZEM [FRAMES [ROUNDS]]
// SITE_DIR is a folder written by scripts/web. Each rate is taken from the difference
// between a short and a long run, so start-up and loading cancel out. The two sides take
// turns over ROUNDS rounds (default 5) and each keeps its best rate, so a busy moment
// on a shared machine weighs on neither side alone.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { puppeteer, serveFolders, findChromium, launchChromium } from "../../tests/web/harness.mjs";

const [site, native, framesArg, roundsArg] = process.argv.slice(2);
if (!site || !native) {
  console.error("usage: node bench.mjs SITE_DIR NATIVE_ZEM [FRAMES [ROUNDS]]");
  process.exit(2);
}
const frames = parseInt(framesArg || "3000", 10);
const rounds = Math.max(1, parseInt(roundsArg || "5", 10));
const shortRun = 30;
const sizes = [[240, 320], [1280, 720]];

// A copy of the site whose zem.ini asks for the given screen size.
function siteOfSize(width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `zem-bench-${width}x${height}-`));
  for (const f of fs.readdirSync(site)) {
    if (f !== "zem.ini" && fs.statSync(path.join(site, f)).isFile())
      fs.copyFileSync(path.join(site, f), path.join(dir, f));
  }
  const iniPath = path.join(site, "zem.ini");
  const ini = fs.existsSync(iniPath) ? fs.readFileSync(iniPath, "utf8") : "";
  const kept = ini.split(/\r?\n/).filter((l) => !/^\s*windows(width|height)\s*=/i.test(l));
  const at = kept.findIndex((l) => /^\s*\[startup\]/i.test(l));
  const lines = [`windowswidth=${width}`, `windowsheight=${height}`];
  if (at < 0) kept.unshift("[startup]", ...lines);
  else kept.splice(at + 1, 0, ...lines);
  fs.writeFileSync(path.join(dir, "zem.ini"), kept.join("\n") + "\n");
  return dir;
}

function nativeMs(dir, n) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "zem-bench-native-"));
  for (const f of ["zem.dat", "zem.ini"]) fs.copyFileSync(path.join(dir, f), path.join(work, f));
  const started = process.hrtime.bigint();
  execFileSync(native, ["--headless", "--frames", String(n), work], { stdio: "ignore" });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  fs.rmSync(work, { recursive: true, force: true });
  return ms;
}

async function browserMs(browser, url, n) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${url}?test=${n}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.zemResult, { timeout: 300000, polling: 100 });
  const result = await page.evaluate(() => ({ ms: window.zemResult.elapsedMs, code: window.zemResult.exitCode }));
  await context.close();
  if (result.code !== 0) throw new Error(`the page ended with exit code ${result.code}`);
  return result.ms;
}

const rate = (short, long) => (frames - shortRun) / ((long - short) / 1000);
const dirs = sizes.map(([w, h]) => siteOfSize(w, h));
const mounts = Object.fromEntries(dirs.map((d, i) => [`/s${i}/`, d]));
const server = await serveFolders(mounts);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium(puppeteer, findChromium());
try {
  console.log(`frames per second over ${frames - shortRun} frames, frame limiter off, ` +
              `best of ${rounds} alternating rounds`);
  const best = sizes.map(() => ({ native: 0, web: 0 }));
  for (let round = 0; round < rounds; ++round) {
    for (let i = 0; i < sizes.length; ++i) {
      const url = `${base}/s${i}/`;
      const nat = rate(nativeMs(dirs[i], shortRun), nativeMs(dirs[i], frames));
      const web = rate(await browserMs(browser, url, shortRun), await browserMs(browser, url, frames));
      best[i].native = Math.max(best[i].native, nat);
      best[i].web = Math.max(best[i].web, web);
    }
  }
  console.log("size        native   browser  browser/native");
  for (let i = 0; i < sizes.length; ++i) {
    const { native: nat, web } = best[i];
    const size = `${sizes[i][0]}x${sizes[i][1]}`.padEnd(10);
    console.log(`${size} ${nat.toFixed(0).padStart(7)} ${web.toFixed(0).padStart(9)} ${(web / nat).toFixed(2).padStart(15)}`);
  }
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  const wasm = gz("zem.wasm"), js = gz("zem.js");
  console.log(`gzip: zem.wasm ${(wasm / 1024).toFixed(0)} KiB, zem.js ${(js / 1024).toFixed(0)} KiB, ` +
              `together ${((wasm + js) / 1048576).toFixed(2)} MiB`);
} finally {
  await browser.close();
  server.close();
  for (const d of dirs) fs.rmSync(d, { recursive: true, force: true });
}
