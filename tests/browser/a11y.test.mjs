// Accessibility: axe-core's WCAG 2.1 A and AA rules on every pane and state, in
// light and dark; a whole session by keyboard alone with the focus visible at
// every step; the live regions; and the quiz's focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, axeViolations, assertFocusVisible, listenAsScreenReader, heard } from './harness.mjs';

const session = useBrowser();
const KEYS = ['const', 'units', 'sf', 'calc', 'sci', 'quiz'];

test('axe finds no violation on any pane, menu or quiz state, light and dark', async () => {
  for (const [scheme, width] of [['light', 1280], ['dark', 1280], ['light', 390]]) {
    const view = await session.open({ width });
    const { page } = view;
    await page.emulateMedia({ colorScheme: scheme });
    const states = [];
    const check = async (state) => {
      states.push(state);
      assert.deepEqual(await axeViolations(page), [], `${state}, ${scheme}, ${width}px`);
    };
    for (const key of KEYS) {
      await page.evaluate((k) => window.CU.open(k), key);
      await check(`pane ${key}`);
    }
    await page.click('#dlBtn');
    await check('Download menu open');
    await page.click('h1');
    await check('Download menu closed');
    // The quiz pane is open: a question, the same answered, the score view.
    await check('quiz mid-question');
    await page.click('#quizBody .qo');
    await check('quiz answered');
    for (let k = 1; k <= 10; k++) {
      if (k > 1) await page.click('#quizBody .qo');
      await page.click('#quizBody .qfb button');
    }
    assert.match(await page.textContent('#quizBody h3'), /^Score: \d+ \/ 10$/);
    await check('quiz score');
    assert.equal(states.length, 11);
    await view.close();
  }
});

// Presses `key` until the focus is on an element matching `sel` (at most `max`
// times), checking that every element reached shows its focus.
async function keyTo(page, sel, { key = 'Tab', max = 40 } = {}) {
  for (let i = 0; i < max; i++) {
    await page.keyboard.press(key);
    await assertFocusVisible(page, `${key} towards ${sel}`);
    if (await page.evaluate((s) => document.activeElement.matches(s), sel)) return;
  }
  assert.fail(`${sel} not reached by ${key}`);
}

// Replaces a text field's content by typing.
async function retype(page, text) {
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.type(text);
}

const text = (page, sel) => page.evaluate((s) => document.querySelector(s).textContent, sel);
const openPane = (page) => page.evaluate(() => document.querySelector('.pane:not([hidden])').id);

// From the tab row, the arrow keys to the tab of `key`.
async function toPane(page, key) {
  if (!await page.evaluate(() => document.activeElement.matches('.tab.on'))) {
    await keyTo(page, '.tab.on', { key: 'Shift+Tab', max: 80 });
  }
  const from = await page.evaluate(() => document.activeElement.dataset.tab);
  for (let n = (KEYS.indexOf(key) - KEYS.indexOf(from) + 6) % 6; n > 0; n--) {
    await page.keyboard.press('ArrowRight');
    await assertFocusVisible(page, `ArrowRight towards ${key}`);
  }
  assert.equal(await openPane(page), `pane-${key}`);
}

