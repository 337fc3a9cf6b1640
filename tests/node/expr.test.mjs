// The expression calculator: answers, the rule of every kind of step, the exact
// answer, the step records, and each error with its position.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as PAGE from './page.mjs';

const { exprEval } = PAGE;

const sup = (m, e) => `${m} \u00d7 10<sup>${e}</sup>`;
const RANGE = ' is out of range: numbers and results must be zero or between about 2.2 \u00d7 10^-308 and 1.8 \u00d7 10^308 in size.';

// e^300 and e^597 from an independent evaluator (Python's decimal module).
const E300 = '19424263952412559365842088360176992193662086219516046941429177180671345272879182619666436840448422418235826784451770832010132261535.31302812';
const E597 = '187847619675737502064787791195950623757714053832346487112792461208179675802809313479141492549465822987928914024197793937422725525231025878702817269481082615177533927301922726113477935395321151467089938076477087394876469559311155242094371698828926337509587161380811989225861027504339642360411946723323';

// [typed, answer, figures, place]
const ANSWERS = [
  ['(12.11 + 18.0) \u00d7 1.013', '30.5', 3, 1],
  ['4.56 \u00d7 1.4', '6.4', 2, 1],
  ['12.11 + 18.0', '30.1', 3, 1],
  ['100. + 0.5', '101', 3, 0],
  // A logarithm's figures are its decimals: only they are significant.
  ['log(2.0 \u00d7 10^-3)', '-2.70', 2, 2],
  ['10^(-2.70)', '0.0020', 2, 4],
  ['\u2212log(2.0e-3)', '2.70', 2, 2],
  ['14.00 + log(0.0025)', '11.40', 2, 2],
  ['2.50 \u00d7 3#', '7.50', 3, 2],
  ['(1.00 + 2.00) / 3#', '1.00', 3, 2],
  ['1000# / 3.0', sup('3.3', 2), 2, -1],
  ['1.2e3 \u00d7 2', sup('2', 3), 1, -3],
  ['(3.0 + 4)', '7', 1, 0],
  // One number in scientific notation, or a product with an exact power of ten.
  ['2.0 \u00d7 10\u207b\u00b3', '0.0020', 2, 4],
  ['2.0 x 10^\u22123 \u00d7 1.00', '0.0020', 2, 4],
  ['2.0\u00b710^-3', '0.0020', 2, 4],
  ['2.0 * 10^-3', '0.0020', 2, 4],
  ['2.0 \u00d7 10^(-3)', '0.0020', 2, 4],
  // Counting as the counter counts: 1200 has 2 figures, "1,200." 4.
  ['1200 + 5', sup('1.2', 3), 2, -2],
  ['1,200. + 5', '1205', 4, 0],
  ['12.11 \u2013 18.0', '-5.9', 2, 1],
  ['--3.0', '3.0', 2, 1],
  ['+3.0 - -1', '4', 1, 0],
  // Powers, roots, logarithms, antilogarithms.
  ['-2^2', '-4', 1, 0],
  ['(-2.0)^2', '4.0', 2, 1],
  ['2^3^2', '', null, null], // 3^2 is measured: an error below
  ['1.50^-1', '0.667', 3, 3],
  ['1.50^(\u22121)', '0.667', 3, 3],
  ['2.25^0.5#', '1.50', 3, 2],
  ['sqrt(2.00)', '1.41', 3, 2],
  ['sqrt(0.0)', '0.0', 1, 1], // a zero shows the decimals its precision carries
  ['ln(2.0)', '0.69', 2, 2],
  ['LN(1)', '0.0', 1, 1],
  ['log(1000.)', '3.0000', 4, 4],
  ['10^2.70', sup('5.0', 2), 2, -1],
  ['exp(-2.0)', '0.1', 1, 1],
  ['exp(0)', '1', 1, 0],
  ['10^(1.0e-30)', '1.' + '0'.repeat(29) + '2', 31, 30],
  ['6.02e23 \u00d7 2.0 + 1e20', sup('1.2', 24), 2, -23],
  // A measured zero keeps its decimals.
  ['0.0 \u00d7 5.0 + 1.00', '1.0', 2, 1],
  ['5.0 - 5.0', '0.0', 1, 1],
  ['1.23 - 1.19', '0.04', 1, 2],
  ['abs(-0.0450) \u00d7 2#', '0.0900', 3, 4],
  ['abs(12.11 - 18.0)', '5.9', 2, 1],
  ['0 \u00d7 10^.5', '0.0', 1, 1], // a zero times an approximation is exactly zero
  // Exact ties reached through powers and functions round as halves.
  ['2.25^1.5#', '3.38', 3, 2],
  ['0.25^1.5#', '0.13', 2, 2],
  ['12.25^(3#/2#)', '42.88', 4, 2],
  ['exp(ln(2.5)) \u00d7 1', '3', 1, 0],
  ['sqrt(1.45)^2 \u00d7 1.0', '1.5', 2, 1],
  // A function worked to the place the answer keeps (e^300 = ...535.3130...).
  ['exp(300#) + 0.5', E300.slice(0, 131) + '.8', 132, 1],
  // Zero to a positive power that is not whole: zero, with the base's figures.
  // A zero result shows the decimals of its figures, as "0.00" counts 2.
  ['0.0^1.5#', '0.0', 1, 1],
  ['0^0.5#', '0.0', 1, 1],
  ['0.00^(1#/3#)', '0.00', 2, 2],
  // An exponent of a value not whole is measured: 10^x by the antilog rule.
  ['10^(-5e-1)', '0.3', 1, 1],
];

