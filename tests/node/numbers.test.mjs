// Number engine: reading typed numbers, significant-figure analysis and rounding,
// checked case by case.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { WHY, sup } from './texts.mjs';
import { ROUND_SIG_ROWS, ADD_ROUND_ROWS } from './rounding-rows.mjs';
import * as PAGE from './page.mjs';

const { parseNum, val, sigfigs, decimals, dplace, pl, numPlace, sciOf, roundSig, addRound } = PAGE;

// Rows of [x, argument, expected text] for fn(x, argument).
function expectRows(fn, rows) {
  for (const [x, arg, want] of rows) assert.equal(fn(x, arg), want, `${fn.name}(${x}, ${arg})`);
}

// ---------------------------------------------------------------------------
// parseNum and val

// [typed text, expected record fields (absent fields are not checked), value]
const PARSED = [
  ['0.004050', { sign: '', int: '0', dot: true, frac: '004050', exp: null, raw: '0.004050' }, 0.00405],
  ['1,234', { sign: '', int: '1234', dot: false, frac: '', exp: null, raw: '1234' }, 1234],
  ['1,234,567', { int: '1234567', dot: false, frac: '', raw: '1234567' }, 1234567],
  ['1,234.5', { int: '1234', dot: true, frac: '5', raw: '1234.5' }, 1234.5],
  ['0,500', { int: '0500', dot: false, frac: '', raw: '0500' }, 500],
  ['1 ,200', { int: '1200', dot: false, raw: '1200' }, 1200],
  ['6 020 000', { int: '6020000', dot: false, raw: '6020000' }, 6020000],
  ['.5', { sign: '', int: '', dot: true, frac: '5', exp: null, raw: '.5' }, 0.5],
  ['5.', { int: '5', dot: true, frac: '', raw: '5.' }, 5],
  ['-.5', { sign: '-', int: '', dot: true, frac: '5', raw: '-.5' }, -0.5],
  ['2.0 \u00d7 10\u207b\u00b3', { sign: '', int: '2', dot: true, frac: '0', exp: -3, raw: '2.0e-3' }, 0.002],
  ['1.20 x 10^3', { int: '1', dot: true, frac: '20', exp: 3, raw: '1.20e3' }, 1200],
  ['1.20 X 10^3', { int: '1', dot: true, frac: '20', exp: 3, raw: '1.20e3' }, 1200],
  ['1.2\u00b710^3', { exp: 3, raw: '1.2e3' }, 1200],
  ['1.2\u00d710\u22123', { int: '1', frac: '2', exp: -3, raw: '1.2e-3' }, 0.0012],
  ['\u22124.50', { sign: '-', int: '4', dot: true, frac: '50', exp: null, raw: '-4.50' }, -4.5],
  ['\u20134.50', { sign: '-', int: '4', dot: true, frac: '50', exp: null, raw: '-4.50' }, -4.5],
  ['+7', { sign: '+', int: '7', dot: false, frac: '', exp: null, raw: '+7' }, 7],
  ['1E-05', { int: '1', exp: -5, raw: '1E-05' }, 1e-5],
  ['1e-0', { exp: -0, raw: '1e-0' }, 1],
  ['10\u00b3', { int: '103', dot: false, exp: null, raw: '103' }, 103],
  ['5 \u00d7 100', { int: '5', exp: 0, raw: '5e0' }, 5],
  ['1e400', { int: '1', exp: 400, raw: '1e400' }, Infinity],
  ['1e-400', { int: '1', exp: -400, raw: '1e-400' }, 0],
  // Beyond the table: the full white-space set, grouping spaces, typographic signs.
  ['\t\n\v\f\r \u00a0\u1680\u2000\u2005\u200a\u2028\u2029\u202f\u205f\u3000\ufeff12.5\ufeff\u3000 ',
    { sign: '', int: '12', dot: true, frac: '5', raw: '12.5' }, 12.5],
  ['6\u2009020\u202f000\u00a0000', { int: '6020000000', raw: '6020000000' }, 6020000000],
  ['3 x 10\u207b\u2074', { int: '3', exp: -4, raw: '3e-4' }, 3e-4],
  ['\u20132.5 \u00d7 10^\u22122', { sign: '-', int: '2', frac: '5', exp: -2, raw: '-2.5e-2' }, -0.025],
  ['7.1e+003', { exp: 3, raw: '7.1e+003' }, 7100],
  ['2x103', { int: '2', exp: 3, raw: '2e3' }, 2000],
  ['-0', { sign: '-', int: '0', dot: false, frac: '', exp: null }, -0],
  ['-0.00', { sign: '-', int: '0', frac: '00' }, -0],
  ['0e999', { int: '0', exp: 999 }, 0],
  ['1e' + '0'.repeat(400) + '5', { exp: 5 }, 1e5],
  // An exponent of 10^300 is still a double: the value overflows, the record stays.
  ['2e1' + '0'.repeat(300), { exp: 1e300 }, Infinity],
  ['-2e-1' + '0'.repeat(300), { sign: '-', exp: -1e300 }, -0],
];

