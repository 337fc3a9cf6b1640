// Page figures in headless Chromium, measured side by side in one run:
//  - the page's size in bytes;
//  - the UI script's own start-up: from its first statement (the source capture)
//    to the publication of the script hook, with every first output computed;
//  - the load event of the page against the same document with its two scripts
//    removed, its head (the policy included) unchanged (median ratio);
//  - one keystroke's recompute in the counter, the calculator and the converter.
// Usage: node bench/page.mjs [page.html]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, PAGE_PATH } from '../tests/browser/harness.mjs';
import { keystrokes, quantile } from './keystrokes.mjs';

const pagePath = process.argv[2] || PAGE_PATH;
const LOADS = 30;    // loads for the start-up median
const PAIRS = 300;   // page / bare load pairs for the ratio (one pair varies by ±20 %)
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
const counter = await keystrokes(page, '#sfIn', ['0.004050', '1200', '1.20e3', '6.022e23', '2.0 × 10⁻³', '100.0'], KEYS);
const calc = await keystrokes(page, '#aIn', ['12.11', '4.56', '1200', '0.0450', '3.14159', '99.5'], KEYS);
const conv = await keystrokes(page, '#uv', ['1', '2.5', '1e6', '0.0005', '-40', '999999.99996'], KEYS);
await browser.close();

const row = (name, value, target) => console.log(`${name.padEnd(50)} ${String(value).padStart(14)}   ${target}`);
console.log('Page (headless Chromium)');
row('page size (bytes)', fs.statSync(pagePath).size, 'target ≤ 131072 (128 KB with the units, uncertainties and practice)');
row(`UI start-up to CU, median of ${LOADS} (ms)`, median(startups).toFixed(3), 'target ≤ 5');
// The load time drifts with the machine's other work, so the quartiles show how far.
const sortedRatios = [...ratios].sort((a, b) => a - b);
row(`load event: page / no scripts, median of ${PAIRS} ratios`, median(ratios).toFixed(3), `target ≤ 1.15 (quartiles ${quantile(sortedRatios, 0.25).toFixed(3)}–${quantile(sortedRatios, 0.75).toFixed(3)}; page ${median(fullLoads).toFixed(2)} ms, bare ${median(bareLoads).toFixed(2)} ms)`);
for (const [name, r] of [['counter', counter], ['calculator', calc], ['converter', conv]]) {
  row(`${name} keystroke, median of ${KEYS} (ms)`, quantile(r.single, 0.5).toFixed(3), `target ≤ 0.3 (mean of ${KEYS} as one block: ${r.batch.toFixed(3)} ms)`);
}
fs.rmSync(tmp, { recursive: true, force: true });
