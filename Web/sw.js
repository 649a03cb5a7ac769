// The game's files kept for playing without the network: the whole build is fetched and checked at
// the first visit, kept in a cache named by the build, and served from there. A new build installs
// beside the old one and takes over at once; pages ask for their build's files by name (?v=), and
// the build before keeps its cache, so that a page of the old build that is still loading gets the
// old build's files, never a mix, while every new start gets the new build. The save is in
// localStorage, which no cache step touches.
"use strict";

// Written by the build (cmake/WebBuildStamp.cmake): a hash of the build's files, and every file with
// the SHA-256 of its contents, under the address the page asks for it.
const Build = "@GROVE_BUILD@";
const Files = [/*@GROVE_BUILD_FILES@*/];

const CachePrefix = "grove-";
const CacheName = CachePrefix + Build;
const PageUrl = new URL("index.html", self.registration.scope).href;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Refused unless it is this build's file: a server that has moved on to another build since this
// worker was written fails the install, which is tried again later. The copy that the page's own
// load left in the HTTP cache is taken when it passes the check, so the first visit downloads the
// game once (and a damaged kept file is mended offline where the browser still has it); a copy that
// fails the check is fetched past the HTTP cache.
async function fetchOfThisBuild(file) {
  try {
    // Any copy the browser holds, however old: the check below tells whether it is this build's.
    return await fetchChecked(file, "force-cache");
  } catch (error) {
    // Fetched once more below, from the server.
  }
  return fetchChecked(file, "reload");
}

async function fetchChecked(file, cacheMode) {
  const response = await fetch(new Request(file.url, { cache: cacheMode }));
  if (!response.ok) {
    throw new Error(`${file.url}: the server answered ${response.status}`);
  }
  const bytes = await response.arrayBuffer();
  if ((await sha256(bytes)) !== file.sha256) {
    throw new Error(`${file.url} is not the file of build ${Build}`);
  }
  // Kept decoded: the server's Content-Encoding and its length no longer describe these bytes.
  const headers = { "Content-Type": response.headers.get("Content-Type") || "application/octet-stream",
                    "Content-Length": String(bytes.byteLength) };
  return new Response(bytes, { headers });
}

const InstalledKey = "/__grove-installed";

// Every file or none: nothing is cached until all have arrived and been checked.
async function install() {
  const responses = await Promise.all(Files.map(fetchOfThisBuild));
  const cache = await caches.open(CacheName);
  try {
    await Promise.all(responses.map((response, i) => cache.put(Files[i].url, response)));
    await cache.put(InstalledKey, new Response(String(Date.now())));
  } catch (error) {
    await caches.delete(CacheName);
    throw error;
  }
  // Not waiting for the old build's pages to close: they keep their build's files (see below).
  await self.skipWaiting();
}

async function installedAt(name) {
  const response = await (await caches.open(name)).match(InstalledKey);
  return response ? Number(await response.text()) : 0;
}

// This build and the one before it stay; older builds go.
async function deleteOlderBuilds() {
  const others = [];
  for (const name of await caches.keys()) {
    if (name.startsWith(CachePrefix) && name !== CacheName) others.push({ name, at: await installedAt(name) });
  }
  others.sort((a, b) => b.at - a.at);
  for (const old of others.slice(1)) await caches.delete(old.name);
}

const FileOfUrl = new Map(Files.map((file) => [new URL(file.url, self.location.href).href, file]));

// A file of this build, checked as it is served: a kept copy that was damaged is fetched again.
async function fromThisBuild(key) {
  const cache = await caches.open(CacheName);
  const kept = await cache.match(key);
  const file = FileOfUrl.get(key);
  if (kept) {
    const bytes = await kept.arrayBuffer();
    if ((await sha256(bytes)) === file.sha256) return new Response(bytes, { headers: kept.headers });
  }
  try {
    const fresh = await fetchOfThisBuild(file);
    await cache.put(key, fresh.clone());
    return fresh;
  } catch (error) {
    // An answer, not a network error: the game's loader then stops with its notice to reload.
    return new Response(`${file.url} of build ${Build} cannot be had: ${error.message}`,
                        { status: 503, headers: { "Content-Type": "text/plain" } });
  }
}

// A file of the build before, for a page of that build still loading; a build long gone, from the
// network.
async function fromBuild(build, request) {
  if (build !== Build && (await caches.has(CachePrefix + build))) {
    const kept = await (await caches.open(CachePrefix + build)).match(request.url);
    if (kept) return kept;
  }
  return fetch(request);
}

function isThePage(url) {
  const scope = new URL(self.registration.scope);
  return url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
}

self.addEventListener("install", (event) => event.waitUntil(install()));
self.addEventListener("activate", (event) => {
  event.waitUntil(deleteOlderBuilds());
  // The first visit's page, loaded from the network, is served from here from now on. Not waited
  // for: a page that is loading anew, which the claim waits for, would wait for the activation.
  self.clients.claim();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  // The page whatever its query (?lang=pl): the query is read by the page, not the server.
  if (request.mode === "navigate") {
    if (isThePage(url)) event.respondWith(fromThisBuild(PageUrl));
    return;
  }
  if (FileOfUrl.has(url.href)) {
    event.respondWith(fromThisBuild(url.href));
    return;
  }
  const build = url.searchParams.get("v");
  if (build && url.origin === self.location.origin) event.respondWith(fromBuild(build, request));
});