test('parseNum takes typed numbers apart as written, and val gives their value', () => {
  for (const [text, want, value] of PARSED) {
    const p = parseNum(text);
    assert.ok(p, `${JSON.stringify(text)} should be readable`);
    for (const [field, v] of Object.entries(want)) {
      assert.ok(Object.is(p[field], v), `${JSON.stringify(text)}.${field}: got ${JSON.stringify(p[field])} (${Object.is(p[field], -0) ? '-0' : ''}), want ${v}`);
    }
    assert.deepEqual(Object.keys(p).sort(), ['dot', 'exp', 'frac', 'int', 'raw', 'sign']);
    assert.ok(Object.is(val(p), value), `val(${JSON.stringify(text)}) = ${val(p)}, want ${value}`);
  }
});

test('parseNum gives null for texts that are not numbers in an accepted notation', () => {
  const bad = ['1,2345', '0,5', '12,34', '1, 200', '.', 'e5', '1e', '+', '', '   ', '\u3000\ufeff',
    '10^3', '1.2\u00d710', '1.2\u00d710^3\u00d710^2', '1.2e3.5', '1.2*10^3', '++1', '4.5 \u2212', 'abc',
    '1,234,56', '1,,234', '1.2.3', '1e5e5', '1\u00d710^2x10^3', '5\u207a', '12-', '- ', '1e+', '0x10',
    // An exponent too long for a double holds no value: not readable.
    '1e' + '9'.repeat(400), '1e-' + '9'.repeat(400),
    null, undefined, 12, {}];
  for (const text of bad) assert.equal(parseNum(text), null, `${JSON.stringify(text)} should give null`);
});

test('parseNum makes a fresh record on every call', () => {
  const a = parseNum('1.5');
  a.int = '9';
  assert.equal(parseNum('1.5').int, '1');
});

test('val reads the sign, an empty part as zero, and exponents written as plain integers', () => {
  const rows = [
    [{ sign: '', int: '', dot: true, frac: '5', exp: null, raw: '.5' }, 0.5],
    [{ sign: '-', int: '12', dot: false, frac: '', exp: 3, raw: '-12e3' }, -12000],
    [{ sign: '+', int: '1', dot: false, frac: '', exp: 1e21, raw: '' }, Infinity],
    [{ sign: '', int: '0', dot: true, frac: '000123', exp: 1e21, raw: '' }, Infinity],
    [{ sign: '', int: '5', dot: false, frac: '', exp: -1e21, raw: '' }, 0],
    [{ sign: '', int: '0', dot: false, frac: '', exp: 1e300, raw: '' }, 0],
    [{ sign: '', int: '9', dot: true, frac: '87654321', exp: -310, raw: '' }, 9.87654321e-310],
  ];
  for (const [p, want] of rows) assert.ok(Object.is(val(p), want), `${JSON.stringify(p)} -> ${val(p)}`);
});

