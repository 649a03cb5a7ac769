"use strict";
// The page as an app on the home screen: its manifest and icons, the service worker that keeps the
// build for playing without the network, a new build taken at the next start, and the server's
// compressed files and cache rules.
const assert = require("node:assert/strict");
const { test } = require("node:test");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const page_ = require("./lib/GrovePage");
const pictures = require("./lib/PictureCompare");
const { startStaticServer } = require("./lib/StaticServer");
const { launchPersistentPhoneContext } = require("./lib/BrowserSession");

const SourceRoot = path.resolve(__dirname, "../..");
const ControlTimeoutMs = 30000;

// Two level-3 trees on the lesson's slots (8 and 13): a drag from one to the other merges them.
const TwoSaplingsOfThree = Array.from({ length: 25 }, (_, slot) => (slot === 8 || slot === 13 ? 3 : -1));

const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="grove-build"]').content);
const cacheNames = (page) => page.evaluate(() => caches.keys());

async function waitUntilControlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: ControlTimeoutMs, polling: 100 });
}

// The build's own files that the page asked for, each with the build it names (?v=).
function recordBuildsAsked(page) {
  const asked = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    const build = url.searchParams.get("v");
    if (build) asked.push({ file: url.pathname.slice(1), build });
  });
  return asked;
}
const filesOf = (asked, build) => [...new Set(asked.filter((a) => a.build === build).map((a) => a.file))].sort();

// A copy of the build with one changed file, named anew by the build's own step, as a new release
// would be: the page's script marks that it is this one.
function anotherBuild(webFolder, mark) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "grove-next-build-"));
  fs.cpSync(webFolder, folder, { recursive: true, filter: (file) => !file.endsWith(".gz") });
  fs.appendFileSync(path.join(folder, "page.js"), `\nwindow.__groveTestNextBuild = ${mark};\n`);
  execFileSync("cmake", [`-DPAGE_SOURCE=${path.join(SourceRoot, "Web")}`, `-DWEB_DIR=${folder}`, "-P",
    path.join(SourceRoot, "cmake", "WebBuildStamp.cmake")], { stdio: "pipe" });
  return folder;
}

// The largest difference of a pixel from its right and lower neighbours, over the pixels farther
// than `radius` from the picture's middle: the ground alone is a smooth gradient, while any edge of
// the tree there is a sharp step.
function sharpestStepOutside(picture, radius) {
  const { width, height, data } = picture;
  let sharpest = 0;
  for (let y = 0; y + 1 < height; ++y) {
    for (let x = 0; x + 1 < width; ++x) {
      if (Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) <= radius) continue;
      const at = (y * width + x) * 4;
      for (const next of [at + 4, at + width * 4]) {
        for (let c = 0; c < 3; ++c) sharpest = Math.max(sharpest, Math.abs(data[at + c] - data[next + c]));
      }
    }
  }
  return sharpest;
}

function alphaRange(picture) {
  let low = 255, high = 0;
  for (let i = 3; i < picture.data.length; i += 4) {
    low = Math.min(low, picture.data[i]);
    high = Math.max(high, picture.data[i]);
  }
  return { low, high };
}

// What each kind of icon must be, beyond its size.
const IconRules = {
  // A tile on a clear ground: see-through corners, a solid middle.
  any: (picture) => {
    const corner = picture.data[3];
    const middle = picture.data[((picture.height / 2) * picture.width + picture.width / 2) * 4 + 3];
    assert.equal(corner, 0, "the corner is clear");
    assert.equal(middle, 255, "the middle is solid");
  },
  // Solid to the edges, and nothing but the ground outside the circle that every mask keeps.
  maskable: (picture, t) => {
    assert.deepEqual(alphaRange(picture), { low: 255, high: 255 }, "solid to the edges");
    const step = sharpestStepOutside(picture, picture.width * 0.4);
    t.diagnostic(`the sharpest step outside the safe circle: ${step}`);
    assert.ok(step <= 6, `an edge of the tree (a step of ${step}) outside the safe circle`);
  },
  // iOS shows a transparent pixel as black.
  touch: (picture) => assert.deepEqual(alphaRange(picture), { low: 255, high: 255 }, "solid to the edges"),
};

async function fetchPng(url) {
  const response = await fetch(url);
  assert.equal(response.status, 200, `${url} is there`);
  assert.equal(response.headers.get("content-type"), "image/png", `${url} is a PNG`);
  return pictures.decodePng(Buffer.from(await response.arrayBuffer()));
}