test('answers, with the figures and the place they keep', () => {
  for (const [text, answer, figures, place] of ANSWERS) {
    const r = exprEval(text);
    if (answer === '') {
      assert.ok(r.error, text);
      continue;
    }
    assert.equal(r.error, null, `${text}: ${r.error && r.error.message}`);
    assert.deepEqual([r.answer, r.figures, r.place, r.exact], [answer, figures, place, false], text);
  }
});

test('the worked example: its steps with the carried digits', () => {
  assert.deepEqual(exprEval('(12.11 + 18.0) \u00d7 1.013'), {
    answer: '30.5', unit: '', figures: 3, place: 1, exact: false, logOf: null, note: '', uncertainty: null, error: null,
    steps: [
      { text: '12.11 + 18.0', value: '30.11', unit: '', figures: 3, place: 1, mark: 3, cancelled: [],
        rule: 'Addition/subtraction: keep the least precise decimal place (2 decimal places and 1 decimal place \u2192 1 decimal place).' },
      { text: '30.11 \u00d7 1.013', value: '30.50143', unit: '', figures: 3, place: 1, mark: 3, cancelled: [],
        rule: 'Multiplication/division: keep the fewest significant figures (3 and 4 \u2192 3).' },
    ],
  });
});

// [typed, the last step: text, value, mark, rule]
const RULES = [
  ['12.1 + 3#', '12.1 + 3#', '15.1', 3, 'Addition/subtraction: keep the least precise decimal place (1 decimal place and exact \u2192 1 decimal place).'],
  ['1200 - 1.5', '1200 - 1.5', '1198.5', 1, 'Addition/subtraction: keep the least precise decimal place (the hundreds place and 1 decimal place \u2192 the hundreds place).'],
  ['3# \u00f7 1.20', '3# \u00f7 1.20', '2.50', 3, 'Multiplication/division: keep the fewest significant figures (exact and 3 \u2192 3).'],
  ['log(0.0020)', 'log(0.0020)', '-2.6989\u2026', 4, 'Logarithm: keep as many decimal places as the number has significant figures (2 \u2192 2 decimal places).'],
  ['ln(20.0)', 'ln(20.0)', '2.99573\u2026', 4, 'Natural logarithm: keep as many decimal places as the number has significant figures (3 \u2192 3 decimal places).'],
  ['10^(-2.70)', '10^(-2.70)', '0.0019952\u2026', 5, 'Antilogarithm (10^x): keep as many significant figures as the exponent has decimal places (2 decimal places \u2192 2).'],
  ['10^3.', '10^3.', '1000', 0, 'Antilogarithm (10^x): keep as many significant figures as the exponent has decimal places (it has none, so 1 is kept).'],
  ['exp(1.00)', 'exp(1.00)', '2.7182\u2026', 2, 'Exponential (e^x): keep as many significant figures as the exponent has decimal places (2 decimal places \u2192 2).'],
  ['1.5^2', '1.5^2', '2.25', 2, 'Power: keep the significant figures of the base (2 \u2192 2).'],
  ['sqrt(2.0)', 'sqrt(2.0)', '1.4142\u2026', 2, 'Square root: keep the significant figures of the number (2 \u2192 2).'],
  ['-(2.0 + 1.0)', '-(3.0)', '-3.0', 3, 'Sign change: the precision stays (1 decimal place).'],
  ['-(2.0 \u00d7 1.5)', '-(3.0)', '-3.0', 3, 'Sign change: the precision stays (2 significant figures).'],
  ['10^-2 \u00d7 2#', '0.01 \u00d7 2#', '0.02', null, 'Exact numbers only: no measured number limits the answer, so it is exact, shown in full.'],
  // The absolute value keeps its number's precision, figures or place.
  ['abs(-2.50 \u00d7 1.0)', 'abs(-2.5)', '2.5', 2, 'Absolute value: keep the precision of the number (2 significant figures).'],
  ['ABS(1.0 - 3.25)', 'abs(-2.25)', '2.25', 2, 'Absolute value: keep the precision of the number (1 decimal place).'],
  ['abs(-3#)', 'abs(-3#)', '3', null, 'Exact numbers only: no measured number limits the answer, so it is exact, shown in full.'],
];