// ---------------------------------------------------------------------------
// sigfigs, decimals, dplace

const LINE = WHY;

// [typed, n, flag ('' | 'ambig' | 'zero'), lines after the non-zero line (or the
// only line for a zero), decimals, dplace]
const COUNTS = [
  ['0.004050', 4, '', [LINE.leading('000'), LINE.trailing, LINE.captive], 6, 6],
  ['1200', 2, 'ambig', [LINE.ambig('00')], 0, -2],
  ['1,200', 2, 'ambig', [LINE.ambig('00')], 0, -2],
  ['1200.', 4, '', [LINE.point], 0, 0],
  ['1.20e3', 3, '', [LINE.trailing, LINE.exp], 0, -1],
  ['20.05', 4, '', [LINE.captive], 2, 2],
  ['0.000340', 3, '', [LINE.leading('0000'), LINE.trailing], 6, 6],
  ['100.0', 4, '', [LINE.trailing], 1, 1],
  ['6.022e23', 4, '', [LINE.captive, LINE.exp], 0, -20],
  ['2.0 \u00d7 10\u207b\u00b3', 2, '', [LINE.trailing, LINE.exp], 4, 4],
  ['\u22124.50', 3, '', [LINE.trailing], 2, 2],
  ['120e3', 2, 'ambig', [LINE.ambig('0'), LINE.exp], 0, -3],
  ['1e+5', 1, '', [LINE.exp], 0, -5],
  ['007', 1, '', [LINE.leading('00')], 0, 0],
  ['00100.', 3, '', [LINE.leading('00'), LINE.point], 0, 0],
  ['100.5', 4, '', [LINE.captive], 1, 1],
  ['0.0102', 3, '', [LINE.leading('00'), LINE.captive], 4, 4],
  ['6 020 000', 3, 'ambig', [LINE.ambig('0000'), LINE.captive], 0, -4],
  ['0,500', 1, 'ambig', [LINE.leading('0'), LINE.ambig('00')], 0, -2],
  ['0', 1, 'zero', [LINE.zero(1)], 0, 0],
  ['0.00', 2, 'zero', [LINE.zero(2)], 2, 2],
  ['.0', 1, 'zero', [LINE.zero(1)], 1, 1],
  ['0e5', 1, 'zero', [LINE.zero(1)], 0, -5],
  ['0.000e3', 3, 'zero', [LINE.zero(3)], 0, 0],
  // Beyond the table.
  ['0.', 1, 'zero', [LINE.zero(1)], 0, 0],
  ['-0.00e-2', 2, 'zero', [LINE.zero(2)], 4, 4],
  ['10.', 2, '', [LINE.point], 0, 0],
  ['10.5', 3, '', [LINE.captive], 1, 1],
  ['5', 1, '', [], 0, 0],
  ['1.5e-0', 2, '', [LINE.exp], 1, 1],
  ['.050', 2, '', [LINE.leading('0'), LINE.trailing], 3, 3],
  ['1.2\u00b710^3', 2, '', [LINE.exp], 0, -2],
  ['12.00e5', 4, '', [LINE.trailing, LINE.exp], 0, -3],
  ['1' + '0'.repeat(30) + '1.', 32, '', [LINE.captive], 0, 0],
];

test('sigfigs counts with the flags and the explanation lines in order; decimals and dplace', () => {
  for (const [text, n, flag, lines, dec, place] of COUNTS) {
    const p = parseNum(text);
    const c = sigfigs(p);
    const why = flag === 'zero' ? lines : [LINE.nonzero, ...lines];
    assert.equal(c.n, n, `${text}: n`);
    assert.equal(c.ambig, flag === 'ambig', `${text}: ambig`);
    if (flag === 'zero') assert.equal(c.zero, true, `${text}: zero`);
    else assert.ok(!('zero' in c), `${text}: no zero field`);
    assert.deepEqual(c.why, why, `${text}: lines`);
    assert.ok(Object.is(decimals(p), dec), `${text}: decimals ${decimals(p)}`);
    assert.ok(Object.is(dplace(p), place), `${text}: dplace ${dplace(p)}`);
  }
});

