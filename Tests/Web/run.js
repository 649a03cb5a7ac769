"use strict";
// The browser game's tests: build/web served on the loopback, played in headless Chromium on a
// phone-sized touch screen. `node run.js` from Tests/Web (or `make test-web`); UPDATE_REFERENCES=1
// writes the reference pictures anew instead of comparing with them.
const { test, before, after } = require("node:test");
const path = require("node:path");
const { startStaticServer } = require("./lib/StaticServer");
const { launchBrowser, newPhoneContext } = require("./lib/BrowserSession");

const WebFolder = path.resolve(__dirname, process.env.GROVE_WEB_DIR || "../../build/web");
const TestTimeoutMs = Number(process.env.GROVE_WEB_TEST_TIMEOUT_MS || 90000);
const RunTimeoutMs = Number(process.env.GROVE_WEB_RUN_TIMEOUT_MS || 240000);

let server = null;
let browser = null;

// However the run goes, it ends by itself: Playwright kills the browser it launched as the process
// exits.
const runDeadline = setTimeout(() => {
  console.error(`web tests: the whole run took longer than ${RunTimeoutMs} ms; stopping`);
  process.exit(1);
}, RunTimeoutMs);
runDeadline.unref();

before(async () => {
  server = await startStaticServer(WebFolder);
  browser = await launchBrowser(30000);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  clearTimeout(runDeadline);
});

// A test in a context of its own, closed when the test ends or runs out of time (which ends every
// wait still pending in it).
function gameTest(name, body, contextOptions = {}) {
  test(name, { timeout: TestTimeoutMs + 10000 }, async (t) => {
    const context = await newPhoneContext(browser, contextOptions);
    const consoleLines = [];
    context.on("page", (page) => {
      page.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
      page.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
    });
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      context.close().catch(() => {});
    }, TestTimeoutMs);
    try {
      await body({ t, context, origin: server.origin });
    } catch (error) {
      for (const line of consoleLines.slice(-40)) t.diagnostic(line.slice(0, 300));
      throw timedOut ? new Error(`timed out after ${TestTimeoutMs} ms (${error.message})`) : error;
    } finally {
      clearTimeout(timer);
      await context.close().catch(() => {});
    }
  });
}

require("./GroveWebCases")(gameTest);
require("./GroveOfflineCases")(gameTest);
