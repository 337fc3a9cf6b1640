// The style sheet: computed styles of the page's own elements and of a fixture
// holding every class the panes use, at narrow, middle and wide window widths
// (the edges of both width rules included), the header's layout, and the hover
// states.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const rgb = (hex) => {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
};
const INK = rgb('#1d2330');
const MUT = rgb('#5d6778');
const LINE = rgb('#e3e7ee');
const BG = rgb('#f7f8fb');
const PRI = rgb('#1f4fd1');
const PRI2 = rgb('#e8eefc');
const WHITE = rgb('#ffffff');
const NONE = 'rgba(0, 0, 0, 0)';
const FONT = 'Inter, "Segoe UI", system-ui, -apple-system, Roboto, Arial, sans-serif';

const border = (side, color, width = '1px') => ({
  [`border-${side}-width`]: width, [`border-${side}-style`]: 'solid', [`border-${side}-color`]: color,
});
const box = (color) => ({ ...border('top', color), ...border('right', color), ...border('bottom', color),
  ...border('left', color) });
const noBorder = { 'border-top-style': 'none', 'border-left-style': 'none', 'border-top-width': '0px' };
const pad = (t, r = t, b = t, l = r) => ({ 'padding-top': t, 'padding-right': r, 'padding-bottom': b,
  'padding-left': l });
const margin = (t, r = t, b = t, l = r) => ({ 'margin-top': t, 'margin-right': r, 'margin-bottom': b,
  'margin-left': l });
const radius = (r) => ({ 'border-top-left-radius': r, 'border-bottom-right-radius': r });
const flex = (gap, wrap, align) => ({ display: 'flex', 'flex-direction': 'row', 'row-gap': gap,
  'column-gap': gap, 'flex-wrap': wrap, ...(align ? { 'align-items': align } : {}) });

// Elements with every class the panes use; hover targets sit in the open pane.
const FIXTURE = `<div class="sec" id="shellFx">
<div class="ptitle"><h2>Title row</h2><button class="btn" id="fxBtn">Plain</button></div>
<h3 id="fxH3">Sub</h3><h3 class="qq" id="fxQq">Question</h3>
<div class="ctl"><select id="fxSel"><option>one</option></select><input id="fxIn">
<input id="sfIn"><input id="rIn"><input id="aIn"><input id="bIn"><input id="uv" type="number"></div>
<div class="ex"><button id="fxEx">1.20</button></div>
<ul class="steps"><li id="fxLi">step</li></ul>
<table class="kvt"><tr><th id="fxTh">h</th><td id="fxTd">d</td></tr></table>
<table id="fxTable"><tr><td>t</td></tr></table>
<p id="fxP">x<sup id="fxSup">2</sup> <span class="pill2" id="fxPill">exact</span> <span class="mono" id="fxMono">m</span></p>
<p class="res" id="fxRes">3</p><p class="err" id="fxErr">e</p><p class="muted small" id="fxNote">n</p>
<div class="qopts" id="fxOpts"><button class="qo" id="fxQo">a</button><button class="qo" id="fxQoOff" disabled>b</button>
<button class="qo ok" id="fxOk" disabled>c</button><button class="qo bad" id="fxBad" disabled>d</button></div>
<span class="okt" id="fxOkt">ok</span><span class="badt" id="fxBadt">no</span>
</div>`;