test('the lines for 0.004050 and 0.00 read in full', () => {
  assert.deepEqual(sigfigs(parseNum('0.004050')).why, [
    'All non-zero digits are significant.',
    'Leading zeros (000) only locate the decimal point \u2014 not significant.',
    'Trailing zeros after a decimal point are significant.',
    'Zeros between non-zero digits ("captive" zeros) are always significant.',
  ]);
  assert.deepEqual(sigfigs(parseNum('0.00')).why, [
    'A measured zero has no non-zero digits; its precision is shown by the decimal places, and by convention it is counted as 2 significant figure(s).',
  ]);
});

test('decimals and dplace follow huge written exponents without clamping dplace', () => {
  const p = parseNum('1.25e-' + '9'.repeat(20));
  assert.equal(decimals(p), 2 + 1e20);
  const q = parseNum('1.25e' + '9'.repeat(20));
  assert.equal(decimals(q), 0);
  assert.equal(dplace(q), 2 - 1e20);
});

test('pl puts places in words', () => {
  const rows = [[3, '3 decimal places'], [2, '2 decimal places'], [1, '1 decimal place'], [0, 'ones place'],
    [-1, 'the tens place'], [-2, 'the hundreds place'], [-3, 'the thousands place'],
    [-4, 'the ten-thousands place'], [-5, 'the ten-thousands place'], [-20, 'the ten-thousands place'],
    [101, '101 decimal places']];
  for (const [d, want] of rows) assert.equal(pl(d), want, `pl(${d})`);
});

test('numPlace names every place rightly, where pl stops at the ten-thousands', () => {
  const rows = [[2, '2 decimal places'], [0, 'ones place'], [-4, 'the ten-thousands place'],
    [-5, 'the hundred-thousands place'], [-6, 'the millions place'], [-7, 'the 10\u2077 place'],
    [-23, 'the 10\u00b2\u00b3 place'], [-1000000, 'the 10\u00b9\u2070\u2070\u2070\u2070\u2070\u2070 place'],
    // Past six decimals, the power of ten rather than "21 decimal places".
    [6, '6 decimal places'], [7, 'the 10\u207b\u2077 place'], [21, 'the 10\u207b\u00b2\u00b9 place']];
  for (const [d, want] of rows) assert.equal(numPlace(d), want, `numPlace(${d})`);
});

// ---------------------------------------------------------------------------
// sciOf

test('sciOf writes a value in scientific notation with n figures', () => {
  const rows = [
    [0.00405, 4, '4.050' + sup(-3)],
    [1200, 2, '1.2' + sup(3)],
    [1200, 3, '1.20' + sup(3)],
    [1200, 4, '1.200' + sup(3)],
    [20.05, 4, '2.005' + sup(1)],
    [0.00034, 3, '3.40' + sup(-4)],
    [-4.5, 3, '-4.50' + sup(0)],
    [0.5, 1, '5' + sup(-1)],
    [6.022e23, 4, '6.022' + sup(23)],
    [0, 1, '0'], [0, 7, '0'], [-0, 3, '0'],
    // More figures than a double holds show the digits of its exact value.
    // eslint-disable-next-line no-loss-of-precision -- more digits than a double holds, on purpose
    [1.2345678901234567890, 20, '1.2345678901234566904' + sup(0)],
    [0.1, 20, '1.0000000000000000555' + sup(-1)],
    // The value of the double just below a power of ten still reads as that power.
    [1e23, 1, '1' + sup(23)],
    [1e23, 15, '1.00000000000000' + sup(23)],
    [1e23, 17, '9.9999999999999992' + sup(22)],
    [1e23, 23, '9.9999999999999991611392' + sup(22)],
    // The coefficient always lies between 1 and 10: a carry moves the exponent.
    [9.9996, 3, '1.00' + sup(1)],
    [-999.96, 2, '-1.0' + sup(3)],
    // A tie of the exact value goes to the larger magnitude.
    [0.125, 2, '1.3' + sup(-1)],
    [-2.5, 1, '-3' + sup(0)],
    // Extremes of the double range.
    [5e-324, 1, '5' + sup(-324)],
    [-Number.MAX_VALUE, 3, '-1.80' + sup(308)],
    [2.2250738585072014e-308, 5, '2.2251' + sup(-308)],
  ];
  expectRows(sciOf, rows);
});

