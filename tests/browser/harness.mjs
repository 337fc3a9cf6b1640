// Shared set-up for the browser tests: Debian's Chromium driven by playwright-core,
// the assembled page loaded from a file: address, no network at all.
//
// Every page opened here records console errors, page errors and any request that
// would leave the document (anything but file:, blob: and data: addresses);
// `close()` fails the test when any was seen.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { ROOT } from '../node/load.mjs';

export const PAGE_PATH = process.env.VQL_PAGE
  || path.join(ROOT, 'build/page/VQL_Constants_Units_SigFigs.html');
export const PAGE_URL = pathToFileURL(PAGE_PATH).href;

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
// address), width and height of the window.
export async function openPage(browser, { hash = '', url = PAGE_URL, width = 1280, height = 800 } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, acceptDownloads: true });
  const problems = [];
  await context.route('**/*', (route) => {
    const u = route.request().url();
    if (/^(file|blob|data):/.test(u)) return route.continue();
    problems.push(`network request: ${u}`);
    return route.abort();
  });
  const page = await context.newPage();
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push(`console ${msg.type()}: ${msg.text()}`);
  });
  page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
  await page.goto(url + hash);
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