// [selector, properties] that hold at every width.
const BASE = [
  [':root', { 'font-family': FONT, '--ink': '#1d2330', '--mut': '#5d6778', '--line': '#e3e7ee',
    '--bg': '#f7f8fb', '--pri': '#1f4fd1', '--pri2': '#e8eefc' }],
  ['body', { ...margin('0px'), 'background-color': BG, color: INK, 'font-size': '15px',
    'line-height': '22.5px', 'overflow-x': 'hidden', 'box-sizing': 'border-box' }],
  ['#fxIn', { 'box-sizing': 'border-box' }],
  ['#fxSup', { 'font-size': '10.5px', 'line-height': '0px' }],
  ['#fxTable', { 'border-collapse': 'collapse' }],
  ['#fxNote', { color: MUT, 'font-size': '12.5px' }],
  ['#fxErr', { color: rgb('#b3261e') }],
  ['#fxMono', { 'font-family': 'ui-monospace, Consolas, monospace', 'font-size': '14px' }],
  ['header.top', { 'background-color': WHITE, ...border('bottom', LINE), position: 'sticky', top: '0px',
    'z-index': '20' }],
  ['.hwrap', { 'max-width': '1400px', display: 'flex', 'align-items': 'center' }],
  ['.hwrap h1', { ...margin('0px'), 'font-weight': '700' }],
  ['.hwrap h1 span', { color: MUT, 'font-weight': '500' }],
  ['nav.tabs', { display: 'flex', 'column-gap': '4px', 'flex-wrap': 'nowrap', 'overflow-x': 'auto' }],
  ['.tab[data-tab="units"]', { ...noBorder, 'background-color': NONE, ...radius('8px'), 'font-family': FONT,
    'font-size': '14px', 'font-weight': '400', color: MUT, cursor: 'pointer', 'white-space': 'nowrap' }],
  ['.tab.on', { 'background-color': PRI2, color: PRI, 'font-weight': '600', 'font-size': '14px' }],
  ['.dl', { position: 'relative' }],
  ['#dlBtn', { ...box(PRI), 'background-color': PRI, color: WHITE, ...radius('8px'), ...pad('7px', '12px'),
    'font-family': FONT, 'font-size': '13.5px', cursor: 'pointer' }],
  ['#fxBtn', { ...box(LINE), 'background-color': WHITE, color: INK, ...radius('8px'), ...pad('7px', '12px'),
    'font-family': FONT, 'font-size': '13.5px', cursor: 'pointer' }],
  ['#dlMenu', { position: 'absolute', right: '0px', 'background-color': WHITE, ...box(LINE), ...radius('10px'),
    'box-shadow': 'rgba(20, 30, 60, 0.12) 0px 10px 30px 0px', ...pad('6px'), 'z-index': '30',
    'min-width': '270px', display: 'block' }],
  ['#dlOffline', { display: 'block', 'text-align': 'left', ...noBorder, 'background-color': NONE,
    ...pad('8px', '10px'), ...radius('6px'), 'font-family': FONT, 'font-size': '13.5px', cursor: 'pointer' }],
  ['main', { 'max-width': '1400px' }],
  ['.sec', { 'background-color': WHITE, ...box(LINE), ...radius('12px'),
    'margin-bottom': '14px', 'margin-top': '0px', 'overflow-x': 'auto' }],
  ['#shellFx h2', { 'font-size': '19px', ...margin('0px', '0px', '10px') }],
  ['#pane-quiz .ptitle h2', { 'font-size': '19px', ...margin('0px', '0px', '10px') }],
  ['#pane-sci h3', { 'font-size': '16px', ...margin('12px', '0px', '6px'), color: PRI }],
  ['#fxQq', { 'font-size': '16px', ...margin('12px', '0px', '6px'), color: PRI }],
  ['#shellFx .ptitle', { ...flex('10px', 'wrap', 'center'), 'justify-content': 'space-between' }],
  ['#shellFx .ctl', { ...flex('10px', 'wrap', 'center'), ...margin('6px', '0px', '10px') }],
  ['#fxSel', { ...pad('7px', '10px'), ...box(LINE), ...radius('8px'), 'font-family': FONT, 'font-size': '15px',
    'max-width': '100%' }],
  ['#fxIn', { ...pad('7px', '10px'), ...box(LINE), ...radius('8px'), 'font-family': FONT, 'font-size': '15px' }],
  ...['sfIn', 'rIn', 'aIn', 'bIn', 'uv'].map((id) => [`#shellFx #${id}`, { width: '180px', 'font-size': '17px',
    'font-family': FONT, ...pad('7px', '10px') }]),
  ['#shellFx .ex', { ...flex('6px', 'wrap'), ...margin('8px', '0px') }],
  ['#fxEx', { ...box(LINE), 'background-color': WHITE, ...radius('14px'), ...pad('3px', '10px'),
    cursor: 'pointer', 'font-family': FONT, 'font-size': '13px' }],
  ['#fxLi', margin('4px', '0px')],
  ['#shellFx .kvt', { 'border-collapse': 'collapse', 'font-size': '14px' }],
  ['#fxTd', { ...border('bottom', LINE), ...pad('7px', '10px'), 'text-align': 'left', 'vertical-align': 'top',
    'font-weight': '400', 'background-color': NONE }],
  ['#fxTh', { ...border('bottom', LINE), ...pad('7px', '10px'), 'text-align': 'left', 'vertical-align': 'top',
    'font-weight': '600', 'background-color': BG }],
  ['#fxPill', { display: 'inline-block', ...pad('1px', '6px'), ...radius('8px'), 'font-size': '11px',
    'font-weight': '600', 'background-color': rgb('#e3f6e8'), color: rgb('#1e7a43') }],
  ['#fxRes', { 'font-size': '26px', 'font-weight': '700', ...margin('10px', '0px', '4px') }],
  ['#fxOpts', { display: 'grid', 'row-gap': '8px', 'column-gap': '8px', 'max-width': '560px' }],
  ['#fxQo', { 'text-align': 'left', ...pad('10px', '14px'), ...box(LINE), ...radius('10px'),
    'background-color': WHITE, cursor: 'pointer', 'font-family': FONT, 'font-size': '16px' }],
  ['#fxQoOff', { color: INK, cursor: 'default', ...box(LINE) }],
  ['#fxOk', { 'background-color': rgb('#e3f6e8'), ...box(rgb('#1e7a43')) }],
  ['#fxBad', { 'background-color': rgb('#fde8e6'), ...box(rgb('#b3261e')) }],
  ['#fxOkt', { color: rgb('#1e7a43') }],
  ['#fxBadt', { color: rgb('#b3261e') }],
  ['footer', { 'max-width': '1400px', ...pad('16px', '18px', '30px'), color: MUT, 'font-size': '12px',
    ...flex('12px', 'wrap'), 'justify-content': 'space-between', ...border('top', LINE) }],
  // An inline flex box; as an item of the footer's flex row it computes as 'flex'.
  // Fully opaque: at 0.75 the muted brand text fell to 3.2:1 against the page.
  ['.brand', { display: 'flex', 'align-items': 'center', 'column-gap': '6px', opacity: '1' }],
  ['.brand .mark', { 'font-weight': '700', 'letter-spacing': '0.44px', 'font-size': '11px',
    ...box(rgb('#b8c0cc')), ...radius('4px'), ...pad('0px', '4px') }],
  ['#pane-units', { display: 'none' }],
];