test('each rule words its step as the two-number calculator words its rule line', () => {
  for (const [typed, text, value, mark, rule] of RULES) {
    const r = exprEval(typed);
    assert.equal(r.error, null, typed);
    const last = r.steps[r.steps.length - 1];
    assert.deepEqual([last.text, last.value, last.mark, last.rule], [text, value, mark, rule], typed);
    if (mark !== null) assert.match(last.value[mark], /\d/, `${typed}: the mark is on a digit`);
  }
});

test('intermediates are carried unrounded and their precision follows from the value', () => {
  // 99.96 has 4 figures; as the left operand of + it is known to the hundredths.
  const a = exprEval('99.96 \u00d7 1.000 + 0.1');
  assert.deepEqual(a.steps.map((s) => [s.value, s.figures, s.place]), [['99.96', 4, 2], ['100.06', 4, 1]]);
  assert.equal(a.answer, '100.1');
  // A sum known to the tenths carries 3 figures into the product: 30.5, not 30.50.
  assert.equal(exprEval('30.11 \u00d7 1.013').answer, '30.50');
  // Unrounded: (1/3.0) × 3.0 is 1.0, not 0.99.
  assert.equal(exprEval('1 / 3.0 \u00d7 3.0').answer, '1');
  assert.equal(exprEval('1.0 / 3.0 \u00d7 3.0').answer, '1.0');
  // A true half at the kept place is rounded as a half, however it arises.
  assert.equal(exprEval('1# / 3# + 1# / 6# + 2').answer, '3');
  assert.equal(exprEval('1# / 3# \u00d7 1.5# + 2').answer, '3');
  assert.equal(exprEval('2.4999999999999 + 1').answer, '3');
  assert.equal(exprEval('69390073620890264800. + 800.').answer, '69390073620890265600');
  // The place follows from the figures as rounded: 9.9996 to 4 figures is 10.00.
  assert.equal(exprEval('9.9996 \u00d7 1.000 + 0.001').answer, '10.00');
  // A difference that is zero at the hundredths counts 2 figures there, as "0.00" does.
  assert.deepEqual(exprEval('(5.00 - 5.00) \u00d7 1.000').steps.map((s) => s.figures), [2, 2]);
});

