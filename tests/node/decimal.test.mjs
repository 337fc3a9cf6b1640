// The exact decimal core: arithmetic against BigInt-built expectations, rounding on
// the typed digits into the display forms of roundSig and addRound, the calculator's
// computation on typed decimals, and the functions against reference digits.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { ROUND_SIG_ROWS, ADD_ROUND_ROWS } from './rounding-rows.mjs';
import * as PAGE from './page.mjs';

const D = PAGE;

const X = (text) => D.decOf(D.parseNum(text));
const sup = (e) => ` \u00d7 10<sup>${e}</sup>`;

// A typed decimal read independently of the page: [signed BigInt of its digits, power of ten].
function big(text) {
  const m = /^(-?)(\d*)\.?(\d*)(?:e(-?\d+))?$/.exec(text);
  const n = BigInt(m[2] + m[3] || '0');
  return [m[1] ? -n : n, (m[4] ? Number(m[4]) : 0) - m[3].length];
}

// True when the record x is exactly num / den (den > 0).
function isExactly(x, num, den) {
  const sx = (x.neg ? -x.c : x.c) * den * 10n ** BigInt(Math.max(x.e, 0));
  return sx === num * x.q * 10n ** BigInt(Math.max(-x.e, 0));
}

// ---------------------------------------------------------------------------
// Arithmetic

const LONG = [
  '12345678901234567890.123456789012345678',
  '-98765432109876543210987654321',
  '0.00000000000000000000031415926535897932384626',
  '99999999999999999999.99999999999999999999',
  '-1.0000000000000000000000000000000000000001e-30',
  '7000000000000000000000000000000000000000e12',
  '3.33333333333333333333333333333e250',
];

test('sums, differences, products and quotients of 20 to 40 digit operands are exact', () => {
  for (const a of LONG) {
    for (const b of LONG) {
      const [na, pa] = big(a);
      const [nb, pb] = big(b);
      // Both as integers over one power of ten: a = A / 10^s, b = B / 10^s.
      const s = -Math.min(pa, pb, 0);
      const A = na * 10n ** BigInt(pa + s);
      const B = nb * 10n ** BigInt(pb + s);
      const scale = 10n ** BigInt(s);
      const rows = [
        ['+', D.decAdd(X(a), X(b)), A + B, scale],
        ['-', D.decSub(X(a), X(b)), A - B, scale],
        ['×', D.decMul(X(a), X(b)), A * B, scale * scale],
        ['÷', D.decDiv(X(a), X(b)), B < 0n ? -A : A, B < 0n ? -B : B],
      ];
      for (const [op, got, num, den] of rows) assert.ok(isExactly(got, num, den), `${a} ${op} ${b}`);
    }
  }
});

test('a sum of long typed numbers is the exact sum, to any number of figures', () => {
  const s = D.decAdd(X('69390073620890264800'), X('800'));
  assert.ok(isExactly(s, 69390073620890265600n, 1n));
  assert.equal(D.decRoundSig(s, 18), '6.93900736208902656' + sup(19));
  assert.equal(D.decRoundSig(s, 20), '69390073620890265600.');
  assert.equal(D.decRaw(s), '69390073620890265600');
});

test('a quotient is exact: a terminating one is a decimal again, others keep their fraction', () => {
  const q = D.decDiv(X('1'), X('4.0'));
  assert.deepEqual([q.c, q.e, q.q], [25n, -2, 1n]);
  const third = D.decDiv(X('1'), X('3'));
  assert.ok(isExactly(D.decMul(third, X('3')), 1n, 1n));
  // 1/3 + 1/6 is exactly one half: kept at the ones, it rounds up as a half.
  const half = D.decAdd(third, D.decDiv(X('1'), X('6')));
  assert.equal(D.decAddRound(half, 0), '1');
  assert.equal(D.decAddRound(D.decAdd(D.decMul(third, X('1.5')), X('2')), 0), '3');
  assert.equal(D.decDiv(X('5'), X('0.00')), null);
  assert.equal(D.decDiv(X('5'), X('-0')), null);
});

