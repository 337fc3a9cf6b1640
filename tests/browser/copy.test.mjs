// Copying: the constants' copy buttons (by the browser's clipboard and by the
// fallback for pages where it is refused), copied selections with their powers
// and indices in plain text, and how powers are read out to screen readers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const session = useBrowser();

// [constant, what its button copies, figures shown in the table]
const VALUES = [
  ['Avogadro constant', '6.02214076e23', 9],
  ['Gas constant', '8.314462618', 10],
  ['Boltzmann constant', '1.380649e-23', 7],
  ['Elementary charge', '1.602176634e-19', 10],
  ['Faraday constant', '96485.33212', 10],
  ['Planck constant', '6.62607015e-34', 9],
  ['Speed of light in vacuum', '2.99792458e8', 9],
  ['Electron mass', '9.1093837015e-31', 11],
  ['Proton mass', '1.67262192369e-27', 12],
  ['Neutron mass', '1.67492749804e-27', 12],
  ['Atomic mass constant (dalton)', '1.66053906660e-27', 12],
  ['Bohr radius', '5.29177210903e-11', 12],
  ['Rydberg constant', '1.0973731568160e7', 14],
  ['Vacuum permittivity', '8.8541878128e-12', 11],
  ['Ion product of water (25 °C)', '1.0e-14', 2],
  ['Standard acceleration of gravity', '9.80665', 6],
  ['Molar volume of ideal gas, 0 °C and 1 atm (STP)', '22.414', 5],
  ['Specific heat of liquid water', '4.184', 4],
];

async function openWithClipboard(options) {
  const view = await session.open(options);
  await view.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  return view;
}
const clip = (page) => page.evaluate(() => navigator.clipboard.readText());
const count = async (page, typed) => {
  await page.fill('#sfIn', typed);
  return page.evaluate(() => parseInt(document.querySelector('#sfOut .res').textContent, 10));
};

test('each copy button copies its value as the fields read it, with the figures shown', async () => {
  const view = await openWithClipboard();
  const { page } = view;
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#cT .cp')]
    .map((b) => [b.getAttribute('aria-label'), b.textContent, b.closest('td').className]));
  assert.deepEqual(buttons, VALUES.map(([name]) => [`Copy value of ${name}`, 'Copy', 'mono']));
  for (const [name, copied, figures] of VALUES) {
    await page.evaluate(() => window.CU.open('const'));
    await page.getByRole('button', { name: `Copy value of ${name}`, exact: true }).click();
    await page.waitForFunction(() => document.getElementById('cpSay').textContent !== '');
    assert.equal(await clip(page), copied, name);
    assert.equal(await page.textContent('#cpSay'), `Copied value of ${name}`);
    await page.evaluate(() => window.CU.open('sf'));
    assert.equal(await count(page, copied), figures, `${name} pasted into the counter`);
  }
  await view.close();
});

test('"Copied" for a moment, one button at a time, then "Copy" again', async () => {
  const view = await openWithClipboard();
  const { page } = view;
  const labels = () => page.evaluate(() => [[...document.querySelectorAll('#cT .cp')].map((b) => b.textContent)
    .filter((t) => t !== 'Copy'), document.getElementById('cpSay').textContent]);
  await page.locator('#cT .cp').nth(0).click();
  await page.waitForFunction(() => document.querySelector('#cT .cp').textContent === 'Copied');
  assert.deepEqual(await labels(), [['Copied'], 'Copied value of Avogadro constant']);
  // Another button: the first says "Copy" again at once.
  await page.locator('#cT .cp').nth(2).click();
  await page.waitForFunction(() => document.querySelectorAll('#cT .cp')[2].textContent === 'Copied');
  assert.deepEqual(await labels(), [['Copied'], 'Copied value of Boltzmann constant']);
  const t0 = Date.now();
  await page.waitForFunction(() => document.querySelectorAll('#cT .cp')[2].textContent === 'Copy', null, { timeout: 5000 });
  const waited = Date.now() - t0;
  assert.ok(waited > 1000 && waited < 3000, `back to "Copy" after ${waited} ms`);
  assert.deepEqual(await labels(), [[], '']);
  await view.close();
});

test('where the browser refuses the clipboard, a hidden field copies the value', async () => {
  const view = await openWithClipboard({
    scripts: ['navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));'],
  });
  const { page } = view;
  await page.evaluate(() => navigator.clipboard.readText()); // the context's clipboard works
  await page.locator('#cT .cp').nth(6).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelectorAll('#cT .cp')[6].textContent === 'Copied');
  assert.equal(await clip(page), '2.99792458e8');
  const after = await page.evaluate(() => ({
    focus: document.activeElement.getAttribute('aria-label'),
    // The hidden field is gone again (the readings field is the page's own).
    fields: document.querySelectorAll('textarea:not(#readIn)').length,
  }));
  assert.deepEqual(after, { focus: 'Copy value of Speed of light in vacuum', fields: 0 });
  await view.close();
});

