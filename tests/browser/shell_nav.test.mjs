// Pane switching: the fragment at load and on change, tab clicks, the Download
// menu, and the script hook CU.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, PAGE_URL } from './harness.mjs';

const KEYS = ['const', 'units', 'sf', 'calc', 'sci', 'quiz'];

// Which panes show, which tabs are marked, the fragment, whether the menu is hidden.
function paneState() {
  return {
    open: [...document.querySelectorAll('.pane')].filter((p) => !p.hidden).map((p) => p.id),
    on: [...document.querySelectorAll('.tab.on')].map((t) => t.dataset.tab),
    href: location.href,
    menuHidden: document.getElementById('dlMenu').hidden,
  };
}
const shows = (key) => ({ open: [`pane-${key}`], on: [key] });
const pick = ({ open, on }) => ({ open, on });

const session = useBrowser();

// Opens the page with paneState() available to the page-side snippets below,
// in this document and in every one loaded later in the same tab.
function openWithState(options) {
  return session.open({ ...options, scripts: [`window.paneState = ${paneState};`] });
}

// [fragment in the address at load, pane that opens]
const AT_LOAD = [
  ['', 'const'],
  ...KEYS.map((k) => [`#${k}`, k]),
  ['#%73ci', 'sci'],
  ['#%63%61%6C%63', 'calc'],
  ['#Quiz', 'const'],
  ['#pane-sf', 'const'],
  ['#nothing', 'const'],
  ['#', 'const'],
  ['#%E0%A4%A', 'const'],
  ['#%', 'const'],
  ['#units%20select', 'const'],
  ['#[', 'const'],
  ['#sf%20', 'const'],
  ['#%2573ci', 'const'],
  ['#"]', 'const'],
  ["#sf'],[id='pane-calc", 'const'],
  ['#*', 'const'],
  ['#sf,#pane-calc', 'const'],
];

test('the fragment at load opens its pane; anything else leaves Constants open', async () => {
  const view = await openWithState({ width: 1000 });
  try {
    for (const [hash, key] of AT_LOAD) {
      await view.page.goto('about:blank');
      await view.page.goto(PAGE_URL + hash);
      const s = await view.page.evaluate(paneState);
      assert.deepEqual(pick(s), shows(key), `at load with "${hash}"`);
      // The address is left as it was typed, and the menu is closed.
      assert.equal(s.href, new URL(PAGE_URL + hash).href, `address kept for "${hash}"`);
      assert.equal(s.menuHidden, true);
      // Whatever the fragment, the start-up finished: the menu and the hook work.
      const other = key === 'sf' ? 'calc' : 'sf';
      const works = await view.page.evaluate((k) => {
        const menu = document.getElementById('dlMenu');
        document.getElementById('dlBtn').click();
        const opened = !menu.hidden;
        document.querySelector('h1').click();
        window.CU.open(k);
        return { opened, closed: menu.hidden, s: paneState() };
      }, other);
      assert.deepEqual([works.opened, works.closed], [true, true], `menu after "${hash}"`);
      assert.deepEqual(pick(works.s), shows(other), `CU.open after "${hash}"`);
    }
  } finally {
    await view.close();
  }
});

// [fragment the address changes to, pane open afterwards]: each step starts
// where the previous one left off.
const ON_CHANGE = [
  ['#sf', 'sf'],
  ['#nothing', 'sf'],
  ['#%73ci', 'sci'],
  ['#Quiz', 'sci'],
  ['#pane-sf', 'sci'],
  ['#', 'sci'],
  ['#calc', 'calc'],
  ['#%E0%A4%A', 'calc'],
  ['#units%20select', 'calc'],
  ['#[', 'calc'],
  ['#units', 'units'],
  ['#"]', 'units'],
  ['#quiz', 'quiz'],
  ['#const', 'const'],
];

