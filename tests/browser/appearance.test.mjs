// The page in dark colours and on paper: the computed styles that matter, the
// contrast of the dark palette worked out here, and screenshots saved under the
// build folder (screens/) for a look by eye.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { useBrowser, colorsOf, contrast } from './harness.mjs';
import { ROOT } from '../node/load.mjs';

const session = useBrowser();
const SHOTS = path.join(process.env.VQL_BUILD || path.join(ROOT, 'build'), 'screens');

function shot(page, name, options = {}) {
  fs.mkdirSync(SHOTS, { recursive: true });
  return page.screenshot({ path: path.join(SHOTS, `${name}.png`), ...options });
}

// [what, selector, pane to open first, how to bring the element about]: text to
// read against what lies behind it.
const TEXTS = [
  ['body text', 'h2', 'const'],
  ['muted text', '#pane-const .muted', 'const'],
  ['a box heading', '#pane-sf h3', 'sf'],
  ['the title\'s grey part', '.hwrap h1 span', 'const'],
  ['a tab', '.tab:not(.on)', 'const'],
  ['the marked tab', '.tab.on', 'const'],
  ['the Download button', '#dlBtn', 'const'],
  ['an "exact" badge', '.pill2', 'const'],
  ['a constant value', '#cT td.mono', 'const'],
  ['a copy button', '.cp', 'const'],
  ['an example button', '#pane-sf .ex button', 'sf'],
  /* eslint-disable vql/page-side -- the actions run in the page by page.evaluate */
  ['the result line', '#sfOut .res', 'sf', () => { const i = document.getElementById('sfIn'); i.value = '1.20'; i.dispatchEvent(new Event('input')); }],
  ['an error', '#sfOut .err', 'sf', () => { const i = document.getElementById('sfIn'); i.value = 'x'; i.dispatchEvent(new Event('input')); }],
  ['a table header', '#vT ~ table th', 'units'],
  ['the footer', 'footer', 'const'],
  ['the brand', '.brand', 'const'],
  ['a quiz option', '#quizBody .qo', 'quiz'],
  ['a right answer', '#quizBody .qo.ok', 'quiz', () => document.querySelector('#quizBody .qo').click()],
  ['the verdict', '#quizBody .qfb p', 'quiz'],
  /* eslint-enable vql/page-side */
];

async function readColors(page, scheme) {
  await page.emulateMedia({ colorScheme: scheme });
  const out = [];
  for (const [what, sel, key, act] of TEXTS) {
    await page.evaluate((k) => window.CU.open(k), key);
    if (act) await page.evaluate(act);
    assert.ok(await page.$(sel), `${what}: ${sel} is there`);
    const c = await page.evaluate(`(${colorsOf})(document.querySelector(${JSON.stringify(sel)}))`);
    out.push({ what, ...c, ratio: contrast(c.color, c.bg) });
  }
  return out;
}

test('dark colours: every text at AA contrast, the marks told apart, form controls dark too', async () => {
  const view = await session.open({ width: 1280 });
  const { page } = view;
  const light = await readColors(page, 'light');
  const dark = await readColors(page, 'dark');
  dark.forEach((d, i) => {
    assert.ok(d.ratio >= 4.5, `${d.what}: ${d.ratio.toFixed(2)} in dark (${d.color} on ${d.bg})`);
    assert.ok(light[i].ratio >= 4.5, `${d.what}: ${light[i].ratio.toFixed(2)} in light`);
    assert.notDeepEqual(d.bg, light[i].bg, `${d.what}: dark background`);
  });
  // The brand's text is drawn fully opaque, at the footer's own contrast.
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.brand')).opacity), '1');
  // The page's own colours in dark: badge, result, error, right and wrong answers
  // in different colours, right and wrong options on different backgrounds.
  const marks = await page.evaluate(() => {
    const cs = (sel) => getComputedStyle(document.querySelector(sel));
    const fx = document.createElement('div');
    fx.innerHTML = '<p class="err">e</p><p class="okt">o</p><p class="badt">b</p><div class="res">3</div>'
      + '<button class="qo ok">x</button><button class="qo bad">y</button>';
    document.querySelector('#pane-quiz .sec').appendChild(fx);
    const r = {
      badge: cs('.pill2').color, badgeBg: cs('.pill2').backgroundColor, res: cs('.res').color,
      err: cs('.err').color, ok: cs('.okt').color, bad: cs('.badt').color,
      okBg: cs('.qo.ok').backgroundColor, badBg: cs('.qo.bad').backgroundColor, box: cs('.sec').backgroundColor,
      okBorder: cs('.qo.ok').borderTopColor, badBorder: cs('.qo.bad').borderTopColor,
      scheme: getComputedStyle(document.documentElement).colorScheme,
      field: getComputedStyle(document.getElementById('sfIn')).backgroundColor,
    };
    fx.remove();
    return r;
  });
  // (As in light, the badge shares the right answers' green, on its own pale
  // ground, and an error shares the wrong answers' red.)
  const looks = [[marks.badge, marks.badgeBg], [marks.res, marks.box], [marks.err, marks.box], [marks.ok, marks.box]]
    .map(String);
  assert.equal(new Set(looks).size, looks.length, JSON.stringify(marks));
  assert.notEqual(marks.ok, marks.bad);
  assert.equal(new Set([marks.okBg, marks.badBg, marks.box]).size, 3);
  assert.notEqual(marks.okBorder, marks.badBorder);
  assert.equal(marks.scheme, 'light dark');
  const field = marks.field.match(/\d+/g).map(Number);
  assert.ok(field[0] + field[1] + field[2] < 3 * 128, `a dark text field: ${marks.field}`);

  for (const [key, width] of [['const', 1280], ['sf', 390], ['quiz', 1024]]) {
    await page.setViewportSize({ width, height: 800 });
    await page.evaluate((k) => window.CU.open(k), key);
    await shot(page, `dark-${key}-${width}`);
  }
  await view.close();
});

