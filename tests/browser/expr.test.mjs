// The expression calculator in the calculator pane, driven through its field as a
// user drives it: the answer, how it was rounded, the steps with their carried digits
// and rules, the error lines with their positions, and the hook CU.expr.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, readPane, sci, listenAsScreenReader, heard } from './harness.mjs';
import * as PAGE from '../node/page.mjs';

const { exprEval } = PAGE;
const session = useBrowser({ view: { tab: 'calc' } });

const figs = (n, place) => `${n} significant figure${n === 1 ? '' : 's'} (${place})`;
const head = (answer, how) => `<div class="res">${answer}</div><p class="muted small">${how}</p>`;
const step = (text, value, rule) => `<li>${text} = ${value}<br><span class="muted small">${rule}</span></li>`;
const steps = (...items) => `<ol class="steps">${items.join('')}</ol>`;
const err = (message) => `<p class="err">${message}</p>`;

const ADD = (a, b, d) => `Addition/subtraction: keep the least precise decimal place (${a} and ${b} \u2192 ${d}).`;
const MUL = (a, b, n) => `Multiplication/division: keep the fewest significant figures (${a} and ${b} \u2192 ${n}).`;
const EXACT = 'Exact numbers only: no measured number limits the answer, so it is exact, shown ';

const EXAMPLE = head('30.5', figs(3, '1 decimal place')) + steps(
  step('12.11 + 18.0', '30.<u>1</u>1', ADD('2 decimal places', '1 decimal place', '1 decimal place')),
  step('30.11 \u00d7 1.013', '30.<u>5</u>0143', MUL(3, 4, 3)),
);

test('the example is worked out at load, before the pane is first opened', async () => {
  const pg = await session.open();
  const seen = await readPane(pg.page, 'calc', (sec) => {
    const x = document.getElementById('xIn');
    return {
      field: ['type', 'value', 'aria-label'].map((a) => x.getAttribute(a)).concat(x.value, x.parentElement.className),
      help: sec.querySelector('h3 + p.muted.small').textContent,
      out: document.getElementById('xOut').innerHTML,
    };
  });
  assert.equal(seen.hidden, true);
  assert.deepEqual(seen.field, ['text', '(12.11 + 18.0) \u00d7 1.013', 'Expression', '(12.11 + 18.0) \u00d7 1.013', 'ctl']);
  for (const word of ['\u00d7', '\u00f7', '^', 'log', 'ln', 'sqrt', '10^(', 'exp(', '2#']) assert.ok(seen.help.includes(word), word);
  assert.equal(seen.out, EXAMPLE);
  await pg.close();
});

async function enter(page, text) {
  await page.fill('#xIn', text);
  return page.$eval('#xOut', (e) => e.innerHTML);
}

// [typed, answer, how it was rounded]
const ANSWERS = [
  ['(12.11 + 18.0) \u00d7 1.013', '30.5', figs(3, '1 decimal place')],
  ['4.56 \u00d7 1.4', '6.4', figs(2, '1 decimal place')],
  ['12.11 + 18.0', '30.1', figs(3, '1 decimal place')],
  ['100. + 0.5', '101', figs(3, 'ones place')],
  // A logarithm's figures are its decimals, from the figures of its number.
  ['log(2.0 \u00d7 10^-3)', '-2.70', '2 decimal places (from 2 significant figures of 2.0 \u00d7 10\u207b\u00b3)'],
  ['10^(-2.70)', '0.0020', figs(2, '4 decimal places')],
  ['\u2212log(2.0e-3)', '2.70', '2 decimal places (from 2 significant figures of 2.0 \u00d7 10\u207b\u00b3)'],
  ['14.00 + log(0.0025)', '11.40', '2 decimal places (from 2 significant figures of 0.0025)'],
  ['2.50 \u00d7 3#', '7.50', figs(3, '2 decimal places')],
  ['(1.00 + 2.00) / 3#', '1.00', figs(3, '2 decimal places')],
  ['1000# / 3.0', sci('3.3', 2), figs(2, 'the tens place')],
  ['1.2e3 \u00d7 2', sci('2', 3), figs(1, 'the thousands place')],
  ['(3.0 + 4)', '7', figs(1, 'ones place')],
  ['14 - 10', '0', figs(1, 'the tens place')],
  ['2.4999999999999 + 1', '3', figs(1, 'ones place')],
  // A lone number: as the counter counts it.
  ['1.2 \u00d7 10^3', sci('1.2', 3), figs(2, 'the hundreds place')],
  // Exact answers: in full within 15 digits, else to 15 figures.
  ['2# \u00d7 3#', '6', 'exact: shown in full'],
  ['1# / 3#', '0.333333333333333', 'exact: shown to 15 significant figures'],
  ['1000#', '1000', 'exact: shown in full'],
  ['-3#', '-3', 'exact: shown in full'],
  ['123456789012345678#', sci('1.23456789012346', 17), 'exact: shown to 15 significant figures'],
];

