"use strict";
// What a player does with the page, and what must hold after. Cases read the game's state through
// window.grove where the page has it; the parts that have no other way in are skipped until then.
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const page_ = require("./lib/GrovePage");
const pictures = require("./lib/PictureCompare");

const ReferenceFolder = path.join(__dirname, "References");
const UpdateReferences = process.env.UPDATE_REFERENCES === "1";
const HookMissing = "window.grove.dump is not on the page yet";

// Where the lesson's two saplings stand (slots 8 and 13), and the card's Close button.
const { LessonFrom, LessonTo } = page_;
const CardClose = { x: 180, y: 480 };
// The HUD's gear and the settings panel's Screenshot button, in CSS pixels.
const Gear = { x: 34, y: 156 };
const ScreenshotButton = { x: 180, y: 367 };
// The screenshot's pixels are twice the CSS pixels.
const Scale = 2;
const px = (r) => ({ x: r.x * Scale, y: r.y * Scale, width: r.width * Scale, height: r.height * Scale });
// The card's heading band, cream when the card is up, sky and board otherwise.
const CardHeading = px({ x: 50, y: 130, width: 260, height: 60 });
const CardCream = [255, 249, 235];
// The welcome-back panel's top band, above its text.
const WelcomePanelTop = px({ x: 30, y: 190, width: 300, height: 30 });
// The "Next tree" button's label, the one text of the board that changes with the language.
const NextTreeLabel = px({ x: 26, y: 536, width: 82, height: 22 });

// Every slot filled: no sapling can be planted, so the board looks the same on every run.
const FullBoard = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25];
const SmallForest = [5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1];

const screenshot = async (page) => pictures.decodePng(await page.screenshot({ type: "png" }));

// The board and its trees, without the read-outs above it and the buttons below.
const BoardRegion = px({ x: 16, y: 208, width: 328, height: 264 });
// The gold labels wait at least this long after the board is laid out before they first pop.
const FirstGoldLabelSeconds = 0.75;
const OutputFolder = path.resolve(__dirname, process.env.GROVE_WEB_TEST_OUTPUT || "../../build/web-test-output");

// With the clock stopped the board is drawn alike to the pixel on every run (seen: no block of
// 8 x 8 CSS pixels off at all, against 3.8% of the whole picture's blocks with the clock running).
// A tree missing moves blocks far (beyond 16 of 255): the smallest one (the level-0 sapling in the
// front corner) 5 blocks (the farthest by 78), the tree in the middle 18 (by 100), three trees 34
// (by 104). One block off is let pass as the renderer's rounding.
const BoardBlocksAllowed = 1;

function compareBoardWithReference(t, picture, name) {
  const file = path.join(ReferenceFolder, name);
  if (UpdateReferences) {
    fs.mkdirSync(ReferenceFolder, { recursive: true });
    fs.writeFileSync(file, require("pngjs").PNG.sync.write(picture));
    t.diagnostic(`wrote ${file}: look at it before committing it`);
    return;
  }
  const reference = pictures.readPng(file);
  const far = pictures.farBlocks(picture, reference, BoardRegion);
  const worst = far.length ? far[0].far.toFixed(1) : "0";
  t.diagnostic(`${name}: ${far.length} blocks of the board differ (the farthest by ${worst})`);
  if (far.length <= BoardBlocksAllowed) return;
  fs.mkdirSync(OutputFolder, { recursive: true });
  const drawn = path.join(OutputFolder, name.replace(/\.png$/, "-drawn.png"));
  const difference = path.join(OutputFolder, name.replace(/\.png$/, "-difference.png"));
  fs.writeFileSync(drawn, require("pngjs").PNG.sync.write(picture));
  fs.writeFileSync(difference, require("pngjs").PNG.sync.write(pictures.differencePicture(picture, reference, far)));
  const where = far.slice(0, 5).map((b) => `(${b.x / Scale},${b.y / Scale}) by ${b.far.toFixed(0)}`).join(", ");
  assert.fail(`${name}: ${far.length} blocks of the board differ (at most ${BoardBlocksAllowed}), at CSS ${where}; ` +
    `the picture drawn is ${drawn}, the difference ${difference}`);
}

