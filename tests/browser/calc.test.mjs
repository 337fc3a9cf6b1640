// The Sig-fig calculator pane: the rule by operator, the sentence, the fixed note,
// division by zero, unreadable operands and the numbers out of range, driven through
// the fields and the operator list as a user drives them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, readPane, sci } from './harness.mjs';

const session = useBrowser();

const NOTE = '<p class="muted small">In multi-step problems keep extra digits and round only the final answer. Exact numbers (counted items, defined conversions such as 1 in = 2.54 cm) have unlimited significant figures.</p>';
const DIV0 = '<p class="err">Division by zero is undefined.</p>';
const RANGE = '<p class="muted small">Out of the range this calculator can show: the numbers and the result must lie between about 10<sup>-308</sup> and 10<sup>308</sup> in size.</p>';
const DIGITS = '<p class="muted small">Out of the range this calculator can show: the rounded answer would need more digits than it can write.</p>';

const addHead = (pa, pb, pd) => `Addition/subtraction: keep the <b>least precise decimal place</b> (${pa} and ${pb} \u2192 ${pd}).`;
const mulHead = (na, nb, n) => `Multiplication/division: keep the <b>fewest significant figures</b> (${na} and ${nb} \u2192 ${n}).`;
const tail = (raw, ans) => `<br>Raw answer ${raw} \u2192 <b>${ans}</b>`;
// The whole output: the sentence paragraph and the fixed note.
const add = (pa, pb, pd, raw, ans) => `<p>${addHead(pa, pb, pd)}${tail(raw, ans)}</p>${NOTE}`;
const mul = (na, nb, n, raw, ans) => `<p>${mulHead(na, nb, n)}${tail(raw, ans)}</p>${NOTE}`;
// Out of range: the rule's sentence stands, the answer gives way to a note.
const addOut = (pa, pb, pd, why) => `<p>${addHead(pa, pb, pd)}</p>${why}${NOTE}`;
const mulOut = (na, nb, n, why) => `<p>${mulHead(na, nb, n)}</p>${why}${NOTE}`;

const DP = (d) => `${d} decimal place${d === 1 ? '' : 's'}`;
const ONES = 'ones place';

const AT_LOAD = add(DP(2), DP(1), DP(1), '30.11', '30.1');

const CASES = [
  ['12.11', '+', '18.0', AT_LOAD],
  ['4.56', '\u00d7', '1.4', mul(3, 2, 2, '6.384', '6.4')],
  ['4.56', '\u00f7', '1.4', mul(3, 2, 2, '3.25714285714', '3.3')],
  ['12.11', '-', '18.0', add(DP(2), DP(1), DP(1), '-5.89', '-5.9')],
  ['5.0', '-', '5.0', add(DP(1), DP(1), DP(1), '0', '0.0')],
  ['1200', '+', '5', add('the hundreds place', ONES, 'the hundreds place', '1205', sci('1.2', 3))],
  ['1,200', '+', '5', add('the hundreds place', ONES, 'the hundreds place', '1205', sci('1.2', 3))],
  ['1.20e3', '+', '5', add('the tens place', ONES, 'the tens place', '1205', sci('1.21', 3))],
  ['2.5', '+', '0', add(DP(1), ONES, ONES, '2.5', '3')],
  ['-2.5', '+', '0', add(DP(1), ONES, ONES, '-2.5', '-3')],
  ['99.5', '+', '0', add(DP(1), ONES, ONES, '99.5', '100')],
  ['0.1', '+', '0.2', add(DP(1), DP(1), DP(1), '0.3', '0.3')],
  ['1200', '\u00d7', '2.000', mul(2, 4, 2, '2400', sci('2.4', 3))],
  ['6.022e23', '\u00d7', '2', mul(4, 1, 1, '1.2044e+24', sci('1', 24))],
  ['100', '\u00f7', '3.0', mul(1, 2, 1, '33.3333333333', sci('3', 1))],
  ['2.0 \u00d7 10\u207b\u00b3', '\u00d7', '1.00', mul(2, 3, 2, '0.002', '0.0020')],
  ['0', '\u00d7', '5', mul(1, 1, 1, '0', '0')],
  ['5', '\u00d7', '0', mul(1, 1, 1, '0', '0')],
  ['5', '\u00f7', '0', DIV0],
  ['5', '\u00f7', '0.0', DIV0],
  ['0', '\u00f7', '0', DIV0],
  ['5', '\u00f7', '1e-400', DIV0],
  ['5', '\u00f7', '-0', DIV0],
  // The other rules still apply to a zero divisor's neighbours.
  ['0', '\u00f7', '5', mul(1, 1, 1, '0', '0')],
  ['12.', '+', '1', add(ONES, ONES, ONES, '13', '13')],
  // Computed on the typed digits, not on their doubles: the raw answer is the exact
  // result, in full when it ends.
  ['2.4999999999999', '+', '1', add(DP(13), ONES, ONES, '3.4999999999999', '3')],
  ['69390073620890264800', '+', '800', add('the hundreds place', 'the hundreds place', 'the hundreds place',
    '69390073620890265600', sci('6.93900736208902656', 19))],
];