test('a changed fragment opens its pane; back and forward follow it', async () => {
  const view = await openWithState();
  // Sets the fragment and resolves once the hashchange has been handled.
  const goHash = (hash) => view.page.evaluate((h) => new Promise((resolve) => {
    window.addEventListener('hashchange', () => resolve(paneState()), { once: true });
    location.hash = h;
  }), hash);
  try {
    for (const [hash, key] of ON_CHANGE) {
      const s = await goHash(hash);
      assert.deepEqual(pick(s), shows(key), `after changing to "${hash}"`);
      assert.equal(s.href, new URL(PAGE_URL + hash).href, `fragment "${hash}" left as it is`);
    }
    // Back and forward travel between fragments fires hashchange too.
    await goHash('#sf');
    await goHash('#calc');
    const back = await view.page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', () => resolve(paneState()), { once: true });
      history.back();
    }));
    assert.deepEqual(pick(back), shows('sf'));
    const fwd = await view.page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', () => resolve(paneState()), { once: true });
      history.forward();
    }));
    assert.deepEqual(pick(fwd), shows('calc'));
    // A fragment typed into the address bar of the open page.
    await view.page.goto(PAGE_URL + '#units');
    assert.deepEqual(pick(await view.page.evaluate(paneState)), shows('units'));
  } finally {
    await view.close();
  }
});

test('tab clicks: pane and fragment, no history entry, no hashchange, scroll to the top at once', async () => {
  const view = await openWithState({ width: 1280, height: 600 });
  const { page } = view;
  try {
    // Room to scroll both ways, and a count of hashchange events.
    await page.evaluate(() => {
      const big = document.createElement('div');
      big.style.cssText = 'width:4000px;height:6000px';
      document.querySelector('main').appendChild(big);
      window.shellHashChanges = 0;
      window.addEventListener('hashchange', () => { window.shellHashChanges += 1; });
    });
    const startLength = await page.evaluate(() => history.length);
    // Real mouse clicks, the active tab included (clicked twice in a row).
    for (const key of ['units', 'sf', 'calc', 'sci', 'quiz', 'const', 'const', 'units', 'units']) {
      await page.click(`.tab[data-tab="${key}"]`);
      const s = await page.evaluate(paneState);
      assert.deepEqual(pick(s), shows(key), `after clicking ${key}`);
      assert.equal(s.href, `${PAGE_URL}#${key}`);
    }
    // The scroll: vertical to 0 within the click, horizontal kept.
    for (const key of KEYS) {
      const r = await page.evaluate((k) => {
        window.scrollTo(37, 1500);
        const beforeClick = [window.scrollX, window.scrollY];
        document.querySelector(`.tab[data-tab="${k}"]`).click();
        return { beforeClick, afterClick: [window.scrollX, window.scrollY], s: paneState() };
      }, key);
      assert.deepEqual(r.beforeClick, [37, 1500], 'the test page can scroll');
      assert.deepEqual(r.afterClick, [37, 0], `scroll after clicking ${key}`);
      assert.deepEqual(pick(r.s), shows(key));
    }
    assert.equal(await page.evaluate(() => history.length), startLength, 'no new history entry');
    // Any hashchange queued by the clicks would be handled before this one.
    const changes = await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', () => resolve(window.shellHashChanges), { once: true });
      location.hash = '#sf';
    }));
    assert.equal(changes, 1, 'only the fragment set by hand fired hashchange');
  } finally {
    await view.close();
  }
});

