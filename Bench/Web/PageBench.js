"use strict";
// The browser game's budgets, in Debian's Chromium on SwiftShader on a phone's 360 x 640 screen
// (device pixel ratio 2): the time from the page's start to its first frame drawn, and the time each
// animation frame spends in the game on a full board (the frame callback holds the whole C++ frame:
// the game's logic and its WebGL calls; the browser draws them afterwards, off this thread).
// `make bench-web` runs it beside the native frame of the same board (Bench/MainSceneRenderBench).
//   node Bench/Web/PageBench.js [build/web] [--loads N] [--frames N] [--screenshot FILE]
const path = require("node:path");
const { startStaticServer } = require("../../Tests/Web/lib/StaticServer");
const { launchBrowser, newPhoneContext } = require("../../Tests/Web/lib/BrowserSession");
const { savedGame, seedStore } = require("../../Tests/Web/lib/GrovePage");

const FirstFrameBudgetMs = 5000;
const FrameBudgetMs = 1000 / 60;
const RunTimeoutMs = 5 * 60 * 1000;
// 22 trees of every kind, past the lesson, as the README's screenshot shows them.
const FullBoard = [0, 1, 2, -1, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, 12, 13, 14, 15, -1, 16, 17, 18, 19, 20, 25];

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];
}

// Times every frame callback of the page: Emscripten's main loop runs in requestAnimationFrame.
function timeFrameCallbacks() {
  const request = window.requestAnimationFrame.bind(window);
  window.__groveFrames = [];
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      const start = performance.now();
      callback(time);
      window.__groveFrames.push(performance.now() - start);
    });
}

// From the navigation's start to the first frame drawn (window.grove.ready, or the loading bar that
// the game hides then), polled on animation frames so that it is seen in the frame it happens.
async function firstFrameMs(page, origin) {
  await page.goto(`${origin}/`);
  await page.waitForFunction(
    () => (window.grove && "ready" in window.grove ? window.grove.ready : document.getElementById("loading").hidden),
    null, { polling: "raf", timeout: 60000 });
  return page.evaluate(() => performance.now());
}

async function measureStarts(browser, origin, loads) {
  const starts = [];
  for (let i = 0; i < loads; ++i) {
    const context = await newPhoneContext(browser);
    starts.push(await firstFrameMs(await context.newPage(), origin));
    await context.close();
  }
  return starts;
}

async function measureFrames(browser, origin, count, screenshot) {
  const context = await newPhoneContext(browser);
  await seedStore(context, savedGame({ board: FullBoard, gold: 5000, savedAtMs: Date.now() }));
  await context.addInitScript(timeFrameCallbacks);
  const page = await context.newPage();
  await firstFrameMs(page, origin);
  // Past the first labels' pops, as the native benchmark starts; then only the game's frames are
  // counted (a wait polled on animation frames would be timed with them).
  await page.waitForTimeout(2000);
  await page.evaluate(() => { window.__groveFrames = []; });
  await page.waitForFunction((n) => window.__groveFrames.length >= n, count, { polling: 100, timeout: 120000 });
  const times = await page.evaluate(() => window.__groveFrames);
  if (screenshot) await page.screenshot({ path: screenshot });
  await context.close();
  return times;
}

async function main() {
  const folder = path.resolve(process.argv[2] && !process.argv[2].startsWith("--") ? process.argv[2] : "build/web");
  const watchdog = setTimeout(() => {
    console.error("PageBench: timed out");
    process.exit(2);
  }, RunTimeoutMs);
  const server = await startStaticServer(folder);
  const browser = await launchBrowser(30000);
  let failed = false;
  try {
    const loads = Number(option("--loads", 3));
    const starts = await measureStarts(browser, server.origin, loads);
    const start = median(starts);
    console.log(`page load to first frame: median ${start.toFixed(0)} ms of ${loads} fresh pages ` +
      `(${starts.map((ms) => ms.toFixed(0)).join(", ")}); budget ${FirstFrameBudgetMs} ms`);
    failed ||= start > FirstFrameBudgetMs;

    const times = await measureFrames(browser, server.origin, Number(option("--frames", 300)), option("--screenshot", ""));
    const frame = median(times);
    console.log(`full board, the game's part of a frame: median ${frame.toFixed(2)} ms, 95th percentile ` +
      `${percentile(times, 0.95).toFixed(2)} ms over ${times.length} frames; budget ${FrameBudgetMs.toFixed(1)} ms`);
    failed ||= frame > FrameBudgetMs;
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    await server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(2);
});
