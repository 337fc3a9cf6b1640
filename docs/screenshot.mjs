// Makes the README's pictures from the real page in headless Chromium: the
// Significant figures pane with the counter's first example, in light and in
// dark colours (docs/screenshot.png, docs/screenshot-dark.png, 1440px wide).
// Usage: node docs/screenshot.mjs [page.html] [folder width ...]
// With a folder and widths, writes screenshot-{width}.png and
// screenshot-{width}-dark.png there instead, to look at other widths.
import path from 'node:path';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchBrowser, PAGE_PATH } from '../tests/browser/harness.mjs';
import { ROOT } from '../tests/node/load.mjs';

const [pagePath = PAGE_PATH, folder, ...widthArgs] = process.argv.slice(2);
const widths = widthArgs.length ? widthArgs.map(Number) : [1440];
const out = folder || path.join(ROOT, 'docs');
fs.mkdirSync(out, { recursive: true });
const browser = await launchBrowser();
try {
  for (const width of widths) {
    for (const scheme of ['light', 'dark']) {
      const page = await browser.newPage({ viewport: { width, height: 820 }, colorScheme: scheme });
      await page.goto(`${pathToFileURL(pagePath).href}#sf`);
      const name = `screenshot${folder ? `-${width}` : ''}${scheme === 'dark' ? '-dark' : ''}.png`;
      await page.screenshot({ path: path.join(out, name) });
      await page.close();
      console.log(`wrote ${path.join(out, name)}`);
    }
  }
} finally {
  await browser.close();
}
