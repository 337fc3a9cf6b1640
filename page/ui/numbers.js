// uses:
// Number engine: reads typed numbers as written, counts their significant figures
// with the reasons, locates the last significant place, and rounds values into the
// page's display texts. Pure functions only; nothing here touches the document, and
// nothing here throws.
//
// Display texts are markup fragments. The rounding and scientific-notation
// functions work on the exact decimal value of a double (a double is an integer
// times a power of two, so its decimal expansion is finite and is produced with
// BigInt), which keeps every digit they show exact at any count and any magnitude.
// When there is no display text at all they return the empty text '' (see
// numBadCount and the non-finite checks below); callers test for ''.

// ---------------------------------------------------------------------------
// Reading numbers

// White space accepted around and inside a typed number.
const NUM_WS = new Set(['\t', '\n', '\v', '\f', '\r', ' ', '\u00a0', '\u1680',
  '\u2000', '\u2001', '\u2002', '\u2003', '\u2004', '\u2005', '\u2006', '\u2007',
  '\u2008', '\u2009', '\u200a', '\u2028', '\u2029', '\u202f', '\u205f', '\u3000',
  '\ufeff']);
const NUM_WS_ALL = /[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;
// Superscript minus and digits, read as their plain forms.
const NUM_SUP = {
  '\u207b': '-', '\u2070': '0', '\u00b9': '1', '\u00b2': '2', '\u00b3': '3',
  '\u2074': '4', '\u2075': '5', '\u2076': '6', '\u2077': '7', '\u2078': '8', '\u2079': '9',
};
const NUM_SUP_ALL = /[\u207b\u2070\u00b9\u00b2\u00b3\u2074-\u2079]/g;
// A thousands comma: followed by exactly three digits and then a non-digit or the end.
const NUM_THOUSANDS = /,(?=[0-9]{3}(?![0-9]))/g;
const NUM_NOT_PLAIN = /[^0-9.eE+-]/;
// Sign, integer digits, optional point with fraction digits, optional exponent. The
// fraction group only follows a point, so a failing match backtracks in linear time.
const NUM_FORM = /^([+-]?)([0-9]*)(?:(\.)([0-9]*))?(?:[eE]([+-]?[0-9]+))?$/;

// Number of '0' characters at the end of a digit string.
function numZerosAtEnd(s) {
  let i = s.length;
  while (i > 0 && s[i - 1] === '0') i--;
  return s.length - i;
}

function numTrim(s) {
  let a = 0;
  let b = s.length;
  while (a < b && NUM_WS.has(s[a])) a++;
  while (b > a && NUM_WS.has(s[b - 1])) b--;
  return s.slice(a, b);
}

// A typed text taken apart as written: { sign, int, dot, frac, exp, raw }, or null
// when the text is not a number in an accepted notation.
function parseNum(text) {
  if (typeof text !== 'string') return null;
  let s = numTrim(text);
  // A text of plain number characters only is already normalised.
  if (NUM_NOT_PLAIN.test(s)) {
    s = s.replace(NUM_SUP_ALL, (c) => NUM_SUP[c]);
    s = s.replace(NUM_THOUSANDS, '');
    s = s.replace(NUM_WS_ALL, '');
    s = s.replace(/\u00d710\^?/, 'e');
    s = s.replace(/[xX]10\^?/, 'e');
    s = s.replace(/\u00b710\^?/, 'e');
    s = s.replace(/[\u2212\u2013]/g, '-');
  }
  const m = NUM_FORM.exec(s);
  const frac = m ? m[4] || '' : '';
  if (!m || (m[2] === '' && frac === '')) return null;
  let exp = null;
  if (m[5] !== undefined) {
    exp = Number(m[5]);
    // An exponent with more digits than a double can hold (beyond about 1.8e308)
    // has no value to keep: such a text is treated as unreadable.
    if (!Number.isFinite(exp)) return null;
  }
  return { sign: m[1], int: m[2], dot: m[3] === '.', frac, exp, raw: s };
}

// The double nearest to the written number (correctly rounded; overflow gives
// infinity, underflow a zero of the same sign).
function val(p) {
  const man = (p.sign === '-' ? '-' : '') + (p.int || '0') + '.' + (p.frac || '0');
  if (!numHasExp(p)) return Number(man);
  // The exponent as plain integer digits (BigInt writes 1e21 as 1 and 21 zeros).
  return Number(man + 'e' + BigInt(p.exp));
}

// ---------------------------------------------------------------------------
// Significant figures of a written number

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
function numWhyAmbig(zeros) {
  return 'Trailing zeros in a whole number without a decimal point (' + zeros + ') are ambiguous \u2014 usually treated as not significant. Write it in scientific notation to show them.';
}

// { n, ambig, why } and, for a written zero, zero: true.
function sigfigs(p) {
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

// True when the written number has an exponent.
function numHasExp(p) {
  return p.exp !== null && p.exp !== undefined;
}

// The written exponent as an exact BigInt (0 when none): read from the normalised
// text, so an exponent too long for a double keeps every digit.
function numWrittenExp(p) {
  const m = /[eE]([+-]?[0-9]+)$/.exec(p.raw);
  return m ? BigInt(m[1]) : 0n;
}

// Decimal places the written number shows (at least 0).
function decimals(p) {
  if (numHasExp(p)) return Math.max(0, p.frac.length - p.exp);
  return p.frac.length;
}

// Place of the last significant digit: d decimal places, 0 the ones, -1 the tens...
function dplace(p) {
  if (numHasExp(p)) return p.frac.length - p.exp;
  if (!p.dot) {
    const t = numZerosAtEnd(p.int.replace(/^0+/, ''));
    return t ? -t : 0; // never -0
  }
  return p.frac.length;
}

const NUM_PLACE_NAMES = ['tens', 'hundreds', 'thousands', 'ten-thousands'];

function pl(d) {
  if (d > 0) return d + ' decimal place' + (d > 1 ? 's' : '');
  if (d < 0) return 'the ' + NUM_PLACE_NAMES[Math.min(-d, 4) - 1] + ' place';
  return 'ones place';
}

// A place in words at any distance: the words of pl where they hold, the
// hundred-thousands and the millions, and beyond them the power of ten
// ("the 10²³ place"), where pl would still say "the ten-thousands place".
const NUM_SUP_DIGITS = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

function numPlace(d) {
  if (d > -5) return pl(d);
  if (d === -5) return 'the hundred-thousands place';
  if (d === -6) return 'the millions place';
  return 'the 10' + String(-d).replace(/\d/g, function (c) { return NUM_SUP_DIGITS[c]; }) + ' place';
}

// ---------------------------------------------------------------------------
// Exact decimal digits of a double, and rounding on them

// Counts and decimal places above this bound get no display text (''). A double's
// exact expansion has at most 767 significant digits and 1074 decimals, so below
// the bound every text is produced exactly; above it the text would only be padding
// of an unbounded length (a count or place taken from an exponent such as 1e-999999).
const NUM_MAX_DIGITS = 10000;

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
function numNormal(x) {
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

// Adds one to a string of decimal digits ('' reads as 0).
function numInc(s) {
  let i = s.length - 1;
  while (i >= 0 && s[i] === '9') i--;
  if (i < 0) return '1' + '0'.repeat(s.length);
  return s.slice(0, i) + String.fromCharCode(s.charCodeAt(i) + 1) + '0'.repeat(s.length - 1 - i);
}

// The rounding lift. A scaled magnitude M (the value in units of the kept place)
// is raised by M × 10^-12 before rounding half up, so that values typed as decimal
// halves, which a double often holds a little below the half (9.995 is held as
// 9.99499999999999921...), still round up as written. The raise is capped at 0.05
// of a unit: up to ten kept figures it never reaches the cap (M < 10^10), and from
// 5 × 10^10 on the cap keeps it well below half a unit, where the uncapped factor
// would turn 7 at 12 figures into 7.00000000001. A typed decimal with up to 15
// digits is held within 0.012 of a unit at 14 kept figures, so 0.05 still lifts its
// halves and leaves its 4s alone.
//
// Decides whether the kept integer K (digits k) goes up, given the dropped digits r
// (the fraction 0.r of a unit). With lift false this is plain half-up on the exact
// value (a tie goes to the larger magnitude, as fixed-point formatting does).
function numRoundsUp(k, r, lift) {
  if (r === '') return false;
  const c = r[0];
  if (c >= '5') return true;
  if (!lift || c < '4') return false; // below 0.4: even the full 0.05 cannot lift it
  // 0.4 <= 0.r < 0.5. The cap applies from M >= 5 × 10^10, that is K >= 5 × 10^10.
  if (k.length > 11 || (k.length === 11 && k >= '50000000000')) return r.length > 1 && r[1] >= '5';
  // Uncapped: 0.r + (K + 0.r) × 10^-12 >= 1/2, in exact integers:
  // r × (10^12 + 1) >= (5 × 10^11 - K) × 10^len(r).
  const kk = BigInt(k || '0');
  return BigInt(r) * 1000000000001n >= (500000000000n - kk) * 10n ** BigInt(r.length);
}

// Digits d (the first not 0) rounded to their first len, zeros padded in when fewer:
// len digits, or len + 1 when a carry makes a new leading digit ('996' to 2: '100').
function numFigures(d, len, lift) {
  let kept = d.slice(0, len);
  if (kept.length < len) kept += '0'.repeat(len - kept.length);
  return numRoundsUp(kept, d.slice(len), lift) ? numInc(kept) : kept;
}

// The exact value x = { d, e } rounded to the place 10^k: returns the digits of the
// kept integer (the value in units of 10^k), '' when it is zero.
function numRoundAt(x, k, lift) {
  const len = x.e - k + 1; // digits kept
  if (len < 0) return ''; // below a tenth of a unit: rounds to zero in either mode
  return numFigures(x.d, len, lift);
}

// True when n cannot serve as a count of figures.
function numBadCount(n) {
  return !Number.isInteger(n) || n < 1 || n > NUM_MAX_DIGITS;
}

// An exact magnitude x = { d, e } (as numExact gives it) rounded to n significant
// figures: { k: exactly n digits, e: power of ten of the first }. The exponent comes
// from the rounded figures, so a carry into a new leading digit (9.995 -> 10.0)
// moves it up by one.
function numSig(x, n, lift) {
  const k = numFigures(x.d, n, lift);
  return k.length > n ? { k: k.slice(0, n), e: x.e + 1 } : { k, e: x.e };
}

// Scientific form "{m} × 10<sup>{e}</sup>" of a coefficient text and an exponent.
function numSci(m, e) {
  return m + ' \u00d7 10<sup>' + e + '</sup>';
}

// Scientific form from exactly the figures k given, the first before the point.
function numSciText(neg, k, e) {
  return numSci((neg ? '-' : '') + k[0] + (k.length > 1 ? '.' + k.slice(1) : ''), e);
}

// ---------------------------------------------------------------------------
// Display forms

// x in scientific notation with n significant figures: the exact value of x
// rounded to n figures (a tie goes to the larger magnitude), the coefficient
// between 1 and 10 with n - 1 decimals. Zero gives "0". No display text ('') for
// a value that is not finite or a count that is not a whole number from 1 to
// NUM_MAX_DIGITS.
function sciOf(x, n) {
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
function roundSig(x, n) {
  if (typeof x !== 'number' || !Number.isFinite(x) || numBadCount(n)) return '';
  if (x === 0) return '0';
  const { k, e } = numSig(numExact(Math.abs(x)), n, true);
  return numSigForm(x < 0, k, e, n);
}

// roundSig's display form of the n figures k (exactly n digits) whose first digit
// stands at 10^e.
function numSigForm(neg, k, e, n) {
  const sign = neg ? '-' : '';
  if (e >= n || e < -4) return numSciText(neg, k, e);
  if (e < 0) return sign + '0.' + '0'.repeat(-e - 1) + k;
  const ip = k.slice(0, e + 1);
  const fp = k.slice(e + 1);
  if (fp !== '') return sign + ip + '.' + fp;
  return sign + ip + (ip.endsWith('0') ? '.' : '');
}

// r rounded to the place d (d decimals; 0 the ones; -1 the tens...), halves away
// from zero, as display text: plain digits with exactly d decimals for d >= 0 (no
// sign when the result is zero, no marker point); for d < 0 the scientific form
// with the figures down to the kept place, or "0" when it rounds to zero. No display
// text ('') for a value that is not finite, a place that is not a whole number, or
// more than NUM_MAX_DIGITS decimals.
function addRound(r, d) {
  if (typeof r !== 'number' || !Number.isFinite(r) || !Number.isInteger(d) || d > NUM_MAX_DIGITS) return '';
  const k = r === 0 ? '' : numRoundAt(numExact(Math.abs(r)), -d, true);
  return numPlaceForm(r < 0, k, d);
}

// addRound's display form of the kept integer k (its digits, '' for zero) in units
// of the place d.
function numPlaceForm(neg, k, d) {
  if (d < 0) {
    if (k === '') return '0';
    return numSciText(neg, k, k.length - 1 - d);
  }
  const sign = neg && k !== '' ? '-' : '';
  const all = k.length > d ? k : '0'.repeat(d + 1 - k.length) + k;
  const ip = all.slice(0, all.length - d);
  return sign + ip + (d > 0 ? '.' + all.slice(all.length - d) : '');
}
