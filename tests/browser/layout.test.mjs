// Layout across window widths, with this machine's sans font (DejaVu Sans) and
// with an Arial-width one (Liberation Sans): all six tabs show where the tab row
// does not scroll (from 768px), the marked tab shows however its pane was opened,
// constant values never wrap inside a number, and nothing but the tab row and
// the constants table's wrapper is wider than the window, long expressions and
// answers included; the constants' names stay in view when the table scrolls;
// the drop-downs take the text fields' colours.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, forceFont } from './harness.mjs';

const session = useBrowser();
const WIDTHS = [320, 360, 390, 768, 1024, 1280, 1440, 1920];
const KEYS = ['const', 'units', 'sf', 'calc', 'sci', 'quiz'];
const FONTS = [null, 'Liberation Sans'];

// Run in the page: the boxes that matter at the current width.
function measure() {
  const w = document.documentElement.clientWidth;
  const nav = document.querySelector('nav.tabs');
  const box = (el) => { const r = el.getBoundingClientRect(); return { l: r.left, r: r.right }; };
  const on = document.querySelector('.tab.on');
  // Whatever pokes out of the window sideways: outside any scrolling box, or a
  // scrolling box itself. Only the tab row and the constants' wrapper may scroll.
  const scrolls = (el) => /auto|scroll/.test(getComputedStyle(el).overflowX) && el.scrollWidth > el.clientWidth + 1;
  const wide = [];
  const scrollers = new Set();
  for (const el of document.querySelectorAll('header *, .pane:not([hidden]) *, footer *')) {
    if (!el.getClientRects().length || el.closest('.sr')) continue;
    let inside = null;
    for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) if (scrolls(a)) inside = a;
    if (inside) { scrollers.add(inside); continue; }
    const r = box(el);
    if (r.l < -0.5 || r.r > w + 0.5) wide.push(`${el.tagName}#${el.id}.${el.className} ${r.l}..${r.r}`);
  }
  const allowed = (el) => el === nav || el === document.getElementById('cT').parentElement;
  const badScrollers = [...scrollers].filter((s) => !allowed(s) || box(s).r > w + 0.5)
    .map((s) => `${s.tagName}.${s.className} scrolls`);
  // Each value's text on one line: its text runs (outside the power) share one
  // line box, each run in one piece.
  const wrapped = [...document.querySelectorAll('#cT td.mono')].filter((td) => {
    if (!td.getClientRects().length) return false;
    const tops = [];
    for (const node of td.childNodes) {
      if (node.nodeType !== 3) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const rects = [...range.getClientRects()].filter((r) => r.width > 0);
      if (rects.length !== 1) return true;
      tops.push(rects[0].top);
    }
    return tops.some((t) => Math.abs(t - tops[0]) > 0.5);
  }).map((td) => td.textContent);
  return {
    w,
    tabs: [...document.querySelectorAll('.tab')].map((t) => [t.dataset.tab, box(t)]),
    navScrolls: nav.scrollWidth > nav.clientWidth + 1,
    navBox: box(nav),
    on: on && [on.dataset.tab, box(on)],
    cue: [nav.classList.contains('fl'), nav.classList.contains('fr')],
    atStart: nav.scrollLeft < 1,
    atEnd: nav.scrollLeft > nav.scrollWidth - nav.clientWidth - 1,
    wide: [...wide, ...badScrollers],
    wrapped,
    scrollY: window.scrollY,
    maxScrollY: document.documentElement.scrollHeight - window.innerHeight,
  };
}

// [how a pane is opened, the opening]
const WAYS = [
  ['tab', (page, key) => page.click(`.tab[data-tab="${key}"]`)],
  ['fragment', (page, key) => page.evaluate((k) => new Promise((resolve) => {
    window.addEventListener('hashchange', resolve, { once: true });
    location.hash = `#${k}`;
  }), key)],
  ['CU.open', (page, key) => page.evaluate((k) => window.CU.open(k), key)],
];