test('an answer no measured number limits is exact: in full within 15 digits, else to 15 figures', () => {
  const rows = [
    ['2# \u00d7 3#', '6', 'in full.'],
    ['1# / 4#', '0.25', 'in full.'],
    ['10^3', '1000', 'in full.'],
    ['1000#', '1000', null],
    ['1# / 3#', '0.333333333333333', 'to 15 significant figures.'],
    ['2#^60', sup('1.15292150460685', 18), 'to 15 significant figures.'],
    ['2#^-20', '9.5367431640625' + ' \u00d7 10<sup>-7</sup>', 'in full.'],
    ['sqrt(2#)', '1.41421356237310', 'to 15 significant figures.'],
    ['log(1000#)', '3', 'in full.'],
    ['exp(1#)', '2.71828182845905', 'to 15 significant figures.'],
    ['-(1# + 2#)', '-3', 'in full.'],
    // Roots and fractional powers of exact perfect powers are exact.
    ['4#^1.5#', '8', 'in full.'],
    ['8#^(1#/3#)', '2', 'in full.'],
    ['1000#^(1#/3#)', '10', 'in full.'],
    ['0.25#^-1.5#', '8', 'in full.'],
    // A difference of approximations worked until its 15 figures are right.
    ['exp(1e-80#) \u2212 1#', sup('1.00000000000000', -80), 'to 15 significant figures.'],
    ['10^(1e-80#) \u2212 1#', sup('2.30258509299405', -80), 'to 15 significant figures.'],
    ['(1# + 1e-60#)^1.5# \u2212 1#', sup('1.50000000000000', -60), 'to 15 significant figures.'],
    ['LN(exp(exp(-107#)))', sup('3.39227019302602', -47), 'to 15 significant figures.'],
  ];
  for (const [text, answer, how] of rows) {
    const r = exprEval(text);
    assert.deepEqual([r.answer, r.figures, r.place, r.exact, r.error], [answer, null, null, true, null], text);
    const last = r.steps[r.steps.length - 1];
    if (how) assert.equal(last.rule, 'Exact numbers only: no measured number limits the answer, so it is exact, shown ' + how, text);
    else assert.equal(r.steps.length, 0, text);
    for (const s of r.steps) assert.deepEqual([s.figures, s.place, s.mark], [null, null, null], text);
  }
  const third = exprEval('1# / 3# + 1.0');
  assert.equal(third.steps[0].value, '0.333333333333333\u2026');
  assert.equal(third.steps[0].rule, 'Exact numbers only: no measured number limits this result, so it stays exact.');
});

test('approximations: a difference that cancels down to their rounding noise is zero', () => {
  const chain = Array(80).fill('sqrt(2#)').join(' \u00d7 '); // 2^40, worked from 80 approximations
  const rows = [
    ['sqrt(2#) \u00d7 sqrt(2#) - 2#', '0', true],
    ['ln(exp(1#)) - 1#', '0', true],
    ['exp(1#) - exp(1#)', '0', true],
    ['(sqrt(2#) + 1# / 3#) \u00d7 3# - 1# - 3# \u00d7 sqrt(2#)', '0', true],
    [chain, '1099511627776.00', true],
    [chain + ' - 1099511627776#', '0', true],
    ['sqrt(2.00) \u00d7 sqrt(2.00) - 2.0000', '0.00', false],
    // A difference far above the noise keeps its digits.
    ['10^(1.0e-30) - 1#', '0.' + '0'.repeat(29) + '2', false],
  ];
  for (const [text, answer, exact] of rows) {
    const r = exprEval(text);
    assert.deepEqual([r.answer, r.exact], [answer, exact], text.slice(0, 40));
  }
  assert.equal(exprEval('10^(1.0e-30) - 1#').steps[1].value, '2.302\u2026 \u00d7 10^-30');
  assert.equal(exprEval('sqrt(2#) \u00d7 sqrt(2#) - 2#').steps[3].value, '0');
});

