// Rounding on strings of decimal digits, and the display forms built from
// the kept digits: plain, with a marker point ("100."), or scientific
// ("{m} × 10<sup>{e}</sup>"). Exact at any length: no number type is involved.

// Counts and decimal places above this bound get no display text (''). A double's
// exact expansion has at most 767 significant digits and 1074 decimals, so below
// the bound every text is produced exactly; above it the text would only be padding
// of an unbounded length (a count or place taken from an exponent such as 1e-999999).
export const NUM_MAX_DIGITS = 10000;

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
export function numFigures(d, len, lift) {
  let kept = d.slice(0, len);
  if (kept.length < len) kept += '0'.repeat(len - kept.length);
  return numRoundsUp(kept, d.slice(len), lift) ? numInc(kept) : kept;
}

// The exact value x = { d, e } rounded to the place 10^k: returns the digits of the
// kept integer (the value in units of 10^k), '' when it is zero.
export function numRoundAt(x, k, lift) {
  const len = x.e - k + 1; // digits kept
  if (len < 0) return ''; // below a tenth of a unit: rounds to zero in either mode
  return numFigures(x.d, len, lift);
}

// True when n cannot serve as a count of figures.
export function numBadCount(n) {
  return !Number.isInteger(n) || n < 1 || n > NUM_MAX_DIGITS;
}

// An exact magnitude x = { d, e } (as numExact gives it) rounded to n significant
// figures: { k: exactly n digits, e: power of ten of the first }. The exponent comes
// from the rounded figures, so a carry into a new leading digit (9.995 -> 10.0)
// moves it up by one.
export function numSig(x, n, lift) {
  const k = numFigures(x.d, n, lift);
  return k.length > n ? { k: k.slice(0, n), e: x.e + 1 } : { k, e: x.e };
}

// Scientific form "{m} × 10<sup>{e}</sup>" of a coefficient text and an exponent.
export function numSci(m, e) {
  return m + ' \u00d7 10<sup>' + e + '</sup>';
}

// Scientific form from exactly the figures k given, the first before the point.
export function numSciText(neg, k, e) {
  return numSci((neg ? '-' : '') + k[0] + (k.length > 1 ? '.' + k.slice(1) : ''), e);
}

// roundSig's display form of the n figures k (exactly n digits) whose first digit
// stands at 10^e.
export function numSigForm(neg, k, e, n) {
  const sign = neg ? '-' : '';
  if (e >= n || e < -4) return numSciText(neg, k, e);
  if (e < 0) return sign + '0.' + '0'.repeat(-e - 1) + k;
  const ip = k.slice(0, e + 1);
  const fp = k.slice(e + 1);
  if (fp !== '') return sign + ip + '.' + fp;
  return sign + ip + (ip.endsWith('0') ? '.' : '');
}

// addRound's display form of the kept integer k (its digits, '' for zero) in units
// of the place d.
export function numPlaceForm(neg, k, d) {
  if (d < 0) {
    if (k === '') return '0';
    return numSciText(neg, k, k.length - 1 - d);
  }
  const sign = neg && k !== '' ? '-' : '';
  const all = k.length > d ? k : '0'.repeat(d + 1 - k.length) + k;
  const ip = all.slice(0, all.length - d);
  return sign + ip + (d > 0 ? '.' + all.slice(all.length - d) : '');
}