for (const font of FONTS) {
  test(`widths from 320 to 1920px, ${font || 'this machine\'s font'}`, async () => {
    const view = await session.open({ width: 1280, height: 700 });
    const { page } = view;
    if (font) assert.equal(await forceFont(page, font), true, `${font} is installed`);
    try {
      for (const width of WIDTHS) {
        await page.setViewportSize({ width, height: 700 });
        for (const [way, open] of WAYS) {
          for (const key of [...KEYS].reverse()) {
            // The page scrolled down a little first: opening by fragment or hook
            // must not move it (a tab click goes to the top by design).
            await page.evaluate(() => window.scrollTo(0, 40));
            const before = await page.evaluate(() => window.scrollY);
            await open(page, key);
            const m = await page.evaluate(measure);
            const at = `${key} by ${way} at ${width}px`;
            assert.equal(m.w, width);
            assert.equal(m.on && m.on[0], key, at);
            const [, b] = m.on;
            assert.ok(b.l >= -0.5 && b.r <= width + 0.5, `marked tab inside the window, ${at}: ${JSON.stringify(b)}`);
            assert.ok(b.l >= m.navBox.l - 0.5 && b.r <= m.navBox.r + 0.5, `marked tab inside the row, ${at}`);
            // (A shorter pane may pull the page up by its own height.)
            if (way !== 'tab') assert.equal(m.scrollY, Math.min(before, m.maxScrollY), `the page did not scroll, ${at}`);
            if (width >= 768) {
              assert.equal(m.navScrolls, false, `the tab row does not scroll, ${at}`);
              for (const [k, t] of m.tabs) assert.ok(t.l >= -0.5 && t.r <= width + 0.5, `tab ${k} inside, ${at}`);
            }
            // The fade shows exactly at the ends with more to scroll.
            assert.deepEqual(m.cue, [!m.atStart, !m.atEnd], `edge cue, ${at}`);
            assert.deepEqual(m.wrapped, [], `values on one line, ${at}`);
            assert.deepEqual(m.wide, [], `nothing wider than the window, ${at}`);
          }
        }
        // Below 768px the row scrolls, with its cue kept up to date by hand too.
        if (width < 768) {
          const cues = await page.evaluate(async () => {
            const nav = document.querySelector('nav.tabs');
            const seen = [];
            for (const x of [0, 40, 1e4]) {
              nav.scrollLeft = x;
              await new Promise((resolve) => { nav.addEventListener('scroll', resolve, { once: true }); setTimeout(resolve, 200); });
              seen.push([nav.classList.contains('fl'), nav.classList.contains('fr')]);
            }
            return seen;
          });
          assert.deepEqual(cues, [[false, true], [true, true], [true, false]], `cue on scrolling at ${width}px`);
        }
      }
    } finally {
      await view.close();
    }
  });
}

test('the edge cue is there from the first frame after load, before any pane is opened', async () => {
  for (const [width, cue] of [[390, [false, true]], [1280, [false, false]]]) {
    const view = await session.open({ width, height: 700 });
    try {
      const seen = await view.page.evaluate(() => new Promise((resolve) => {
        const nav = document.querySelector('nav.tabs');
        requestAnimationFrame(() => requestAnimationFrame(() => resolve([nav.classList.contains('fl'), nav.classList.contains('fr')])));
      }));
      assert.deepEqual(seen, cue, `cue at ${width}px`);
    } finally {
      await view.close();
    }
  }
});

// [what, pane, [field, text] typed in order]: long input and long answers, which
// must break inside their own box rather than widen the pane or the page.
const DIGITS = '1234567890'.repeat(4);
const LONG = [
  ['a 500-character expression', 'calc',
    [['#xIn', '(12.11 + 18.0) \u00d7 1.013 \u2212 '.repeat(20) + '4.56']]],
  ['a very long answer and step values', 'calc', [['#xIn', `${DIGITS}.5 + 1.5 \u00d7 3.000000000000000000000001`]]],
  ['a long exact answer to 15 figures', 'calc', [['#xIn', `${DIGITS}# \u00d7 ${DIGITS}#`]]],
  ['an error quoting a long expression', 'calc', [['#xIn', `${DIGITS}${DIGITS} +`]]],
  ['the calculator\'s long raw answer', 'calc', [['#aIn', `${DIGITS}.123`], ['#bIn', `${DIGITS}.5`]]],
  ['a long count', 'sf', [['#sfIn', `1.${DIGITS}${DIGITS}${DIGITS}`]]],
  ['a long rounding', 'sf', [['#rIn', `${DIGITS}${DIGITS}`]]],
  ['a long conversion', 'units', [['#uv', `${DIGITS}.${DIGITS}`]]],
];