// What changes with the width: [test, selector, properties]. Below ONE_LINE the
// tab row takes its own line under title and Download (STACKED).
const NARROW = (w) => w <= 600;
const WIDE = (w) => w >= 1000;
const ONE_LINE = (w) => w >= 1340;
const STACKED = (w) => !ONE_LINE(w);
const BY_WIDTH = [
  [(w) => !NARROW(w), '.hwrap', { ...pad('6px', '18px'), 'row-gap': '16px', 'column-gap': '16px' }],
  [NARROW, '.hwrap', { ...pad('8px', '10px'), 'row-gap': '8px', 'column-gap': '8px', 'flex-wrap': 'wrap' }],
  [STACKED, '.hwrap', { 'flex-wrap': 'wrap' }],
  [ONE_LINE, '.hwrap', { 'flex-wrap': 'nowrap' }],
  [(w) => !NARROW(w), '.hwrap h1', { 'font-size': '19px', 'letter-spacing': '-0.19px' }],
  [NARROW, '.hwrap h1', { 'font-size': '16px', 'letter-spacing': '-0.16px' }],
  [(w) => !NARROW(w), '.hwrap h1 span', { display: 'inline' }],
  [NARROW, '.hwrap h1 span', { display: 'none' }],
  [(w) => !WIDE(w), '.hwrap h1', { 'flex-shrink': '1', 'white-space': 'normal' }],
  [WIDE, '.hwrap h1', { 'flex-shrink': '0', 'white-space': 'nowrap' }],
  [ONE_LINE, 'nav.tabs', { order: '0' }],
  [STACKED, 'nav.tabs', { order: '3', ...margin('0px') }],
  [STACKED, 'nav.tabs', { 'flex-grow': '0' }],
  [ONE_LINE, 'nav.tabs', { 'flex-grow': '1', 'flex-shrink': '1', 'flex-basis': '0%', 'min-width': '0px' }],
  [(w) => w >= 860, '.tab', pad('8px', '12px')],
  [(w) => !NARROW(w) && w < 860, '.tab', pad('8px', '6px')],
  [NARROW, '.tab', pad('6px', '10px')],
  [(w) => !NARROW(w), 'main', pad('8px', '14px', '40px')],
  [NARROW, 'main', pad('10px')],
  // Narrow boxes keep less padding at the sides, so the tables fit from 320px.
  [(w) => !NARROW(w), '.sec', pad('16px', '20px')],
  [NARROW, '.sec', pad('16px', '12px')],
  [(w) => !WIDE(w), '#dlBtn', { 'white-space': 'normal' }],
  [WIDE, '#dlBtn', { 'white-space': 'nowrap' }],
];

