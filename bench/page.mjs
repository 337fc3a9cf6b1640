// Page figures in headless Chromium, measured side by side in one run:
//  - the page's size in bytes;
//  - the UI script's own start-up: from its first statement (the source capture)
//    to the publication of the script hook, with every first output computed;
//  - the load event of the page against the same document with its two scripts
//    removed (median ratio);
//  - one keystroke's recompute in the counter, the calculator and the converter.
// Usage: node bench/page.mjs [page.html]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, PAGE_PATH } from '../tests/browser/harness.mjs';

const pagePath = process.argv[2] || PAGE_PATH;
const LOADS = 30;    // loads for the start-up median
const PAIRS = 100;   // page / bare load pairs for the ratio (the load time is noisy)
const KEYS = 1000;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

const html = fs.readFileSync(pagePath, 'utf8');
const bare = html.replace(/<script>[\s\S]*?<\/script>\n?/g, '');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vql-bench-'));
const barePath = path.join(tmp, 'bare.html');
fs.writeFileSync(barePath, bare);

const browser = await launchBrowser();
const context = await browser.newContext();
// Time stamps taken by setters on the two globals the UI script assigns first and
// last; the page itself is not changed.
await context.addInitScript(() => {
  let src; let cu;
  Object.defineProperty(window, '__SRC__', { configurable: true, get: () => src, set: (v) => { window.__t0 = performance.now(); src = v; } });
  Object.defineProperty(window, 'CU', { configurable: true, get: () => cu, set: (v) => { window.__t1 = performance.now(); cu = v; } });
});
const page = await context.newPage();

async function loadTime(url) {
  await page.goto(url, { waitUntil: 'load' });
  return page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return { load: nav.loadEventStart, startup: window.__t1 - window.__t0 };
  });
}

const fullUrl = pathToFileURL(pagePath).href;
const bareUrl = pathToFileURL(barePath).href;
const startups = []; const ratios = []; const fullLoads = []; const bareLoads = [];
await loadTime(fullUrl); await loadTime(bareUrl); // warm-up
for (let i = 0; i < Math.max(LOADS, PAIRS); i++) {
  const a = await loadTime(fullUrl);
  const b = await loadTime(bareUrl);
  if (i < LOADS) startups.push(a.startup);
  if (i < PAIRS) { fullLoads.push(a.load); bareLoads.push(b.load); ratios.push(a.load / b.load); }
}

await page.goto(fullUrl);
async function keystrokes(id, values) {
  return page.evaluate(({ id, values, n }) => {
    const el = document.getElementById(id);
    const fire = (i) => {
      el.value = values[i % values.length];
      el.dispatchEvent(new Event('input', { bubbles: true }));
    };
    for (let i = 0; i < 100; i++) fire(i); // warm-up
    // The browser coarsens performance.now() for a file: page (100 µs steps), so
    // the median of single events is printed beside the mean of all of them
    // timed as one block.
    const times = [];
    for (let i = 0; i < n; i++) {
      const t = performance.now();
      fire(i);
      times.push(performance.now() - t);
    }
    times.sort((a, b) => a - b);
    const t0 = performance.now();
    for (let i = 0; i < n; i++) fire(i);
    return { median: times[times.length >> 1], mean: (performance.now() - t0) / n };
  }, { id, values, n: KEYS });
}
const counter = await keystrokes('sfIn', ['0.004050', '1200', '1.20e3', '6.022e23', '2.0 × 10⁻³', '100.0']);
const calc = await keystrokes('aIn', ['12.11', '4.56', '1200', '0.0450', '3.14159', '99.5']);
const conv = await keystrokes('uv', ['1', '2.5', '1e6', '0.0005', '-40', '999999.99996']);
await browser.close();

const row = (name, value, target) => console.log(`${name.padEnd(50)} ${String(value).padStart(14)}   ${target}`);
console.log('Page (headless Chromium)');
row('page size (bytes)', fs.statSync(pagePath).size, 'target ≤ 81920');
row(`UI start-up to CU, median of ${LOADS} (ms)`, median(startups).toFixed(3), 'target ≤ 5');
row(`load event: page / no scripts, median of ${PAIRS} ratios`, median(ratios).toFixed(3), `target ≤ 1.15 (page ${median(fullLoads).toFixed(2)} ms, bare ${median(bareLoads).toFixed(2)} ms)`);
for (const [name, r] of [['counter', counter], ['calculator', calc], ['converter', conv]]) {
  row(`${name} keystroke, median of ${KEYS} (ms)`, r.median.toFixed(3), `target ≤ 0.3 (mean of ${KEYS} as one block: ${r.mean.toFixed(3)} ms)`);
}
fs.rmSync(tmp, { recursive: true, force: true });
