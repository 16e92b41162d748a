// Hosts the game in the page: loads it with a progress bar, keeps the player's data folder in
// the browser's storage (saved right after each write), passes the page being hidden, shown and
// left to the game, starts sound on the first touch, and explains in the page when the browser
// cannot run the game or cannot keep progress.
"use strict";

(function () {
  const dataFolder = "/data";
  const params = new URLSearchParams(window.location.search);
  const loading = document.getElementById("loading");
  const loadingFill = document.getElementById("loading-fill");
  const loadingText = document.getElementById("loading-text");
  const message = document.getElementById("message");
  const storageNotice = document.getElementById("storage-notice");

  // What the page knows of itself; the browser test waits on it (and on the game's own state).
  const page = {
    phase: "loading",   // loading, running, failed
    storageKept: true,
    savesStarted: 0,
    savesDone: 0,
    saving: false,
    saveAgain: false,
    firstFrameAt: 0,
  };
  window.tubesortPage = page;

  function showMessage(text) {
    page.phase = "failed";
    loading.classList.add("done");
    message.textContent = text;
    message.hidden = false;
  }

  function storageLost(reason) {
    if (!page.storageKept) return;
    page.storageKept = false;
    console.warn("Storage: progress will not be kept (" + reason + ")");
    storageNotice.textContent =
      "Your progress will not be kept: this browser does not let the game store data " +
      "(private browsing, or its storage is full).";
    storageNotice.hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showMessage("This browser cannot run the game: it has no WebAssembly. Please open it in a recent browser.");
    return;
  }

  // The game's flags, from the page's address: only those that make sense in a page.
  function gameArguments() {
    const args = ["--data-dir", dataFolder];
    if (params.has("fixed-step")) args.push("--fixed-step");
    const seed = params.get("seed");
    if (seed && /^[0-9]{1,9}$/.test(seed)) args.push("--seed", seed);
    const frames = params.get("frames");
    if (frames && /^[1-9][0-9]{0,6}$/.test(frames)) args.push("--frames", frames);
    const autoplay = params.get("autoplay");
    if (autoplay && /^[1-9][0-9]{0,4}$/.test(autoplay)) args.push("--autoplay", autoplay);
    return args;
  }

  // One save at a time; writes that arrive during a save are kept by one more save after it.
  function saveDataFolder() {
    if (!page.storageKept || page.phase === "failed") return;
    if (page.saving) {
      page.saveAgain = true;
      return;
    }
    page.saving = true;
    page.savesStarted++;
    Module.FS.syncfs(false, function (error) {
      page.saving = false;
      page.savesDone++;
      if (error) storageLost(error.message || String(error));
      if (page.saveAgain) {
        page.saveAgain = false;
        saveDataFolder();
      }
    });
  }

  // Before the game starts: the data folder is the browser's storage, read back in full.
  function mountDataFolder() {
    const FS = Module.FS;
    FS.mkdir(dataFolder);
    let mounted = false;
    try {
      if (typeof indexedDB === "undefined" || indexedDB === null) throw new Error("no IndexedDB");
      FS.mount(Module.IDBFS, {}, dataFolder);
      mounted = true;
    } catch (error) {
      storageLost(error.message || String(error));
    }
    if (!mounted) return;
    Module.addRunDependency("data-folder");
    FS.syncfs(true, function (error) {
      if (error) storageLost(error.message || String(error));
      Module.removeRunDependency("data-folder");
    });
  }

  // Emscripten reports the content download as "Downloading data... (done/total)".
  function setStatus(text) {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (progress) {
      const fraction = Math.min(1, Number(progress[1]) / Math.max(1, Number(progress[2])));
      loadingFill.style.width = (fraction * 100).toFixed(1) + "%";
      loadingText.textContent = "Loading… " + Math.round(fraction * 100) + "%";
    } else if (text) {
      loadingText.textContent = text.replace(/\.\.\.$/, "…");
    }
  }

  function started() {
    page.phase = "running";
    loadingFill.style.width = "100%";
    window.requestAnimationFrame(function () {
      page.firstFrameAt = performance.now();
      loading.classList.add("done");
    });
  }

  // Browsers keep sound off until the player touches the page; SDL resumes its own sound on
  // such an event as well, this covers a context made before the first touch.
  function resumeSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  for (const kind of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(kind, resumeSound, { capture: true, passive: true });

  document.addEventListener("visibilitychange", function () {
    if (page.phase === "running") Module._eng_page_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener("pagehide", function (event) {
    if (page.phase === "running") Module._eng_page_leave(event.persisted ? 1 : 0);
  });
  window.addEventListener("pageshow", function (event) {
    if (event.persisted && page.phase === "running") Module._eng_page_visibility(0);
  });

  const canvas = document.getElementById("canvas");
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();
    showMessage("The browser took the game's drawing surface away. Reload the page to go on.");
  });

  // The test hook: the game's state (screen, level, the tubes' places on the canvas), read by
  // the browser test. Only when the address asks for it.
  if (params.has("test")) {
    page.gameState = function () {
      if (page.phase !== "running") return null;
      return JSON.parse(Module.UTF8ToString(Module._tubesort_test_state()));
    };
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    preRun: [mountDataFolder],
    postRun: [started],
    saveDataFolder: saveDataFolder,
    setStatus: setStatus,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      showMessage("The game stopped and cannot go on in this browser (" + what + "). A recent browser runs it.");
    },
    locateFile: function (path) { return path; },
  };

  const script = document.createElement("script");
  script.src = "tubesort.js";
  script.onerror = function () { showMessage("The game could not be loaded. Check the connection and reload the page."); };
  document.body.appendChild(script);
})();