test('long expressions and answers do not widen the page at 320 and 390px', async () => {
  for (const width of [320, 390]) {
    const view = await session.open({ width, height: 700 });
    const { page } = view;
    try {
      for (const [what, key, typed] of LONG) {
        await page.evaluate((k) => window.CU.open(k), key);
        for (const [field, text] of typed) await page.fill(field, text);
        const m = await page.evaluate(measure);
        const at = `${what} at ${width}px`;
        assert.deepEqual(m.wide, [], `nothing wider than the window, ${at}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, `page width, ${at}`);
      }
      // The long answer did show, whole: its digits are all there.
      await page.evaluate(() => window.CU.open('calc'));
      await page.fill('#xIn', `${DIGITS}.5 + 1.5`);
      assert.equal(await page.textContent('#xOut .res'), `${DIGITS.slice(0, -1)}2.0`);
    } finally {
      await view.close();
    }
  }
});

// Run in the page: the constants table's wrapper scrolled to its right end, and
// for each row whether its name cell lies whole inside the wrapper's view and is
// what shows at its centre (over the cells that scrolled beneath it), with its
// background and the box's.
function namesAtRightEnd() {
  const wrap = document.getElementById('cT').parentElement;
  wrap.scrollLeft = wrap.scrollWidth;
  const v = wrap.getBoundingClientRect();
  const rows = [...document.getElementById('cT').rows].map((r) => {
    const cell = r.cells[0];
    const b = cell.getBoundingClientRect();
    const top = document.elementFromPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    return [cell.textContent, b.left >= v.left - 0.5 && b.right <= v.right + 0.5 && cell.contains(top),
      getComputedStyle(cell).backgroundColor];
  });
  const bg = (sel) => getComputedStyle(document.querySelector(sel)).backgroundColor;
  return { scrolled: wrap.scrollLeft, room: wrap.scrollWidth - wrap.clientWidth, rows,
    box: bg('#pane-const .sec'), head: bg('#cT th:nth-child(2)') };
}

test('the constants table keeps the names in view when scrolled to its right end, light and dark', async () => {
  for (const scheme of ['light', 'dark']) {
    for (const width of [320, 390]) {
      // Tall enough for every row to show at once.
      const view = await session.open({ width, height: 2400 });
      const { page } = view;
      try {
        await page.emulateMedia({ colorScheme: scheme });
        const at = `${scheme}, ${width}px`;
        const m = await page.evaluate(namesAtRightEnd);
        assert.ok(m.room > 100 && m.scrolled >= m.room - 1, `the table scrolled to its end, ${at}: ${m.scrolled} of ${m.room}`);
        assert.equal(m.rows.length, 19, at);
        // Each name in view and on top, on an opaque ground: the box's in the
        // body, the header row's in the header.
        m.rows.forEach(([name, shows, bg], i) => {
          assert.equal(shows, true, `${name} in view, ${at}`);
          assert.equal(bg, i === 0 ? m.head : m.box, `${name}'s background, ${at}`);
        });
        assert.doesNotMatch(m.box, /rgba/, `an opaque box, ${at}`);
      } finally {
        await view.close();
      }
    }
  }
});

test('in dark colours the drop-downs in the tools\' rows have the text fields\' colours', async () => {
  const view = await session.open({ width: 390, hash: '#calc' });
  const { page } = view;
  try {
    await page.emulateMedia({ colorScheme: 'dark' });
    const looks = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.ctl select, .ctl input')]
      .map((e) => [e.id, [getComputedStyle(e).backgroundColor, getComputedStyle(e).color]])));
    // [drop-down, text field in the same row]
    for (const [select, field] of [['op', 'aIn'], ['uc', 'uv'], ['uf', 'uv'], ['ut', 'uv']]) {
      assert.deepEqual(looks[select], looks[field], `#${select} as #${field}`);
    }
    assert.equal(new Set(['sfIn', 'rIn', 'aIn', 'bIn', 'xIn', 'uv'].map((id) => String(looks[id]))).size, 1,
      'the text fields alike');
  } finally {
    await view.close();
  }
});