test('keyboard alone: every pane, the tools, a copied constant and a whole quiz', async () => {
  const view = await session.open({ width: 1280 });
  const { page, context } = view;
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // Not one mouse event reaches the page.
  await page.evaluate(() => {
    window.mouseEvents = 0;
    for (const type of ['mousedown', 'mouseup', 'click', 'pointerdown']) {
      document.addEventListener(type, (e) => { if (e.detail > 0 || type !== 'click') window.mouseEvents += 1; }, true);
    }
  });

  // Tab enters the tab row on the marked tab; the arrows go round every pane.
  await keyTo(page, '.tab.on');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.tab), 'const');
  for (const key of [...KEYS.slice(1), 'const']) {
    await page.keyboard.press('ArrowRight');
    await assertFocusVisible(page, `tab ${key}`);
    assert.equal(await openPane(page), `pane-${key}`);
  }
  await page.keyboard.press('End');
  assert.equal(await openPane(page), 'pane-quiz');
  await page.keyboard.press('Home');
  assert.equal(await openPane(page), 'pane-const');

  // The counter and the rounding tool.
  await toPane(page, 'sf');
  await keyTo(page, '#sfIn');
  await retype(page, '1.20e3');
  assert.equal(await text(page, '#sfOut .res'), '3 significant figures');
  await keyTo(page, '#rIn');
  await retype(page, '2.4650');
  await keyTo(page, '#rN');
  await retype(page, '3');
  assert.equal(await text(page, '#rOut .res'), '2.47');

  // The calculator, its operator chosen by arrow key, and the expression field.
  await toPane(page, 'calc');
  await keyTo(page, '#aIn');
  await retype(page, '4.56');
  await keyTo(page, '#op');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.getElementById('op').value), '×');
  await keyTo(page, '#bIn');
  await retype(page, '1.4');
  assert.equal(await text(page, '#calcOut b:last-of-type'), '6.4');
  await keyTo(page, '#xIn');
  await retype(page, '2.0 × 3.00');
  assert.equal(await text(page, '#xOut .res'), '6.0');

  // The converter: 2.5 km, into cm (one down from m) by arrow key.
  await toPane(page, 'units');
  await keyTo(page, '#uv');
  await retype(page, '2.5');
  await keyTo(page, '#ut');
  await page.keyboard.press('ArrowDown');
  assert.equal(await text(page, '#uOut .res'), '2.5 km = 250000 cm');

  // The Avogadro constant copied by its button and pasted into the counter.
  await toPane(page, 'const');
  await keyTo(page, '.cp');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.cp').textContent === 'Copied');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '6.02214076e23');
  await toPane(page, 'sf');
  await keyTo(page, '#sfIn');
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.press('ControlOrMeta+V');
  assert.equal(await page.evaluate(() => document.getElementById('sfIn').value), '6.02214076e23');
  assert.equal(await text(page, '#sfOut .res'), '9 significant figures');

  // A whole quiz: an option, then the feedback's button, which has the focus,
  // then the next question's heading, which has it too.
  await toPane(page, 'quiz');
  for (let k = 1; k <= 10; k++) {
    await keyTo(page, '#quizBody .qo');
    await page.keyboard.press('Enter');
    const fb = await page.evaluate(() => document.activeElement === document.querySelector('#quizBody .qfb button'));
    assert.equal(fb, true, `question ${k}: the focus is on the feedback's button`);
    await assertFocusVisible(page, `feedback ${k}`);
    await page.keyboard.press('Enter');
    const head = await page.evaluate(() => document.activeElement === document.querySelector('#quizBody h3'));
    assert.equal(head, true, `after question ${k}: the focus is on the heading`);
    await assertFocusVisible(page, `heading after ${k}`);
  }
  assert.match(await text(page, '#quizBody h3'), /^Score: \d+ \/ 10$/);
  // "New quiz" on the score view: the first question's heading takes the focus.
  await keyTo(page, '#qAgain');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#quizBody h3.qq')), true);
  assert.match(await text(page, '#quizBody p.muted'), /^Question 1 of 10 · Score 0$/);
  assert.equal(await page.evaluate(() => window.mouseEvents), 0, 'no mouse event');
  await view.close();
});

test('every focusable control shows a ring of 2px or more at 3:1, light and dark', async () => {
  for (const scheme of ['light', 'dark']) {
    const view = await session.open({ width: 1280 });
    const { page } = view;
    await page.emulateMedia({ colorScheme: scheme });
    await page.keyboard.press('Tab'); // the keyboard in use: focus() shows its ring
    const seen = new Set();
    // [pane, how to bring the controls about]
    const steps = [
      ['const', null], ['units', null], ['sf', null], ['calc', null], ['sci', null], ['quiz', null],
      /* eslint-disable vql/page-side -- run in the page by page.evaluate(act) below */
      ['quiz', () => document.querySelector('#quizBody .qo').click()],
      ['const', () => document.getElementById('dlBtn').click()],
      /* eslint-enable vql/page-side */
    ];
    for (const [key, act] of steps) {
      await page.evaluate((k) => window.CU.open(k), key);
      if (act) await page.evaluate(act);
      const n = await page.evaluate(() => {
        window.focusables = [...document.querySelectorAll('button, input, select, a[href], [tabindex]')]
          .filter((e) => e.getClientRects().length && !e.disabled && e.tabIndex >= -1);
        return window.focusables.length;
      });
      for (let i = 0; i < n; i++) {
        await page.evaluate((k) => window.focusables[k].focus(), i);
        const ring = await assertFocusVisible(page, `${scheme}, pane ${key}, control ${i}`);
        seen.add(ring.tag);
      }
    }
    // Tabs, buttons, fields, lists, the static pane, the quiz headings, the prefixes link and its table were among them.
    assert.deepEqual([...seen].sort(), ['A', 'BUTTON', 'H3', 'INPUT', 'SECTION', 'SELECT', 'TABLE'], scheme);
    await view.close();
  }
});

// Each tool pane's status line, and [pane, field, what is typed, the output's line
// that must be heard]: each tool's answer line and each kind of error.
const SAY = { sf: 'sfSay', calc: 'calcSay', units: 'uSay' };
const HEARD = [
  ['sf', '#sfIn', '1.20e3', '#sfOut .res'],
  ['sf', '#sfIn', 'x', '#sfOut .err'],
  ['sf', '#rIn', '2.4650', '#rOut .res'],
  ['calc', '#bIn', '1.4', '#calcOut > p:first-child'],
  ['calc', '#bIn', '1e-400', '#calcOut > p:nth-child(2)'],
  ['calc', '#xIn', '2.0 \u00d7 3.00', '#xOut .res'],
  ['calc', '#xIn', '2.0 \u00d7', '#xOut .err'],
  ['units', '#uv', '2.5', '#uOut .res'],
  ['units', '#uv', 'abc', '#uOut .err'],
  ['units', '#uv', '1e400', '#uOut > p:only-child'],
];

