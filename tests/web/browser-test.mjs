// The web version in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
//
//   node tests/web/browser-test.mjs --web DIR --native PROGRAM [--chromium PATH] [--keep DIR]
//
// DIR is the built page (build-web/web), PROGRAM the native game (build/app/tubesort). The test
// serves DIR on 127.0.0.1, plays level 1 with the mouse and level 2 with touches, reloads the page
// and checks that the menu offers level 3, checks the canvas at phone sizes in both orientations,
// and compares a picture of a fixed-step frame with the native game's capture of the same frame.
// With --keep DIR the pictures (native, web, one per window shape) and the profiles stay in DIR.
// It waits on the page's own state (the test hook), never on fixed sleeps. Exit status 0 when
// every check passed, 1 when one failed, 2 for a bad command line.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { PNG } from "pngjs";
import puppeteer from "puppeteer-core";

const usage = "usage: node tests/web/browser-test.mjs --web DIR --native PROGRAM [--chromium PATH] [--keep DIR]";

function parseArguments(argv) {
  const options = { chromium: process.env.TUBESORT_CHROMIUM || "" };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    const value = argv[i + 1];
    if (flag === "--help" || flag === "-h") {
      console.log(usage);
      process.exit(0);
    }
    if (!["--web", "--native", "--chromium", "--keep"].includes(flag) || value === undefined) {
      console.error(`browser test: unknown flag or missing value: ${flag}\n${usage}`);
      process.exit(2);
    }
    options[flag.slice(2)] = value;
    i++;
  }
  if (!options.web || !options.native) {
    console.error(`browser test: --web and --native are required\n${usage}`);
    process.exit(2);
  }
  return options;
}

// Chromium from the setting, else from PATH: users' browsers may sit elsewhere than Debian's.
function findChromium(setting) {
  if (setting) return setting;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set TUBESORT_CHROMIUM)");
}

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// A static server for the page folder on 127.0.0.1, on a port the system picks.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function launch(chromium, profile) {
  const args = [
    "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
}

const results = [];
function check(name, ok, detail = "") {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// The game's state through the page's test hook (null until the game runs).
async function gameState(page) {
  return page.evaluate(() => (window.tubesortPage && window.tubesortPage.gameState ? window.tubesortPage.gameState() : null));
}

async function waitForGame(page, description, predicate, timeout = 60000) {
  try {
    await page.waitForFunction(
      `(() => { const p = window.tubesortPage; if (!p) return false; if (p.phase === "failed") return true;
        const s = p.gameState ? p.gameState() : null; return s !== null && (${predicate})(s); })()`,
      { timeout, polling: "raf" });
  } catch (error) {
    throw new Error(`waiting for ${description}: ${error.message}; last state ${JSON.stringify(await gameState(page))}`);
  }
  const phase = await page.evaluate(() => window.tubesortPage.phase);
  if (phase === "failed") throw new Error(`the page failed while waiting for ${description}`);
  return gameState(page);
}

// Canvas pixels to page coordinates.
async function canvasPoint(page, x, y) {
  return page.evaluate((px, py) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (px * box.width) / canvas.width, y: box.top + (py * box.height) / canvas.height };
  }, x, y);
}

