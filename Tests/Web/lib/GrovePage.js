"use strict";
// How the tests drive the game's page: loading it, reading its state (through window.grove where
// the page has it, else through what the game keeps in localStorage), touch through the DevTools
// protocol as a phone's finger, and the page's visibility. Every wait is bounded and waits on the
// page (its frames, its storage), never on the wall clock alone.

const PrefsKey = "grove.prefs";
// Slots 8 and 13, where the lesson's two saplings stand, in CSS pixels of the 360 x 640 viewport.
const LessonFrom = { x: 130, y: 275 };
const LessonTo = { x: 180, y: 275 };
const LoadTimeoutMs = 30000;
const WaitTimeoutMs = 15000;

// Ticks of 100 ns since 0001-01-01 in the page's local time (the contexts run in UTC), as the save
// dates its record.
const UnixEpochTicks = 621355968000000000n;
function ticksAt(unixMs) {
  return (UnixEpochTicks + BigInt(Math.round(unixMs)) * 10000n).toString();
}

// A saved game as the game writes it, to start a page from.
function savedGame({ board, gold, savedAtMs, timesPlayed = 3, lessonShown = true }) {
  const values = {
    PlayerData_01: JSON.stringify({ TreeData: board, TotalGold: gold, Time: ticksAt(savedAtMs), PurchasePrices: [] }),
    NumTimesPlayed: timesPlayed,
  };
  if (lessonShown) {
    values.TutShown12345 = "true";
  }
  return JSON.stringify({ Format: 1, Values: values });
}

// Puts `text` under the store's key before the game's first load in this context only (a reload
// keeps what the game wrote).
async function seedStore(context, text) {
  await context.addInitScript(
    ({ key, value }) => {
      // The blank page a tab starts on has no storage.
      if (window.location.protocol !== "http:") return;
      if (sessionStorage.getItem("grove-test-seeded") === null) {
        sessionStorage.setItem("grove-test-seeded", "1");
        localStorage.setItem(key, value);
      }
    },
    { key: PrefsKey, value: text });
}

// The page's clocks run ahead by what the test says, as a phone's do after it was put away: the
// wall clock (Date.now) and the monotonic one (performance.now) that the game's clock and its frame
// timer read.
async function installMovableClock(context) {
  await context.addInitScript(() => {
    const realDate = Date.now.bind(Date);
    const realPerformance = performance.now.bind(performance);
    window.__groveTestClockAheadMs = 0;
    Date.now = () => realDate() + window.__groveTestClockAheadMs;
    performance.now = () => realPerformance() + window.__groveTestClockAheadMs;
  });
}

async function moveClockAhead(page, seconds) {
  await page.evaluate((ms) => { window.__groveTestClockAheadMs += ms; }, seconds * 1000);
}

// The page's clocks, stopped when the test says: the game's time stands, so nothing timed moves
// (gold labels, read-outs, countdowns) and the picture drawn is the same at every frame after.
async function installStoppableClock(context) {
  await context.addInitScript(() => {
    const realDate = Date.now.bind(Date);
    const realPerformance = performance.now.bind(performance);
    let stopped = null;
    Date.now = () => (stopped ? stopped.date : realDate());
    performance.now = () => (stopped ? stopped.performance : realPerformance());
    window.__groveTestStopClock = () => { stopped = { date: realDate(), performance: realPerformance() }; };
  });
}

const stopClock = (page) => page.evaluate(() => window.__groveTestStopClock());

// Every AudioContext the page makes, kept so that the test can read their states. Each starts
// suspended, as a phone's browser starts it before the first touch: headless Chromium counts the
// page as touched already and would let it play at once.
async function recordAudioContexts(context) {
  await context.addInitScript(() => {
    const Original = window.AudioContext;
    if (!Original) return;
    window.__groveTestAudioContexts = [];
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        this.suspend();
        window.__groveTestAudioContexts.push(this);
      }
    };
    window.webkitAudioContext = window.AudioContext;
  });
}

const audioStates = (page) => page.evaluate(() => (window.__groveTestAudioContexts || []).map((c) => c.state));

function collectConsole(page) {
  const lines = [];
  page.on("console", (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => lines.push(`pageerror: ${error.message}`));
  return lines;
}

async function open(page, origin, query = "") {
  await page.goto(`${origin}/${query}`, { waitUntil: "load", timeout: LoadTimeoutMs });
}

// The first frame is drawn: window.grove.ready where the page has the hook, else the loading cover
// gone without a notice.
async function waitUntilPlaying(page) {
  await page.waitForFunction(() => {
    if (window.grove && "ready" in window.grove) return window.grove.ready === true;
    return document.getElementById("loading").hidden && document.getElementById("notice").hidden;
  }, null, { timeout: LoadTimeoutMs, polling: 100 });
  await frames(page, 2);
}

async function openAndPlay(page, origin, query = "") {
  await open(page, origin, query);
  await waitUntilPlaying(page);
}

// `count` of the page's animation frames, which are the game's frames.
async function frames(page, count) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

const hasHook = (page) => page.evaluate(() => !!(window.grove && typeof window.grove.dump === "function"));
const dump = async (page) => JSON.parse(await page.evaluate(() => window.grove.dump()));
const run = (page, line) => page.evaluate((command) => window.grove.run(command), line);

const storedText = (page) => page.evaluate((key) => localStorage.getItem(key), PrefsKey);
const storageEntries = (page) => page.evaluate(() => {
  const entries = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const key = localStorage.key(i);
    entries[key] = localStorage.getItem(key);
  }
  return entries;
});

// The stored set's values, with the saved record read from its JSON text.
function readStore(text) {
  const set = JSON.parse(text);
  if (set.Format !== 1 || typeof set.Values !== "object") {
    throw new Error(`the stored set is not of format 1: ${text}`);
  }
  const record = set.Values.PlayerData_01;
  return { values: set.Values, player: record === undefined ? null : JSON.parse(record) };
}

async function waitForStoreChange(page, before) {
  await page.waitForFunction(([key, old]) => localStorage.getItem(key) !== old, [PrefsKey, before],
    { timeout: WaitTimeoutMs, polling: 50 });
  return storedText(page);
}

// Headless Chromium is never hidden by itself: the page is told so as a browser would, and the
// document answers accordingly until told otherwise.
async function setHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (isHidden ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Hides the page and returns what the game saved as it paused.
async function hideAndReadSave(page) {
  const before = await storedText(page);
  await setHidden(page, true);
  return readStore(await waitForStoreChange(page, before));
}

// One finger, in CSS pixels, moved in steps of one frame each.
async function touchDrag(page, from, to, steps = 10) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 0 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from) });
  await frames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const point = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(point) });
    await frames(page, 1);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
}

async function tap(page, point) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: point.x, y: point.y, id: 0 }] });
  await frames(page, 2);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
}

// The interface objects of a dump whose path ends with `name`.
function objectsNamed(state, name) {
  return Object.entries(state.objects).filter(([path]) => path === name || path.endsWith("/" + name));
}

module.exports = {
  PrefsKey, LessonFrom, LessonTo, savedGame, ticksAt, seedStore, installMovableClock, moveClockAhead, installStoppableClock, stopClock, recordAudioContexts, audioStates,
  collectConsole, open, waitUntilPlaying, openAndPlay, frames, hasHook, dump, run, storedText, storageEntries,
  readStore, waitForStoreChange, setHidden, hideAndReadSave, touchDrag, tap, objectsNamed,
};