function manifestCases(gameTest) {
  gameTest("the manifest parses, names the page's colours, and its icons and the page's exist at their sizes", async ({ t, context, origin }) => {
    const page = await context.newPage();
    // The icons are linked once the game starts.
    await page_.openAndPlay(page, origin);
    const cdp = await context.newCDPSession(page);
    const { url, errors, data } = await cdp.send("Page.getAppManifest");
    assert.equal(url, `${origin}/manifest.webmanifest`, "the page links the manifest");
    assert.deepEqual(errors, [], "Chromium reads it without complaint");
    const manifest = JSON.parse(data);
    const themeColour = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
    assert.equal(manifest.name, "Grove");
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, "a short name that fits under an icon");
    assert.ok(["standalone", "fullscreen"].includes(manifest.display), `display ${manifest.display}`);
    assert.equal(manifest.orientation, "portrait");
    assert.equal(manifest.theme_color, themeColour, "the theme colour is the page's");
    assert.equal(manifest.background_color, themeColour, "the splash screen is the page's green");
    for (const key of ["start_url", "scope"]) {
      assert.equal(new URL(manifest[key], url).href, `${origin}/`, `${key} is the game's folder`);
    }
    const icons = manifest.icons.map((icon) => ({ ...icon, href: new URL(icon.src, url).href, purpose: icon.purpose || "any" }));
    const links = await page.evaluate(() => Array.from(document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]'),
      (link) => ({ href: link.href, sizes: link.getAttribute("sizes"), purpose: link.rel === "icon" ? "any" : "touch" })));
    assert.ok(links.some((link) => link.purpose === "touch"), "an apple-touch-icon");
    assert.ok(links.every((link) => !link.href.startsWith("data:")), "real icons, no empty placeholder");
    for (const [size, purpose] of [["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"]]) {
      assert.ok(icons.some((icon) => icon.sizes === size && icon.purpose === purpose), `a ${purpose} icon of ${size}`);
    }
    for (const icon of [...icons, ...links]) {
      const picture = await fetchPng(icon.href);
      assert.equal(`${picture.width}x${picture.height}`, icon.sizes, `${icon.href} is as large as stated`);
      assert.ok(pictures.brightnessSpread(picture) > 20, `${icon.href} shows more than one flat colour`);
      IconRules[icon.purpose](picture, t);
    }
  });
}

