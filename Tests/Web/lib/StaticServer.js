"use strict";
// Serves one folder on the loopback, as a player's browser should be served the browser game:
// - each file with its type (the .wasm as application/wasm, so that it compiles while it downloads;
//   the manifest as application/manifest+json);
// - the .gz copy beside a file, with Content-Encoding: gzip, to a browser that accepts it;
// - the build's files asked for with ?v=<build> kept by browsers for good (the address names their
//   contents; another build's name is refused, see below); everything else, the page and the service worker first, revalidated at every use, so
//   that a new build is seen at once.
// `make serve` runs it (`node StaticServer.js FOLDER --port N`); the tests start it on a port the
// system picks, and may move it to another folder (a new build at the same address).
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
};

const KeptForGood = "public, max-age=31536000, immutable";
const Revalidated = "no-cache";

function fileFor(root, pathname) {
  const relative = pathname === "/" ? "index.html" : pathname.replace(/^\/+/, "");
  const file = path.resolve(root, relative);
  // Nothing outside the folder, whatever the address says.
  return file.startsWith(root + path.sep) ? file : null;
}

// "gzip" in Accept-Encoding, unless with q=0.
function acceptsGzip(request) {
  return String(request.headers["accept-encoding"] || "").split(",").some((entry) => {
    const [coding, ...parameters] = entry.trim().split(";").map((part) => part.trim());
    return coding.toLowerCase() === "gzip" && !parameters.some((p) => /^q=0(\.0*)?$/.test(p));
  });
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The build's name, as the page says it (read again whenever index.html changes).
const builds = new Map();
function buildOf(root) {
  const page = path.join(root, "index.html");
  const stat = statFile(page);
  if (!stat) return null;
  const known = builds.get(page);
  if (known && known.mtimeMs === stat.mtimeMs) return known.build;
  const found = /<meta name="grove-build" content="([^"]*)">/.exec(fs.readFileSync(page, "utf8"));
  const build = found ? found[1] : null;
  builds.set(page, { mtimeMs: stat.mtimeMs, build });
  return build;
}

function answer(root, request, response) {
  let url;
  try {
    // Joined, not resolved: an address of "//name/file" is a path here, never a host.
    url = new URL("http://127.0.0.1" + (request.url.startsWith("/") ? request.url : "/" + request.url));
    url.pathname = decodeURIComponent(url.pathname);
  } catch {
    response.writeHead(400, { "Content-Type": "text/plain" }).end("bad address");
    return;
  }
  const file = fileFor(root, url.pathname);
  const stat = file && statFile(file);
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" }).end("only GET and HEAD");
    return;
  }
  if (!stat) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
    return;
  }
  // A page of a build that is no longer here must not get this build's files under its build's
  // name (a release while a first visit loads): it is told the file is gone, and its reload gets
  // the new build.
  const build = buildOf(root);
  if (url.searchParams.has("v") && build !== null && url.searchParams.get("v") !== build) {
    response.writeHead(404, { "Content-Type": "text/plain", "Cache-Control": Revalidated })
      .end(`build ${url.searchParams.get("v")} is gone; this is build ${build}`);
    return;
  }
  const compressed = statFile(file + ".gz");
  const gzip = compressed !== null && acceptsGzip(request);
  const sent = gzip ? compressed : stat;
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": url.searchParams.has("v") ? KeptForGood : Revalidated,
    ETag: `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}${gzip ? "-gz" : ""}"`,
  };
  if (compressed) headers.Vary = "Accept-Encoding";
  if (gzip) headers["Content-Encoding"] = "gzip";
  if (request.headers["if-none-match"] === headers.ETag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = sent.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  fs.createReadStream(gzip ? file + ".gz" : file).pipe(response);
}

async function startStaticServer(folder, port = 0) {
  let root = path.resolve(folder);
  const server = http.createServer((request, response) => answer(root, request, response));
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    serveFolder: (other) => { root = path.resolve(other); },
    // Ends the connections that browsers keep open too: after this nothing answers at the origin.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

module.exports = { startStaticServer, acceptsGzip };

if (require.main === module) {
  const [folder, ...rest] = process.argv.slice(2);
  const portAt = rest.indexOf("--port");
  const port = portAt >= 0 ? Number(rest[portAt + 1]) : 8000;
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node StaticServer.js FOLDER [--port N]");
    process.exit(2);
  }
  startStaticServer(folder, port).then((server) => {
    console.log(`Grove in the browser: ${server.origin}/ (serving ${path.resolve(folder)})`);
  }, (error) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
