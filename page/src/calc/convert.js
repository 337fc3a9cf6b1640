// Unit conversion: a value in one unit of a quantity in another, through one
// factor per unit (its size in the quantity's base unit), or, for temperatures,
// by formula through the kelvin; exactly, on decimal digits, and rounded as the
// typed number's precision allows. Also the converter's number display.
import { decAdd, decAddRound, decDiv, decMul, decOf, decRoundSig, decSub } from '../core/decimal.js';
import { numSci } from '../core/digits.js';
import { numNormal } from '../core/doubles.js';
import { parseNum } from '../core/notation.js';

// The unit map of quantity q, or null when q names none of the quantities.
export function convUnitsOf(q) {
  return Object.prototype.hasOwnProperty.call(UNITS, q) ? UNITS[q].u : null;
}

// Temperature v in unit f ("K", "°C" or "°F") converted to unit t, always by way
// of the kelvin, even when f and t are the same unit.
export function tconv(v, f, t) {
  let k;
  if (f === 'K') k = v;
  else if (f === '°C') k = v + 273.15;
  else k = (v - 32) / 1.8 + 273.15;
  if (t === 'K') return k;
  if (t === '°C') return k - 273.15;
  return (k - 273.15) * 1.8 + 32;
}

// The converter's display of a number: seven significant digits with a power of
// ten (as a sup element) from 10^6 up and below 10^-3, otherwise at most ten
// significant digits in plain decimals without trailing zeros.
export function fmt(x) {
  if (x === 0) return '0';
  const a = Math.abs(x);
  if (a >= 1e6 || a < 1e-3) {
    const t = x.toExponential(6); // "-1.234567e+6"
    const at = t.indexOf('e');
    return numSci(t.slice(0, at), Number(t.slice(at + 1)));
  }
  return String(Number(x.toPrecision(10)));
}

// Numbers the converter can show: zero, or a finite double of normal size (from
// about 2.2 × 10^-308 to 1.8 × 10^308 in magnitude). Beyond that, the reading and the
// arithmetic give Infinity, or tiny numbers that have lost their digits or become 0.
export function convShowable(x) {
  return x === 0 || numNormal(x);
}

// Exact sizes of the units whose factor in the data is a double quotient or a cut:
// [numerator, denominator]. Every other factor is written in the data with at most
// 15 significant digits, so the shortest text of its double is that decimal itself.
const CONV_EXACT = {
  torr: ['101325', '760'],
  particles: ['1', '6.02214076e23'],
  // a pound-force (0.45359237 kg × 9.80665 m/s²) on a square inch (0.0254² m²)
  psi: ['4.4482216152605', '0.00064516'],
};

// Units whose factor is a measured constant: the significant figures it is known to.
// The atomic mass unit is the atomic mass constant, 1.660 539 066 60 × 10^-27 kg.
const CONV_MEASURED = { u: 12 };

// Exact sizes worked out so far, by unit and double factor.
const CONV_SIZES = new Map();

function convDec(s) {
  return decOf(parseNum(s));
}

// The exact size of unit u in the base unit of its quantity.
function convSize(units, u) {
  const key = u + ' ' + units[u];
  let x = CONV_SIZES.get(key);
  if (!x) {
    const r = Object.prototype.hasOwnProperty.call(CONV_EXACT, u) ? CONV_EXACT[u] : [String(units[u]), '1'];
    x = decDiv(convDec(r[0]), convDec(r[1]));
    CONV_SIZES.set(key, x);
  }
  return x;
}

// Exact temperature x in unit f to the kelvin, and the kelvin k to unit t: the
// offsets and the factor 5/9 are exact.
export function convToK(x, f) {
  if (f === 'K') return x;
  const k = f === '°C' ? x : decDiv(decMul(decSub(x, convDec('32')), convDec('5')), convDec('9'));
  return decAdd(k, convDec('273.15'));
}

function convFromK(k, t) {
  if (t === 'K') return k;
  const c = decSub(k, convDec('273.15'));
  return t === '°C' ? c : decAdd(decDiv(decMul(c, convDec('9')), convDec('5')), convDec('32'));
}

// The typed value x (exact, in unit f) in unit u, rounded as the typed number
// allows: to its significant figures prec.n, cut to those of a measured factor that
// enters (then limit is set), or, for a temperature, to its decimal place prec.d
// (offsets add: the place is kept, not the figures). { text, n, limit } or { text, d }.
export function convRound(qty, units, prec, x, f, u) {
  if (qty === 'temperature') return { text: decAddRound(convFromK(convToK(x, f), u), prec.d), d: prec.d };
  // An exact factor never limits; a measured one does, unless it cancels.
  const m = f === u ? 0 : CONV_MEASURED[f] || CONV_MEASURED[u] || 0;
  const n = m > 0 && m < prec.n ? m : prec.n;
  const y = decDiv(decMul(x, convSize(units, f)), convSize(units, u));
  return { text: decRoundSig(y, n), n, limit: n < prec.n };
}
