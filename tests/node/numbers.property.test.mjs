// Number engine against an exact reference written here with BigInt decimal
// arithmetic: random typed decimals must round exactly as written, and random
// doubles of every magnitude must follow the rounding rule on their exact values.
//
// Seeded: set NUMBERS_SEED to try another seed; a failure prints its seed and case.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import * as PAGE from './page.mjs';

const { parseNum, val, sigfigs, sciOf, roundSig, addRound } = PAGE;

const SEED = Number(process.env.NUMBERS_SEED ?? 20240917) >>> 0;

function check(name, got, want, what) {
  if (got !== want) {
    assert.fail(`${name} (seed ${SEED}): ${what}\n  got  ${JSON.stringify(got)}\n  want ${JSON.stringify(want)}`);
  }
}

// ---------------------------------------------------------------------------
// Reference arithmetic. A value is { neg, c, p }: (-1 if neg) × c × 10^p, c a
// positive BigInt.

const TEN = 10n;
const pow10 = (k) => TEN ** BigInt(k);
const ndigits = (c) => c.toString().length;

// Integer quotient of c by 10^k rounded half up (on the magnitude), k >= 0.
function roundHalfUp(c, k) {
  if (k <= 0) return c * pow10(-k);
  const q = pow10(k);
  const kept = c / q;
  return 2n * (c % q) >= q ? kept + 1n : kept;
}

// Display forms built from a kept integer kc (BigInt) in units of 10^u.
function refSci(neg, kc, u) {
  const s = kc.toString();
  const e = s.length - 1 + u;
  const m = s.length === 1 ? s : s[0] + '.' + s.slice(1);
  return `${neg ? '-' : ''}${m} \u00d7 10<sup>${e}</sup>`;
}

// kc × 10^u written with exactly -u decimals (u <= 0).
function refFixed(neg, kc, u) {
  const dec = -u;
  let s = kc.toString();
  if (dec > 0) {
    while (s.length <= dec) s = '0' + s;
    s = s.slice(0, s.length - dec) + '.' + s.slice(s.length - dec);
  }
  return (neg && kc !== 0n ? '-' : '') + s;
}

// The significant-figure display of kc (exactly n digits) in units of 10^u.
function refSigForm(neg, kc, u, n) {
  const e = n - 1 + u; // power of ten of the leading figure
  if (e >= n || e < -4) return refSci(neg, kc, u);
  const t = refFixed(neg, kc, u);
  return u === 0 && t.endsWith('0') ? t + '.' : t;
}

// The kept integer of value v in units of 10^u, halves away from zero.
const halfUpKept = (v, u) => roundHalfUp(v.c, u - v.p);

// Value v rounded by keep(v, u) to n significant figures: { kc, u } with kc of
// exactly n digits (a carry into a new leading digit moves u up).
function refFigures(v, n, keep) {
  let u = v.p + ndigits(v.c) - n;
  let kc = keep(v, u);
  if (ndigits(kc) > n) {
    kc /= 10n;
    u += 1;
  }
  return { kc, u };
}

// Value v rounded by keep(v, u) to the place 10^-d, in the form for that place.
function refPlace(v, d, keep) {
  const kc = keep(v, -d);
  if (d >= 0) return refFixed(v.neg, kc, -d);
  return kc === 0n ? '0' : refSci(v.neg, kc, -d);
}

// Value v rounded to n significant figures, halves away from zero.
function refRoundSig(v, n) {
  const { kc, u } = refFigures(v, n, halfUpKept);
  return refSigForm(v.neg, kc, u, n);
}

// Value v rounded to the place 10^-d, halves away from zero.
const refAddRound = (v, d) => refPlace(v, d, halfUpKept);

// ---------------------------------------------------------------------------
// Typed decimals

function digitString(rand, len) {
  let s = String(1 + Math.floor(rand() * 9));
  for (let i = 1; i < len; i++) s += String(Math.floor(rand() * 10));
  return s;
}

// Writes c × 10^p in one of the accepted notations.
function writeDecimal(rand, neg, c, p) {
  const digits = c.toString();
  const sign = neg ? (rand() < 0.5 ? '-' : '\u2212') : rand() < 0.1 ? '+' : '';
  const style = rand();
  if (style < 0.45) {
    // Plain decimal.
    let s;
    if (p >= 0) s = digits + '0'.repeat(p) + (rand() < 0.2 ? '.' : '');
    else {
      const padded = digits.padStart(-p + 1, '0');
      s = padded.slice(0, padded.length + p) + '.' + padded.slice(padded.length + p);
      if (s.startsWith('0.') && rand() < 0.2) s = s.slice(1);
    }
    return sign + s;
  }
  const mant = digits.length === 1 ? digits : digits[0] + '.' + digits.slice(1);
  const e = p + digits.length - 1;
  if (style < 0.75) return `${sign}${mant}${rand() < 0.5 ? 'e' : 'E'}${e}`;
  if (style < 0.9) return `${sign}${mant} \u00d7 10^${e}`;
  const supDigits = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';
  const supE = (e < 0 ? '\u207b' : '') + String(Math.abs(e)).split('').map((ch) => supDigits[ch]).join('');
  return `${sign}${mant} \u00d7 10${supE}`;
}