async function tapRect(page, rect, withTouch) {
  const point = await canvasPoint(page, rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  if (withTouch) await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
}

const boardAtRest = "s => s.screen === 'Ingame' && s.playing && !s.moving && !s.won";

// Plays the level on screen by its recorded steps, tapping the tubes; then Next on the end screen.
async function playLevel(page, level, withTouch) {
  const state = await waitForGame(page, `level ${level} ready`, `s => s.level === ${level} && (${boardAtRest})(s)`);
  for (const [from, to] of state.steps) {
    const now = await waitForGame(page, `level ${level} at rest`, `s => !s.moving || s.won`);
    if (now.won) break;
    await tapRect(page, now.tubes[from], withTouch);
    await waitForGame(page, "the lift", `s => s.frame >= ${now.frame + 2}`);
    await tapRect(page, now.tubes[to], withTouch);
    await waitForGame(page, "the pour", `s => s.frame >= ${now.frame + 4}`);
  }
  // A reward the win reached (a new skin, the coin wheel) opens before Next: take it without an ad.
  let end = await waitForGame(page, `level ${level} end screen`,
                              `s => s.screen === 'Endgame' && (s.buttons.next || s.buttons.reward)`);
  while (!end.buttons.next) {
    const offered = await waitForGame(page, "the reward at rest", `s => s.frame >= ${end.frame + 40}`);
    if (offered.buttons.reward) await tapRect(page, offered.buttons.reward, withTouch);
    end = await waitForGame(page, `level ${level} end screen`,
                            `s => s.frame >= ${offered.frame + 2} && (s.buttons.next || s.buttons.reward)`);
  }
  check(`level ${level} won with ${withTouch ? "touches" : "the mouse"}`, end.won === true);
  // The end screen slides in; tap Next once it stands still.
  const shown = await waitForGame(page, "the end screen at rest", `s => s.frame >= ${end.frame + 40} && s.buttons.next`);
  await tapRect(page, shown.buttons.next, withTouch);
}

async function savesSettled(page) {
  await page.waitForFunction(
    () => { const p = window.tubesortPage; return !p.saving && !p.saveAgain && p.savesDone === p.savesStarted; },
    { timeout: 30000, polling: 50 });
}

async function playAndReload(browser, base) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true });
  const started = Date.now();
  await page.goto(`${base}/index.html?test=1`);
  const ready = await waitForGame(page, "level 1 ready to tap", boardAtRest);
  const tapReadyMs = Date.now() - started;
  check("a new player starts on level 1", ready.level === 1, `tap-ready ${tapReadyMs} ms after the page was asked for`);
  const storageKept = await page.evaluate(() => window.tubesortPage.storageKept);
  check("the browser's storage keeps the data folder", storageKept === true);

  await playLevel(page, 1, false);
  await playLevel(page, 2, true);
  await waitForGame(page, "level 3 ready", `s => s.level === 3 && (${boardAtRest})(s)`);
  // Frame time while the board rests and while it plays on (the tutorial, the idle motion).
  const before = await gameState(page);
  await waitForGame(page, "a second of frames", `s => s.frame >= ${before.frame + 60}`);
  const frameMs = (await gameState(page)).frameWorkMs;
  check("frames keep coming", frameMs > 0, `frame work ${frameMs.toFixed(2)} ms`);
  await checkHiddenAndShown(page);
  await savesSettled(page);

  await page.reload();
  const menu = await waitForGame(page, "the menu after the reload", "s => s.screen === 'Menu' && s.menuLevelText !== ''");
  check("after a reload the menu offers the next level", menu.menuLevelText === "Level 3", `menu says "${menu.menuLevelText}"`);
  await page.close();
  return { tapReadyMs, frameMs };
}

// Tells the page it is hidden, then shown again, as a phone does when the player switches apps.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { value, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function checkHiddenAndShown(page) {
  const savesBefore = await page.evaluate(() => window.tubesortPage.savesStarted);
  await setHidden(page, true);
  const hidden = await gameState(page);
  const savesAfter = await page.evaluate(() => window.tubesortPage.savesStarted);
  check("a hidden page pauses the game and saves", hidden.paused === true && savesAfter > savesBefore,
    `${savesAfter - savesBefore} save(s) started`);
  await setHidden(page, false);
  const shown = await waitForGame(page, "frames after the page is shown", `s => s.frame > ${hidden.frame} && !s.paused`);
  check("a shown page resumes the game", shown.paused === false);
}

// A browser without storage (private browsing) or without WebAssembly gets a message in the page.
async function checkUnfitBrowsers(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); });
  await page.goto(`${base}/index.html?test=1`);
  const state = await waitForGame(page, "level 1 without storage", boardAtRest);
  const notice = await page.evaluate(() => {
    const element = document.getElementById("storage-notice");
    return element.hidden ? "" : element.textContent;
  });
  check("without storage the game plays and the page says progress will not be kept",
    state.level === 1 && notice.includes("will not be kept"), `"${notice}"`);
  await page.close();

  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await bare.goto(`${base}/index.html`);
  await bare.waitForFunction(() => window.tubesortPage && window.tubesortPage.phase === "failed", { timeout: 30000 });
  const text = await bare.evaluate(() => document.getElementById("message").textContent);
  check("without WebAssembly the page says the browser cannot run the game", text.includes("cannot run the game"), `"${text}"`);
  await bare.close();
}

// Autoplay answers the screens' buttons in the page as it does natively.
async function checkAutoplay(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  await page.goto(`${base}/index.html?test=1&autoplay=3`);
  await page.waitForFunction(() => window.tubesortPage && window.tubesortPage.phase !== "loading", { timeout: 60000 });
  const deadline = Date.now() + 120000;
  while (!lines.some((line) => line.startsWith("autoplay:")) && Date.now() < deadline)
    await waitForGame(page, "autoplay frames", "s => true");
  const summary = lines.find((line) => line.startsWith("autoplay:")) || "(no summary)";
  check("autoplay plays three levels in the page", summary === "autoplay: 3 won, 0 failed", summary);
  await page.close();
}