test('every function passes a missing value on and never throws', () => {
  const none = [null, undefined];
  for (const x of none) {
    for (const f of ['decNeg', 'decRaw', 'decFull', 'decNumber']) assert.doesNotThrow(() => D[f](x), f);
    for (const f of ['decAdd', 'decSub', 'decMul', 'decDiv']) {
      assert.equal(D[f](x, X('1')) || null, null, f);
      assert.equal(D[f](X('1'), x) || null, null, f);
    }
    for (const f of ['decLn', 'decLog10', 'decExp', 'decPow10', 'decSqrt']) assert.equal(D[f](x, 40) || null, null, f);
    assert.equal(D.decRoundSig(x, 3), '');
    assert.equal(D.decAddRound(x, 3), '');
  }
  // Exponents too far apart to line up, or beyond the safe integers.
  assert.equal(D.decAdd(X('1e200000'), X('1')), null);
  assert.equal(X('1e' + '9'.repeat(20)), null);
  // A zero is zero whatever its exponent.
  assert.equal(D.decRoundSig(X('0e' + '9'.repeat(20)), 3), '0');
});

// ---------------------------------------------------------------------------
// Rounding and the display forms

test('the rounding tables give the same texts on the typed decimals', () => {
  for (const [t, n, want] of ROUND_SIG_ROWS) assert.equal(D.decRoundSig(X(t), n), want, `roundSig ${t} to ${n}`);
  for (const [t, d, want] of ADD_ROUND_ROWS) assert.equal(D.decAddRound(X(t), d), want, `addRound ${t} at ${d}`);
  assert.equal(D.decRoundSig(D.decAdd(X('0.1'), X('0.2')), 1), '0.3');
  assert.equal(D.decAddRound(D.decAdd(X('0.1'), X('0.2')), 1), '0.3');
});

// [typed, figures, text]: the dropped digits decide as written, at any length.
const SIG_ROWS = [
  ['2.4999999999999', 1, '2'],
  ['1.00000000000477', 12, '1.00000000000'],
  ['7', 12, '7.00000000000'],
  ['0.0056', 12, '0.00560000000000'],
  ['1.000000000005', 12, '1.00000000001'],
  ['0.1', 17, '0.10000000000000000'],
  ['1.2345678901234567895', 19, '1.234567890123456790'],
  ['-1.2345678901234567895', 19, '-1.234567890123456790'],
  ['1.23456789012345678949999', 19, '1.234567890123456789'],
  ['0.125', 2, '0.13'],
  ['-0.125', 2, '-0.13'],
  ['99999999999999999999.5', 21, '99999999999999999999.5'],
  ['99999999999999999999.5', 20, '1.0000000000000000000' + sup(20)],
  ['1e23', 23, '1.0000000000000000000000' + sup(23)],
  ['1e23', 24, '100000000000000000000000.'],
  ['1e23', 25, '100000000000000000000000.0'],
  ['1e-400', 2, '1.0' + sup(-400)],
];

// [typed, place, text]
const PLACE_ROWS = [
  ['12345678901234567890.5', 0, '12345678901234567891'],
  ['-12345678901234567890.5', 0, '-12345678901234567891'],
  ['12345678901234567890.49', 0, '12345678901234567890'],
  ['0.00000000000000000000005', 22, '0.0000000000000000000001'],
  ['-0.00000000000000000000004999', 22, '0.0000000000000000000000'],
  ['999999999999.4', 0, '999999999999'],
  ['123456789012345', -1, '1.2345678901235' + sup(14)],
  ['1e300', -300, '1' + sup(300)],
  ['1.5', 120, '1.5' + '0'.repeat(119)],
  ['7', -1e300, '0'],
];

test('rounding to figures and to places is half away from zero on the exact digits', () => {
  for (const [t, n, want] of SIG_ROWS) assert.equal(D.decRoundSig(X(t), n), want, `${t} to ${n} figures`);
  for (const [t, d, want] of PLACE_ROWS) assert.equal(D.decAddRound(X(t), d), want, `${t} at place ${d}`);
  // The calculator's fault case: 2.4999999999999 + 1 kept at the ones.
  assert.equal(D.decAddRound(D.decAdd(X('2.4999999999999'), X('1')), 0), '3');
  // No display text for counts and places the display cannot write, as roundSig and addRound.
  for (const n of [0, 1.5, 10001, NaN]) assert.equal(D.decRoundSig(X('1.5'), n), '', `count ${n}`);
  for (const d of [0.5, 10001, Infinity]) assert.equal(D.decAddRound(X('1.5'), d), '', `place ${d}`);
});