test('answers and how each was rounded, typed into the field', async () => {
  const { page } = session.view;
  for (const [typed, answer, how] of ANSWERS) {
    assert.ok((await enter(page, typed)).startsWith(head(answer, how)), typed);
  }
});

// [typed, the whole output]: the steps in order, the last kept digit underlined.
const STEPS = [
  ['(12.11 + 18.0) \u00d7 1.013', EXAMPLE],
  ['6.02e23 \u00d7 2', head(sci('1', 24), figs(1, 'the 10\u00b2\u2074 place'))
    + '<p class="muted small">2 limited the answer to 1 significant figure; if it is a count or a defined number, write 2#.</p>'
    + steps(step('6.02e23 \u00d7 2', `<u>1</u>.204${sci('', 24)}`, MUL(3, 1, 1)))],
  ['6.022e-23 \u00d7 1.0', head(sci('6.0', -23), figs(2, 'the 10\u207b\u00b2\u2074 place'))
    + steps(step('6.022e-23 \u00d7 1.0', `6.<u>0</u>22${sci('', -23)}`, MUL(4, 2, 2)))],
  ['1.0 / 3.0', head('0.33', figs(2, '2 decimal places'))
    + steps(step('1.0 \u00f7 3.0', '0.3<u>3</u>333\u2026', MUL(2, 2, 2)))],
  ['14 - 10', head('0', figs(1, 'the tens place'))
    + steps(step('14 - 10', '4', ADD('ones place', 'the tens place', 'the tens place')))],
  ['-(2.0 + 1.0)', head('-3.0', figs(2, '1 decimal place')) + steps(
    step('2.0 + 1.0', '3.<u>0</u>', ADD('1 decimal place', '1 decimal place', '1 decimal place')),
    step('-(3.0)', '-3.<u>0</u>', 'Sign change: the precision stays (1 decimal place).'))],
  ['sqrt(2.00) \u00d7 2.0^2', head('5.7', figs(2, '1 decimal place')) + steps(
    step('sqrt(2.00)', '1.4<u>1</u>421\u2026', 'Square root: keep the significant figures of the number (3 \u2192 3).'),
    step('2.0^2', '4.<u>0</u>', 'Power: keep the significant figures of the base (2 \u2192 2).'),
    step('1.41421\u2026 \u00d7 4.0', '5.<u>6</u>568\u2026', MUL(3, 2, 2)))],
  ['1# / 3#', head('0.333333333333333', 'exact: shown to 15 significant figures')
    + steps(step('1# \u00f7 3#', '0.333333333333333\u2026', `${EXACT}to 15 significant figures.`))],
  ['1.2 \u00d7 10^3', head(sci('1.2', 3), figs(2, 'the hundreds place'))],
];

test('the steps: the operation, the carried value with its last kept digit, the rule', async () => {
  const { page } = session.view;
  for (const [typed, want] of STEPS) assert.equal(await enter(page, typed), want, typed);
});

// [typed, the error line]: one line naming what was not understood and where.
const ERRORS = [
  ['2 +', "Expected a number at the end, after '+'."],
  ['(1 + 2', "Missing ')' for the '(' at position 1."],
  ['1 + * 2', "Unexpected '*' at position 5."],
  ['log(0)', 'The logarithm of zero has no value (log at position 1).'],
  ['log(-1)', 'The logarithm of a negative number has no real value (log at position 1).'],
  ['1/0', 'Division by zero at position 2 has no value.'],
  ['1e999 \u00d7 1', 'The number at position 1 is out of range: numbers and results must be zero or between about 2.2 \u00d7 10^-308 and 1.8 \u00d7 10^308 in size.'],
  ['<img src=x onerror=alert(1)>', "Unexpected '&lt;' at position 1."],
  ['2.0 \u00d7 10^-3 & 1', "Unexpected '&amp;' at position 13."],
  ['"><svg onload=alert(1)>', "Unexpected '\"' at position 1."],
];

test('errors: one line with the position, never a partial answer; blank input shows nothing', async () => {
  const { page } = session.view;
  for (const [typed, message] of ERRORS) assert.equal(await enter(page, typed), err(message), typed);
  for (const blank of ['', '   ', '\u00a0\t']) assert.equal(await enter(page, blank), '', JSON.stringify(blank));
});

