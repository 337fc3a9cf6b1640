// The page document: its bytes, head, header, pane containers, the static
// Scientific notation pane, the footer, the UI script's frame and what it leaves
// global.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { useBrowser, PAGE_PATH } from './harness.mjs';

const TITLE = 'Quorvia · Constants, Units & Significant Figures | Vellquin Education';
const DESCRIPTION = 'Physical constants for chemistry (CODATA 2018), unit conversions and a unit converter, '
  + 'significant-figure rules with a sig-fig counter, rounding tool and calculator, scientific notation, and a quiz.';

// [data-tab, tab label, pane heading]
const PANES = [
  ['const', 'Constants', 'Physical constants for chemistry'],
  ['units', 'Units & conversions', 'Unit converter'],
  ['sf', 'Significant figures', 'Significant figures counter'],
  ['calc', 'Sig-fig calculator', 'Significant-figure calculator'],
  ['sci', 'Scientific notation', 'Scientific notation'],
  ['quiz', 'Quiz', 'Self-check quiz'],
];

// The static pane, element by element: [tag, textContent, innerHTML or null].
const SCI = [
  ['H2', 'Scientific notation', 'Scientific notation'],
  ['P',
    'A number written as a × 10ⁿ where 1 ≤ |a| < 10 and n is an integer. '
      + 'Examples: 0.00052 = 5.2 × 10⁻⁴; 6 020 000 (to 3 s.f.) = 6.02 × 10⁶.',
    'A number written as <b>a × 10ⁿ</b> where 1 ≤ |a| &lt; 10 and n is an integer. '
      + 'Examples: 0.00052 = 5.2 × 10⁻⁴; 6 020 000 (to 3 s.f.) = 6.02 × 10⁶.'],
  ['UL', null, null],
  ['H3', 'Accuracy and precision', 'Accuracy and precision'],
  ['P',
    'Accuracy is how near a measurement lies to the true value; precision is how near repeated '
      + 'measurements lie to each other. Percent error = |experimental − accepted| / accepted × 100 %',
    '<b>Accuracy</b> is how near a measurement lies to the true value; <b>precision</b> is how near repeated '
      + 'measurements lie to each other. Percent error = |experimental − accepted| / accepted × 100 %'],
];
const SCI_RULES = [
  'Moving the decimal point to the left makes n larger, to the right makes it smaller.',
  'Multiplication: multiply the coefficients and add the exponents — (2 × 10³)(3 × 10⁴) = 6 × 10⁷',
  'Division: divide the coefficients and subtract the exponents — (8 × 10⁶)/(2 × 10²) = 4 × 10⁴',
  'Addition and subtraction: bring the exponents to the same value first — 3.0 × 10⁴ + 2.0 × 10³ = 3.2 × 10⁴',
  'On calculators E or EXP stands for × 10 to the power: 6.02E23 = 6.02 × 10²³',
];

const session = useBrowser({ view: {} });

