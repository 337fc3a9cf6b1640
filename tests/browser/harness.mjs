// Shared set-up for the browser tests: Debian's Chromium driven by playwright-core,
// the assembled page loaded from a file: address, no network at all.
//
// Every page opened here records console errors, page errors and any request that
// would leave the document (anything but file:, blob: and data: addresses);
// `close()` fails the test when any was seen.
import assert from 'node:assert/strict';
import { before, after } from 'node:test';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { ROOT, seeded } from '../node/load.mjs';

export { WHY, sci, sup } from '../node/texts.mjs';

export const PAGE_PATH = process.env.VQL_PAGE
  || path.join(ROOT, 'build/page/VQL_Constants_Units_SigFigs.html');
export const PAGE_URL = pathToFileURL(PAGE_PATH).href;

// The tests' seeded generator for use inside a page: `window.seeded(seed)` gives
// the same sequence there as `seeded(seed)` gives in Node.
export const SEEDED_SCRIPT = `window.seeded = ${seeded};`;

const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.VQL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

// Opens the page in a fresh context. Options: hash ('#quiz'), url (another file:
// address), width and height of the window, scripts (sources run in every
// document of the page before its own scripts), tab (the key of a tab clicked
// once the page has loaded).
export async function openPage(browser, {
  hash = '', url = PAGE_URL, width = 1280, height = 800, scripts = [], tab,
} = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
  const problems = [];
  await context.route('**/*', (route) => {
    const u = route.request().url();
    if (/^(file|blob|data):/.test(u)) return route.continue();
    problems.push(`network request: ${u}`);
    return route.abort();
  });
  for (const script of scripts) await context.addInitScript(script);
  const page = await context.newPage();
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push(`console ${msg.type()}: ${msg.text()}`);
  });
  page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
  await page.goto(url + hash);
  if (tab) await page.click(`.tab[data-tab="${tab}"]`);
  return {
    page,
    context,
    problems,
    async close() {
      await context.close();
      assert.deepEqual(problems, [], 'the page reported problems');
    },
  };
}

// A pane as the page shows it: whether it is hidden, its block's children
// ("TAG#id.class") and headings ("TAG:text"), and whatever read(block), a
// function run in the page, gives.
export function readPane(page, key, read) {
  return page.evaluate(`(() => {
    const pane = document.getElementById(${JSON.stringify(`pane-${key}`)});
    const sec = pane.querySelector(':scope > .sec');
    return {
      hidden: pane.hidden,
      kids: Array.from(sec.children).map((e) => e.tagName + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className : '')),
      headings: Array.from(sec.querySelectorAll('h2, h3')).map((h) => h.tagName + ':' + h.textContent),
      ...(${read})(sec),
    };
  })()`);
}

// One browser for all the tests of a file: launched before the first, closed after
// the last. `open(options)` opens the page in it (as openPage). With `view`, one
// page opened with those options is shared as well: `view`, made ready by
// `ready(view)` when given, and closed (and checked for problems) before the
// browser. (The test runner starts a file's before-hooks together, so all set-up
// happens in this one hook.)
export function useBrowser({ view, ready } = {}) {
  const shared = {
    browser: null,
    view: null,
    open: (options) => openPage(shared.browser, options),
  };
  before(async () => {
    shared.browser = await launchBrowser();
    if (view) shared.view = await shared.open(view);
    if (ready) await ready(shared.view);
  });
  after(async () => {
    try {
      await shared.view?.close();
    } finally {
      await shared.browser?.close();
    }
  });
  return shared;
}
