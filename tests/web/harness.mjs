// What the browser test and the browser benchmark share: a static file server on
// 127.0.0.1 and the system's chromium, started headless with a fresh profile.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

// puppeteer-core as installed beside this file (tests/web/node_modules).
export { default as puppeteer } from "puppeteer-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".txt": "text/plain" };

// Serves each folder under its URL prefix ("/demo/" → folder); an unknown path is 404.
export function serveFolders(mounts) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (!url.startsWith(prefix)) continue;
      const relative = url.slice(prefix.length) || "index.html";
      const file = path.resolve(folder, relative);
      if (!file.startsWith(path.resolve(folder) + path.sep)) break;
      fs.readFile(file, (err, data) => {
        if (err) {
          res.writeHead(404);
          res.end();
          return;
        }
        res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-store" });
        res.end(data);
      });
      return;
    }
    res.writeHead(404);
    res.end();
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ZEM_CHROMIUM, else chromium (or chromium-browser) on PATH.
export function findChromium() {
  if (process.env.ZEM_CHROMIUM) return process.env.ZEM_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("chromium was not found on PATH (or set ZEM_CHROMIUM)");
}

export async function launchChromium(puppeteer, executablePath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zem-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath, headless: false, args });
  browser.on("disconnected", () => {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
    } catch {}  // A profile chromium still writes to stays in the temp folder.
  });
  return browser;
}