test('step values: cut with "…" when they do not end, written out to the kept place, scientific beyond 10^21', () => {
  const rows = [
    ['2.0 \u00d7 3.00', '6.0', 2],
    ['1200 + 5', '1205', 1],
    ['4 + 10', '14', 0],
    ['14 - 10', '4', null],
    ['1.0 / 3.0', '0.33333\u2026', 3],
    ['6.02e23 \u00d7 2', '1.204 \u00d7 10^24', 0],
    ['6.022e-23 \u00d7 1.0', '6.022 \u00d7 10^-23', 2],
    ['0.00 \u00d7 5.0', '0.00', 3],
    ['-2.5 \u00d7 3.0', '-7.5', 3],
    ['123456789012345678 \u00d7 1.00', '123456789012345678', 2],
    ['1234567890123456789012.5 \u00d7 1.00', '1.23456\u2026 \u00d7 10^21', 3],
    ['1.0 / 3.0e-9', '333333333\u2026', 1],
    ['1.0 / 3.0e-25', '3.3333\u2026 \u00d7 10^24', 2],
  ];
  for (const [text, value, mark] of rows) {
    const s = exprEval(text).steps[0];
    assert.deepEqual([s.value, s.mark], [value, mark], text);
  }
});

// [typed, message, at]
const ERRORS = [
  ['2 +', "Expected a number at the end, after '+'.", 3],
  ['2 + ', "Expected a number at the end, after '+'.", 3],
  ['(1 + 2', "Missing ')' for the '(' at position 1.", 0],
  ['((1 + 2)', "Missing ')' for the '(' at position 1.", 0],
  ['1 + * 2', "Unexpected '*' at position 5.", 4],
  ['1 + 2)', "Unexpected ')' at position 6: there is no '(' to close.", 5],
  ['()', "Unexpected ')' at position 2.", 1],
  ['2 3', "Missing an operator before '3' at position 3.", 2],
  ['2(3)', "Missing an operator before '(' at position 2.", 1],
  ['2 log(3)', "Missing an operator before 'log' at position 3.", 2],
  ['(1 2)', "Missing an operator before '2' at position 4.", 3],
  ['log 2', "Expected '(' after 'log' at position 5.", 4],
  ['log', "Expected '(' after 'log' at position 4.", 3],
  ['sqrt(', "Expected a number at the end, after '('.", 5],
  // A decimal comma gets the number as it should be typed; an invisible character its name.
  ['1,2', "Unexpected ',' at position 2: for a decimal, type a point, as in 1.2.", 1],
  ['12,5 \u00d7 2', "Unexpected ',' at position 3: for a decimal, type a point, as in 12.5.", 2],
  ['1\u200b2', 'An invisible character, U+200B (zero-width space), at position 2 stands in the text: delete it.', 1],
  ['2 +\u00ad 3', 'An invisible character, U+00AD (soft hyphen), at position 4 stands in the text: delete it.', 3],
  ['1' + '+1'.repeat(1001), 'Too many operations at position 2002: an expression may hold 1000.', 2001],
  ['3\u00b2', "Unexpected '\u00b2' at position 2: write powers with ^, as in 3^2.", 1],
  ['2 #', "'#' at position 3 must follow a number directly, as in 2#.", 2],
  ['5 x 10', "'x' at position 3 is not an operator: multiply with \u00d7 or *.", 2],
  ['pi', 'Unknown word at position 1: the functions are log, ln, sqrt, exp and abs.', 0],
  ['<img src=x onerror=alert(1)>', "Unexpected '<' at position 1.", 0],
  ['1 \ud83d\ude00', "Unexpected '\ud83d\ude00' at position 3.", 2],
  ['log(0)', 'The logarithm of zero has no value (log at position 1).', 0],
  ['log(-1)', 'The logarithm of a negative number has no real value (log at position 1).', 0],
  ['2 + ln(0.00)', 'The logarithm of zero has no value (ln at position 5).', 4],
  ['sqrt(-4)', 'The square root of a negative number has no real value (sqrt at position 1).', 0],
  ['1/0', 'Division by zero at position 2 has no value.', 1],
  ['1 \u00f7 (2.0 - 2.0)', 'Division by zero at position 3 has no value.', 2],
  ['0^0', 'Zero to the power zero has no value (^ at position 2).', 1],
  ['0.0^-1', 'Zero to a negative power is a division by zero (^ at position 4).', 3],
  ['(-8)^0.5#', 'A negative number to a power that is not whole has no real value (^ at position 5).', 4],
  ['2^1.5', "The exponent of the '^' at position 2 is measured: a power needs a whole or exact exponent (2, 0.5#); for a measured one use 10^(\u2026) or exp(\u2026).", 1],
  ['2.0^(25e-1)', "The exponent of the '^' at position 4 is measured: a power needs a whole or exact exponent (2, 0.5#); for a measured one use 10^(\u2026) or exp(\u2026).", 3],
  ['2^3^2', "The exponent of the '^' at position 2 is measured: a power needs a whole or exact exponent (2, 0.5#); for a measured one use 10^(\u2026) or exp(\u2026).", 1],
  ['1e999 \u00d7 1', 'The number at position 1' + RANGE, 0],
  ['1 + 1e-400', 'The number at position 5' + RANGE, 4],
  ['1e200 * 1e200', 'The result at position 7' + RANGE, 6],
  ['5e-308 - 4.9e-308', 'The result at position 8' + RANGE, 7],
  ['1.5^100000000', 'The result at position 4' + RANGE, 3],
  ['10^400', 'The result at position 3' + RANGE, 2],
  ['10^(400.0)', 'The result at position 3' + RANGE, 2],
  ['exp(1000)', 'The result at position 1' + RANGE, 0],
  ['exp(1000#)', 'The result at position 1' + RANGE, 0],
  ['('.repeat(2000) + '1' + ')'.repeat(2000), 'Too many nested brackets, signs or powers at position 201.', 200],
  ['-'.repeat(2000) + '1', 'Too many nested brackets, signs or powers at position 201.', 200],
];

