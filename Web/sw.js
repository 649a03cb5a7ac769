// The game's files kept for playing without the network: the whole build is fetched and checked at
// the first visit, kept in a cache named by the build, and served from there. A new build installs
// beside the old one and waits: the page asks it to take over only at its next start, before the game
// loads, and loads itself anew under it, so that no page ever gets files of two builds. The save is in
// localStorage, which no cache step touches.
"use strict";

// Written by the build (cmake/WebBuildStamp.cmake): a hash of the build's files, and every file with
// the SHA-256 of its contents, under the address the page asks for it.
const Build = "@GROVE_BUILD@";
const Files = [/*@GROVE_BUILD_FILES@*/];

const CachePrefix = "grove-";
const CacheName = CachePrefix + Build;
const PageUrl = new URL("index.html", self.registration.scope).href;
const Kept = new Set(Files.map((file) => new URL(file.url, self.location.href).href));

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Refused unless it is this build's file: a server that has moved on to another build since this
// worker was written fails the install, which is tried again later. A file under its build's address
// (?v=) can hold only that build's bytes, so the copy that the page's own load left in the HTTP cache
// is taken, and the first visit downloads the game once; any other file, or a copy that fails the
// check, is fetched past the HTTP cache.
async function fetchOfThisBuild(file) {
  if (file.url.includes("?v=")) {
    try {
      return await fetchChecked(file, "default");
    } catch (error) {
      // Fetched once more below, from the server.
    }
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

// Every file or none: nothing is cached until all have arrived and been checked.
async function install() {
  const responses = await Promise.all(Files.map(fetchOfThisBuild));
  const cache = await caches.open(CacheName);
  try {
    await Promise.all(responses.map((response, i) => cache.put(Files[i].url, response)));
  } catch (error) {
    await caches.delete(CacheName);
    throw error;
  }
}

async function activate() {
  for (const name of await caches.keys()) {
    if (name.startsWith(CachePrefix) && name !== CacheName) {
      await caches.delete(name);
    }
  }
  // The first visit's page, loaded from the network, is served from here from now on.
  await self.clients.claim();
}

// A cache that the browser has cleared meanwhile leaves the network.
async function fromCache(key, request) {
  const cache = await caches.open(CacheName);
  return (await cache.match(key)) || fetch(request);
}

function isThePage(url) {
  const scope = new URL(self.registration.scope);
  return url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
}

self.addEventListener("install", (event) => event.waitUntil(install()));
self.addEventListener("activate", (event) => event.waitUntil(activate()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  // The page whatever its query (?lang=pl): the query is read by the page, not the server.
  if (request.mode === "navigate") {
    if (isThePage(url)) event.respondWith(fromCache(PageUrl, request));
    return;
  }
  if (Kept.has(url.href)) event.respondWith(fromCache(url.href, request));
});

// The page's word, at its next start, that the waiting build may take over.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});