async function cardShown(page, hook) {
  if (hook) {
    const panels = page_.objectsNamed(await page_.dump(page), "DiscoverPanel");
    return panels.some(([, state]) => state.active);
  }
  return pictures.shareNear(await screenshot(page), CardHeading, CardCream, 24) > 0.5;
}

// The card grows in over a few frames: looked at every few frames, a bounded number of times.
async function waitForCard(page, hook) {
  for (let look = 0; look < 40; ++look) {
    if (await cardShown(page, hook)) return;
    await page_.frames(page, 5);
  }
  assert.fail(`the new tree's card did not show${hook ? ` on the board ${await boardText(page)}` : ""}`);
}

// The board as the game has it (-1 an empty slot), for a failure's message: five slots a group,
// each group one column of the board from front to back, the columns from left to right.
async function boardText(page) {
  const { board } = await page_.dump(page);
  const columns = [];
  for (let first = 0; first < board.length; first += 5) columns.push(board.slice(first, first + 5).join(","));
  return `[${columns.join(" | ")}]`;
}

const levels = (board) => board.filter((level) => level >= 0).sort((a, b) => a - b);

async function mergeTheLessonsSaplings(page, hook) {
  await page_.touchDrag(page, LessonFrom, LessonTo);
  await waitForCard(page, hook);
}

// Addresses the game refuses, each with the start of the reason it gives below the notice. A
// language refused leaves the notice in the browser's language.
const RefusedInEnglish = "Grove cannot start with the options in this address:";
const RefusedAddresses = [
  { query: "?seed=abc", reason: /^seed: expected a whole number/ },
  { query: "?lang=german", reason: /^lang: not a language code: "german"/, locale: "de-DE",
    notice: "Grove kann mit den Optionen in dieser Adresse nicht starten:" },
  { query: "?foo=1", reason: /^foo: unknown parameter/ },
  { query: "?ad-key=secret", reason: /^ad-key: the ad key is never read from the address$/, secret: "secret" },
];

function refusedAddressCases(gameTest) {
  for (const { query, reason, secret, locale = "en-US", notice = RefusedInEnglish } of RefusedAddresses) {
    gameTest(`the address ${query} is refused with its reason and the game never starts`, async ({ t, context, origin }) => {
      const page = await context.newPage();
      const console_ = page_.collectConsole(page);
      await page_.open(page, origin, query);
      await page.waitForSelector("#notice:not([hidden])", { timeout: 30000 });
      assert.equal(await page.textContent("#notice-text"), notice);
      assert.match(await page.textContent("#notice-detail"), reason);
      assert.equal(await page.isVisible("#notice-detail"), true, "the reason shows");
      assert.equal(await page.isHidden("#notice-reload"), true, "a reload would only be refused again");
      assert.equal(await page.isHidden("#loading"), true, "the loading bar is gone");
      // Frames later the game has still not started, nor kept a save.
      await page_.frames(page, 30);
      assert.equal(await page.evaluate(() => window.grove.ready), false, "the game never started");
      assert.equal(await page_.storedText(page), null, "nothing was saved");
      if (secret) {
        assert.ok(!(await page.evaluate(() => document.documentElement.outerHTML)).includes(secret), "the key is not on the page");
        assert.deepEqual(console_.filter((line) => line.includes(secret)), [], "the key is not in the console");
      }
    }, { locale });
  }
}

// Where saplings stand, in CSS pixels, on the 640 x 360 landscape page and the 360 x 640 portrait
// one: the board's front left corner (slot 0), front right (20), back left (4) and back right (24).
const Landscape = { width: 640, height: 360 };
const Portrait = { width: 360, height: 640 };
const LandscapeFrontLeft = { x: 243, y: 237 };
const LandscapeFrontRight = { x: 397, y: 236 };
const PortraitBackLeft = { x: 85, y: 240 };
const PortraitBackRight = { x: 275, y: 235 };

const canvasSize = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  return { width: c.width, height: c.height, cssTimesRatio: { width: Math.round(c.clientWidth * devicePixelRatio), height: Math.round(c.clientHeight * devicePixelRatio) } };
});