// Geometry of the header row at the current width.
function headerBoxes() {
  const r = (el) => { const b = el.getBoundingClientRect(); return { l: b.left, r: b.right, t: b.top, b: b.bottom, h: b.height }; };
  const hw = document.querySelector('.hwrap');
  const cs = getComputedStyle(hw);
  const nav = document.querySelector('nav.tabs');
  return {
    wrap: r(hw), padL: parseFloat(cs.paddingLeft), padR: parseFloat(cs.paddingRight),
    h1: r(document.querySelector('.hwrap h1')), nav: r(nav), dl: r(document.querySelector('.dl')),
    navScroll: nav.scrollWidth > nav.clientWidth + 1,
    tabTops: [...document.querySelectorAll('.tab')].map((t) => t.getBoundingClientRect().top),
    h1Lines: Math.round(document.querySelector('.hwrap h1').getBoundingClientRect().height
      / parseFloat(getComputedStyle(document.querySelector('.hwrap h1')).lineHeight || '1')),
    pageScrollX: document.documentElement.scrollWidth > window.innerWidth,
  };
}

const session = useBrowser({
  view: { width: 1280, height: 800 },
  ready: (view) => view.page.evaluate((html) => {
    document.querySelector('main').insertAdjacentHTML('afterbegin', html);
  }, FIXTURE),
});

async function computed(selectorProps) {
  return session.view.page.evaluate((list) => list.map(([sel, props]) => {
    const el = document.querySelector(sel);
    if (!el) return [sel, null];
    const cs = getComputedStyle(el);
    return [sel, Object.fromEntries(Object.keys(props).map((p) => [p, cs.getPropertyValue(p).trim()]))];
  }), selectorProps);
}

test('computed styles at every width, the edges of the width rules included', async () => {
  await session.view.page.evaluate(() => { document.getElementById('dlMenu').hidden = false; });
  for (const width of [390, 600, 601, 800, 859, 860, 999, 1000, 1280, 1339, 1340]) {
    await session.view.page.setViewportSize({ width, height: 800 });
    const want = [...BASE, ...BY_WIDTH.filter(([applies]) => applies(width)).map(([, s, p]) => [s, p])];
    const got = await computed(want);
    want.forEach(([sel, props], i) => {
      assert.deepEqual(got[i], [sel, props], `${sel} at ${width}px`);
    });
  }
  await session.view.page.evaluate(() => { document.getElementById('dlMenu').hidden = true; });
  const [closed] = await computed([['#dlMenu', { display: 'none' }]]);
  assert.deepEqual(closed[1], { display: 'none' });
});