test('sciOf gives exact digits beyond 101 figures', () => {
  // 0.1 is held as exactly 0.1000000000000000055511151231257827021181583404541015625.
  const exact = '1000000000000000055511151231257827021181583404541015625';
  assert.equal(sciOf(0.1, 120), '1.' + (exact + '0'.repeat(120 - exact.length)).slice(1) + sup(-1));
  assert.equal(sciOf(-0.1, 40), '-1.000000000000000055511151231257827021182' + sup(-1));
});

// ---------------------------------------------------------------------------
// roundSig

const ROUND_SIG = [
  ...ROUND_SIG_ROWS.map(([t, n, want]) => [Number(t), n, want]),
  [0.1 + 0.2, 1, '0.3'],
];

test('roundSig rounds to n figures, halves away from zero, into the display forms', () => {
  expectRows(roundSig, ROUND_SIG);
});

test('roundSig at 11 figures and more keeps the lift well below half a unit', () => {
  const rows = [
    [7, 12, '7.00000000000'],
    [0.0056, 12, '0.00560000000000'],
    [4.99, 12, '4.99000000000'],
    [0.0056, 11, '0.0056000000000'],
    [0.3, 15, '0.300000000000000'],
    [0.1 + 0.2, 16, '0.3000000000000000'],
    [0.1, 17, '0.10000000000000001'],
    [123456789.01234, 14, '123456789.01234'],
    // Typed halves at high counts still go up; the digit below the half does not.
    [1.00000000005, 11, '1.0000000001'],
    [1.000000000005, 12, '1.00000000001'],
    [1.0000000000005, 13, '1.000000000001'],
    [0.0000000000005, 1, '5' + sup(-13)],
    [12345678901234.5, 14, '12345678901235'],
    [98765432109876.5, 14, '98765432109877'],
    [98765432109876.4, 14, '98765432109876'],
    [-9.87654321098765, 14, '-9.8765432109877'],
    [-9.87654321098764, 14, '-9.8765432109876'],
    [99999999999999.5, 14, '1.0000000000000' + sup(14)],
  ];
  expectRows(roundSig, rows);
});

test('roundSig shows exactly the figures kept, the exponent taken from the rounded figures', () => {
  const rows = [
    [1, 5, '1.0000'],
    [1, 6, '1.00000'],
    [1, 1, '1'],
    [1000, 4, '1000.'],
    [1e23, 3, '1.00' + sup(23)],
    [1e23, 23, '99999999999999991611392'],
    [1e23, 24, '99999999999999991611392.0'],
    [0.001, 4, '0.001000'],
    [1e-5, 2, '1.0' + sup(-5)],
    [0.0001, 1, '0.0001'],
    [0.00009999, 3, '0.000100'],
    [9.9999e-5, 5, '9.9999' + sup(-5)],
    [999.9999999999999, 3, '1.00' + sup(3)],
    [999.9999999999999, 16, '999.9999999999999'],
  ];
  expectRows(roundSig, rows);
});

test('roundSig writes large counts and magnitudes exactly, never in the formatter\'s exponent form', () => {
  const exact = '1000000000000000055511151231257827021181583404541015625';
  assert.equal(roundSig(0.1, 101), '0.' + exact + '0'.repeat(101 - exact.length));
  assert.equal(roundSig(-0.1, 120), '-0.' + exact + '0'.repeat(120 - exact.length));
  assert.equal(roundSig(1.5e22, 25), '15000000000000000000000.00');
  assert.equal(roundSig(1.5e22, 23), '15000000000000000000000.');
  assert.equal(roundSig(5e-324, 3), '4.94' + sup(-324));
  assert.equal(roundSig(Number.MAX_VALUE, 2), '1.8' + sup(308));
  assert.equal(roundSig(2 ** 70, 22), '1180591620717411303424');
  assert.equal(roundSig(2 ** 70, 2), '1.2' + sup(21));
});