// The canvas takes the page's new size at a later frame: looked at every few frames, a bounded
// number of times.
async function waitForCanvasOf(page, { width, height }) {
  let size = null;
  for (let look = 0; look < 40; ++look) {
    size = await canvasSize(page);
    if (size.width === width * Scale && size.height === height * Scale &&
      size.cssTimesRatio.width === size.width && size.cssTimesRatio.height === size.height) return;
    await page_.frames(page, 3);
  }
  assert.fail(`the canvas is ${size.width} x ${size.height} on a ${width} x ${height} page (CSS size times ratio: ` +
    `${size.cssTimesRatio.width} x ${size.cssTimesRatio.height})`);
}

async function waitForLevelAt(page, slot, level, what) {
  for (let look = 0; look < 20; ++look) {
    if ((await page_.dump(page)).board[slot] === level) return;
    await page_.frames(page, 5);
  }
  assert.fail(`${what}: no tree of level ${level} in slot ${slot} of the board ${await boardText(page)}`);
}

// The new tree's card, closed through the game's own click: where its button stands in landscape is
// not what this case is about.
async function closeTheCard(page) {
  await waitForCard(page, true);
  await page_.run(page, "click Card/DiscoverPanel/CardFace/CloseButton");
  for (let look = 0; look < 20 && (await cardShown(page, true)); ++look) await page_.frames(page, 5);
  assert.equal(await cardShown(page, true), false, "the card closed");
}

function resizeCases(gameTest) {
  gameTest("turned to landscape and back, the canvas follows the page and a drag merges where the trees are", async ({ t, context, origin }) => {
    // Saplings in the four corners.
    const board = Array(25).fill(-1);
    for (const slot of [0, 4, 20, 24]) board[slot] = 0;
    await page_.seedStore(context, page_.savedGame({ board, gold: 100, savedAtMs: Date.now() }));
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    if (!(await page_.hasHook(page))) {
      t.skip(`the board: ${HookMissing}`);
      return;
    }
    await waitForCanvasOf(page, Portrait);
    await page.setViewportSize(Landscape);
    await waitForCanvasOf(page, Landscape);
    await page_.touchDrag(page, LandscapeFrontLeft, LandscapeFrontRight);
    await waitForLevelAt(page, 20, 1, "the drag in landscape");
    await closeTheCard(page);
    await page.setViewportSize(Portrait);
    await waitForCanvasOf(page, Portrait);
    await page_.touchDrag(page, PortraitBackLeft, PortraitBackRight);
    await waitForLevelAt(page, 24, 1, "the drag back in portrait");
  });
}

