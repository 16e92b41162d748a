import puppeteer from "puppeteer-core";
const browser = await puppeteer.launch({executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox","--disable-gpu","--disable-quic","--no-first-run","--disable-background-networking","--disable-component-update","--disable-sync", "--enable-unsafe-swiftshader"],
  userDataDir: "/tmp/probe-profile"});
const page = await browser.newPage();
await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
page.on("console", m => console.log("console:", m.text()));
page.on("pageerror", e => console.log("pageerror:", e.message));
const t0 = Date.now();
await page.goto("http://127.0.0.1:8765/index.html?test=1");
await page.waitForFunction(() => window.tubesortPage && (window.tubesortPage.phase !== "loading"), {timeout: 60000});
console.log("phase", await page.evaluate(() => window.tubesortPage.phase), Date.now()-t0, "ms");
await new Promise(r => setTimeout(r, 3000));
console.log(JSON.stringify(await page.evaluate(() => window.tubesortPage.gameState && window.tubesortPage.gameState())).slice(0, 600));
await page.screenshot({path: "/tmp/probe.png"});
await browser.close();