test('the page file: UTF-8 without BOM, LF only, doctype line, small, nothing external', () => {
  const bytes = fs.readFileSync(PAGE_PATH);
  const text = bytes.toString('utf8');
  // Small enough for the launcher to carry comfortably (the size target itself is
  // the benchmark's to show: ./bench.sh prints it).
  assert.ok(bytes.length <= 256 * 1024, `page is ${bytes.length} bytes`);
  assert.ok(Buffer.from(text, 'utf8').equals(bytes), 'valid UTF-8');
  assert.notEqual(bytes[0], 0xef, 'no byte-order mark');
  assert.ok(!text.includes('\r'), 'LF line ends only');
  assert.ok(text.startsWith('<!DOCTYPE html>\n<html lang="en">\n<head>\n'), text.slice(0, 40));
  assert.ok(text.endsWith('</html>'));
  // Ampersands of the head texts are written as entities; the definition's "<" too.
  assert.ok(text.includes('<title>Quorvia · Constants, Units &amp; Significant Figures | Vellquin Education</title>'));
  assert.ok(text.includes('where 1 ≤ |a| &lt; 10 and n is an integer'));
  // One style sheet, two inline scripts, no linked resources of any kind.
  assert.equal(text.match(/<style[\s>]/g).length, 1);
  assert.equal(text.match(/<script[\s>]/g).length, 2);
  assert.doesNotMatch(text, /<script[^>]*\ssrc=|<link[\s>]|<img[\s>]|<iframe[\s>]|<object[\s>]/i);
  const css = text.slice(text.indexOf('<style>'), text.indexOf('</style>'));
  assert.doesNotMatch(css, /@import|@font-face|url\(/i);
});

test('the UI script frame: source capture first, the comment, one strict function', async () => {
  const src = await session.view.page.evaluate(() => document.scripts[1].textContent);
  const lines = src.split('\n');
  assert.deepEqual(lines.slice(0, 4), [
    '',
    'window.__SRC__ = document.documentElement.outerHTML;',
    '/* VQL Constants, Units & Significant Figures — UI */',
    '(function () {',
  ]);
  assert.equal(lines[4], "'use strict';");
  assert.deepEqual(lines.slice(-2), ['})();', '']);
  // Exactly one top-level invocation: the frame closes only at the very end.
  assert.equal(src.indexOf('\n})();'), src.length - '\n})();\n'.length);
});

test('document order and head', async () => {
  const doc = await session.view.page.evaluate(() => {
    const attrs = (el) => Object.fromEntries([...el.attributes].map((a) => [a.name, a.value]));
    return {
      doctype: document.doctype && document.doctype.name,
      mode: document.compatMode,
      rootAttrs: attrs(document.documentElement),
      rootChildren: [...document.documentElement.children].map((e) => e.tagName),
      head: [...document.head.children].map((e) => [e.tagName, attrs(e)]),
      title: document.title,
      body: [...document.body.children].map((e) => [e.tagName, attrs(e)]),
    };
  });
  assert.equal(doc.doctype, 'html');
  assert.equal(doc.mode, 'CSS1Compat');
  assert.deepEqual(doc.rootAttrs, { lang: 'en' });
  assert.deepEqual(doc.rootChildren, ['HEAD', 'BODY']);
  // The content security policy follows the charset (its content is checked with
  // the hashes in shell_policy).
  const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(fs.readFileSync(PAGE_PATH, 'utf8'));
  assert.ok(policy, 'the page carries its policy');
  assert.deepEqual(doc.head, [
    ['META', { charset: 'utf-8' }],
    ['META', { 'http-equiv': 'Content-Security-Policy', content: policy[1] }],
    ['META', { name: 'viewport', content: 'width=device-width, initial-scale=1' }],
    ['TITLE', {}],
    ['META', { name: 'description', content: DESCRIPTION }],
    ['STYLE', {}],
  ]);
  assert.equal(doc.title, TITLE);
  // Header, main, footer, then the data script and the UI script, plain and inline.
  assert.deepEqual(doc.body, [
    ['HEADER', { class: 'top' }], ['MAIN', {}], ['FOOTER', {}], ['SCRIPT', {}], ['SCRIPT', {}],
  ]);
});

test('header: title, six tabs, Download button and its closed menu', async () => {
  const h = await session.view.page.evaluate(() => {
    const wrap = document.querySelector('header.top').children;
    const hw = wrap[0];
    const dl = hw.children[2];
    return {
      headerKids: [...wrap].map((e) => `${e.tagName}.${e.className}`),
      hwrapKids: [...hw.children].map((e) => `${e.tagName}.${e.className}`),
      h1: hw.children[0].innerHTML,
      navLabel: hw.children[1].getAttribute('aria-label'),
      navRole: hw.children[1].getAttribute('role'),
      tabs: [...hw.children[1].children].map((b) => [b.tagName, b.className, b.dataset.tab, b.textContent,
        b.attributes.length]),
      tabAria: [...hw.children[1].children].map((b) => ['role', 'id', 'aria-controls', 'aria-selected', 'tabindex']
        .map((a) => b.getAttribute(a))),
      panes: [...document.querySelectorAll('.pane')].map((p) => ['role', 'aria-labelledby', 'tabindex']
        .map((a) => p.getAttribute(a))),
      dlAria: ['aria-expanded', 'aria-controls'].map((a) => dl.children[0].getAttribute(a)),
      dlKids: [...dl.children].map((e) => [e.tagName, e.id, e.className, e.hidden]),
      dlBtn: dl.children[0].textContent,
      menuKids: [...dl.children[1].children].map((e) => [e.tagName, e.id, e.className, e.textContent]),
    };
  });
  assert.deepEqual(h.headerKids, ['DIV.hwrap']);
  assert.deepEqual(h.hwrapKids, ['H1.', 'NAV.tabs', 'DIV.dl']);
  assert.equal(h.h1, 'Quorvia <span>· Constants, Units &amp; Sig Figs</span>');
  assert.equal(h.navLabel, 'Sections');
  assert.equal(h.navRole, 'tablist');
  assert.deepEqual(h.tabs, PANES.map(([key, label], i) => ['BUTTON', i === 0 ? 'tab on' : 'tab', key, label, 7]));
  // The tabs pattern: each tab names its pane, which names it back; the first is
  // selected and the only one in the Tab order. The static pane takes the focus.
  assert.deepEqual(h.tabAria, PANES.map(([key], i) => ['tab', `tab-${key}`, `pane-${key}`, String(i === 0),
    i === 0 ? '0' : '-1']));
  assert.deepEqual(h.panes, PANES.map(([key]) => ['tabpanel', `tab-${key}`, key === 'sci' ? '0' : null]));
  assert.deepEqual(h.dlAria, ['false', 'dlMenu']);
  assert.deepEqual(h.dlKids, [['BUTTON', 'dlBtn', 'btn pri', false], ['DIV', 'dlMenu', 'dlmenu', true]]);
  assert.equal(h.dlBtn, 'Download ▾');
  assert.deepEqual(h.menuKids, [['BUTTON', 'dlOffline', '', 'Offline version (opens in any browser, no internet)']]);
});

test('main: six pane containers, each opening with its sec box and heading', async () => {
  const panes = await session.view.page.evaluate(() => [...document.querySelector('main').children].map((s) => {
    const box = s.firstElementChild;
    const first = box && box.firstElementChild;
    const h2 = first && (first.classList.contains('ptitle') ? first.firstElementChild : first);
    return [s.tagName, s.className, s.id, s.hidden, box && box.tagName + '.' + box.className,
      first && first.className, h2 && h2.tagName, h2 && h2.textContent];
  }));
  assert.deepEqual(panes, PANES.map(([key, , heading], i) => [
    'SECTION', 'pane', `pane-${key}`, i > 0, 'DIV.sec', key === 'quiz' ? 'ptitle' : '', 'H2', heading,
  ]));
});

test('the Scientific notation pane, character for character', async () => {
  const sci = await session.view.page.evaluate(() => {
    const pane = document.getElementById('pane-sci');
    const box = pane.children[0];
    return {
      boxes: pane.children.length,
      kids: [...box.children].map((e) => [e.tagName, e.textContent, e.innerHTML]),
      rules: [...box.querySelectorAll('ul > li')].map((li) => [li.textContent, li.innerHTML]),
    };
  });
  assert.equal(sci.boxes, 1);
  assert.equal(sci.kids.length, SCI.length);
  SCI.forEach(([tag, text, html], i) => {
    assert.equal(sci.kids[i][0], tag, `element ${i}`);
    if (text !== null) assert.equal(sci.kids[i][1], text, `text of element ${i}`);
    if (html !== null) assert.equal(sci.kids[i][2], html, `markup of element ${i}`);
  });
  assert.deepEqual(sci.rules.map((r) => r[0]), SCI_RULES);
  // Only the calculator rule carries markup (E and EXP in bold); exponents are characters.
  assert.deepEqual(sci.rules.map((r) => r[1]), SCI_RULES.map((r, i) => (i === 4
    ? 'On calculators <b>E</b> or <b>EXP</b> stands for × 10 to the power: 6.02E23 = 6.02 × 10²³' : r)));
  const all = sci.kids.map((k) => k[1]).join('');
  assert.doesNotMatch(all, /[\u00a0\u2009\u202f]/, 'only ordinary spaces');
  assert.doesNotMatch(sci.kids.map((k) => k[2]).join(''), /<sup/, 'no superscript markup');
});

test('footer: the data note and the brand badge', async () => {
  const f = await session.view.page.evaluate(() => {
    const ft = document.querySelector('footer');
    return [...ft.children].map((e) => [e.tagName, e.className, e.innerHTML]);
  });
  assert.deepEqual(f, [
    ['SPAN', '', 'Constants: CODATA 2018 recommended values (exact values from the 2019 SI).'],
    ['SPAN', 'brand', '<span class="mark">VQL</span> Vellquin Education'],
  ]);
});

test('nothing of the UI script is global but __SRC__ and CU', async () => {
  // A fresh frame of the same origin shows what the browser itself puts there.
  const { baseline, own } = await session.view.page.evaluate(() => {
    const frame = document.createElement('iframe');
    document.body.appendChild(frame);
    const names = Object.getOwnPropertyNames(frame.contentWindow);
    frame.remove();
    return { baseline: names, own: Object.getOwnPropertyNames(window) };
  });
  const added = own.filter((n) => !baseline.includes(n)).sort();
  const allowed = ['CONST', 'CONV', 'CU', 'UNITS', '__SRC__'];
  assert.ok(added.includes('__SRC__') && added.includes('CU'), JSON.stringify(added));
  assert.deepEqual(added.filter((n) => !allowed.includes(n)), []);
  // Lexical names of the pieces stay inside the function (global let/const would not
  // show up as window properties, so look them up by name).
  const names = ['$', '$$', 'openTab', 'fromHash', 'initShell', 'saveOffline', 'parseNum', 'val', 'sigfigs',
    'decimals', 'roundSig', 'QG', 'QZ', 'newQuiz', 'tconv', 'initTables', 'initSF', 'initCalc', 'initConv',
    'initQuiz'];
  const leaked = await session.view.page.evaluate((list) => list.filter((n) => {
    try { return (0, eval)(`typeof ${n}`) !== 'undefined'; } catch (e) { return true; }
  }), names);
  assert.deepEqual(leaked, []);
});