test('Download menu: toggles on its button, closes on any click reaching the document', async () => {
  const view = await openWithState({ width: 1280 });
  const { page } = view;
  const menuHidden = () => page.evaluate(() => document.getElementById('dlMenu').hidden);
  const docClicks = () => page.evaluate(() => window.shellDocClicks);
  try {
    await page.evaluate(() => {
      window.shellDocClicks = 0;
      document.addEventListener('click', () => { window.shellDocClicks += 1; });
    });
    await page.click('#dlBtn');
    assert.equal(await menuHidden(), false, 'first click opens');
    await page.click('#dlBtn');
    assert.equal(await menuHidden(), true, 'second click closes');
    assert.equal(await docClicks(), 0, 'the button click does not reach the document');

    // Open, then click somewhere else: [what, how to click it]
    const elsewhere = [
      ['the title', () => page.click('h1')],
      ['the menu box itself', () => page.click('#dlMenu', { position: { x: 2, y: 2 } })],
      ['the page background', () => page.mouse.click(640, 500)],
      ['the footer', () => page.click('footer span')],
      ['a tab', () => page.click('.tab[data-tab="sci"]')],
    ];
    for (const [what, click] of elsewhere) {
      await page.click('#dlBtn');
      assert.equal(await menuHidden(), false);
      await click();
      assert.equal(await menuHidden(), true, `a click on ${what} closes the menu`);
    }
    assert.equal(await docClicks(), elsewhere.length);
    assert.deepEqual(pick(await page.evaluate(paneState)), shows('sci'), 'the tab click still switched panes');

    // Open, the menu sits just under the button, right edges aligned, above the page.
    await page.click('#dlBtn');
    const g = await page.evaluate(() => {
      const dl = document.querySelector('.dl').getBoundingClientRect();
      const btn = document.getElementById('dlBtn').getBoundingClientRect();
      const m = document.getElementById('dlMenu').getBoundingClientRect();
      const hit = document.elementFromPoint(m.left + m.width / 2, m.bottom - 8);
      return { dl: [dl.top, dl.height, dl.right], btnRight: btn.right, m: [m.top, m.right, m.width],
        onTop: document.getElementById('dlMenu').contains(hit) };
    });
    assert.ok(Math.abs(g.m[0] - (g.dl[0] + 1.1 * g.dl[1])) < 1, `menu top ${g.m[0]} vs ${JSON.stringify(g.dl)}`);
    assert.ok(Math.abs(g.m[1] - g.btnRight) < 0.5 && Math.abs(g.m[1] - g.dl[2]) < 0.5, 'right edges aligned');
    assert.ok(g.m[2] >= 270, 'at least 270px wide');
    assert.equal(g.onTop, true, 'the menu lies above the pane under it');
  } finally {
    await view.close();
  }
});

test('CU: exact shape, and open with good and bogus keys', async () => {
  const view = await openWithState();
  const { page } = view;
  try {
    const shape = await page.evaluate(() => {
      const cu = window.CU;
      const d = Object.getOwnPropertyDescriptor(window, 'CU');
      return {
        keys: Reflect.ownKeys(cu),
        proto: Object.getPrototypeOf(cu) === Object.prototype,
        tKeys: Reflect.ownKeys(cu._t),
        tProto: Object.getPrototypeOf(cu._t) === Object.prototype,
        members: Object.entries(cu._t).map(([k, v]) => [k, Array.isArray(v) ? 'list' : typeof v,
          typeof v === 'function' ? v.name : null]),
        open: [typeof cu.open, cu.open.name, cu.open.length],
        expr: [typeof cu.expr, cu.expr.name, cu.expr.length],
        plainData: [...Object.values(Object.getOwnPropertyDescriptors(cu)),
          ...Object.values(Object.getOwnPropertyDescriptors(cu._t))]
          .every((x) => 'value' in x && x.enumerable && x.writable),
        global: [d.enumerable, 'value' in d],
      };
    });
    assert.deepEqual(shape.keys, ['_t', 'open', 'expr', 'readings', 'practice', 'judge']);
    assert.equal(shape.proto, true);
    assert.deepEqual(shape.tKeys, ['parseNum', 'sigfigs', 'roundSig', 'decimals', 'val', 'QG', 'tconv']);
    assert.equal(shape.tProto, true);
    assert.deepEqual(shape.members, [
      ['parseNum', 'function', 'parseNum'], ['sigfigs', 'function', 'sigfigs'],
      ['roundSig', 'function', 'roundSig'], ['decimals', 'function', 'decimals'], ['val', 'function', 'val'],
      ['QG', 'list', null], ['tconv', 'function', 'tconv'],
    ]);
    assert.deepEqual(shape.open, ['function', 'openTab', 1]);
    assert.deepEqual(shape.expr, ['function', 'exprEval', 1]);
    assert.equal(shape.plainData, true);
    assert.deepEqual(shape.global, [true, true]);

    // The hook's functions are the page's own: the counter shows the same count
    // and the same explanation lines for the same typed number.
    for (const typed of ['1.20', '0.004050', '1500', '6.02e23']) {
      await page.click('.tab[data-tab="sf"]');
      await page.fill('#sfIn', typed);
      const r = await page.evaluate((t) => {
        const c = window.CU._t.sigfigs(window.CU._t.parseNum(t));
        return { hook: [c.n, c.why], shown: [parseInt(document.querySelector('#sfOut .res').textContent, 10),
          [...document.querySelectorAll('#sfOut li')].map((li) => li.textContent)] };
      }, typed);
      assert.deepEqual(r.hook, r.shown, `"${typed}" through the hook and in the counter`);
    }

    const start = await page.evaluate(() => location.href);
    // [key given to CU.open, what shows]; open writes no fragment and returns nothing.
    const cases = [
      ['sci', shows('sci')], ['quiz', shows('quiz')], ['const', shows('const')],
      ['bogus', { open: [], on: [] }], ['', { open: [], on: [] }], ['pane-sf', { open: [], on: [] }],
      ['Sf', { open: [], on: [] }], ['units', shows('units')], [undefined, { open: [], on: [] }],
    ];
    for (const [key, want] of cases) {
      const r = await page.evaluate((k) => ({ ret: window.CU.open(k), s: paneState() }), key);
      assert.equal(r.ret, undefined);
      assert.deepEqual(pick(r.s), want, `CU.open(${JSON.stringify(key)})`);
      assert.equal(r.s.href, start, 'no fragment written');
    }
    // After a bogus key, a tab click restores a normal view ...
    await page.click('.tab[data-tab="calc"]');
    assert.deepEqual(pick(await page.evaluate(paneState)), shows('calc'));
    // ... and so does a valid fragment.
    await page.evaluate(() => window.CU.open('nope'));
    const s = await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', () => resolve(paneState()), { once: true });
      location.hash = '#sf';
    }));
    assert.deepEqual(pick(s), shows('sf'));
  } finally {
    await view.close();
  }
});