// A random typed decimal with `len` significant digits, its leading digit at 10^lead.
// half: make the last digit a 5; nines: make the digits before it all 9.
function typedDecimal(rand, len, lead, { half = false, nines = false } = {}) {
  let s = digitString(rand, len);
  if (nines) s = '9'.repeat(len - 1) + s.slice(len - 1);
  if (half) s = s.slice(0, len - 1) + '5';
  const c = BigInt(s);
  const p = lead - len + 1;
  const neg = rand() < 0.5;
  return { v: { neg, c, p }, text: writeDecimal(rand, neg, c, p) };
}

// fn applied to the value of a typed text (which must be readable) and arg gives want.
function checkTyped(fn, text, arg, want) {
  const p = parseNum(text);
  assert.ok(p, `seed ${SEED}: ${text} should be readable`);
  check(fn.name, fn(val(p), arg), want, `${fn.name}(val(parseNum(${JSON.stringify(text)})), ${arg})`);
}

test('roundSig rounds typed decimals exactly as written, at every count from 1 to 15', () => {
  const rand = seeded(SEED);
  for (let i = 0; i < 60000; i++) {
    const n = 1 + Math.floor(rand() * 15);
    const len = 1 + Math.floor(rand() * Math.min(n + 1, 15));
    const lead = -9 + Math.floor(rand() * 24); // magnitudes 1e-9 up to below 1e15
    const atHalf = len === n + 1;
    const t = typedDecimal(rand, len, lead, { half: atHalf && rand() < 0.4, nines: rand() < 0.1 });
    checkTyped(roundSig, t.text, n, refRoundSig(t.v, n));
  }
});

test('roundSig at the counts where the lift is capped: 15-digit halves and their neighbours', () => {
  const rand = seeded(SEED ^ 0x51);
  for (let i = 0; i < 20000; i++) {
    const n = 10 + Math.floor(rand() * 5); // 10..14 figures, typed with n + 1 digits
    const lead = -9 + Math.floor(rand() * 24);
    const t = typedDecimal(rand, n + 1, lead, { half: rand() < 0.5, nines: rand() < 0.2 });
    // The digit beyond the kept ones: 4, 5 or 6 are the interesting ones.
    const c = t.v.c - (t.v.c % 10n) + BigInt(4 + Math.floor(rand() * 3));
    const v = { ...t.v, c };
    const text = writeDecimal(rand, v.neg, c, v.p);
    checkTyped(roundSig, text, n, refRoundSig(v, n));
  }
});

test('addRound rounds typed decimals exactly as written, at places from -6 to 12', () => {
  const rand = seeded(SEED ^ 0xadd);
  for (let i = 0; i < 60000; i++) {
    const d = -6 + Math.floor(rand() * 19);
    const len = 1 + Math.floor(rand() * 15);
    // Last written digit at 10^last: at most one digit beyond the kept place 10^-d,
    // and 15 digits in all from the leading one down to that digit (zeros filled in
    // up to the kept place included); the leading digit below 10^15.
    const lowest = -d - 1;
    const highest = Math.min(14 - len + 1, lowest + 15 - len);
    if (highest < lowest) continue;
    const last = rand() < 0.5 ? lowest : lowest + Math.floor(rand() * (highest - lowest + 1));
    const t = typedDecimal(rand, len, last + len - 1, { half: last === lowest && rand() < 0.5, nines: rand() < 0.1 });
    checkTyped(addRound, t.text, d, refAddRound(t.v, d));
  }
});

test('the counter\'s scientific form shows exactly the written figures', () => {
  // A number written with a point and up to 15 significant digits: sciOf of its
  // value with its own count repeats its digits, trailing zeros included.
  const rand = seeded(SEED ^ 0x5c1);
  for (let i = 0; i < 20000; i++) {
    const len = 1 + Math.floor(rand() * 15);
    const lead = -20 + Math.floor(rand() * 45);
    let s = digitString(rand, len);
    if (rand() < 0.3) s = s.slice(0, Math.ceil(len / 2)) + '0'.repeat(len - Math.ceil(len / 2));
    const neg = rand() < 0.5;
    const c = BigInt(s);
    const mant = len === 1 ? s + '.' : s[0] + '.' + s.slice(1);
    const text = `${neg ? '-' : ''}${mant}e${lead}`;
    const p = parseNum(text);
    const n = sigfigs(p).n;
    check('sciOf', n, len, `count of ${text}`);
    check('sciOf', sciOf(val(p), n), refSci(neg, c, lead - len + 1), `sciOf(val(parseNum(${JSON.stringify(text)})), ${n})`);
  }
});

// ---------------------------------------------------------------------------
// Random doubles of every magnitude, on their exact values