module.exports = function cases(gameTest) {
  refusedAddressCases(gameTest);
  resizeCases(gameTest);
  gameTest("the page loads and draws the board", async ({ t, context, origin }) => {
    await page_.installStoppableClock(context);
    await page_.seedStore(context, page_.savedGame({ board: FullBoard, gold: 5000, savedAtMs: Date.now() }));
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    // Stopped before the first gold label pops: the board is drawn the same at every frame after.
    await page_.stopClock(page);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height };
    });
    assert.deepEqual(canvas, { width: 720, height: 1280 }, "the canvas has the CSS size times devicePixelRatio");
    await page_.frames(page, 30);
    const picture = await screenshot(page);
    const { gameTime } = await page_.dump(page);
    t.diagnostic(`the clock stopped at ${gameTime.toFixed(3)} s of game time`);
    assert.ok(gameTime < FirstGoldLabelSeconds, `the clock stopped at ${gameTime} s, after the first gold label could pop`);
    assert.ok(pictures.brightnessSpread(picture) > 20, "the canvas shows more than one flat colour");
    compareBoardWithReference(t, picture, "board.png");
  });

  gameTest("a touch drag merges the lesson's saplings and the card shows", async ({ t, context, origin }) => {
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    const hook = await page_.hasHook(page);
    if (hook) {
      assert.deepEqual(levels((await page_.dump(page)).board), [0, 0], "the first run starts with the lesson's two saplings");
    }
    assert.equal(await cardShown(page, hook), false, "no card before the merge");
    await mergeTheLessonsSaplings(page, hook);
    if (hook) {
      assert.ok((await page_.dump(page)).board.includes(1), "the merged tree is on the board");
    }
    const saved = await page_.hideAndReadSave(page);
    const board = saved.player.TreeData;
    assert.equal(board.filter((level) => level === 1).length, 1, `one tree of level 1 in ${JSON.stringify(board)}`);
    // The countdown may have planted its first sapling since.
    assert.ok(board.filter((level) => level === 0).length <= 1, `the two saplings are gone from ${JSON.stringify(board)}`);
    assert.ok("TutShown12345" in saved.values, "the lesson is marked as done");
  });

  gameTest("a reload keeps the board and the gold", async ({ t, context, origin }) => {
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    const hook = await page_.hasHook(page);
    await mergeTheLessonsSaplings(page, hook);
    await page_.tap(page, CardClose);
    await page_.frames(page, 30);
    const beforeReload = hook ? await page_.dump(page) : null;
    // The reload leaves the page (which saves as a quit does) and starts the game anew from the store.
    await page.reload({ waitUntil: "load" });
    await page_.waitUntilPlaying(page);
    const left = page_.readStore(await page_.storedText(page));
    assert.ok(left.player, "leaving the page saved the game");
    if (hook) {
      const after = await page_.dump(page);
      beforeReload.board.forEach((level, slot) => {
        if (level >= 0) assert.equal(after.board[slot], level, `slot ${slot} keeps its tree`);
      });
      assert.ok(after.totalGold >= beforeReload.totalGold, "the gold is kept");
    }
    const again = await page_.hideAndReadSave(page);
    left.player.TreeData.forEach((level, slot) => {
      if (level >= 0) assert.equal(again.player.TreeData[slot], level, `slot ${slot} keeps its tree after the reload`);
    });
    assert.equal(again.player.TreeData.filter((level) => level === 1).length, 1, "the merged tree came back");
    assert.ok(again.player.TotalGold >= left.player.TotalGold, `the gold is kept: ${again.player.TotalGold} after ${left.player.TotalGold}`);
    assert.ok(left.player.TotalGold > 0, "gold was earned before the reload");
    assert.equal(again.values.NumTimesPlayed, 2, "the reload was the game's second launch");
  });

  gameTest("a hidden page saves, and shown an hour later pays the time away and offers the video", async ({ t, context, origin }) => {
    await page_.installMovableClock(context);
    await page_.seedStore(context, page_.savedGame({ board: SmallForest, gold: 1000, savedAtMs: Date.now() }));
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    const hook = await page_.hasHook(page);
    const before = await page_.storedText(page);
    const atHide = await page_.hideAndReadSave(page);
    assert.notEqual(await page_.storedText(page), before, "hiding the page wrote the store");
    assert.ok(atHide.player.TotalGold >= 1000, "the save holds the gold");
    await page_.moveClockAhead(page, 3600);
    assert.ok(pictures.shareNear(await screenshot(page), WelcomePanelTop, CardCream, 24) < 0.5, "no welcome-back panel before");
    await page_.setHidden(page, false);
    await page_.frames(page, 20);
    assert.ok(pictures.shareNear(await screenshot(page), WelcomePanelTop, CardCream, 24) > 0.5, "the welcome-back panel is up");
    if (hook) {
      const state = await page_.dump(page);
      const offer = page_.objectsNamed(state, "WatchAdForExraCoinsGo");
      assert.ok(offer.some(([, s]) => s.active), "the welcome-back offer is up");
      const texts = Object.values(state.objects).map((s) => s.text || "").join("\n");
      assert.match(texts, /Welcome back!/);
    }
    const afterAway = await page_.hideAndReadSave(page);
    const hourOfPlay = afterAway.player.TotalGold - atHide.player.TotalGold;
    t.diagnostic(`gold: ${atHide.player.TotalGold} at the hide, ${afterAway.player.TotalGold} after an hour away`);
    // These trees earn about 760 gold a second: an hour pays some 2.7 million, the test's few
    // seconds of play a few thousand.
    assert.ok(hourOfPlay > 2e6 && hourOfPlay < 3.5e6, `an hour away paid ${hourOfPlay}`);
  });

  gameTest("?lang=pl shows the page and the game in Polish", async ({ t, context, origin }) => {
    await page_.seedStore(context, page_.savedGame({ board: FullBoard, gold: 5000, savedAtMs: Date.now() }));
    const page = await context.newPage();
    await page_.open(page, origin, "?lang=pl");
    assert.equal(await page.evaluate(() => document.documentElement.lang), "pl");
    assert.equal(await page.textContent("#loading-text"), "Wczytywanie…");
    await page_.waitUntilPlaying(page);
    if (!(await page_.hasHook(page))) {
      t.skip(`the game's texts: ${HookMissing} (nor ?lang= in the game)`);
      return;
    }
    const texts = Object.values((await page_.dump(page)).objects).map((s) => s.text || "");
    assert.ok(texts.includes("Następne drzewo"), "the Next tree button in Polish");
    assert.ok(texts.includes("Sklep"), "the Shop button in Polish");
  });

  gameTest("the browser's Polish shows the game in Polish", async ({ t, context, origin }) => {
    await page_.seedStore(context, page_.savedGame({ board: FullBoard, gold: 5000, savedAtMs: Date.now() }));
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    await page_.frames(page, 30);
    const picture = await screenshot(page);
    const english = pictures.readPng(path.join(ReferenceFolder, "board.png"));
    const labelShare = pictures.differingShare(pictures.crop(picture, NextTreeLabel), pictures.crop(english, NextTreeLabel), { block: 4 });
    t.diagnostic(`the Next tree label: ${(labelShare * 100).toFixed(1)}% of its blocks differ from the English one`);
    assert.ok(labelShare > 0.2, "the Next tree label is not the English one");
  }, { locale: "pl-PL" });

  gameTest("a second tab refuses to play and leaves the store alone", async ({ t, context, origin }) => {
    const first = await context.newPage();
    await page_.openAndPlay(first, origin);
    // The first tab's save, made now, is what the second must leave untouched.
    await page_.hideAndReadSave(first);
    const stored = await page_.storageEntries(first);
    const second = await context.newPage();
    await page_.open(second, origin);
    await second.waitForSelector("#notice:not([hidden])", { timeout: 30000 });
    assert.match(await second.textContent("#notice-text"), /^Grove is already open in another tab/);
    assert.equal(await second.isHidden("#loading"), true, "the loading bar is gone");
    assert.equal(await second.isVisible("#notice-reload"), true, "the notice offers the reload");
    assert.equal((await second.textContent("#notice-reload")).trim(), "Reload");
    // Hidden, then left: a tab that plays would save at both.
    await page_.setHidden(second, true);
    await page_.frames(second, 5);
    await second.close({ runBeforeUnload: false });
    assert.deepEqual(await page_.storageEntries(first), stored, "the second tab wrote nothing");
  });

  gameTest("a damaged stored set starts afresh and is kept aside", async ({ t, context, origin }) => {
    const damaged = "{\"Format\":1,\"Values\":{\"PlayerData_01\":";
    await page_.seedStore(context, damaged);
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    const entries = await page_.storageEntries(page);
    const aside = Object.keys(entries).filter((key) => /^grove\.prefs\.damaged-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d(-\d+)?$/.test(key));
    assert.equal(aside.length, 1, `one damaged copy in ${JSON.stringify(Object.keys(entries))}`);
    assert.equal(entries[aside[0]], damaged, "kept byte for byte");
    const saved = await page_.hideAndReadSave(page);
    assert.deepEqual(levels(saved.player.TreeData).filter((level) => level > 0), [], "a fresh board: saplings at most");
    assert.equal(saved.values.NumTimesPlayed, 1, "a first launch");
  });

  gameTest("graphics taken away are told, and given back the game draws and plays on", async ({ t, context, origin }) => {
    const page = await context.newPage();
    const console_ = page_.collectConsole(page);
    await page_.openAndPlay(page, origin);
    await page.evaluate(() => {
      window.__groveTestLoseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.__groveTestLoseContext.loseContext();
    });
    await page.waitForSelector("#notice:not([hidden])", { timeout: 10000 });
    assert.match(await page.textContent("#notice-text"), /^The graphics were interrupted/);
    await page.evaluate(() => window.__groveTestLoseContext.restoreContext());
    await page.waitForSelector("#notice", { state: "hidden", timeout: 10000 });
    await mergeTheLessonsSaplings(page, await page_.hasHook(page));
    const picture = await screenshot(page);
    assert.ok(pictures.brightnessSpread(picture) > 20, "the restored canvas draws");
    // The lost context's objects are let go while it is lost, not deleted on the restored one.
    assert.deepEqual(console_.filter((line) => /does not belong to this context/.test(line)), []);
  });

  gameTest("where the browser tells that its WebGL draws in software, the game takes the lighter frame", async ({ t, context, origin }) => {
    const page = await context.newPage();
    const console_ = page_.collectConsole(page);
    await page_.openAndPlay(page, origin);
    const renderer = await page.evaluate(() => {
      const gl = document.createElement("canvas").getContext("webgl2");
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
    });
    const chosen = console_.filter((line) => /draws in software/.test(line));
    if (/swiftshader/i.test(renderer)) {
      assert.equal(chosen.length, 1, `once, for ${renderer}`);
      assert.match(chosen[0], /SwiftShader.*: the scene picture with 0 samples instead of 4$/);
    } else {
      assert.deepEqual(chosen, [], `the full look on ${renderer || "a renderer the browser keeps to itself"}`);
    }
  });

  gameTest("the first touch resumes the audio", async ({ t, context, origin }) => {
    await page_.recordAudioContexts(context);
    const page = await context.newPage();
    await page_.openAndPlay(page, origin);
    assert.ok((await page_.audioStates(page)).length >= 1, "the game made an AudioContext");
    // Nothing but a touch may start it: a hundred frames later it is still suspended.
    await page_.frames(page, 100);
    const before = await page_.audioStates(page);
    assert.ok(before.every((state) => state === "suspended"), `suspended before any touch: ${before}`);
    await page_.tap(page, { x: 300, y: 620 });
    await page.waitForFunction(() => window.__groveTestAudioContexts.every((c) => c.state === "running"), null, { timeout: 10000 });
  });

  gameTest("a screenshot taken in the settings is offered as a download of the enlarged picture", async ({ t, context, origin }) => {
    await page_.seedStore(context, page_.savedGame({ board: SmallForest, gold: 1000, savedAtMs: Date.now() }));
    const page = await context.newPage();
    const console_ = page_.collectConsole(page);
    await page_.openAndPlay(page, origin);
    await page_.tap(page, Gear);
    await page_.frames(page, 20);
    const offered = page.waitForEvent("download", { timeout: 30000 });
    await page_.tap(page, ScreenshotButton);
    const download = await offered;
    const name = download.suggestedFilename();
    assert.match(name, /^SS-\d{4}\.\d\d\.\d\d\.\d\d\.\d\d\.\d\d\.png$/);
    const picture = pictures.decodePng(fs.readFileSync(await download.path()));
    // Four times the scene's camera, which draws the phone's 720 x 1280 lowered to 506 x 900.
    assert.deepEqual([picture.width, picture.height], [4 * 506, 4 * 900]);
    assert.equal(picture.data[3], 0, "transparent where nothing is drawn");
    assert.ok(pictures.brightnessSpread(picture) > 20, "the board is in it");
    assert.deepEqual(console_.filter((line) => /ScreenShots|not saved|not offered/.test(line)), [], "no desktop was looked for");
    if (!(await page_.hasHook(page))) {
      t.skip(`the toast: ${HookMissing}`);
      return;
    }
    await page_.frames(page, 2);
    const texts = Object.values((await page_.dump(page)).objects).map((s) => s.text || "");
    assert.ok(texts.includes(`Screenshot saved:\n${name}`), "the toast names the download");
  }, { acceptDownloads: true });
};
