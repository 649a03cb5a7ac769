"use strict";
// Debian's Chromium, headless, drawing WebGL through SwiftShader; one browser for the run and a fresh
// phone-shaped context (its own storage and locks) for every test.
const fs = require("node:fs");
const path = require("node:path");
const { chromium } = require("playwright-core");

const LaunchArgs = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  // A phone's browser: sound waits for the player's first touch.
  "--autoplay-policy=user-gesture-required",
];

function findChromium() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, "chromium");
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error("no chromium on PATH and no CHROMIUM set: `bash scripts/setup web` installs Debian's");
}

function launchOptions(timeoutMs) {
  return {
    executablePath: findChromium(),
    headless: true,
    args: LaunchArgs,
    // Playwright lets every page play sound unasked, which no phone does.
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
    timeout: timeoutMs,
  };
}

async function launchBrowser(timeoutMs) {
  return chromium.launch(launchOptions(timeoutMs));
}

const PhoneContext = {
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  locale: "en-US",
  timezoneId: "UTC",
};

async function newPhoneContext(browser, overrides = {}) {
  return browser.newContext({ ...PhoneContext, ...overrides });
}

// A browser of its own with a profile on disk, as a player's is: Chromium offers to install a page
// only outside an incognito profile, which every context of launchBrowser's browser is. Closing the
// context closes that browser.
async function launchPersistentPhoneContext(profileFolder, timeoutMs) {
  return chromium.launchPersistentContext(profileFolder, { ...launchOptions(timeoutMs), ...PhoneContext });
}

module.exports = { launchBrowser, newPhoneContext, launchPersistentPhoneContext };
