// Number engine under random input: random strings from the characters that
// typed numbers use never make it throw and always give well-formed records, and
// the roundings give well-formed display texts (or '') at the extremes of the
// double range, of the counts and of the places.
//
// Seeded: set NUMBERS_SEED to try another seed; a failure prints its seed and input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import * as PAGE from './page.mjs';

const { parseNum, val, sigfigs, decimals, dplace, sciOf, roundSig, addRound } = PAGE;

const SEED = Number(process.env.NUMBERS_SEED ?? 977) >>> 0;

const WHITE = ['\t', '\n', '\v', '\f', '\r', ' ', '\u00a0', '\u1680', '\u2000', '\u2003', '\u2007',
  '\u2009', '\u200a', '\u2028', '\u2029', '\u202f', '\u205f', '\u3000', '\ufeff'];
const SUPS = ['\u2070', '\u00b9', '\u00b2', '\u00b3', '\u2074', '\u2075', '\u2076', '\u2077', '\u2078',
  '\u2079', '\u207b'];
// Digits weigh most, so that a fair share of the strings are readable numbers.
const ALPHABET = [
  ...'0123456789'.repeat(4), '0', '0', '0', '+', '-', '.', '.', ',', ',', 'e', 'E', 'x', 'X', '\u00d7',
  '\u00b7', '^', '\u2212', '\u2013', ...SUPS, ...WHITE, 'a', 'f', 'I', 'n', 'N', 'y', '*',
  '\u00d710', 'x10^', '\u00b710', ',000', '\u00d710\u207b',
];

function randomText(rand) {
  const len = rand() < 0.95 ? Math.floor(rand() * 14) : Math.floor(rand() * 80);
  let s = '';
  for (let i = 0; i < len; i++) s += ALPHABET[Math.floor(rand() * ALPHABET.length)];
  return s;
}

function fail(what, input) {
  assert.fail(`seed ${SEED}: ${what} for input ${JSON.stringify(input)}`);
}

function checkRecord(text, p) {
  if (typeof p.sign !== 'string' || !['', '+', '-'].includes(p.sign)) fail('bad sign', text);
  if (!/^[0-9]*$/.test(p.int) || !/^[0-9]*$/.test(p.frac)) fail('digit fields hold non-digits', text);
  if (p.int === '' && p.frac === '') fail('both digit fields empty', text);
  if (typeof p.dot !== 'boolean' || (p.frac !== '' && !p.dot)) fail('fraction digits without a point', text);
  if (p.exp !== null && !Number.isInteger(p.exp)) fail('exponent not a whole number', text);
  // raw is the normalised text: the fields as written, then the exponent if any.
  const head = p.sign + p.int + (p.dot ? '.' : '') + p.frac;
  if (!p.raw.startsWith(head)) fail('raw does not begin with the fields', text);
  const tail = p.raw.slice(head.length);
  if (!/^([eE][+-]?[0-9]+)?$/.test(tail) || (tail === '') !== (p.exp === null)) fail('raw exponent', text);
  if (p.exp !== null && !Object.is(Number(tail.slice(1)), p.exp)) fail('exponent value', text);
  // Reading the normalised text again gives the same record.
  const again = parseNum(p.raw);
  if (!again || Object.keys(p).some((k) => !Object.is(again[k], p[k]))) fail('raw does not read back', text);
  const v = val(p);
  if (typeof v !== 'number' || Number.isNaN(v)) fail('val is not a number', text);

  const c = sigfigs(p);
  if (!Number.isInteger(c.n) || c.n < 1 || typeof c.ambig !== 'boolean') fail('bad count', text);
  if (!Array.isArray(c.why) || c.why.length < 1 || c.why.some((w) => typeof w !== 'string' || /[<&]/.test(w))) {
    fail('bad explanation lines', text);
  }
  if ('zero' in c && c.zero !== true) fail('zero flag', text);
  if (('zero' in c) !== !/[1-9]/.test(p.int + p.frac)) fail('zero flag disagrees with the digits', text);
  const dec = decimals(p);
  if (!Number.isInteger(dec) || dec < 0 || Object.is(dec, -0)) fail('bad decimals', text);
  const place = dplace(p);
  if (!Number.isInteger(place) || Object.is(place, -0)) fail('bad dplace', text);
}

test('parseNum never throws on random strings and its records keep their invariants', () => {
  const rand = seeded(SEED);
  let readable = 0;
  for (let i = 0; i < 120000; i++) {
    const text = randomText(rand);
    let p;
    try {
      p = parseNum(text);
      if (p !== null) {
        readable += 1;
        checkRecord(text, p);
      }
    } catch (err) {
      if (err instanceof assert.AssertionError) throw err;
      fail(`threw ${err}`, text);
    }
  }
  // The alphabet is meant to reach the readable paths too, not only the nulls.
  assert.ok(readable > 10000, `only ${readable} readable strings (seed ${SEED})`);
});