test('live regions: the tools\' answers and errors, the quiz feedback, the copy status; the operator named', async () => {
  const view = await session.open({ hash: '#quiz' });
  const { page } = view;
  const seen = await page.evaluate(() => {
    const attrs = (el) => [el.getAttribute('aria-live'), el.getAttribute('aria-atomic'), el.getAttribute('role')];
    return {
      // The outputs are read when visited, not spoken whole on every change.
      outs: ['sfOut', 'rOut', 'calcOut', 'xOut', 'uOut'].map((id) => [id, ...attrs(document.getElementById(id))]),
      says: ['sfSay', 'calcSay', 'uSay'].map((id) => [id, document.getElementById(id).className,
        document.getElementById(id).closest('.pane').id, ...attrs(document.getElementById(id))]),
      status: attrs(document.getElementById('cpSay')),
      feedback: attrs(document.querySelector('#quizBody .qfb')),
      op: document.getElementById('op').getAttribute('aria-label'),
    };
  });
  assert.deepEqual(seen.outs, ['sfOut', 'rOut', 'calcOut', 'xOut', 'uOut'].map((id) => [id, null, null, null]));
  assert.deepEqual(seen.says, [['sfSay', 'sr', 'pane-sf', null, null, 'status'],
    ['calcSay', 'sr', 'pane-calc', null, null, 'status'], ['uSay', 'sr', 'pane-units', null, null, 'status']]);
  assert.deepEqual(seen.status, [null, null, 'status']);
  assert.deepEqual(seen.feedback, ['polite', null, null]);
  assert.equal(seen.op, 'Operation');
  // Opening the quiz pane (here by the fragment) leaves the focus where it was;
  // "New quiz" by mouse moves it to the first question.
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  await page.click('#quizNew');
  assert.equal(await page.evaluate(() => document.activeElement.matches('#quizBody h3.qq[tabindex="-1"]')), true);
  // Each tool's change is heard as its answer line or its error, and nothing else.
  await listenAsScreenReader(page);
  for (const [key, field, typed, line] of HEARD) {
    await page.evaluate((k) => window.CU.open(k), key);
    await heard(page);
    await page.fill(field, typed);
    const want = await page.evaluate((sel) => document.querySelector(sel)?.textContent.trim(), line);
    assert.ok(want, `${typed} in ${field} shows ${line}`);
    assert.deepEqual(await heard(page), [[SAY[key], want]], `${typed} in ${field}`);
  }
  await view.close();
});

// Run in the page: the header's controls that Tab reaches, in the order they are
// seen: line by line from the top (boxes overlapping in height share a line), and
// from the left on a line.
function headerSeen() {
  const stops = [...document.querySelectorAll('header button, header a[href], header [tabindex]')]
    .filter((e) => e.tabIndex >= 0 && !e.disabled && e.getClientRects().length);
  const box = (e) => e.getBoundingClientRect();
  const sameLine = (a, b) => a.top < b.bottom && b.top < a.bottom;
  return stops.sort((x, y) => {
    const a = box(x);
    const b = box(y);
    return sameLine(a, b) ? a.left - b.left : a.top - b.top;
  }).map((e) => e.id);
}

test('the header\'s Tab order is the order it is seen in, at every width, forwards and back', async () => {
  // [width, marked tab]: the tab row below title and Download (up to 1339px), and
  // all on one line (from 1340px); the marked tab at either end of the row.
  const cases = [390, 700, 1024, 1339, 1340, 1440].flatMap((w) => [[w, 'const'], [w, 'quiz']]);
  for (const [width, key] of cases) {
    const at = `${width}px, ${key} marked`;
    // A page just opened: the first Tab starts from its top.
    const view = await session.open({ width, height: 700, hash: `#${key}` });
    const { page } = view;
    const focused = () => page.evaluate(() => {
      const el = document.activeElement;
      return el.closest('header') ? el.id : null;
    });
    try {
      const seen = await page.evaluate(headerSeen);
      assert.equal(seen.length, 2, `the marked tab and Download, ${at}: ${seen}`);
      const forwards = [];
      for (let i = 0; i < 5; i++) {
        await page.keyboard.press('Tab');
        const id = await focused();
        if (id === null) break;
        forwards.push(id);
      }
      assert.deepEqual(forwards, seen, `Tab, ${at}`);
      // From the first control after the header, back up through it.
      const backwards = [];
      for (let i = 0; i < 5; i++) {
        await page.keyboard.press('Shift+Tab');
        const id = await focused();
        if (id === null) break;
        backwards.push(id);
      }
      assert.deepEqual(backwards, [...seen].reverse(), `Shift+Tab, ${at}`);
    } finally {
      await view.close();
    }
  }
});