test('each error: one message naming what and where, no partial answer', () => {
  for (const [text, message, at] of ERRORS) {
    assert.deepEqual(exprEval(text), { answer: '', unit: '', figures: null, place: null, exact: false, logOf: null, steps: [], note: '', uncertainty: null, error: { message, at } },
      text.slice(0, 40));
  }
});

test('blank input shows nothing; nothing throws on any input; no output names a failed number', () => {
  const blank = { answer: '', unit: '', figures: null, place: null, exact: false, logOf: null, steps: [], note: '', uncertainty: null, error: null };
  for (const text of ['', '   ', '\u3000\t', null, undefined, 12, {}]) assert.deepEqual(exprEval(text), blank);
  const nested = exprEval('('.repeat(150) + '2.0' + ')'.repeat(150) + ' \u00d7 3.0');
  assert.equal(nested.answer, '6.0');
  const long = exprEval(Array.from({ length: 60 }, (_, i) => `${i + 1}.5`).join(' + '));
  assert.equal(long.answer, '1860.0');
  assert.equal(long.steps.length, 59);
  for (const text of ['NaN', 'Infinity', 'undefined', '1e308 * 10', '1/0', 'ln(exp(1000))', 'constructor(1)', '__proto__']) {
    const r = exprEval(text);
    assert.ok(r.error, text);
    assert.doesNotMatch(JSON.stringify(r), /NaN|Infinity|undefined/, text);
  }
});