// ---------------------------------------------------------------------------
// Display texts at the extremes

const EXTREMES = [0, -0, 5e-324, -5e-324, 2.225073858507201e-308, 2.2250738585072014e-308, 1e-320,
  -7.5e-310, 1e-7, 0.5, -0.5, 1, 9.5, -99.95, 1e21, 1e22, -123456789012345680000, 1e308, -1e308,
  Number.MAX_VALUE, -Number.MAX_VALUE, Infinity, -Infinity, NaN];

const SCI = /^(-?)([1-9])(?:\.([0-9]+))? \u00d7 10<sup>(0|-?[1-9][0-9]*)<\/sup>$/;
const FIXED = /^(-?)(0|[1-9][0-9]*)(?:\.([0-9]*))?$/;

// The value a display text stands for (the marker point reads as nothing).
function readBack(t) {
  const m = SCI.exec(t);
  if (m) return Number(`${m[1]}${m[2]}.${m[3] || '0'}e${m[4]}`);
  return Number(t.endsWith('.') ? t.slice(0, -1) : t);
}

// What call() gives for the value x as `what`: a string, and '' when x is not
// finite; a throw fails the test.
function displayText(what, x, call) {
  let t;
  try {
    t = call();
  } catch (err) {
    assert.fail(`${what} threw ${err}`);
  }
  assert.equal(typeof t, 'string', what);
  if (!Number.isFinite(x)) assert.equal(t, '', what);
  return t;
}

function figuresOf(t) {
  const m = SCI.exec(t);
  if (m) return 1 + (m[3] || '').length;
  return t.replace(/^-/, '').replace('.', '').replace(/^0+/, '').length;
}

test('roundSig and sciOf give n figures or no display text at extreme values and counts', () => {
  for (const x of EXTREMES) {
    for (let n = 1; n <= 120; n++) {
      for (const [name, fn] of [['roundSig', roundSig], ['sciOf', sciOf]]) {
        const what = `${name}(${x}, ${n})`;
        const t = displayText(what, x, () => fn(x, n));
        if (!Number.isFinite(x)) continue;
        if (x === 0) {
          assert.equal(t, '0', what);
          continue;
        }
        const sci = SCI.exec(t);
        const fixed = FIXED.exec(t.endsWith('0.') ? t.slice(0, -1) : t);
        assert.ok(sci || (name === 'roundSig' && fixed), `${what} = ${JSON.stringify(t)} is not a display form`);
        assert.equal((sci || fixed)[1] === '-', x < 0, `${what}: sign`);
        assert.equal(figuresOf(t), n, `${what} = ${JSON.stringify(t)}: figures`);
        if (name === 'roundSig' && sci) {
          const e = Number(sci[4]);
          assert.ok(e >= n || e < -4, `${what} = ${t}: plain form expected`);
        }
        if (t.endsWith('.')) assert.ok(!/\.[0-9]/.test(t) && t.endsWith('0.'), `${what}: marker`);
        const back = readBack(t);
        if (Number.isFinite(back)) {
          // Within half a unit of the last figure, plus the lift.
          const tol = Math.abs(x) * 10 ** (1 - n) * 0.56 + Math.abs(x) * 1e-15;
          assert.ok(Math.abs(back - x) <= tol, `${what} = ${t} is too far from the value`);
        }
      }
    }
  }
});

test('addRound gives the place\'s form or no display text at extreme values and places', () => {
  for (const x of EXTREMES) {
    for (let d = -400; d <= 400; d++) {
      const what = `addRound(${x}, ${d})`;
      const t = displayText(what, x, () => addRound(x, d));
      if (!Number.isFinite(x)) continue;
      if (d >= 0) {
        const m = FIXED.exec(t);
        assert.ok(m, `${what} = ${JSON.stringify(t)} is not a fixed form`);
        assert.equal((m[3] ?? '').length, d, `${what}: decimals`);
        assert.equal(d === 0, m[3] === undefined, `${what}: point only with decimals`);
        const zero = !/[1-9]/.test(t);
        assert.equal(m[1] === '-', x < 0 && !zero, `${what}: sign`);
      } else if (t !== '0') {
        const m = SCI.exec(t);
        assert.ok(m, `${what} = ${JSON.stringify(t)} is not a scientific form`);
        assert.equal(m[1] === '-', x < 0, `${what}: sign`);
        assert.equal(Number(m[4]) - (m[3] || '').length, -d, `${what} = ${t}: last figure at the kept place`);
      }
      const back = readBack(t);
      if (Number.isFinite(back) && d > -300) {
        const tol = 0.56 * 10 ** -d + Math.abs(x) * 1e-15;
        assert.ok(Math.abs(back - x) <= tol, `${what} = ${t} is too far from the value`);
      }
    }
  }
});