test('the raw answer: in full when its digits end, else 12 significant figures, in the shortest form', () => {
  const rows = [
    ['0.1', '0.2', (a, b) => D.decAdd(a, b), '0.3'],
    ['1', '3', (a, b) => D.decDiv(a, b), '0.333333333333'],
    ['2', '3', (a, b) => D.decDiv(a, b), '0.666666666667'],
    ['1.000000000005', '1', (a, b) => D.decMul(a, b), '1.000000000005'],
    ['999999999999.5', '1', (a, b) => D.decMul(a, b), '999999999999.5'],
    ['123456789012345', '1', (a, b) => D.decMul(a, b), '123456789012345'],
    ['1', '1099511627776', (a, b) => D.decDiv(a, b), '9.094947017729282379150390625e-13'],
    ['7', '6', (a, b) => D.decDiv(a, b), '1.16666666667'],
    ['1e21', '1', (a, b) => D.decMul(a, b), '1e+21'],
    ['9.99999999999e20', '1', (a, b) => D.decMul(a, b), '999999999999000000000'],
    ['1e-7', '1', (a, b) => D.decMul(a, b), '1e-7'],
    ['1.5e-6', '1', (a, b) => D.decMul(a, b), '0.0000015'],
    ['-2.5e-7', '1', (a, b) => D.decMul(a, b), '-2.5e-7'],
    ['5', '-5', (a, b) => D.decAdd(a, b), '0'],
  ];
  for (const [a, b, f, want] of rows) assert.equal(D.decRaw(f(X(a), X(b))), want, `${a}, ${b}`);
});

test('an exact value in full when it ends within the digits asked for, else no text', () => {
  const rows = [['6', '6'], ['0.25', '0.25'], ['1000', '1000'], ['-12.5', '-12.5'], ['0.0001', '0.0001'],
    ['0.00001', '1' + sup(-5)], ['1e15', '1' + sup(15)], ['123456789012345', '123456789012345'],
    ['1234567890123456', ''], ['0', '0']];
  for (const [t, want] of rows) assert.equal(D.decFull(X(t), 15), want, t);
  assert.equal(D.decFull(D.decDiv(X('1'), X('3')), 15), '');
  assert.equal(D.decFull(D.decSqrt(X('2'), 40), 15), '');
});

test('the range a normal double holds: zero, and sizes from 2^-1022 to below 2^1024', () => {
  const rows = [['0', true], ['-0.00', true], ['1e-307', true], ['1e307', true], ['-1.7976931348623157e308', true],
    ['1.8e308', false], ['2.2250738585072014e-308', true], ['2.225073858507201e-308', false], ['1e-400', false],
    ['-1e400', false], ['1e' + '9'.repeat(20), false]];
  for (const [t, want] of rows) assert.equal(D.decInRange(X(t)), want, t);
  assert.equal(D.decInRange(D.decDiv(X('1'), X('3e307'))), true);
  assert.equal(D.decInRange(D.decDiv(X('1'), X('3e-309'))), false);
});