test('header layout: one line when wide, tab row below otherwise and scrolling when narrow, tabs never wrap', async () => {
  for (const width of [320, 390, 600, 601, 768, 800, 999, 1000, 1280, 1339, 1340, 1600]) {
    await session.view.page.setViewportSize({ width, height: 800 });
    const g = await session.view.page.evaluate(headerBoxes);
    const at = `at ${width}px`;
    const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1, `${what} ${at}: ${a} vs ${b}`);
    assert.equal(new Set(g.tabTops).size, 1, `the tabs sit on one line ${at}`);
    assert.equal(g.pageScrollX, false, `nothing sticks out sideways ${at}`);
    // Centred, at most 1400px wide.
    near(g.wrap.r - g.wrap.l, Math.min(width, 1400), 'header width');
    near(g.wrap.l, Math.max(0, (width - 1400) / 2), 'header left');
    const contentL = g.wrap.l + g.padL;
    const contentR = g.wrap.r - g.padR;
    assert.ok(g.nav.r <= contentR + 0.5 && g.nav.l >= contentL - 0.5, `tab row inside the header ${at}`);
    if (width <= 600) {
      // Title and Download on the first line, the tab row below at full width.
      assert.ok(g.nav.t >= g.dl.b && g.nav.t >= g.h1.b, `tab row below ${at}`);
      near(g.nav.l, contentL, 'tab row left');
      near(g.nav.r, contentR, 'tab row right');
      assert.ok(g.dl.t < g.h1.b && g.dl.b > g.h1.t, `Download beside the title ${at}`);
      assert.equal(g.navScroll, true, `the tab row scrolls sideways ${at}`);
    } else if (width >= 1340) {
      // Title, tabs and Download on one line; the tabs take the free width.
      const mid = (x) => (x.t + x.b) / 2;
      near(mid(g.nav), mid(g.h1), 'tabs and title centre');
      near(mid(g.dl), mid(g.h1), 'Download and title centre');
      assert.equal(g.h1Lines, 1, `the title stays on one line ${at}`);
      near(g.h1.l, contentL, 'title left');
      near(g.nav.l, g.h1.r + 16, 'tabs after the title');
      near(g.dl.l, g.nav.r + 16, 'Download after the tabs');
      near(g.dl.r, contentR, 'Download at the right end');
    } else {
      // Two lines: title and Download, then the whole tab row, which does not
      // scroll from 768px on.
      assert.ok(g.nav.t >= g.dl.b && g.nav.t >= g.h1.b, `tab row below ${at}`);
      near(g.nav.l, contentL, 'tab row left');
      near(g.nav.r, contentR, 'tab row right');
      assert.ok(g.dl.t < g.h1.b && g.dl.b > g.h1.t, `Download beside the title ${at}`);
      assert.equal(g.h1Lines, 1, `the title stays on one line ${at}`);
      if (width >= 768) assert.equal(g.navScroll, false, `all tabs show ${at}`);
    }
    // Download always ends its line at the right, so its open menu, aligned to
    // the button's right edge, stays inside the window.
    near(g.dl.r, contentR, 'Download at the right end');
    const m = await session.view.page.evaluate(() => {
      const menu = document.getElementById('dlMenu');
      menu.hidden = false;
      const b = menu.getBoundingClientRect();
      menu.hidden = true;
      return { l: b.left, r: b.right };
    });
    assert.ok(m.l >= 0 && m.r <= width, `open menu inside the window ${at}: ${m.l}..${m.r}`);
  }
});

test('hover states: tabs, buttons, menu entry, quiz options', async () => {
  await session.view.page.setViewportSize({ width: 1280, height: 800 });
  // [element to hover, properties while hovered]
  const cases = [
    ['.tab.on', { 'background-color': PRI2, color: PRI }],
    ['.tab[data-tab="units"]', { 'background-color': BG, color: MUT }],
    ['#dlBtn', { 'background-color': PRI, ...box(PRI), color: WHITE }],
    ['#fxBtn', { 'background-color': WHITE, ...box(rgb('#c5ccd8')) }],
    ['#dlOffline', { 'background-color': BG }],
    ['#fxQo', { ...box(PRI), 'background-color': WHITE }],
    ['#fxQoOff', { ...box(LINE), color: INK, cursor: 'default' }],
    ['#fxOk', { ...box(rgb('#1e7a43')), 'background-color': rgb('#e3f6e8') }],
    ['#fxEx', { ...box(LINE), 'background-color': WHITE }],
  ];
  for (const [sel, props] of cases) {
    const inMenu = sel === '#dlOffline';
    if (inMenu) await session.view.page.click('#dlBtn');
    await session.view.page.hover(sel);
    const [got] = await computed([[sel, props]]);
    assert.deepEqual(got, [sel, props], `${sel} hovered`);
    if (inMenu) await session.view.page.click('h1');
  }
  // Hovering elsewhere gives the tabs back their resting look.
  await session.view.page.mouse.move(5, 790);
  const [rest] = await computed([['.tab[data-tab="units"]', { 'background-color': NONE }]]);
  assert.deepEqual(rest[1], { 'background-color': NONE });
});
