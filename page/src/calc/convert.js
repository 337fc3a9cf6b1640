// Unit conversion: a value in one unit of a quantity in another, through the units'
// exact sizes (units.js), or, for temperatures, through the kelvin by the scales'
// offsets; exactly, on decimal digits, and rounded as the typed number's precision
// allows. Also the converter's number display and the temperature formula on doubles.
import { decAddRound, decDiv, decNumber, decRoundSig } from '../core/decimal.js';
import { numSci } from '../core/digits.js';
import { numNormal } from '../core/doubles.js';
import { unitConvert, unitOf } from './units.js';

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

// Exact temperature x in unit f in the kelvin.
export function convToK(x, f) {
  return unitConvert(x, f, 'K');
}

// The typed value x (exact, in unit f) in unit u, rounded as the typed number
// allows: to its significant figures prec.n (a zero: to its decimals prec.d, moved
// with the unit), cut to those of a measured factor that
// enters (then limit is set), or, for a temperature, to its decimal place prec.d
// (offsets add: the place is kept, not the figures). { text, n, limit } or { text, d }.
export function convRound(qty, prec, x, f, u) {
  if (qty === 'temperature') return { text: decAddRound(unitConvert(x, f, u), prec.d), d: prec.d };
  // An exact factor never limits; a measured one does, unless it cancels.
  const from = unitOf(f);
  const to = unitOf(u);
  const m = f === u ? null : from.figures !== null ? from.figures : to.figures;
  const n = m !== null && m < prec.n ? m : prec.n;
  const y = unitConvert(x, f, u);
  if (x.c === 0n) {
    // A zero keeps its decimals, moved with the unit's power of ten: 0.000 m is 0.0 cm.
    const d = Math.max(0, prec.d + Math.round(Math.log10(decNumber(decDiv(to.v, from.v)))));
    return { text: decAddRound(y, d), d };
  }
  return { text: decRoundSig(y, n), n, limit: n < prec.n };
}