// The two-number calculator's table on the core: [a, op, b, raw answer, answer].
const ONE01 = '1.' + '0'.repeat(10001);
const CALC = [
  ['12.11', '+', '18.0', '30.11', '30.1'],
  ['4.56', '\u00d7', '1.4', '6.384', '6.4'],
  ['4.56', '\u00f7', '1.4', '3.25714285714', '3.3'],
  ['12.11', '-', '18.0', '-5.89', '-5.9'],
  ['5.0', '-', '5.0', '0', '0.0'],
  ['1200', '+', '5', '1205', '1.2' + sup(3)],
  ['1,200', '+', '5', '1205', '1.2' + sup(3)],
  ['1.20e3', '+', '5', '1205', '1.21' + sup(3)],
  ['2.5', '+', '0', '2.5', '3'],
  ['-2.5', '+', '0', '-2.5', '-3'],
  ['99.5', '+', '0', '99.5', '100'],
  ['0.1', '+', '0.2', '0.3', '0.3'],
  ['1200', '\u00d7', '2.000', '2400', '2.4' + sup(3)],
  ['6.022e23', '\u00d7', '2', '1.2044e+24', '1' + sup(24)],
  ['100', '\u00f7', '3.0', '33.3333333333', '3' + sup(1)],
  ['2.0 \u00d7 10\u207b\u00b3', '\u00d7', '1.00', '0.002', '0.0020'],
  ['0', '\u00d7', '5', '0', '0'],
  ['5', '\u00d7', '0', '0', '0'],
  ['0', '\u00f7', '5', '0', '0'],
  ['12.', '+', '1', '13', '13'],
  ['12.11', '\u00f7', '18.0', '0.672777777778', '0.673'],
  ['12.11', '\u00d7', '18.0', '217.98', '218'],
  ['12.11', '+', '0', '12.11', '12'],
  ['0', '\u00d7', '1e400', '0', '0'],
  ['0.00', '\u00f7', '1e400', '0', '0'],
  ['1e308', '\u00d7', '1.5', '1.5e+308', '2' + sup(308)],
  ['5e-308', '-', '4.0e-308', '1e-308', '0.' + '0'.repeat(307) + '1'],
  ['1e-101', '+', '1e-101', '2e-101', '0.' + '0'.repeat(100) + '2'],
  // The display cannot write 10001 decimals or 10002 figures.
  [ONE01, '+', ONE01, '2', ''],
  [ONE01, '\u00d7', ONE01, '1', ''],
  // The fault cases of the double-based calculator.
  ['69390073620890264800', '+', '800', '69390073620890265600', '6.93900736208902656' + sup(19)],
  ['2.4999999999999', '+', '1', '3.4999999999999', '3'],
];

test('the calculator\'s table: raw answer and rounded answer computed on the typed decimals', () => {
  for (const [a, op, b, raw, want] of CALC) {
    const pa = D.parseNum(a);
    const pb = D.parseNum(b);
    const add = op === '+' || op === '-';
    const f = { '+': D.decAdd, '-': D.decSub, '\u00d7': D.decMul, '\u00f7': D.decDiv }[op];
    const r = f(D.decOf(pa), D.decOf(pb));
    const got = add ? D.decAddRound(r, Math.min(D.dplace(pa), D.dplace(pb)))
      : D.decRoundSig(r, Math.min(D.sigfigs(pa).n, D.sigfigs(pb).n));
    assert.equal(D.decRaw(r), raw, `${a.slice(0, 12)} ${op} ${b.slice(0, 12)}: raw`);
    assert.equal(got, want, `${a.slice(0, 12)} ${op} ${b.slice(0, 12)}`);
  }
  for (const b of ['0', '0.0', '-0']) assert.equal(D.decDiv(X('5'), X(b)), null, `5 ÷ ${b}`);
});

// ---------------------------------------------------------------------------
// Functions

const LN2 = '693147180559945309417232121458176568075500134360255254120680009493393621969694715605863326996418687';
const LOG2 = '30102999566398119521373889472449302676818988146210854131';
const E1 = '271828182845904523536028747135266249775724709369995957496696762772407663035354759457138217852516642';
const SQRT2 = '141421356237309504880168872420969807856967187537694807317667973799073247846210703885038753432764157';
const LN10 = '2302585092994045684017991454684364207601101488628772976033327900967572609677352480235997205089598298';
// ln(4e300) = 2·ln 2 + 300·ln 10, at the scale 10^90.
const LN4E300 = (2n * BigInt(LN2.slice(0, 90)) + 300n * BigInt(LN10.slice(0, 91))).toString();

test('ln 2, log10 2, e and sqrt 2 to 50 and more digits', () => {
  const rows = [
    [D.decLn(X('2'), 60), LN2, -1],
    [D.decLog10(X('2'), 60), LOG2, -1],
    [D.decExp(X('1'), 60), E1, 0],
    [D.decSqrt(X('2'), 60), SQRT2, 0],
    [D.decPow(X('2'), X('0.5'), 60), SQRT2, 0],
    [D.decPow(X('2'), D.decDiv(X('1'), X('2')), 60), SQRT2, 0],
    [D.decLn(X('4e300'), 60), LN4E300, 2],
  ];
  for (const [x, digits, lead] of rows) {
    const g = D.decDigits(x, 55);
    // The last digit may be one short: the functions cut off at their precision.
    const got = BigInt(g.d);
    const want = BigInt(digits.slice(0, 55));
    assert.ok(got === want || got === want - 1n, `${digits.slice(0, 12)}: got ${g.d}`);
    assert.equal(g.e, lead, `${digits.slice(0, 12)}: power of ten`);
    assert.equal(x.approx, true);
  }
  // There and back: 10^(log 2) and ln e, to 50 figures.
  assert.equal(D.decRoundSig(D.decPow10(D.decLog10(X('2'), 70), 60), 50), '2.' + '0'.repeat(49));
  assert.equal(D.decRoundSig(D.decLn(D.decExp(X('1'), 70), 60), 50), '1.' + '0'.repeat(49));
});