async function checkShapes(browser, base, work) {
  const shapes = [
    { name: "phone portrait", width: 390, height: 844, deviceScaleFactor: 3 },
    { name: "phone landscape", width: 844, height: 390, deviceScaleFactor: 3 },
    { name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2 },
  ];
  const page = await browser.newPage();
  for (const shape of shapes) {
    await page.setViewport({ ...shape, isMobile: true, hasTouch: true });
    await page.goto(`${base}/index.html?test=1`);
    const expected = [shape.width * shape.deviceScaleFactor, shape.height * shape.deviceScaleFactor];
    const state = await waitForGame(page, `${shape.name} drawn`,
      `s => s.canvas[0] === ${expected[0]} && s.canvas[1] === ${expected[1]} && s.screen !== 'None'`);
    const later = await waitForGame(page, `${shape.name} frames`, `s => s.frame >= ${state.frame + 60}`);
    await page.screenshot({ path: path.join(work, `${shape.name.replace(/ /g, "-")}.png`) });  // kept with --keep
    check(`${shape.name}: the canvas fills the window at the device's pixel density`, true,
      `${state.canvas[0]}x${state.canvas[1]} pixels, frame work ${later.frameWorkMs.toFixed(2)} ms`);
  }
  await page.close();
}

function decodePng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// Mean difference per channel (0..255) and the share of pixels off by more than a clear step.
function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { sizeMismatch: true };
  let sum = 0;
  let off = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 48) off++;
  }
  const pixels = a.width * a.height;
  return { mean: sum / (pixels * 3), offShare: off / pixels };
}

async function compareWithNative(browser, base, native, work) {
  const frames = 150;
  const seed = "7";
  const nativePng = path.join(work, "native.png");
  const webPng = path.join(work, "web.png");
  const dataDir = fs.mkdtempSync(path.join(work, "native-data-"));
  execFileSync(native, ["--headless", "--width", "540", "--height", "960", "--frames", String(frames),
    "--capture", nativePng, "--data-dir", dataDir, "--seed", seed], { stdio: "ignore" });

  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await page.goto(`${base}/index.html?test=1&fixed-step=1&seed=${seed}&frames=${frames}`);
  await waitForGame(page, `frame ${frames}`, `s => s.frame >= ${frames}`);
  const canvas = await page.$("#canvas");
  await canvas.screenshot({ path: webPng });
  await page.close();

  const difference = comparePictures(decodePng(nativePng), decodePng(webPng));
  if (difference.sizeMismatch) {
    check("the browser draws frame 150 as the native game does", false, "the pictures differ in size");
    return difference;
  }
  check("the browser draws frame 150 as the native game does",
    difference.mean < 4 && difference.offShare < 0.01,
    `mean difference ${difference.mean.toFixed(2)} of 255, ${(difference.offShare * 100).toFixed(2)} % of pixels clearly off`);
  return difference;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const root = path.resolve(options.web);
  const chromium = findChromium(options.chromium);
  const work = options.keep ? path.resolve(options.keep) : fs.mkdtempSync(path.join(os.tmpdir(), "tubesort-web-test-"));
  fs.mkdirSync(work, { recursive: true });
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  console.log(`browser test: ${chromium}, page served at ${base}`);
  let figures = {};
  const sessions = [];
  try {
    // One profile for the player who comes back; fresh ones for the other checks.
    const player = await launch(chromium, path.join(work, "profile-player"));
    sessions.push(player);
    figures = await playAndReload(player, base);
    const other = await launch(chromium, path.join(work, "profile-other"));
    sessions.push(other);
    // First, while this profile holds no progress: the native capture is of a new player too.
    await compareWithNative(other, base, path.resolve(options.native), work);
    await checkShapes(other, base, work);
    await checkUnfitBrowsers(other, base);
    await checkAutoplay(other, base);
  } catch (error) {
    check("the browser test ran to its end", false, error.message);
  } finally {
    for (const browser of sessions) await browser.close();
    server.close();
    if (!options.keep) fs.rmSync(work, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`browser test: ${results.length - failed} passed, ${failed} failed` +
    (figures.tapReadyMs ? ` (tap-ready ${figures.tapReadyMs} ms, frame work ${figures.frameMs.toFixed(2)} ms)` : ""));
  process.exit(failed === 0 ? 0 : 1);
}

main();
