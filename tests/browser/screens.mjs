// Saves screenshots of the assembled page for a look by eye (not a test).
// Usage: node tests/browser/screens.mjs OUTDIR [#fragment] [width ...]
// Writes OUTDIR/page-{width}.png (top of the page) for each width, 390, 800 and
// 1280 by default, and OUTDIR/page-{width}-menu.png with the Download menu open.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, openPage } from './harness.mjs';

const [outDir = '/tmp/screens', hash = '', ...widthArgs] = process.argv.slice(2);
const widths = widthArgs.length ? widthArgs.map(Number) : [390, 800, 1280];
fs.mkdirSync(outDir, { recursive: true });
const browser = await launchBrowser();
try {
  for (const width of widths) {
    const view = await openPage(browser, { hash, width, height: 700 });
    const file = path.join(outDir, `page-${width}.png`);
    await view.page.screenshot({ path: file });
    await view.page.click('#dlBtn');
    await view.page.screenshot({ path: path.join(outDir, `page-${width}-menu.png`) });
    await view.close();
    console.log(file);
  }
} finally {
  await browser.close();
}
