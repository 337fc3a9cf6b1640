// The captured source and the offline copy, saved through the browser's real
// download and opened again from its own file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { useBrowser, useScratch, PAGE_PATH, PAGE_URL } from './harness.mjs';

const NAME = 'VQL_Constants_Units_SigFigs_Offline.html';

const session = useBrowser();
const scratch = useScratch('vql-shell-');

// Opens the menu, clicks the offline entry and waits for the browser's download.
// Returns the saved bytes, the suggested name, and what the page did meanwhile.
async function download(page, saveAs) {
  await page.evaluate(() => {
    const made = [];
    const revoked = [];
    window.shellSeen = { made, revoked, links: [] };
    window.shellBlobs = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = function (obj) {
      const url = create.call(URL, obj);
      made.push({ url, type: obj.type, size: obj.size });
      window.shellBlobs.push(obj);
      return url;
    };
    const revoke = URL.revokeObjectURL;
    URL.revokeObjectURL = function (url) {
      revoked.push(url);
      return revoke.call(URL, url);
    };
    new MutationObserver((records) => {
      for (const r of records) {
        for (const n of r.addedNodes) {
          window.shellSeen.links.push({ added: n.nodeName, last: r.nextSibling === null,
            href: n.getAttribute && n.getAttribute('href'), dl: n.getAttribute && n.getAttribute('download') });
        }
        for (const n of r.removedNodes) window.shellSeen.links.push({ removed: n.nodeName });
      }
    }).observe(document.body, { childList: true });
  });
  await page.click('#dlBtn');
  const [dl] = await Promise.all([page.waitForEvent('download'), page.click('#dlOffline')]);
  await dl.saveAs(saveAs);
  const seen = await page.evaluate(async () => {
    const s = window.shellSeen;
    // The object URL is left alive (never revoked); its blob holds the text. (The
    // page's policy lets it fetch nothing, its own object URLs included.)
    const back = await window.shellBlobs[0].text();
    return { ...s, back, menuHidden: document.getElementById('dlMenu').hidden,
      leftover: document.querySelectorAll('body > a').length };
  });
  return { bytes: fs.readFileSync(saveAs), name: dl.suggestedFilename(), seen };
}

test('__SRC__ is the document as parsed, whatever the fragment opened', async () => {
  const raw = fs.readFileSync(PAGE_PATH, 'utf8');
  const view = await session.open();
  try {
    for (const hash of ['', '#quiz', '#sci', '#[']) {
      await view.page.goto('about:blank');
      await view.page.goto(PAGE_URL + hash);
      const r = await view.page.evaluate((text) => {
        // Parse the file without running its scripts; drop the blank text the
        // parser adds after the last script (not yet read when the capture runs).
        const doc = new DOMParser().parseFromString(text, 'text/html');
        while (doc.body.lastChild && doc.body.lastChild.nodeType === 3 && !doc.body.lastChild.data.trim()) {
          doc.body.lastChild.remove();
        }
        const d = Object.getOwnPropertyDescriptor(window, '__SRC__');
        return { same: doc.documentElement.outerHTML === window.__SRC__, src: window.__SRC__,
          plain: 'value' in d && typeof d.value === 'string' };
      }, raw);
      assert.equal(r.plain, true);
      assert.equal(r.same, true, `capture with "${hash}" equals the parsed file`);
      // Taken before any script ran: Constants marked and open, the rest hidden.
      assert.ok(r.src.startsWith('<html lang="en"><head>'));
      assert.ok(r.src.endsWith('</script></body></html>'));
      assert.ok(r.src.includes('<button class="tab on" data-tab="const" role="tab" id="tab-const" '
        + 'aria-controls="pane-const" aria-selected="true" tabindex="0">'));
      assert.ok(r.src.includes('<button class="tab" data-tab="quiz" role="tab" id="tab-quiz" '
        + 'aria-controls="pane-quiz" aria-selected="false" tabindex="-1">'));
      assert.ok(r.src.includes('<section class="pane" id="pane-const" role="tabpanel" aria-labelledby="tab-const">'));
      assert.ok(r.src.includes('<section class="pane" id="pane-quiz" role="tabpanel" aria-labelledby="tab-quiz" hidden="">'));
      assert.ok(r.src.includes('<div id="dlMenu" class="dlmenu" hidden="">'));
    }
  } finally {
    await view.close();
  }
});