test('roundSig, addRound and sciOf have no display text for non-finite values or bad counts', () => {
  for (const x of [Infinity, -Infinity, NaN]) {
    for (const n of [1, 3, 12, 200]) {
      assert.equal(roundSig(x, n), '', `roundSig(${x}, ${n})`);
      assert.equal(sciOf(x, n), '', `sciOf(${x}, ${n})`);
    }
    for (const d of [-3, 0, 2, 150]) assert.equal(addRound(x, d), '', `addRound(${x}, ${d})`);
  }
  for (const n of [0, -1, 1.5, NaN, Infinity, 10001, '3', undefined]) {
    assert.equal(roundSig(1.5, n), '', `roundSig(1.5, ${n})`);
    assert.equal(sciOf(1.5, n), '', `sciOf(1.5, ${n})`);
  }
  for (const d of [0.5, NaN, Infinity, -Infinity, 10001, '2', undefined]) {
    assert.equal(addRound(1.5, d), '', `addRound(1.5, ${d})`);
  }
  assert.equal(roundSig('12', 2), '');
  assert.equal(addRound(null, 2), '');
});

// ---------------------------------------------------------------------------
// addRound

const ADD_ROUND = [
  ...ADD_ROUND_ROWS.map(([t, d, want]) => [Number(t), d, want]),
  [0.1 + 0.2, 1, '0.3'],
];

test('addRound rounds to a decimal place, halves away from zero, into the display forms', () => {
  expectRows(addRound, ADD_ROUND);
});

test('addRound with many figures left of the kept place keeps the lift well below half a unit', () => {
  const rows = [
    [999999999999.4, 0, '999999999999'],
    [123456789012.34, 1, '123456789012.3'],
    [999999999999.5, 0, '1000000000000'],
    [123456789012.35, 1, '123456789012.4'],
    [12345678901234.4, 0, '12345678901234'],
    [12345678901234.5, 0, '12345678901235'],
    [1234567890123.45, 1, '1234567890123.5'],
    [-1234567890123.45, 1, '-1234567890123.5'],
    [-1234567890123.44, 1, '-1234567890123.4'],
    [123456789012345, -1, '1.2345678901235' + sup(14)],
    [123456789012344, -1, '1.2345678901234' + sup(14)],
  ];
  expectRows(addRound, rows);
});

test('addRound writes places beyond 100 decimals and huge magnitudes exactly', () => {
  const z = (k) => '0'.repeat(k);
  // "1e-101" + "1e-101" kept at 101 decimals.
  assert.equal(addRound(1e-101 + 1e-101, 101), '0.' + z(100) + '2');
  assert.equal(addRound(-1e-101, 101), '-0.' + z(100) + '1');
  assert.equal(addRound(1e-101, 100), '0.' + z(100));
  assert.equal(addRound(5e-324, 324), '0.' + z(323) + '5');
  assert.equal(addRound(-5e-324, 300), '0.' + z(300));
  assert.equal(addRound(1.5, 120), '1.5' + z(119));
  // Fixed form for every magnitude: the exact integer value of the double.
  assert.equal(addRound(1e300, 0), BigInt(1e300).toString());
  assert.equal(addRound(-1e22, 2), '-' + BigInt(1e22).toString() + '.00');
  // Negative places reach past the double range without overflowing.
  assert.equal(addRound(1e300, -300), '1' + sup(300));
  assert.equal(addRound(Number.MAX_VALUE, -308), '2' + sup(308));
  assert.equal(addRound(Number.MAX_VALUE, -309), '0');
  assert.equal(addRound(1e308, -400), '0');
  assert.equal(addRound(-7, -1e300), '0');
});