test('the first opening of the quiz pane starts a quiz; later openings keep it', async () => {
  const view = await openWithState();
  const { page } = view;
  const body = () => page.evaluate(() => document.getElementById('quizBody').innerHTML);
  // [how the pane is opened, the opening itself]
  const ways = [
    ['the fragment at load', () => page.goto(`${PAGE_URL}#quiz`)],
    ['a tab click', () => page.click('.tab[data-tab="quiz"]')],
    ['CU.open', () => page.evaluate(() => window.CU.open('quiz'))],
    ['a fragment change', () => page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', resolve, { once: true });
      location.hash = '#quiz';
    }))],
  ];
  try {
    for (const [how, openQuiz] of ways) {
      await page.goto('about:blank');
      if (how !== 'the fragment at load') {
        await page.goto(PAGE_URL);
        assert.equal(await body(), '', `no quiz before the pane opens (${how})`);
      }
      await openQuiz();
      assert.deepEqual(pick(await page.evaluate(paneState)), shows('quiz'), how);
      const first = await body();
      assert.notEqual(first, '', `opening by ${how} starts a quiz`);
      // Away and back by the same way: the same quiz, not a fresh draw.
      // (After the load case, the way back is a fragment change.)
      await page.click('.tab[data-tab="const"]');
      await (how === 'the fragment at load' ? ways[3][1]() : openQuiz());
      assert.deepEqual(pick(await page.evaluate(paneState)), shows('quiz'), `${how}, again`);
      assert.equal(await body(), first, `reopening by ${how} keeps the quiz`);
    }
  } finally {
    await view.close();
  }
});

// The tab row as screen readers and the keyboard see it: which tab is selected,
// which one Tab reaches, which has the focus, and which pane shows.
function tabState() {
  const tabs = [...document.querySelectorAll('.tab')];
  return {
    selected: tabs.filter((t) => t.getAttribute('aria-selected') === 'true').map((t) => t.dataset.tab),
    tabStop: tabs.filter((t) => t.tabIndex === 0).map((t) => t.dataset.tab),
    focus: document.activeElement.dataset.tab || document.activeElement.id || document.activeElement.tagName,
    open: [...document.querySelectorAll('.pane')].filter((p) => !p.hidden).map((p) => p.id),
  };
}
const tabShows = (key, focus = key) => ({ selected: [key], tabStop: [key], focus, open: [`pane-${key}`] });

// The keyboard tests below run where title, tabs and Download share one line, so
// Tab goes from the tab row on to Download. (Where the row wraps below Download,
// Download comes first: the header's order is tested over the widths in a11y.)
const ONE_LINE = 1440;