// Selects what `pick(document)` returns (a node, or [from node, offset, to node,
// offset]) and copies it with the keyboard; gives the clipboard's text.
async function copySelection(page, pick) {
  await page.evaluate(`(() => {
    const what = (${pick})(document);
    const range = document.createRange();
    if (Array.isArray(what)) { range.setStart(what[0], what[1]); range.setEnd(what[2], what[3]); }
    else range.selectNodeContents(what);
    const sel = getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
  })()`);
  await page.keyboard.press('ControlOrMeta+C');
  return clip(page);
}

test('copied selections: powers as "^", indices as "_", the copy buttons left out', async () => {
  const view = await openWithClipboard({ width: 1280 });
  const { page } = view;
  // [what is selected, pane, selection, plain text copied]
  const cases = [
    ['a value', 'const', (d) => d.querySelector('#cT tr:nth-child(2) td.mono'), '6.022 140 76 × 10^23'],
    ['a negative power', 'const', (d) => d.querySelector('#cT tr:nth-child(4) td.mono'), '1.380 649 × 10^-23'],
    ['a whole row', 'const', (d) => d.querySelector('#cT tr:nth-child(4)'),
      'Boltzmann constant exact\tk_B\t1.380 649 × 10^-23\t(exact)\tJ K^-1\tR = N_Ak_B'],
    ['superscript characters', 'sci', (d) => d.querySelector('#pane-sci li:last-child'),
      'On calculators E or EXP stands for × 10 to the power: 6.02E23 = 6.02 × 10^23'],
    ['a superscript n', 'sci', (d) => d.querySelector('#pane-sci p b'), 'a × 10^n'],
    ['part of a value, into its power', 'const', (d) => {
      const td = d.querySelector('#cT tr:nth-child(10) td.mono');
      return [td.firstChild, 6, td.querySelector('sup').firstChild, 2];
    }, '621 923 69 × 10^-2'],
    ['the counter\'s notation', 'sf', (d) => d.querySelector('#sfOut p b'), '4.050 × 10^-3'],
  ];
  for (const [what, key, pick, want] of cases) {
    await page.evaluate((k) => window.CU.open(k), key);
    assert.equal(await copySelection(page, pick), want, what);
  }
  // The clipboard's markup keeps the superscript as it was.
  await page.evaluate(() => window.CU.open('const'));
  await copySelection(page, (d) => d.querySelector('#cT tr:nth-child(2) td.mono'));
  const html = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read();
    return (await item.getType('text/html')).text();
  });
  assert.match(html, /10<sup>23<\/sup>/);
  assert.doesNotMatch(html, /Copy/);
  // Pasted into the counter, a copied value keeps its figures and its power.
  await page.evaluate(() => window.CU.open('sf'));
  assert.equal(await count(page, '6.022 140 76 × 10^23'), 9);
  assert.equal(await page.textContent('#sfOut p b'), '6.02214076 × 1023');
  // Copies out of a text field are the browser's own.
  await page.fill('#sfIn', '2.0 × 10²³');
  await page.focus('#sfIn');
  await page.keyboard.press('ControlOrMeta+A');
  await page.keyboard.press('ControlOrMeta+C');
  assert.equal(await clip(page), '2.0 × 10²³');
  await view.close();
});

test('screen readers hear powers as powers', async () => {
  const view = await session.open({ width: 1280 });
  const { page } = view;
  const avogadro = await page.locator('#cT tr:nth-child(2) td.mono').first().ariaSnapshot();
  assert.match(avogadro, /6\.022 140 76 × 10\s*\n\s*- superscript: to the power 23/);
  assert.match(avogadro, /button "Copy value of Avogadro constant"/);
  await page.evaluate(() => window.CU.open('sf'));
  assert.match(await page.locator('#sfOut p').ariaSnapshot(), /to the power -3/);
  // Nothing of it shows: the power keeps its place and size.
  const box = await page.evaluate(() => {
    const sup = document.querySelector('#sfOut sup');
    return [getComputedStyle(sup, '::before').content, sup.getBoundingClientRect().width < 20];
  });
  assert.deepEqual(box, ['"" / " to the power "', true]);
  await view.close();
});