test('offline copy: real download of "<!DOCTYPE html>\\n" + __SRC__, the page as at load', async () => {
  const view = await session.open();
  const { page } = view;
  try {
    const src = await page.evaluate(() => window.__SRC__);
    // Use the page first: switch panes, type into fields, change the document.
    await page.click('.tab[data-tab="quiz"]');
    await page.click('.tab[data-tab="sf"]');
    await page.evaluate(() => {
      document.querySelectorAll('input').forEach((i) => { if (i.type !== 'number') i.value = 'x'; });
      document.querySelector('main').insertAdjacentHTML('beforeend', '<p id="shellAdded">added later</p>');
    });
    const first = path.join(scratch.dir, 'first', NAME);
    const got = await download(page, first);
    assert.equal(got.name, NAME);
    assert.ok(got.bytes.equals(Buffer.from(`<!DOCTYPE html>\n${src}`, 'utf8')), 'saved bytes');
    assert.equal(got.bytes.toString('utf8').slice(0, 33), '<!DOCTYPE html>\n<html lang="en"><');
    assert.equal(got.seen.made.length, 1);
    assert.deepEqual([got.seen.made[0].type, got.seen.made[0].size], ['text/html', got.bytes.length]);
    assert.equal(got.seen.back, `<!DOCTYPE html>\n${src}`);
    assert.deepEqual(got.seen.revoked, []);
    // One link, appended at the end of the body, removed again.
    assert.deepEqual(got.seen.links, [
      { added: 'A', last: true, href: got.seen.made[0].url, dl: NAME },
      { removed: 'A' },
    ]);
    assert.equal(got.seen.leftover, 0);
    assert.equal(got.seen.menuHidden, true, 'the menu closes');

    // The text is read when the entry is clicked.
    await page.evaluate(() => { window.__SRC__ = '<html><head></head><body>later</body></html>'; });
    const later = await download(page, path.join(scratch.dir, 'later', NAME));
    assert.equal(later.bytes.toString('utf8'), '<!DOCTYPE html>\n<html><head></head><body>later</body></html>');

    // The saved copy opened from its own file is the same page, and saves itself identically.
    const copy = await session.open({ url: pathToFileURL(first).href });
    try {
      const c = await copy.page.evaluate(() => ({
        src: window.__SRC__,
        mode: document.compatMode,
        title: document.title,
        open: [...document.querySelectorAll('.pane')].filter((p) => !p.hidden).map((p) => p.id),
        cu: Object.keys(window.CU),
        added: !!document.getElementById('shellAdded'),
      }));
      assert.equal(c.src, src);
      assert.equal(c.mode, 'CSS1Compat');
      assert.equal(c.title, 'Quorvia · Constants, Units & Significant Figures | Vellquin Education');
      assert.deepEqual(c.open, ['pane-const']);
      assert.deepEqual(c.cu, ['_t', 'open', 'expr', 'readings', 'practice', 'judge']);
      assert.equal(c.added, false);
      await copy.page.click('.tab[data-tab="sci"]');
      assert.deepEqual(await copy.page.evaluate(() => [location.hash,
        document.getElementById('pane-sci').hidden, document.getElementById('pane-const').hidden]),
      ['#sci', false, true]);
      const again = await download(copy.page, path.join(scratch.dir, 'again', NAME));
      assert.ok(again.bytes.equals(got.bytes), 'a copy of the copy is identical');
    } finally {
      await copy.close();
    }
  } finally {
    await view.close();
  }
});