const openCalc = () => session.open({ tab: 'calc' });

async function enter(page, a, op, b) {
  await page.fill('#aIn', a);
  await page.selectOption('#op', op);
  await page.fill('#bIn', b);
  return page.$eval('#calcOut', (e) => e.innerHTML);
}

test('pane content and the result at load, before the pane is first opened', async () => {
  const pg = await session.open();
  const { page } = pg;
  const seen = await readPane(page, 'calc', (sec) => {
    const op = document.getElementById('op');
    return {
      row: Array.from(sec.querySelector('.ctl').children).map((e) => e.tagName + '#' + e.id),
      aIn: ['type', 'value', 'aria-label'].map((x) => document.getElementById('aIn').getAttribute(x)),
      bIn: ['type', 'value', 'aria-label'].map((x) => document.getElementById('bIn').getAttribute(x)),
      op: {
        label: op.getAttribute('aria-label'),
        options: Array.from(op.options).map((o) => [o.text, o.hasAttribute('value')]),
        value: op.value,
        index: op.selectedIndex,
      },
      rules: Array.from(sec.querySelectorAll('ul > li')).map((li) => li.innerHTML),
      out: document.getElementById('calcOut').innerHTML,
    };
  });
  assert.equal(seen.hidden, true);
  // The expression calculator (its own tests) sits between the output and the rules.
  assert.deepEqual(seen.kids, ['H2', 'DIV.ctl', 'DIV#calcOut', 'H3', 'P.muted small', 'DIV.ctl', 'DIV#xOut', 'H3', 'UL']);
  assert.deepEqual(seen.headings, ['H2:Significant-figure calculator', 'H3:Multi-step calculations', 'H3:Rules for calculations']);
  assert.deepEqual(seen.row, ['INPUT#aIn', 'SELECT#op', 'INPUT#bIn']);
  assert.deepEqual(seen.aIn, ['text', '12.11', 'First number']);
  assert.deepEqual(seen.bIn, ['text', '18.0', 'Second number']);
  assert.deepEqual(seen.op, {
    label: 'Operation',
    options: [['+', false], ['-', false], ['\u00d7', false], ['\u00f7', false]],
    value: '+',
    index: 0,
  });
  assert.equal(seen.rules.length, 4);
  assert.match(seen.rules[0], /^<b>Addition and subtraction:<\/b> round to the fewest decimal places.*12\.11 \+ 18\.0 = 30\.1/);
  assert.match(seen.rules[1], /^<b>Multiplication and division:<\/b> round to the fewest significant figures.*4\.56 \u00d7 1\.4 = 6\.4/);
  assert.match(seen.rules[2], /^<b>Logarithms \(pH\):<\/b> the number of decimal places of the logarithm equals the number of significant figures of the number.*\[H\u207a\] = 2\.0 \u00d7 10\u207b\u00b3 \u2192 pH = 2\.70/);
  assert.match(seen.rules[3], /^[^<]*keep extra digits during a multi-step calculation and round only the final answer/i);
  assert.equal(seen.out, AT_LOAD);
  await pg.close();
});

test('every case: the sentence, the answer and the fixed note', async () => {
  const pg = await openCalc();
  const { page } = pg;
  for (const [a, op, b, want] of CASES) {
    assert.equal(await enter(page, a, op, b), want, `${a} ${op} ${b}`);
  }
  await pg.close();
});

