// Makes docs/screenshot.png, the README's picture, from the real page in headless
// Chromium: the Significant figures pane with the counter's first example.
// Usage: node docs/screenshot.mjs [page.html]
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, PAGE_PATH } from '../tests/browser/harness.mjs';
import { ROOT } from '../tests/node/load.mjs';

const pagePath = process.argv[2] || PAGE_PATH;
const out = path.join(ROOT, 'docs/screenshot.png');
const browser = await launchBrowser();
const page = await browser.newPage({ viewport: { width: 1440, height: 820 } });
await page.goto(`${pathToFileURL(pagePath).href}#sf`);
await page.screenshot({ path: out });
await browser.close();
console.log(`wrote ${out}`);