test('every keystroke recomputes: an unfinished expression errs until it is whole', async () => {
  const { page } = session.view;
  await enter(page, '');
  await page.locator('#xIn').pressSequentially('4.56 \u00d7');
  assert.equal(await page.$eval('#xOut', (e) => e.innerHTML), err("Expected a number at the end, after '\u00d7'."));
  await page.locator('#xIn').pressSequentially(' 1.4');
  assert.equal(await page.$eval('#xOut', (e) => e.innerHTML),
    head('6.4', figs(2, '1 decimal place')) + steps(step('4.56 \u00d7 1.4', '6.<u>3</u>84', MUL(3, 2, 2))));
});

// A screen reader, keystroke by keystroke: after each, it hears the answer line
// or the error, once, and never the steps. [what, the field's text before, what is
// typed then]: a calculation typed whole from an empty field (errors on the way),
// and the last keys of a 500-character one of some 80 steps.
const LONG = '(12.11 + 18.0) \u00d7 1.013 \u2212 '.repeat(20) + '4.56';
const SPOKEN = [
  ['typed whole', '', '\u2212log(2.0e-3) \u00d7 (4.56 + 1.4)^2'],
  ['500 characters', LONG.slice(0, -3), LONG.slice(-3) + ' \u00d7'],
];

test('a screen reader hears each keystroke\'s answer or error, not the steps', async () => {
  const { page } = session.view;
  assert.ok(LONG.length >= 500, `${LONG.length} characters`);
  await listenAsScreenReader(page);
  const shown = () => page.evaluate(() => {
    const out = document.getElementById('xOut');
    const line = out.querySelector('.res, .err');
    return { line: line && line.textContent, steps: [...out.querySelectorAll('ol.steps > li')].map((li) => li.textContent) };
  });
  for (const [what, before, keys] of SPOKEN) {
    await enter(page, before);
    await heard(page);
    let most = 0;
    for (const key of keys) {
      await page.locator('#xIn').pressSequentially(key);
      const s = await shown();
      const said = await heard(page);
      const at = `${what}, after ${JSON.stringify(key)}`;
      assert.ok(s.line, `${at}: an answer or an error shows`);
      assert.deepEqual(said, [['calcSay', s.line]], at);
      for (const t of s.steps) assert.ok(!said[0][1].includes(t), `${at}: a step is not spoken`);
      most = Math.max(most, s.steps.length);
    }
    assert.ok(most > 0, `${what}: steps were shown on the way`);
  }
  // The long one ends on an error, heard alone; its answer a key earlier came
  // with some 80 steps.
  assert.equal(await page.$eval('#xOut', (e) => e.innerHTML), err("Expected a number at the end, after '\u00d7'."));
});

test('CU.expr gives the record the evaluator gives', async () => {
  const { page } = session.view;
  const texts = ['(12.11 + 18.0) \u00d7 1.013', 'log(2.0 \u00d7 10^-3)', '1# / 3#', '1000#', '1 + * 2', '', '  ',
    '69390073620890264800. + 800.', 'exp(1.00) - sqrt(2#)', '<b>1</b>'];
  for (const text of texts) {
    assert.deepEqual(await page.evaluate((t) => window.CU.expr(t), text), exprEval(text), JSON.stringify(text));
  }
  // Anything but a text is blank input.
  const odd = await page.evaluate(() => [undefined, null, 42, {}].map((x) => window.CU.expr(x)));
  for (const r of odd) assert.deepEqual(r, exprEval(''));
});