test('print: the open pane alone, black on white, tables kept whole', async () => {
  for (const scheme of ['light', 'dark']) {
    const view = await session.open({ width: 1024, hash: '#const' });
    const { page } = view;
    await page.emulateMedia({ media: 'print', colorScheme: scheme });
    const p = await page.evaluate(() => {
      const cs = (el) => getComputedStyle(typeof el === 'string' ? document.querySelector(el) : el);
      const shown = (sel) => [...document.querySelectorAll(sel)].filter((e) => e.getClientRects().length > 0).length;
      return {
        hidden: ['header.top', 'nav.tabs', '.dl', '#dlBtn', 'footer', '.cp'].map((s) => [s, shown(s)]),
        panes: [...document.querySelectorAll('.pane')].filter((e) => e.getClientRects().length).map((e) => e.id),
        colors: ['body', 'h2', '#pane-const .muted', '#cT td.mono', '#cT th'].map((s) => [s, cs(s).color]),
        page: [cs('body').backgroundColor, cs('.sec').backgroundColor, cs('.sec').borderTopStyle],
        badge: [cs('.pill2').color, cs('.pill2').borderTopStyle, cs('.pill2').borderTopColor],
        rule: cs('#cT td').borderBottomColor,
        wrapper: cs(document.getElementById('cT').parentElement).overflowX,
        breaks: [cs('#cT').breakInside, cs('#cT tr').breakInside, cs('h2').breakAfter],
      };
    });
    const BLACK = 'rgb(0, 0, 0)';
    const WHITE = 'rgb(255, 255, 255)';
    assert.deepEqual(p.hidden, ['header.top', 'nav.tabs', '.dl', '#dlBtn', 'footer', '.cp'].map((s) => [s, 0]), scheme);
    assert.deepEqual(p.panes, ['pane-const']);
    for (const [sel, color] of p.colors) assert.equal(color, sel === '#pane-const .muted' ? 'rgb(51, 51, 51)' : BLACK, sel);
    assert.deepEqual(p.page, [WHITE, WHITE, 'none']);
    assert.deepEqual(p.badge, [BLACK, 'solid', BLACK]);
    assert.equal(p.rule, 'rgb(153, 153, 153)');
    assert.equal(p.wrapper, 'visible');
    assert.deepEqual(p.breaks, ['avoid', 'avoid', 'avoid']);
    await shot(page, `print-const-${scheme}`, { fullPage: true });
    // The quiz, answered, on paper: the right and the wrong option marked apart.
    await page.evaluate(() => window.CU.open('quiz'));
    await page.evaluate(() => {
      const opts = [...document.querySelectorAll('#quizBody .qo')];
      opts[0].click();
    });
    const marks = await page.evaluate(() => [...document.querySelectorAll('#quizBody .qo.ok, #quizBody .qo.bad')]
      .map((b) => [b.className, getComputedStyle(b).borderTopStyle, getComputedStyle(b).borderTopWidth]));
    for (const [cls, style, width] of marks) {
      assert.deepEqual([style, width], cls === 'qo ok' ? ['solid', '2px'] : ['dashed', '2px'], cls);
    }
    await shot(page, `print-quiz-${scheme}`, { fullPage: true });
    await view.close();
  }
});