test('exact results are recognised exactly', () => {
  const exact = (x, want) => {
    assert.ok(x && !x.approx, `${want}: exact`);
    assert.equal(D.decRoundSig(x, 30), D.decRoundSig(X(want), 30), want);
  };
  exact(D.decLog10(X('1000'), 40), '3');
  exact(D.decLog10(X('0.001'), 40), '-3');
  exact(D.decLog10(D.decDiv(X('1'), X('100')), 40), '-2');
  exact(D.decLn(X('1.000'), 40), '0');
  exact(D.decExp(X('0.0'), 40), '1');
  exact(D.decPow10(X('-3'), 40), '0.001');
  exact(D.decSqrt(X('2.25'), 40), '1.5');
  exact(D.decSqrt(X('4e-6'), 40), '0.002');
  exact(D.decSqrt(D.decDiv(X('1'), X('9')), 40), '0.333333333333333333333333333333333333');
  exact(D.decPow(X('1.5'), X('3'), 40), '3.375');
  exact(D.decPow(X('-2'), X('3'), 40), '-8');
  exact(D.decPow(X('-2'), X('2'), 40), '4');
  exact(D.decPow(X('2'), X('-2'), 40), '0.25');
  exact(D.decPow(X('10'), X('300'), 40), '1e300');
  exact(D.decPow(X('7.0'), X('0'), 40), '1');
  // Roots and fractional powers of perfect powers, and zero to a positive power.
  exact(D.decPow(X('2.25'), X('1.5'), 40), '3.375');
  exact(D.decPow(X('0.25'), X('-1.5'), 40), '8');
  exact(D.decPow(X('8'), D.decDiv(X('1'), X('3')), 40), '2');
  exact(D.decPow(X('1000'), D.decDiv(X('2'), X('3')), 40), '100');
  exact(D.decPow(X('12.25'), D.decDiv(X('3'), X('2')), 40), '42.875');
  exact(D.decPow(X('0'), X('0.5'), 40), '0');
  exact(D.decPow(X('0.00'), D.decDiv(X('1'), X('3')), 40), '0');
  assert.ok(isExactly(D.decPow(X('0.5'), X('1000'), 40), 5n ** 1000n, 10n ** 1000n));
  assert.ok(isExactly(D.decPow(X('-1.5'), X('-3'), 40), -8n, 27n));
  assert.equal(D.decPow(X('0'), X('0'), 40), null);
  assert.equal(D.decPow(X('0'), X('-1'), 40), null);
  assert.equal(D.decPow(X('-8'), X('0.5'), 40), null);
  assert.equal(D.decLn(X('0'), 40), null);
  assert.equal(D.decLog10(X('-1'), 40), null);
  assert.equal(D.decSqrt(X('-4'), 40), null);
});

test('near 1, at the ends of the range and for huge powers the functions keep their precision', () => {
  // ln(1 + 10^-40) = 10^-40 - 5·10^-81 + ...
  const g = D.decDigits(D.decLn(X('1.' + '0'.repeat(39) + '1'), 50), 45);
  assert.deepEqual([g.d, g.e], ['9'.repeat(40) + '50000', -41]);
  const h = D.decDigits(D.decExp(X('1e-30'), 50), 40);
  assert.deepEqual([h.d, h.e], ['1' + '0'.repeat(29) + '1' + '0'.repeat(9), 0]);
  assert.equal(D.decNumber(D.decExp(X('-700'), 40)).toPrecision(14), Math.exp(-700).toPrecision(14));
  assert.equal(D.decNumber(D.decPow10(X('307.5'), 40)).toPrecision(14), (10 ** 307.5).toPrecision(14));
  // A power whose exact digits are too many is worked at the precision asked for.
  const p = D.decPow(X('1.000001'), X('5000'), 50);
  assert.equal(p.approx, true);
  assert.equal(D.decDigits(p, 45).d, (1000001n ** 5000n).toString().slice(0, 45));
  const q = D.decPow(X('1.000001'), X('-5000'), 50);
  assert.equal(D.decRoundSig(D.decMul(p, q), 40), '1.' + '0'.repeat(39));
  // Beyond every guard: a missing value, quickly.
  assert.equal(D.decExp(X('1e6'), 40), null);
  assert.equal(D.decPow10(X('1e7'), 40), null);
  assert.equal(D.decPow10(X('2000000'), 40), null);
});