test('unreadable operands empty the output for every operator; a number brings it back', async () => {
  const pg = await openCalc();
  const { page } = pg;
  for (const bad of ['abc', '', '1.2.3', '   ', '1.2e']) {
    for (const op of ['+', '-', '\u00d7', '\u00f7']) {
      assert.equal(await enter(page, bad, op, '18.0'), '', `${JSON.stringify(bad)} ${op} 18.0`);
      assert.equal(await enter(page, '12.11', op, bad), '', `12.11 ${op} ${JSON.stringify(bad)}`);
    }
  }
  // '÷' is still selected: typing a readable number brings the result back at once.
  await page.fill('#bIn', '18.0');
  assert.equal(await page.$eval('#calcOut', (e) => e.innerHTML), mul(4, 3, 3, '0.672777777778', '0.673'));
  await pg.close();
});

test('changing only the operator recomputes', async () => {
  const pg = await openCalc();
  const { page } = pg;
  const out = () => page.$eval('#calcOut', (e) => e.innerHTML);
  assert.equal(await out(), AT_LOAD);
  await page.selectOption('#op', '\u00d7');
  assert.equal(await out(), mul(4, 3, 3, '217.98', '218'));
  await page.selectOption('#op', '-');
  assert.equal(await out(), add(DP(2), DP(1), DP(1), '-5.89', '-5.9'));
  await page.fill('#bIn', '0');
  await page.selectOption('#op', '\u00f7');
  assert.equal(await out(), DIV0);
  await page.selectOption('#op', '+');
  assert.equal(await out(), add(DP(2), ONES, ONES, '12.11', '12'));
  await pg.close();
});

const ONE01 = '1.' + '0'.repeat(10001); // 10002 significant figures, 10001 decimals

const RANGE_CASES = [
  // Operands typed beyond the double range.
  ['1e400', '+', '1', addOut('the ten-thousands place', ONES, 'the ten-thousands place', RANGE)],
  ['1e400', '-', '1e400', addOut('the ten-thousands place', 'the ten-thousands place', 'the ten-thousands place', RANGE)],
  ['1e-400', '+', '1e-400', addOut(DP(400), DP(400), DP(400), RANGE)],
  ['5', '\u00f7', '1e400', mulOut(1, 1, 1, RANGE)],
  ['1e400', '\u00f7', '1e400', mulOut(1, 1, 1, RANGE)],
  ['1e-400', '\u00d7', '5', mulOut(1, 1, 1, RANGE)],
  ['5e-324', '\u00d7', '1e300', mulOut(1, 1, 1, RANGE)],
  // Results that overflow or underflow.
  ['1e308', '\u00d7', '10', mulOut(1, 1, 1, RANGE)],
  ['1.7e308', '+', '1.7e308', addOut('the ten-thousands place', 'the ten-thousands place', 'the ten-thousands place', RANGE)],
  ['1e-200', '\u00d7', '1e-200', mulOut(1, 1, 1, RANGE)],
  ['1e-300', '\u00f7', '1e100', mulOut(1, 1, 1, RANGE)],
  // A written zero times anything is zero, however large.
  ['0', '\u00d7', '1e400', mul(1, 1, 1, '0', '0')],
  ['0.00', '\u00f7', '1e400', mul(2, 1, 1, '0', '0')],
  // Near the ends of the range, still shown exactly.
  ['1e308', '\u00d7', '1.5', mul(1, 2, 1, '1.5e+308', sci('2', 308))],
  ['5e-308', '-', '4.0e-308', add(DP(308), DP(309), DP(308), '1e-308', '0.' + '0'.repeat(307) + '1')],
  ['1e-101', '+', '1e-101', add(DP(101), DP(101), DP(101), '2e-101', '0.' + '0'.repeat(100) + '2')],
  // A kept place or count beyond what the display can write.
  [ONE01, '+', ONE01, addOut(DP(10001), DP(10001), DP(10001), DIGITS)],
  [ONE01, '\u00d7', ONE01, mulOut(10002, 10002, 10002, DIGITS)],
];

test('numbers and results out of range show a note, never a wrong number', async () => {
  const pg = await openCalc();
  const { page } = pg;
  for (const [a, op, b, want] of RANGE_CASES) {
    const got = await enter(page, a, op, b);
    assert.equal(got, want, `${a.slice(0, 20)} ${op} ${b.slice(0, 20)}`);
    assert.doesNotMatch(got, /NaN|Infinity|undefined/);
  }
  await pg.close();
});