const bits = new DataView(new ArrayBuffer(8));

function randomDouble(rand) {
  for (;;) {
    bits.setUint32(0, Math.floor(rand() * 2 ** 32));
    bits.setUint32(4, Math.floor(rand() * 2 ** 32));
    const x = bits.getFloat64(0);
    if (Number.isFinite(x) && x !== 0) return x;
  }
}

// The next double away from zero (j = 1) or toward zero (j = -1), for x > 0.
function stepDouble(x, j) {
  bits.setFloat64(0, x);
  const big = bits.getBigUint64(0) + BigInt(j);
  bits.setBigUint64(0, big);
  return bits.getFloat64(0);
}

// The exact value of a finite non-zero double, found by doubling it until it is
// an integer (each doubling is exact), as { neg, c, p }.
function exactDouble(x) {
  let m = Math.abs(x);
  let k = 0;
  while (!Number.isInteger(m)) {
    m *= 2;
    k += 1;
  }
  let c = BigInt(m) * 5n ** BigInt(k);
  let p = -k;
  while (c % 10n === 0n) {
    c /= 10n;
    p += 1;
  }
  return { neg: x < 0, c, p };
}

// The rule on an exact value: the scaled magnitude M = kept integer + fraction is
// lifted by min(M / 10^12, 1/20) and then rounded half up. As rationals: with
// c = kc × q + rem, M = c / q, rounding goes up when
// rem / q + min(c / (q × 10^12), 1/20) >= 1/2.
function liftedKept(v, u) {
  const k = u - v.p;
  if (k <= 0) return v.c * pow10(-k);
  const q = pow10(k);
  const kc = v.c / q;
  const rem = v.c % q;
  const capped = 20n * v.c >= q * 10n ** 12n;
  const up = capped ? 20n * rem >= 9n * q : 2n * rem * 10n ** 12n + 2n * v.c >= q * 10n ** 12n;
  return up ? kc + 1n : kc;
}

function liftedRoundSig(x, n) {
  const v = exactDouble(x);
  const { kc, u } = refFigures(v, n, liftedKept);
  return refSigForm(v.neg, kc, u, n);
}

const liftedAddRound = (x, d) => refPlace(exactDouble(x), d, liftedKept);

// Exact rounding of a double's value, ties to the larger magnitude.
function exactSci(x, n) {
  const v = exactDouble(x);
  const { kc, u } = refFigures(v, n, halfUpKept);
  return refSci(v.neg, kc, u);
}

test('roundSig and addRound follow the lifted rule on the exact value of any double', () => {
  const rand = seeded(SEED ^ 0xd0b1e);
  for (let i = 0; i < 4000; i++) {
    // Every fourth value a whole number (up to about 2^64, either side of 2^53).
    const x = i % 4 ? randomDouble(rand) : (rand() < 0.5 ? -1 : 1) * Math.floor(1 + rand() * 2 ** (rand() * 64));
    const n = 1 + Math.floor(rand() * 40);
    check('roundSig', roundSig(x, n), liftedRoundSig(x, n), `roundSig(${x}, ${n})`);
    const lead = Math.floor(Math.log10(Math.abs(x)));
    const d = Math.max(-330, Math.min(1100, -lead + Math.floor(rand() * 50) - 10));
    check('addRound', addRound(x, d), liftedAddRound(x, d), `addRound(${x}, ${d})`);
  }
});

test('roundSig and addRound near the lift\'s threshold: the doubles around typed halves', () => {
  const rand = seeded(SEED ^ 0x7e5);
  for (let i = 0; i < 6000; i++) {
    const n = 1 + Math.floor(rand() * 17);
    const lead = -12 + Math.floor(rand() * 30);
    const t = typedDecimal(rand, n + 1, lead, { half: true, nines: rand() < 0.2 });
    const x0 = Math.abs(val(parseNum(t.text)));
    for (let j = -3; j <= 3; j++) {
      const x = (t.v.neg ? -1 : 1) * stepDouble(x0, j);
      check('roundSig', roundSig(x, n), liftedRoundSig(x, n), `roundSig(${x}, ${n})`);
      const d = -(lead - n + 1);
      check('addRound', addRound(x, d), liftedAddRound(x, d), `addRound(${x}, ${d})`);
    }
  }
});

test('sciOf is the exact rounding of any double, and matches the standard exponential format', () => {
  const rand = seeded(SEED ^ 0x5c10f);
  for (let i = 0; i < 3000; i++) {
    const x = randomDouble(rand);
    const n = 1 + Math.floor(rand() * 130);
    const want = exactSci(x, n);
    check('sciOf', sciOf(x, n), want, `sciOf(${x}, ${n})`);
    if (n <= 101) {
      const [m, e] = x.toExponential(n - 1).split('e');
      check('sciOf', want, `${m} \u00d7 10<sup>${Number(e)}</sup>`, `reference against toExponential for ${x}, ${n}`);
    }
  }
});