test('tabs by keyboard: arrows round the row, Home and End, each opening its pane', async () => {
  const view = await session.open({ width: ONE_LINE, scripts: [`window.tabState = ${tabState};`] });
  const { page } = view;
  try {
    await page.keyboard.press('Tab');
    assert.deepEqual(await page.evaluate(tabState), tabShows('const'));
    // [key pressed, tab focused, selected and open afterwards]
    const steps = [
      ['ArrowRight', 'units'], ['ArrowRight', 'sf'], ['ArrowLeft', 'units'], ['End', 'quiz'],
      ['ArrowRight', 'const'], ['ArrowLeft', 'quiz'], ['Home', 'const'], ['ArrowLeft', 'quiz'],
      ['ArrowLeft', 'sci'], ['ArrowUp', 'sci'], ['Control+ArrowRight', 'sci'], ['a', 'sci'],
    ];
    for (const [key, want] of steps) {
      await page.keyboard.press(key);
      assert.deepEqual(await page.evaluate(tabState), tabShows(want), `after ${key}`);
      assert.equal(await page.evaluate(() => location.hash), `#${want}`);
    }
    // The quiz opened on the way started a quiz without taking the focus.
    assert.notEqual(await page.evaluate(() => document.getElementById('quizBody').innerHTML), '');
    // Enter and Space on a focused tab, like a click; Tab leaves the row.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    assert.deepEqual(await page.evaluate(tabState), tabShows('quiz'));
    await page.keyboard.press('Tab');
    assert.equal((await page.evaluate(tabState)).focus, 'dlBtn');
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await page.evaluate(tabState), tabShows('quiz'));
  } finally {
    await view.close();
  }
});

test('the selected tab follows clicks, fragments and CU.open; a bogus key selects none', async () => {
  const view = await session.open({ width: 1280, scripts: [`window.tabState = ${tabState};`] });
  const { page } = view;
  const state = async () => { const s = await page.evaluate(tabState); delete s.focus; return s; };
  const want = (key) => { const s = tabShows(key); delete s.focus; return s; };
  try {
    await page.click('.tab[data-tab="calc"]');
    assert.deepEqual(await state(), want('calc'));
    await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('hashchange', resolve, { once: true });
      location.hash = '#sci';
    }));
    assert.deepEqual(await state(), want('sci'));
    await page.evaluate(() => window.CU.open('units'));
    assert.deepEqual(await state(), want('units'));
    // No pane for the key: nothing selected, the first tab keeps the row in the Tab order.
    await page.evaluate(() => window.CU.open('nothing'));
    assert.deepEqual(await state(), { selected: [], tabStop: ['const'], open: [] });
    await page.evaluate(() => window.CU.open('quiz'));
    assert.deepEqual(await state(), want('quiz'));
  } finally {
    await view.close();
  }
});

test('Download menu by keyboard: expanded state, Escape, the focus moving on', async () => {
  const view = await session.open({ width: ONE_LINE });
  const { page } = view;
  const menu = () => page.evaluate(() => ({
    hidden: document.getElementById('dlMenu').hidden,
    expanded: document.getElementById('dlBtn').getAttribute('aria-expanded'),
    focus: document.activeElement.id || document.activeElement.className || document.activeElement.tagName,
  }));
  try {
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'BODY' });
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual(await menu(), { hidden: false, expanded: 'true', focus: 'dlBtn' });
    await page.keyboard.press('Tab');
    assert.deepEqual(await menu(), { hidden: false, expanded: 'true', focus: 'dlOffline' });
    // Escape closes and hands the focus back to the button.
    await page.keyboard.press('Escape');
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'dlBtn' });
    // Escape with the menu closed changes nothing.
    await page.keyboard.press('Escape');
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'dlBtn' });
    // Tab past the entry to the pane, or Shift+Tab back to the tabs: it closes.
    await page.keyboard.press('Space');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'nm' }); // the first constant's name button
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual(await menu(), { hidden: false, expanded: 'true', focus: 'dlBtn' });
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'tab-const' });
    // By mouse the state follows too: opened, then closed by a click elsewhere.
    await page.click('#dlBtn');
    assert.equal((await menu()).expanded, 'true');
    await page.click('h1');
    assert.deepEqual((await menu()).expanded, 'false');
    // The entry pressed by keyboard: the copy is saved, the menu closes and the
    // focus goes back to the button.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.equal(download.suggestedFilename(), 'VQL_Constants_Units_SigFigs_Offline.html');
    assert.deepEqual(await menu(), { hidden: true, expanded: 'false', focus: 'dlBtn' });
  } finally {
    await view.close();
  }
});
