// Shared set-up for the browser tests: Debian's Chromium driven by playwright-core,
// the assembled page loaded from a file: address, no network at all.
//
// Every page opened here records console errors, page errors, any request that
// would leave the document (anything but file:, blob: and data: addresses) and,
// from the start of every document it loads, every content-security-policy
// violation; `close()` fails the test when any was seen, unless the test took the
// violations it expected (`expectViolations`).
import assert from 'node:assert/strict';
import { before, after } from 'node:test';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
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

// Installed in every document before its own scripts: each policy violation is
// handed to the harness as a console message carrying this mark (nothing is added
// to the page's globals).
const VIOLATION_MARK = 'vql-policy-violation ';
const VIOLATION_LISTENER = `(() => {
  const report = console.debug.bind(console);
  document.addEventListener('securitypolicyviolation', (e) => {
    report(${JSON.stringify(VIOLATION_MARK)} + JSON.stringify({
      directive: e.effectiveDirective, blocked: e.blockedURI, target: e.target.nodeName,
    }));
  }, true);
})();`;
const SETTLED_MARK = 'vql-policy-settled ';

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
  // Violations as the page's listener reported them, and the browser's own console
  // errors about the policy (the refusals), kept apart from the other problems.
  const violations = [];
  const refusals = [];
  await context.route('**/*', (route) => {
    const u = route.request().url();
    if (/^(file|blob|data):/.test(u)) return route.continue();
    problems.push(`network request: ${u}`);
    return route.abort();
  });
  await context.addInitScript(VIOLATION_LISTENER);
  for (const script of scripts) await context.addInitScript(script);
  const page = await context.newPage();
  page.on('console', (msg) => {
    const text = msg.text();
    if (text.startsWith(VIOLATION_MARK)) violations.push(JSON.parse(text.slice(VIOLATION_MARK.length)));
    else if (msg.type() === 'error' && text.includes('Content Security Policy')) refusals.push(text);
    else if (msg.type() === 'error') problems.push(`console ${msg.type()}: ${text}`);
  });
  page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
  // Lets the violation events already queued in the page reach `violations`: the
  // page's console messages arrive in order, so once a message logged after two
  // turns of its event loop is here, every report before it is too.
  let settles = 0;
  async function settle() {
    const mark = SETTLED_MARK + (settles += 1);
    await Promise.all([
      page.waitForEvent('console', (msg) => msg.text() === mark),
      page.evaluate(async (m) => {
        for (let i = 0; i < 2; i++) await new Promise((r) => { setTimeout(r, 0); });
        console.debug(m);
      }, mark),
    ]);
  }
  await page.goto(url + hash);
  if (tab) await page.click(`.tab[data-tab="${tab}"]`);
  return {
    page,
    context,
    problems,
    violations,
    // Waits for the `count` violations a test provoked and hands them over (the
    // browser's console refusals go with them); fails on more or fewer.
    async expectViolations(count) {
      for (let i = 0; i < 50 && violations.length < count; i++) await settle();
      await settle();
      const got = violations.splice(0);
      refusals.splice(0);
      assert.equal(got.length, count, `expected ${count} policy violations, got ${JSON.stringify(got)}`);
      return got;
    },
    async close() {
      if (!page.isClosed()) await settle();
      await context.close();
      assert.deepEqual(problems, [], 'the page reported problems');
      assert.deepEqual(violations, [], 'the page reported policy violations');
      assert.deepEqual(refusals, [], 'the browser refused something by the policy');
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

// A scratch folder for what a test file saves or builds: made before its first
// test, removed after its last; `scratch.dir` is its path.
export function useScratch(prefix) {
  const scratch = { dir: null };
  before(() => {
    scratch.dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  });
  after(() => {
    if (scratch.dir) fs.rmSync(scratch.dir, { recursive: true, force: true });
  });
  return scratch;
}

// ---- Accessibility and appearance ----

const require = createRequire(import.meta.url);

// axe-core, run in the page (its source injected by evaluation, which the page's
// policy does not govern) against the WCAG 2.0 and 2.1 level A and AA rules. Gives
// the violations as "rule: target, target…" lines, none when the page passes.
export async function axeViolations(page) {
  if (!await page.evaluate(() => Boolean(window.axe))) await page.evaluate(require('axe-core').source);
  return page.evaluate(async () => {
    const r = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Lays the page out with another sans-serif family, as on a machine whose sans
// fonts are that family (a constructed style sheet: the page's policy admits no
// added style element). Resolves to whether the family is installed.
export function forceFont(page, family) {
  return page.evaluate((f) => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(`:root,.cp{font-family:"${f}"!important}`);
    document.adoptedStyleSheets = [sheet];
    const c = document.createElement('canvas').getContext('2d');
    const width = (font) => { c.font = font; return c.measureText('Significant figures Wm').width; };
    return width(`14px "${f}"`) !== width('14px monospace');
  }, family);
}

// The WCAG contrast ratio of two colours given as [r, g, b] (0 to 255).
export function contrast(a, b) {
  const lum = (rgb) => {
    const [r, g, bl] = rgb.map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Run in the page: the colours of an element as [r, g, b] lists: its text, its
// outline, and the opaque background behind it (its own for `inside`, else its
// parent's), found by walking up to the first background that is not transparent.
export function colorsOf(el, inside = true) {
  const rgb = (s) => (s.match(/[\d.]+/g) || []).slice(0, 4).map(Number);
  let bg = null;
  for (let e = inside ? el : el.parentElement; e && !bg; e = e.parentElement) {
    const c = rgb(getComputedStyle(e).backgroundColor);
    if (c.length === 3 || c[3] === 1) bg = c.slice(0, 3);
  }
  const cs = getComputedStyle(el);
  return { color: rgb(cs.color).slice(0, 3), outline: rgb(cs.outlineColor).slice(0, 3), bg: bg || [255, 255, 255] };
}

// The focus ring of the focused element: which element, its outline width and
// style, and the contrast of the ring against what lies behind it (the element's
// own background for a ring drawn inside it, else its parent's).
export async function focusRing(page) {
  const r = await page.evaluate(`(() => {
    const el = document.activeElement;
    const cs = getComputedStyle(el);
    const inside = parseFloat(cs.outlineOffset) < 0;
    return { who: el.id || el.className || el.tagName, tag: el.tagName, width: parseFloat(cs.outlineWidth),
      style: cs.outlineStyle, ...(${colorsOf})(el, inside) };
  })()`);
  return { who: r.who, tag: r.tag, width: r.width, style: r.style, ratio: contrast(r.outline, r.bg) };
}

// Fails unless the focused element shows a ring of at least 2px at 3:1 contrast.
export async function assertFocusVisible(page, what) {
  const ring = await focusRing(page);
  assert.ok(ring.style !== 'none' && ring.width >= 2 && ring.ratio >= 3,
    `${what}: focus ring on ${ring.who} ${JSON.stringify(ring)}`);
  return ring;
}

// Run in the page: from now on, keeps what a screen reader is told of each change,
// by the live-region rules. A change inside a shown live region (aria-live other
// than "off", or the role status, alert or log) is announced: the region's whole
// text where it is atomic (aria-atomic="true", or status and alert unless it says
// otherwise), else the text added. `window.heard()` hands over the announcements
// since its last call, one per region and batch of changes, each [region's id,
// text].
function screenReaderLog() {
  const ROLES = { status: true, alert: true, log: false };
  const regionOf = (node) => {
    for (let e = node.nodeType === 1 ? node : node.parentElement; e; e = e.parentElement) {
      const live = e.getAttribute('aria-live');
      const role = e.getAttribute('role');
      if ((live && live !== 'off') || (!live && role in ROLES)) return e;
    }
    return null;
  };
  const told = [];
  const take = (records) => {
    const batch = new Map();
    for (const r of records) {
      const region = regionOf(r.target);
      if (!region || !region.getClientRects().length) continue;
      const atomic = region.hasAttribute('aria-atomic') ? region.getAttribute('aria-atomic') === 'true'
        : ROLES[region.getAttribute('role')] === true;
      const added = r.type === 'characterData' ? r.target.nodeValue
        : [...r.addedNodes].map((n) => n.textContent).join('');
      batch.set(region, atomic ? region.textContent : (batch.get(region) || '') + added);
    }
    for (const [region, text] of batch) if (text.trim()) told.push([region.id, text.trim()]);
  };
  const observer = new MutationObserver(take);
  observer.observe(document.body, { subtree: true, childList: true, characterData: true });
  window.heard = () => {
    take(observer.takeRecords());
    return told.splice(0);
  };
}

// Starts the page's screen-reader log (screenReaderLog); `heard(page)` reads it.
export function listenAsScreenReader(page) {
  return page.evaluate(screenReaderLog);
}
export function heard(page) {
  return page.evaluate(() => window.heard());
}
