// Rounding of doubles by their exact decimal value (a double is an integer
// times a power of two, so its expansion is finite and is produced with BigInt).
// These number-based forms serve the script hook and the converter's result
// line; the tools compute on the exact decimal core instead.
import { NUM_MAX_DIGITS, numBadCount, numPlaceForm, numRoundAt, numSciText, numSig, numSigForm } from './digits.js';
import { numZerosAtEnd } from './notation.js';

const NUM_VIEW = new DataView(new ArrayBuffer(8));

const NUM_POW5 = [];

function numPow5(z) {
  let p = NUM_POW5[z];
  if (p === undefined) {
    p = 5n ** BigInt(z);
    NUM_POW5[z] = p;
  }
  return p;
}

// The smallest normal double, 2^-1022. Below it a value loses digits or becomes 0.
const NUM_MIN_NORMAL = 2.2250738585072014e-308;

// True when x is a finite double of normal size, the range in which a double holds
// a number faithfully (never for 0 or NaN).
export function numNormal(x) {
  const m = Math.abs(x);
  return m >= NUM_MIN_NORMAL && m !== Infinity;
}

// The exact value of a finite double ax > 0 as { d, e }: d its significant digits
// (no leading or trailing zeros), e the power of ten of the first digit, so that
// ax = 0.d × 10^(e + 1) exactly.
function numExact(ax) {
  if (ax <= 9007199254740992 && Number.isInteger(ax)) {
    // An integer up to 2^53: its shortest text is its exact digits.
    const t = String(ax);
    return { d: t.slice(0, t.length - numZerosAtEnd(t)), e: t.length - 1 };
  }
  NUM_VIEW.setFloat64(0, ax);
  const hi = NUM_VIEW.getUint32(0);
  const lo = NUM_VIEW.getUint32(4);
  const be = (hi >>> 20) & 0x7ff;
  let m = BigInt(hi & 0xfffff) * 4294967296n + BigInt(lo);
  let q = -1074;
  if (be !== 0) {
    m += 4503599627370496n; // the implicit leading bit, 2^52
    q = be - 1075;
  }
  let s;
  let z = 0;
  if (q >= 0) s = (m << BigInt(q)).toString();
  else {
    // m × 2^q = m × 5^-q / 10^-q
    s = (m * numPow5(-q)).toString();
    z = -q;
  }
  return { d: s.slice(0, s.length - numZerosAtEnd(s)), e: s.length - 1 - z };
}

// x in scientific notation with n significant figures: the exact value of x
// rounded to n figures (a tie goes to the larger magnitude), the coefficient
// between 1 and 10 with n - 1 decimals. Zero gives "0". No display text ('') for
// a value that is not finite or a count that is not a whole number from 1 to
// NUM_MAX_DIGITS.
export function sciOf(x, n) {
  if (typeof x !== 'number' || !Number.isFinite(x) || numBadCount(n)) return '';
  if (x === 0) return '0';
  const r = numSig(numExact(Math.abs(x)), n, false);
  return numSciText(x < 0, r.k, r.e);
}

// x rounded to n significant figures, halves away from zero, as display text:
// "0" for a zero; plain digits for rounded magnitudes from 10^-4 up to below 10^n,
// with a marker point when no decimals are shown and the text ends in 0 ("100.");
// the scientific form otherwise. Shows exactly n figures. No display text ('')
// for a value that is not finite or a count that is not a whole number from 1 to
// NUM_MAX_DIGITS.
export function roundSig(x, n) {
  if (typeof x !== 'number' || !Number.isFinite(x) || numBadCount(n)) return '';
  if (x === 0) return '0';
  const { k, e } = numSig(numExact(Math.abs(x)), n, true);
  return numSigForm(x < 0, k, e, n);
}

// r rounded to the place d (d decimals; 0 the ones; -1 the tens...), halves away
// from zero, as display text: plain digits with exactly d decimals for d >= 0 (no
// sign when the result is zero, no marker point); for d < 0 the scientific form
// with the figures down to the kept place, or "0" when it rounds to zero. No display
// text ('') for a value that is not finite, a place that is not a whole number, or
// more than NUM_MAX_DIGITS decimals.
export function addRound(r, d) {
  if (typeof r !== 'number' || !Number.isFinite(r) || !Number.isInteger(d) || d > NUM_MAX_DIGITS) return '';
  const k = r === 0 ? '' : numRoundAt(numExact(Math.abs(r)), -d, true);
  return numPlaceForm(r < 0, k, d);
}