test('units: the answer with its unit, each step with its unit and the cancelled symbols struck through', async () => {
  const page = session.view.page;
  assert.equal(await enter(page, '2.0 mol \u00d7 18.02 g/mol'),
    head('36 g', figs(2, 'ones place'))
    + '<ol class="steps"><li>2.0 <s>mol</s> \u00d7 18.02 g/<s>mol</s> = 3<u>6</u>.04 g<br><span class="muted small">'
    + MUL(2, 4, 2) + '</span></li></ol>');
  // The note on a count goes under the rounding line; the steps are text, never markup.
  const counted = await enter(page, '2 \u00d7 1.008 + 16.00');
  assert.match(counted, /<p class="muted small">2 limited the answer to 1 significant figure; if it is a count or a defined number, write 2#\.<\/p><ol/);
  const unitText = await enter(page, '25.0 \u00b0C \u2192 K');
  assert.ok(unitText.startsWith(head('298.2 K', figs(4, '1 decimal place'))), unitText);
  assert.ok(unitText.includes('25.0 \u00b0C + 273.15 = 298.<u>1</u>5 K'), unitText);
});

test('the help line lists units, constants and →, and its examples load into the field', async () => {
  const page = session.view.page;
  const help = await page.$eval('#pane-calc h3 + p', (p) => ({ text: p.textContent, buttons: [...p.querySelectorAll('button')].map((b) => b.textContent) }));
  for (const word of ['mL', 'J/(mol\u00b7K)', 'R', 'N_A', '\u2192']) assert.ok(help.text.includes(word), word);
  assert.deepEqual(help.buttons, ['1.00 atm \u00d7 22.4 L / (R \u00d7 273 K)', '25.0 mL \u00d7 0.100 mol/L \u2192 mmol']);
  await page.click('#pane-calc h3 + p button:nth-of-type(2)');
  assert.equal(await page.inputValue('#xIn'), '25.0 mL \u00d7 0.100 mol/L \u2192 mmol');
  assert.equal(await page.textContent('#xOut .res'), '2.50 mmol');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'xIn');
  await page.click('#pane-calc h3 + p button');
  assert.equal(await page.textContent('#xOut .res'), '1.00 mol');
});

test('a constant\u2019s typed name in the table goes into the expression field', async () => {
  const pg = await session.open({ tab: 'const' });
  const page = pg.page;
  await page.$eval('#xIn', (x) => { x.value = ''; });
  await page.click('#cT button.nm:text-is("N_A")');
  assert.equal(await page.evaluate(() => location.hash), '#calc');
  assert.equal(await page.inputValue('#xIn'), 'N_A');
  await page.click('.tab[data-tab="const"]');
  await page.click('#cT button.nm:text-is("k_B")');
  assert.equal(await page.inputValue('#xIn'), 'N_A \u00d7 k_B');
  // R is the product of the two, exactly.
  assert.equal(await page.textContent('#xOut .res'), '8.31446261815324 J/(mol\u00b7K)');
  await pg.close();
});

test('CU.expr gives the record with the answer\u2019s unit and note', async () => {
  const page = session.view.page;
  for (const text of ['1.00 atm \u00d7 22.4 L / (R \u00d7 273 K)', '\u2212log(2.0e-3 M)', '1.0 m + 25 cm', '2.0 m + 3.0 s']) {
    assert.deepEqual(await page.evaluate((t) => window.CU.expr(t), text), exprEval(text), text);
  }
});

test('errors: the field marked invalid and described by its error, the position marked in the typed text', async () => {
  const page = session.view.page;
  const state = () => page.evaluate(() => {
    const x = document.getElementById('xIn');
    const at = document.getElementById('xAt');
    return { invalid: x.getAttribute('aria-invalid'), by: x.getAttribute('aria-describedby'), hidden: at.hidden,
      at: at.innerHTML, err: document.querySelector('#xOut .err') && document.querySelector('#xOut .err').textContent };
  });
  await enter(page, '12,5 \u00d7 2');
  assert.deepEqual(await state(), { invalid: 'true', by: 'xOut', hidden: false, at: '12<mark>,</mark>5 \u00d7 2',
    err: "Unexpected ',' at position 3: for a decimal, type a point, as in 12.5." });
  await enter(page, '1\u200b2');
  const hidden = await state();
  assert.equal(hidden.at, '1<mark>\u2423</mark>2');
  assert.equal(hidden.err, 'An invisible character, U+200B (zero-width space), at position 2 stands in the text: delete it.');
  await enter(page, '12.5 \u00d7 2');
  const good = await state();
  assert.deepEqual([good.invalid, good.by, good.hidden, good.err], [null, null, true, null]);
});

test('a long list of steps shows its first and last thirty, numbered as they stand', async () => {
  const page = session.view.page;
  const text = Array.from({ length: 101 }, (_, i) => `${i + 1}.0`).join(' + ');
  await enter(page, text);
  const seen = await page.evaluate(() => Array.from(document.querySelectorAll('#xOut ol.steps > li')).map((li) => [li.value, li.className, li.textContent.split(' = ')[0]]));
  assert.equal(seen.length, 61);
  // The first thirty count from 1; the line between them is no step; the last thirty carry their numbers.
  assert.deepEqual(seen[30].slice(1), ['muted small more', '\u2026 40 more steps, not shown \u2026']);
  assert.equal(seen[31][0], 71);
  assert.equal(seen[60][2], '5050.0 + 101.0');
  assert.equal((await page.evaluate((t) => window.CU.expr(t).steps.length, text)), 100);
});
