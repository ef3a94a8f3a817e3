// The page around the runtime: fetches zem.dat and zem.ini from beside the page, keeps
// userdata/ in IndexedDB, shows frames on the canvas at the largest whole scale, turns
// mouse, first touch and keys into the game's input, plays the mix through Web Audio,
// and drives the message loop from the animation callback.
//
// Query string: ?test=N runs N frames on the runtime's own clock (optionally with
// &events=FILE, fetched from beside the page) and leaves the result in
// window.zemResult: exit code, log lines, stderr lines (as `--log` prints them), the
// screenshot PNG of the last frame, and the time the frames took. &log=1 also collects the log outside test mode.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const testFrames = Math.max(0, parseInt(params.get("test") || "0", 10) || 0);
  const eventsUrl = params.get("events");
  const collectLog = testFrames > 0 || params.get("log") === "1";
  const canvas = document.getElementById("screen");
  const messageBox = document.getElementById("message");
  const noteBox = document.getElementById("note");
  // The game folder's name, written into the page by scripts/web, for the title.
  const gameMeta = document.querySelector('meta[name="zem-game"]');
  const gameName = gameMeta ? gameMeta.content : "";
  const gameDir = "/game";
  const userDir = gameDir + "/userdata";

  // Also read by the browser test: `frames` counts the frames drawn, `audioContext` is
  // the sound's context once it has started, `mixes` counts the mixer's pulls, `peak`
  // is the loudest sample handed to the sound output (0 to 1) and `note` the script
  // error shown below the canvas.
  const state = { width: 0, height: 0, ctx: null, image: null, log: [], running: false,
                  console: [], userMessages: [], ended: false, saves: 0, frames: 0,
                  audioContext: null, mixes: 0, peak: 0, note: "" };
  window.zemState = state;

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.style.display = "block";
  }

  // The largest whole scale in the screen's own pixels: on a phone, whose CSS pixel is
  // two or three of them, the picture fills much more of the screen than whole CSS
  // pixels would let it.
  function fitCanvas() {
    if (!state.width) return;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(innerWidth * ratio / state.width,
                                                  innerHeight * ratio / state.height)));
    canvas.style.width = state.width * scale / ratio + "px";
    canvas.style.height = state.height * scale / ratio + "px";
    // Centred on whole screen pixels, so that every game pixel is as wide as the next.
    canvas.style.left = Math.max(0, Math.floor((innerWidth * ratio - state.width * scale) / 2)) / ratio + "px";
    canvas.style.top = Math.max(0, Math.floor((innerHeight * ratio - state.height * scale) / 2)) / ratio + "px";
    placeNote();
  }

  // The note (the latest script error) stands right below the canvas, as wide as it,
  // or at the foot of the page when the canvas leaves no room there.
  function placeNote() {
    if (noteBox.style.display !== "block") return;
    const rect = canvas.getBoundingClientRect();
    noteBox.style.left = rect.left + "px";
    noteBox.style.width = rect.width + "px";
    noteBox.style.top = Math.max(0, Math.min(rect.bottom, innerHeight - noteBox.offsetHeight)) + "px";
  }

  // What the runtime calls back (see WebWindow and WebMain).
  const page = {
    openCanvas(width, height, title) {
      if (title) document.title = title;
      state.width = width;
      state.height = height;
      canvas.width = width;
      canvas.height = height;
      state.ctx = canvas.getContext("2d");
      state.image = null;
      canvas.style.display = "block";
      fitCanvas();
    },
    note(text, tail, opacity) {
      state.note = opacity > 0 && text ? (tail ? text + " " + tail : text) : "";
      if (!state.note) {
        noteBox.style.display = "none";
        return;
      }
      noteBox.textContent = state.note;
      noteBox.style.opacity = String(opacity);
      noteBox.style.display = "block";
      placeNote();
    },
    draw(pointer, width, height) {
      if (!state.ctx) return;
      // The image is a view of the runtime's frame, drawn without a copy; made anew
      // only when the frame moves or the memory grows (which replaces its buffer).
      const image = state.image;
      if (!image || image.data.buffer !== Module.HEAPU8.buffer ||
          image.data.byteOffset !== pointer || image.width !== width || image.height !== height) {
        state.image = new ImageData(
            new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4), width, height);
      }
      state.ctx.putImageData(state.image, 0, 0);
      ++state.frames;
    },
    closeCanvas() {},
    message(text) {
      if (text) showMessage(text);
      else messageBox.style.display = "none";
    },
    log(line) { if (collectLog) state.log.push(line); },
    ended(code) {
      state.running = false;
      state.ended = true;
      state.exitCode = code;
      if (testFrames > 0 || messageBox.style.display === "block") return;
      if (code !== 0) showMessage(state.userMessages.join("\n") || "The game could not start.");
      else showMessage("The game has ended. Reload the page to play again.");
    },
  };

  let Module = null;
  // The runtime's sound output as [frequency, channels, bits], all 0 while it is closed.
  state.soundFormat = () => [0, 1, 2].map((what) => (Module ? Module._zem_web_audio(what) : 0));

  // Lines for the person playing ("zem: ..." on stderr) appear in the page when the
  // game cannot go on; the console gets them as warnings.
  function userLine(text) {
    state.userMessages.push(text.replace(/^zem: /, ""));
    console.warn(text);
  }

  async function fetchBytes(url, required) {
    let response;
    try {
      response = await fetch(url, { cache: "no-cache" });
    } catch (e) {
      response = null;
    }
    if (!response || !response.ok) {
      if (required) throw new Error(url + " was not found beside this page");
      return null;
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  // userdata/ lives in IndexedDB, one database per page address. It is stored as a
  // whole in one transaction, so a stored copy is never half-written, and only between
  // two steps of the game with none of its files open for writing (a file being
  // replaced through a temporary name is never caught midway).
  const userStore = {
    db: null,
    openWrites: 0,
    dirty: false,
    busy: false,

    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open("zem:" + location.pathname, 1);
        } catch (e) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore("files");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
      });
    },

    // Copies the stored files into userdata/.
    async load() {
      this.db = await this.open();
      if (!this.db) {
        console.warn("zem: userdata is kept for this visit only (no IndexedDB)");
        return;
      }
      const files = await new Promise((resolve) => {
        const request = this.db.transaction("files").objectStore("files").get("userdata");
        request.onsuccess = () => resolve(request.result || {});
        request.onerror = () => resolve({});
      });
      const FS = Module.FS;
      for (const [relative, bytes] of Object.entries(files)) {
        const parts = relative.split("/");
        let dir = userDir;
        for (const part of parts.slice(0, -1)) {
          dir += "/" + part;
          try { FS.mkdir(dir); } catch (e) {}
        }
        FS.writeFile(userDir + "/" + relative, bytes);
      }
    },

    snapshot() {
      const FS = Module.FS, files = {};
      const walk = (dir, prefix) => {
        for (const name of FS.readdir(dir)) {
          if (name === "." || name === "..") continue;
          const path = dir + "/" + name, stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path, prefix + name + "/");
          else if (FS.isFile(stat.mode)) files[prefix + name] = FS.readFile(path);
        }
      };
      walk(userDir, "");
      return files;
    },

    // Called between steps: stores userdata/ when it changed and nothing is being written.
    save() {
      if (!this.db || !this.dirty || this.openWrites > 0 || this.busy) return;
      this.dirty = false;
      this.busy = true;
      const transaction = this.db.transaction("files", "readwrite");
      transaction.objectStore("files").put(this.snapshot(), "userdata");
      transaction.oncomplete = () => {
        this.busy = false;
        ++state.saves;
        this.save();
      };
      transaction.onerror = transaction.onabort = () => {
        this.busy = false;
        console.warn("zem: userdata could not be saved");
      };
    },

    // Notes every change to userdata/: a file opened for writing, closed, removed or
    // renamed there.
    watch() {
      const FS = Module.FS, store = this;
      const inUserData = (path) => typeof path === "string" && path.startsWith(userDir + "/");
      const writes = (flags) => (flags & 3) !== 0;  // O_WRONLY or O_RDWR
      const open = FS.open;
      FS.open = function (path) {
        const stream = open.apply(this, arguments);
        if (stream && inUserData(stream.path) && writes(stream.flags)) {
          stream.zemWrites = true;
          ++store.openWrites;
          store.dirty = true;
        }
        return stream;
      };
      const close = FS.close;
      FS.close = function (stream) {
        if (stream && stream.zemWrites) {
          stream.zemWrites = false;
          --store.openWrites;
        }
        return close.apply(this, arguments);
      };
      for (const name of ["unlink", "rename", "rmdir", "mkdir"]) {
        const original = FS[name];
        FS[name] = function (path, other) {
          const result = original.apply(this, arguments);
          if (inUserData(String(path)) || inUserData(String(other))) store.dirty = true;
          return result;
        };
      }
    },
  };

  // Sound starts on the first tap or key, as browsers allow; until then the runtime's
  // output is open and consumes silently. A touch counts only as it ends, so a context
  // made as a finger went down may start suspended: each later tap, click or key
  // resumes it.
  let audio = null;
  function startAudio() {
    if (audio) {
      if (audio.context.state === "suspended") audio.context.resume().catch(() => {});
      return;
    }
    if (!state.running) return;
    const rate = Module._zem_web_audio(0), channels = Module._zem_web_audio(1),
          bits = Module._zem_web_audio(2);
    if (!rate) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    let context;
    try {
      context = new AudioContextClass({ sampleRate: rate });
    } catch (e) {
      return;
    }
    const frames = 2048, frameBytes = channels * (bits / 8);
    const buffer = Module._malloc(frames * frameBytes);
    const node = context.createScriptProcessor(frames, 0, channels);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      const n = out.length;
      if (!state.running) {
        for (let c = 0; c < channels; ++c) out.getChannelData(c).fill(0);
        return;
      }
      Module._zem_web_mix(buffer, n * frameBytes);
      ++state.mixes;
      for (let c = 0; c < channels; ++c) {
        const data = out.getChannelData(c);
        if (bits === 16) {
          const samples = new Int16Array(Module.HEAPU8.buffer, buffer, n * channels);
          for (let i = 0; i < n; ++i) data[i] = samples[i * channels + c] / 32768;
        } else {
          const samples = Module.HEAPU8.subarray(buffer, buffer + n * channels);
          for (let i = 0; i < n; ++i) data[i] = (samples[i * channels + c] - 128) / 128;
        }
        for (let i = 0; i < n; ++i) state.peak = Math.max(state.peak, Math.abs(data[i]));
      }
    };
    node.connect(context.destination);
    audio = { context, node };
    state.audioContext = context;
  }

  // Positions in back-buffer pixels, as the canvas is scaled.
  function screenPoint(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    return [Math.floor((clientX - rect.left) * state.width / rect.width),
            Math.floor((clientY - rect.top) * state.height / rect.height)];
  }

  function stylus(kind, clientX, clientY) {
    if (!state.running) return;
    const [x, y] = screenPoint(clientX, clientY);
    Module._zem_web_stylus(kind, x, y);
  }

  function attachInput() {
    canvas.addEventListener("mousedown", (e) => {
      if (e.button !== 0) return;
      startAudio();
      stylus(0, e.clientX, e.clientY);
      e.preventDefault();
    });
    window.addEventListener("mousemove", (e) => stylus(1, e.clientX, e.clientY));
    window.addEventListener("mouseup", (e) => { if (e.button === 0) stylus(2, e.clientX, e.clientY); });
    // The first touch only is the stylus; touches never turn into mouse events here.
    let touchId = null;
    const touchOf = (e) => {
      for (const t of e.changedTouches) if (t.identifier === touchId) return t;
      return null;
    };
    canvas.addEventListener("touchstart", (e) => {
      e.preventDefault();
      startAudio();
      if (touchId !== null) return;
      const t = e.changedTouches[0];
      touchId = t.identifier;
      stylus(0, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener("touchmove", (e) => {
      e.preventDefault();
      const t = touchOf(e);
      if (t) stylus(1, t.clientX, t.clientY);
    }, { passive: false });
    const touchEnd = (e) => {
      e.preventDefault();
      if (e.type === "touchend") startAudio();
      const t = touchOf(e);
      if (!t) return;
      touchId = null;
      stylus(2, t.clientX, t.clientY);
    };
    canvas.addEventListener("touchend", touchEnd, { passive: false });
    canvas.addEventListener("touchcancel", touchEnd, { passive: false });
    const key = (down) => (e) => {
      if (!state.running) return;
      if (down) startAudio();
      if (e.repeat) { e.preventDefault(); return; }
      const code = Module.ccall("zem_web_key", "number", ["number", "string"],
                                [down ? 1 : 0, e.code]);
      if (code !== 0) e.preventDefault();
    };
    window.addEventListener("keydown", key(true));
    window.addEventListener("keyup", key(false));
    document.addEventListener("visibilitychange", () => {
      if (state.running) Module._zem_web_visible(document.hidden ? 0 : 1);
    });
    window.addEventListener("resize", fitCanvas);
  }

  function loop() {
    if (!state.running) return;
    const going = Module._zem_web_tick();
    userStore.save();
    if (going) requestAnimationFrame(loop);
  }

  // The end of a test run: its screenshot (the last frame, as the headless runtime
  // writes it) is handed back with the log, and shown on the canvas.
  async function finishTest() {
    const result = { exitCode: state.exitCode, elapsedMs: state.elapsedMs, log: state.log,
                     console: state.console, width: state.width, height: state.height,
                     screenshot: null };
    try {
      result.screenshot = Array.from(Module.FS.readFile("/out/screenshot.png"));
    } catch (e) {
      result.screenshot = null;
    }
    if (result.screenshot && state.ctx) {
      try {
        const png = new Blob([new Uint8Array(result.screenshot)], { type: "image/png" });
        state.ctx.drawImage(await createImageBitmap(png, { colorSpaceConversion: "none" }), 0, 0);
      } catch (e) {}  // The picture is only for a person watching; the result stands.
    }
    window.zemResult = result;
  }

  async function main() {
    if (typeof createZem !== "function") {
      showMessage("The runtime (zem.js) could not be loaded.");
      return;
    }
    let dat, ini, events = null;
    try {
      [dat, ini] = await Promise.all([fetchBytes("zem.dat", true), fetchBytes("zem.ini", false)]);
      if (eventsUrl) events = await fetchBytes(eventsUrl, true);
    } catch (e) {
      showMessage("No game here: " + e.message + ".");
      window.zemResult = { error: e.message };
      return;
    }
    Module = await createZem({
      zemPage: page,
      print: (text) => console.log(text),
      printErr: (text) => {
        // stderr as the native runtime writes it: the `--log` console and user lines.
        if (collectLog) state.console.push(text);
        if (text.startsWith("zem: ")) userLine(text);
        else if (!collectLog) console.warn(text);
      },
    });
    const FS = Module.FS;
    FS.mkdir(gameDir);
    FS.writeFile(gameDir + "/zem.dat", dat);
    if (ini) FS.writeFile(gameDir + "/zem.ini", ini);
    FS.mkdir(userDir);
    FS.mkdir("/out");
    if (testFrames === 0) {
      await userStore.load();
      userStore.watch();
    }
    if (events) FS.writeFile("/out/events.txt", events);
    state.running = true;
    const code = Module.ccall("zem_web_start", "number",
                              ["number", "string", "string", "number", "string"],
                              [testFrames, events ? "/out/events.txt" : "",
                               testFrames > 0 ? "/out/screenshot.png" : "", collectLog ? 1 : 0,
                               gameName]);
    if (code !== 0) {
      state.running = false;
      if (messageBox.style.display !== "block")
        showMessage(state.userMessages.join("\n") || "The game could not start.");
      if (testFrames > 0) await finishTest();
      return;
    }
    if (testFrames > 0) {
      const started = performance.now();
      Module._zem_web_run_to_end();
      state.elapsedMs = performance.now() - started;
      await finishTest();
      return;
    }
    attachInput();
    requestAnimationFrame(loop);
  }

  main().catch((e) => {
    showMessage("The game failed: " + e.message);
    window.zemResult = { error: String(e) };
  });
})();