// The exact value of a typed decimal text as a fraction [n, d], and n/d rounded to
// k figures, halves away from zero, in the answer's forms: written independently.
function ratio(text) {
  const [int, frac = ''] = text.split('.');
  return [BigInt(int + frac), 10n ** BigInt(frac.length)];
}

function roundFigures([n, d], k) {
  const neg = n < 0n;
  if (neg) n = -n;
  let e = String(n / d).length - 1;
  if (n < d) for (e = -1; n * 10n ** BigInt(-e) < d; e--);
  const s = k - 1 - e;
  const num = n * 10n ** BigInt(Math.max(s, 0));
  const den = d * 10n ** BigInt(Math.max(-s, 0));
  let q = num / den;
  if (2n * (num - q * den) >= den) q += 1n;
  let digits = String(q);
  if (digits.length > k) [digits, e] = [digits.slice(0, k), e + 1];
  const sign = neg ? '-' : '';
  if (e >= k || e < -4) return `${sign}${digits[0]}${k > 1 ? '.' + digits.slice(1) : ''} \u00d7 10<sup>${e}</sup>`;
  const body = e < 0 ? '0.' + '0'.repeat(-e - 1) + digits : digits.slice(0, e + 1) + (k > e + 1 ? '.' + digits.slice(e + 1) : '');
  return sign + body + (k === e + 1 && digits.endsWith('0') ? '.' : '');
}

test('ties through roots, fractional powers and functions that return their argument round as halves', () => {
  const rows = []; // [typed, exact value as [n, d], figures]
  // Perfect squares (m/10)^2 with two decimals to +-1.5 and +-2.5; cubes (m/10)^3 to 1/3.
  for (let m = 11n; m <= 40n; m++) {
    const base = `${m * m / 100n}.${String(m * m % 100n).padStart(2, '0')}`;
    const figs = base.replace('.', '').replace(/^0+/, '').length;
    for (const [r, p] of [['1.5#', 3n], ['(-1.5#)', -3n], ['2.5#', 5n], ['(-2.5#)', -5n]]) {
      const v = p > 0n ? [m ** p, 10n ** p] : [10n ** -p, m ** -p];
      rows.push([`${base}^${r}`, v, figs]);
    }
  }
  for (let m = 11n; m <= 30n; m++) {
    const c = m ** 3n;
    const base = `${c / 1000n}.${String(c % 1000n).padStart(3, '0')}`;
    rows.push([`${base}^(1#/3#)`, [m, 10n], base.replace('.', '').replace(/^0+/, '').length]);
  }
  // exp(ln x), 10^(log x) and sqrt(x)^2 are x: rounded by the × 1 or × 1.0 after them.
  for (let k = 11; k <= 99; k += 2) {
    const x = `${Math.floor(k / 10)}.${k % 10}`;
    for (const f of [`exp(ln(${x}))`, `10^(log(${x}))`, `sqrt(${x})^2`]) rows.push([`${f} \u00d7 1`, ratio(x), 1]);
  }
  for (let k = 105; k <= 995; k += 30) {
    const x = `${Math.floor(k / 100)}.${String(k % 100).padStart(2, '0')}`;
    for (const f of [`exp(ln(${x}))`, `10^(log(${x}))`, `sqrt(${x})^2`]) rows.push([`${f} \u00d7 1.0`, ratio(x), 2]);
  }
  for (const [text, v, figs] of rows) {
    const r = exprEval(text);
    assert.deepEqual([r.error, r.answer, r.figures], [null, roundFigures(v, figs), figs], text);
  }
});

test('a function is worked to the finest place the answer keeps, whatever its size', () => {
  // e^597 - 1 kept at the ones: all 260 figures are e^597's, rounded there.
  const r = exprEval('exp(597.#) \u2212 1');
  const whole = BigInt(E597.slice(0, 260)) - 1n + (Number(E597[260]) >= 5 ? 1n : 0n);
  assert.deepEqual([r.error, r.answer, r.figures, r.place], [null, String(whole), 260, 0]);
});