// True digits: [value, reference digits, power of ten of the first].
test('every approximation\'s error bound holds the true value, through functions and arithmetic', () => {
  const one = X('1');
  const rows = [
    [D.decLn(X('2'), 60), LN2, -1],
    [D.decExp(X('1'), 60), E1, 0],
    [D.decSqrt(X('2'), 60), SQRT2, 0],
    [D.decPow(X('2'), X('0.5'), 60), SQRT2, 0],
    [D.decExp(D.decLn(X('2'), 60), 60), '2', 0],
    [D.decMul(D.decSqrt(X('2'), 60), D.decSqrt(X('2'), 60)), '2', 0],
    [D.decDiv(one, D.decExp(X('-1'), 60)), E1, 0],
    [D.decSub(D.decExp(X('1e-80'), 60), one), '1', -80], // 1e-80 to 60 figures: not yet its own digits
    [D.decSub(D.decExp(X('1e-80'), 150), one), '1' + '0'.repeat(79) + '5', -80],
  ];
  for (const [x, digits, lead] of rows) {
    // |x - true| <= 10^err, with the reference cut to 95 digits (one part in 10^95 more).
    const scale = 100 - lead;
    const ref = BigInt(digits.slice(0, 96).padEnd(96, '0')) * 10n ** BigInt(scale + lead - 95);
    const got = x.c * 10n ** BigInt(Math.max(x.e + scale, 0)) / (x.q * 10n ** BigInt(Math.max(-(x.e + scale), 0)));
    const diff = (x.neg ? -got : got) - ref;
    const bound = 10 ** (x.err + scale) + 10 ** (lead + scale - 94) + 2;
    assert.ok(x.approx && Number(diff < 0n ? -diff : diff) <= bound, `${digits.slice(0, 12)}: off by ${diff}, bound 10^${x.err}`);
  }
  // Cutting widens the bound; an exact value has none.
  assert.equal(X('2.5').err, -Infinity);
  const cut = D.decTrim(D.decDiv(one, X('3')), 10);
  assert.ok(cut.approx && cut.err >= -10 && cut.err < -9.9);
});

// [approximate value, its bound, place, halves?, the point within the bound or null]
test('a rounding point within an approximation\'s error bound is found; one outside it is not', () => {
  const near = (t, err) => D.decWiden(X(t), err);
  const rows = [
    [near('2.4999999999999999999', -18), 0, true, '2.5'],
    [near('2.5000000000000000001', -18), 0, true, '2.5'],
    [near('2.4999999999999999999', -22), 0, true, null],
    [near('2.4', -18), 0, true, null],
    [near('-0.12499999999999', -13), 2, true, '-0.125'],
    [near('-0.12499999999999', -15), 2, true, null],
    [near('3.9999999999', -9), 0, false, '4'],
    [near('3.9999999999', -12), 0, false, null],
    [near('0.0000000001', -9), 3, false, '0'],
    [near('7.302', -1), 2, true, '7.305'], // a bound wider than the step: always near
  ];
  for (const [x, d, half, want] of rows) {
    const p = D.decNearPoint(x, d, half);
    assert.equal(p && D.decRaw(p), want, `${D.decRaw(x)} at ${d}`);
  }
});

test('decLen: the digits of whole numbers of any length, at every power of ten', () => {
  for (let k = 1; k <= 420; k++) {
    const p = 10n ** BigInt(k);
    for (const b of [p - 1n, p, p + 1n, -p, 2n ** BigInt(k)]) assert.equal(PAGE.decLen(b), (b < 0n ? -b : b).toString().length, String(b));
  }
  assert.equal(PAGE.decLen(0n), 1);
});
