// Significant figures of a written number, with the reasons; the decimals it
// shows, the place of its last significant digit, and places in words.
import { numFigures, numSciText } from './digits.js';
import { numHasExp, numWrittenExp, numZerosAtEnd } from './notation.js';

const NUM_WHY_NONZERO = 'All non-zero digits are significant.';

const NUM_WHY_TRAILING = 'Trailing zeros after a decimal point are significant.';

const NUM_WHY_POINT = 'A decimal point after trailing zeros (e.g. "100.") makes them significant.';

const NUM_WHY_CAPTIVE = 'Zeros between non-zero digits ("captive" zeros) are always significant.';

const NUM_WHY_EXP = 'In scientific notation only the digits of the coefficient count.';

function numWhyZero(count) {
  return 'A measured zero has no non-zero digits; its precision is shown by the decimal places, and by convention it is counted as ' + count + ' significant figure(s).';
}

function numWhyLeading(zeros) {
  return 'Leading zeros (' + zeros + ') only locate the decimal point \u2014 not significant.';
}

export function numWhyAmbig(zeros) {
  return 'Trailing zeros in a whole number without a decimal point (' + zeros + ') are ambiguous \u2014 usually treated as not significant. Write it in scientific notation to show them.';
}

// { n, ambig, why } and, for a written zero, zero: true.
export function sigfigs(p) {
  const digits = p.int + p.frac;
  const stripped = digits.replace(/^0+/, '');
  if (stripped === '') {
    const n = Math.max(p.frac.length, 1);
    return { n, ambig: false, zero: true, why: [numWhyZero(n)] };
  }
  const why = [NUM_WHY_NONZERO];
  const lead = digits.length - stripped.length;
  if (lead > 0) why.push(numWhyLeading('0'.repeat(lead)));
  let n;
  let ambig = false;
  if (p.dot) {
    n = stripped.length;
    if (p.frac !== '' && p.frac.endsWith('0')) why.push(NUM_WHY_TRAILING);
    else if (p.frac === '' && p.int.endsWith('0')) why.push(NUM_WHY_POINT);
  } else {
    const t = numZerosAtEnd(stripped);
    n = stripped.length - t;
    if (t > 0) {
      ambig = true;
      why.push(numWhyAmbig('0'.repeat(t)));
    }
  }
  if (/[1-9]0+[1-9]/.test(stripped)) why.push(NUM_WHY_CAPTIVE);
  if (numHasExp(p)) why.push(NUM_WHY_EXP);
  return { n, ambig, why };
}

// Decimal places the written number shows (at least 0).
export function decimals(p) {
  if (numHasExp(p)) return Math.max(0, p.frac.length - p.exp);
  return p.frac.length;
}

// Place of the last significant digit: d decimal places, 0 the ones, -1 the tens...
export function dplace(p) {
  if (numHasExp(p)) return p.frac.length - p.exp;
  if (!p.dot) {
    const t = numZerosAtEnd(p.int.replace(/^0+/, ''));
    return t ? -t : 0; // never -0
  }
  return p.frac.length;
}

const NUM_PLACE_NAMES = ['tens', 'hundreds', 'thousands', 'ten-thousands'];

export function pl(d) {
  if (d > 0) return d + ' decimal place' + (d > 1 ? 's' : '');
  if (d < 0) return 'the ' + NUM_PLACE_NAMES[Math.min(-d, 4) - 1] + ' place';
  return 'ones place';
}

// A place in words at any distance: the words of pl where they hold, the
// hundred-thousands and the millions, and beyond them the power of ten
// ("the 10²³ place"), where pl would still say "the ten-thousands place"; past six
// decimals the power of ten too ("the 10⁻²¹ place", not "21 decimal places").
const NUM_SUP_DIGITS = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

export function numPlace(d) {
  if (d > 6) return 'the 10\u207b' + numSupDigits(d) + ' place';
  if (d > -5) return pl(d);
  if (d === -5) return 'the hundred-thousands place';
  if (d === -6) return 'the millions place';
  return 'the 10' + numSupDigits(-d) + ' place';
}

function numSupDigits(n) {
  return String(n).replace(/\d/g, function (c) { return NUM_SUP_DIGITS[c]; });
}

// Scientific notation built from the digits as written: the leading n significant
// digits, rounded half away from zero on the next written digit, padded with zeros
// when fewer are written, and the exponent counted exactly. It needs no double, so it
// serves numbers of any length and any magnitude ("1e400" gives "1 × 10<sup>400</sup>"):
// the counter shows it. An all-zero number gives "0".
export function sciWritten(p, n) {
  const digits = p.int + p.frac;
  const lead = digits.search(/[1-9]/);
  if (lead < 0) return '0';
  // Place of the leading digit: the ones digit of the written integer part is 0.
  const e = BigInt(p.int.length - lead - 1) + numWrittenExp(p);
  const k = numFigures(digits.slice(lead), n, false);
  // A carry into a new leading digit (9.96 to 2 figures) moves the exponent up.
  if (k.length > n) return numSciText(p.sign === '-', k.slice(0, n), e + 1n);
  return numSciText(p.sign === '-', k, e);
}