function workerCases(gameTest) {
  gameTest("the worker keeps the build at the first visit, and without the network a reload plays, merges and keeps the save", async ({ t, context }) => {
    const server = await startStaticServer(path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web"));
    try {
      await page_.seedStore(context, page_.savedGame({ board: TwoSaplingsOfThree, gold: 1234, savedAtMs: Date.now() }));
      const page = await context.newPage();
      const failed = [];
      page.on("requestfailed", (request) => failed.push(request.url()));
      await page_.openAndPlay(page, server.origin);
      await waitUntilControlled(page);
      const build = await buildOf(page);
      assert.deepEqual(await cacheNames(page), [`grove-${build}`], "one cache, named by the build");
      const kept = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search), `grove-${build}`);
      for (const file of ["/index.html", `/page.js?v=${build}`, `/grove.js?v=${build}`, `/grove.wasm?v=${build}`, `/grove.data?v=${build}`, "/manifest.webmanifest"]) {
        assert.ok(kept.includes(file), `${file} is kept, in ${kept.join(" ")}`);
      }

      // A kept file damaged (a disk's fault, a browser's bug) is found at the next start and
      // fetched again: the game plays, and the copy kept is whole once more.
      await page.evaluate(async ({ name, file }) => (await caches.open(name)).put(file, new Response(new Uint8Array(1000))),
        { name: `grove-${build}`, file: `grove.wasm?v=${build}` });
      await page.reload({ waitUntil: "load" });
      await page_.waitUntilPlaying(page);
      const keptBytes = await page.evaluate(async ({ name, file }) => (await (await (await caches.open(name)).match(file)).arrayBuffer()).byteLength,
        { name: `grove-${build}`, file: new URL(`grove.wasm?v=${build}`, page.url()).href });
      assert.equal(keptBytes, fs.statSync(path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web", "grove.wasm")).size, "the damaged copy was replaced");

      // The network gone as a phone's goes: nothing answers at the address any more.
      await server.close();
      await context.setOffline(true);
      await page.reload({ waitUntil: "load" });
      await page_.waitUntilPlaying(page);
      assert.deepEqual(failed, [], "every file came from the worker");
      assert.equal(await buildOf(page), build);
      const before = await page_.dump(page);
      assert.equal(before.board[8], 3, "the saved board is back");
      assert.equal(before.board[13], 3, "the saved board is back");
      assert.ok(before.totalGold >= 1234, `the saved gold is back: ${before.totalGold}`);
      await page_.touchDrag(page, page_.LessonFrom, page_.LessonTo);
      const saved = await page_.hideAndReadSave(page);
      assert.equal(saved.player.TreeData[13], 4, `the drag merged the two into a level 4: ${JSON.stringify(saved.player.TreeData)}`);
      assert.equal(saved.player.TreeData[8], -1, "the slot dragged from is empty");
    } finally {
      await server.close();
    }
  });

  // In a profile on disk, as a player's browser keeps one: there the browser also asks the worker
  // for the manifest and the icons as the page loads, which once held a new build back for good.
  test("a new build takes over for the next start, is told, never mixes with the playing one, and keeps the save", { timeout: 150000 }, async () => {
    const webFolder = path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web");
    const secondFolder = anotherBuild(webFolder, 2);
    const thirdFolder = anotherBuild(webFolder, 3);
    const server = await startStaticServer(webFolder);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "grove-profile-"));
    const context = await launchPersistentPhoneContext(profile, 30000);
    try {
      await page_.seedStore(context, page_.savedGame({ board: TwoSaplingsOfThree, gold: 1234, savedAtMs: Date.now() }));
      const page = context.pages()[0] || (await context.newPage());
      const asked = recordBuildsAsked(page);
      await page_.openAndPlay(page, server.origin);
      await waitUntilControlled(page);
      const first = await buildOf(page);
      await page_.touchDrag(page, page_.LessonFrom, page_.LessonTo);
      const savedBefore = await page_.hideAndReadSave(page);
      assert.equal(savedBefore.player.TreeData[13], 4, "the merge was saved");

      // Released while the first visit's page is hidden: back on the screen, it looks for a new
      // build, which installs while the first goes on playing, and tells of it.
      server.serveFolder(secondFolder);
      await page_.setHidden(page, false);
      await page.waitForSelector("#update:not([hidden])", { timeout: ControlTimeoutMs });
      assert.equal(await page.textContent("#update"), "A new version of Grove is ready: it starts the next time you open the game.");
      assert.equal(await buildOf(page), first, "this start still plays the first build");
      assert.equal(await page.evaluate(() => window.__groveTestNextBuild), undefined, "with the first build's script");
      await page.waitForFunction(async () => (await caches.keys()).length === 2, null, { timeout: ControlTimeoutMs, polling: 100 });
      // The first build's files are still the first build's, though the server has the new ones
      // and the new worker answers: a page of the first build still loading gets no mix.
      const servedNow = await page.evaluate((build) => fetch(`page.js?v=${build}`).then((r) => r.text()), first);
      assert.ok(!servedNow.includes("__groveTestNextBuild"), "the first build's script, from its own cache");
      assert.deepEqual(asked.filter((a) => a.build !== first), [], "the first build's page asked only for its own files");

      // The next start plays the new build, and asks for nothing of the first.
      asked.length = 0;
      await page.reload({ waitUntil: "load" });
      await page_.waitUntilPlaying(page);
      assert.equal(await page.evaluate(() => window.__groveTestNextBuild), 2, "the new build's script");
      const second = await buildOf(page);
      assert.notEqual(second, first, "the new build plays");
      assert.deepEqual(filesOf(asked, first), [], "nothing of the first build at this start");
      assert.deepEqual(filesOf(asked, second), ["grove.data", "grove.js", "grove.wasm", "page.js"], "the new build's game");
      assert.equal(await page.isHidden("#update"), true, "nothing new to tell");
      const after = await page_.dump(page);
      assert.equal(after.board[13], 4, "the saved board survived the update");
      assert.ok(after.totalGold >= savedBefore.player.TotalGold, "and the gold");

      // A third release: the build before the playing one stays, the older goes.
      server.serveFolder(thirdFolder);
      await page.reload({ waitUntil: "load" });
      await page_.waitUntilPlaying(page);
      await page.waitForSelector("#update:not([hidden])", { timeout: ControlTimeoutMs });
      await page.reload({ waitUntil: "load" });
      await page_.waitUntilPlaying(page);
      assert.equal(await page.evaluate(() => window.__groveTestNextBuild), 3, "the third build's script");
      const third = await buildOf(page);
      assert.deepEqual((await cacheNames(page)).sort(), [`grove-${second}`, `grove-${third}`].sort(), "the first build's cache is gone");
    } finally {
      await context.close();
      await server.close();
      for (const folder of [secondFolder, thirdFolder, profile]) fs.rmSync(folder, { recursive: true, force: true });
    }
  });

  test("Chromium offers to install the page once the worker controls it", { timeout: 90000 }, async () => {
    const server = await startStaticServer(path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web"));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "grove-profile-"));
    const context = await launchPersistentPhoneContext(profile, 30000);
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page_.openAndPlay(page, server.origin);
      await waitUntilControlled(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, [], "nothing keeps it from being installed");
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
}

// The server of `make serve` and of the tests, asked as a browser and as a client without gzip.
function serverCases(webFolder) {
  // node:http sends exactly these headers (fetch would add its own Accept-Encoding) and leaves the
  // body as it came.
  const get = (origin, file, headers = {}) => new Promise((resolve, reject) => {
    http.get(`${origin}/${file}`, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
  const ServedAs = [
    { file: "grove.wasm", type: "application/wasm" },
    { file: "grove.data", type: "application/octet-stream" },
    { file: "grove.js", type: "text/javascript; charset=utf-8" },
    { file: "page.js", type: "text/javascript; charset=utf-8" },
    { file: "sw.js", type: "text/javascript; charset=utf-8" },
    { file: "index.html", type: "text/html; charset=utf-8" },
    { file: "manifest.webmanifest", type: "application/manifest+json" },
  ];

  test("the server sends each file's .gz copy to a browser that takes gzip, with its own type", async () => {
    const server = await startStaticServer(webFolder);
    try {
      for (const { file, type } of ServedAs) {
        const original = fs.readFileSync(path.join(webFolder, file));
        const zipped = await get(server.origin, file, { "Accept-Encoding": "gzip, deflate, br" });
        assert.equal(zipped.headers["content-encoding"], "gzip", `${file} compressed`);
        assert.equal(zipped.headers["content-type"], type, `${file}'s type`);
        assert.equal(zipped.headers.vary, "Accept-Encoding", `${file} varies with the encoding`);
        assert.ok(zlib.gunzipSync(zipped.body).equals(original), `${file}.gz holds the file as built, not a stale copy`);
        for (const refusing of [{}, { "Accept-Encoding": "gzip;q=0, identity" }]) {
          const plain = await get(server.origin, file, refusing);
          assert.equal(plain.headers["content-encoding"], undefined, `${file} as it is for ${JSON.stringify(refusing)}`);
          assert.ok(plain.body.equals(original), `${file} as built`);
        }
      }
      const png = await get(server.origin, "Icons/Icon-192.png", { "Accept-Encoding": "gzip" });
      assert.equal(png.headers["content-encoding"], undefined, "a PNG, compressed already, goes as it is");
    } finally {
      await server.close();
    }
  });

  test("the server lets browsers keep only the files whose address names their build", async () => {
    const server = await startStaticServer(webFolder);
    try {
      const build = /<meta name="grove-build" content="([^"]*)">/.exec(fs.readFileSync(path.join(webFolder, "index.html"), "utf8"))[1];
      const CacheRules = [
        { file: "", rule: "no-cache" },
        { file: "index.html", rule: "no-cache" },
        { file: "sw.js", rule: "no-cache" },
        { file: "manifest.webmanifest", rule: "no-cache" },
        { file: "grove.wasm", rule: "no-cache" },
        { file: `grove.wasm?v=${build}`, rule: "public, max-age=31536000, immutable" },
        { file: `grove.data?v=${build}`, rule: "public, max-age=31536000, immutable" },
      ];
      for (const { file, rule } of CacheRules) {
        const response = await get(server.origin, file, { "Accept-Encoding": "gzip" });
        assert.equal(response.status, 200, `/${file}`);
        assert.equal(response.headers["cache-control"], rule, `/${file}`);
      }
      // Revalidating costs no body while the file is unchanged.
      const first = await get(server.origin, "sw.js", { "Accept-Encoding": "gzip" });
      const again = await get(server.origin, "sw.js", { "Accept-Encoding": "gzip", "If-None-Match": first.headers.etag });
      assert.equal(again.status, 304);
      const unknown = await get(server.origin, "sw.js", { "If-None-Match": first.headers.etag });
      assert.equal(unknown.status, 200, "the plain file is another representation than the .gz");
      // Another build's name: this folder's file is not that build's, so none is sent under it.
      const gone = await get(server.origin, "grove.wasm?v=0123abcd");
      assert.equal(gone.status, 404);
      assert.match(gone.body.toString(), /build 0123abcd is gone/);
      // A doubled slash is a path, not a host: the file itself, never the page in its place.
      const doubled = await get(server.origin, "/grove.wasm");
      assert.equal(doubled.status, 200);
      assert.equal(doubled.headers["content-type"], "application/wasm");
      for (const outside of ["../package.json", "%2e%2e/package.json", "nothing.js", "Icons"]) {
        const response = await get(server.origin, outside);
        assert.equal(response.status, 404, `/${outside}`);
      }
    } finally {
      await server.close();
    }
  });
}

module.exports = function cases(gameTest) {
  manifestCases(gameTest);
  workerCases(gameTest);
  serverCases(path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web"));
};
