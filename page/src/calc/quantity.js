// Units of calculated quantities. A unit is a list of factors { s, p }, each a unit
// symbol as written ("km", "°C", "fl oz") with a whole power, in the order written;
// [] is a pure number. From the factors follow the unit's dimension (counts over the
// seven SI base dimensions), its exact size in SI coherent units, and the figures of
// a measured size (the atomic mass unit's). A degree inside a unit is a temperature
// difference: its size is the kelvin's (°C) or 5/9 of it (°F), without the offset.
import { decDiv, decMul, decOne, decPowInt } from '../core/decimal.js';
import { unitOf } from './units.js';

const QTY_SUP = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

// A whole power in superscript characters, the minus as U+207B: -1 gives "⁻¹".
export function qtySup(n) {
  return String(n).replace('-', '\u207b').replace(/\d/g, (d) => QTY_SUP[d]);
}

// { dim, v, figures } of a list of factors: the dimension, the exact size and the
// figures of a measured size (null when exact).
export function qtyOf(f) {
  if (f.length === 0) return { dim: [0, 0, 0, 0, 0, 0, 0], v: decOne(), figures: null };
  const dim = [0, 0, 0, 0, 0, 0, 0];
  let v = decOne();
  let figures = null;
  for (const { s, p } of f) {
    const u = unitOf(s);
    u.dim.forEach((d, i) => { dim[i] += d * p; });
    v = decMul(v, decPowInt(u.v, BigInt(p), 0));
    if (u.figures !== null) figures = figures === null ? u.figures : Math.min(figures, u.figures);
  }
  return { dim, v, figures };
}

export function qtySameDim(a, b) {
  return a.every((d, i) => d === b[i]);
}

// The factors of a × b (sign 1) or a ÷ b (sign -1): the same symbols' powers added,
// in the order first written; cancelled: the symbols whose powers cancel out.
export function qtyCombine(a, b, sign) {
  const out = a.map((x) => ({ s: x.s, p: x.p }));
  for (const y of b) {
    const x = out.find((z) => z.s === y.s);
    if (x) x.p += sign * y.p;
    else out.push({ s: y.s, p: sign * y.p });
  }
  return { f: out.filter((x) => x.p !== 0), cancelled: out.filter((x) => x.p === 0).map((x) => x.s) };
}

// The factors raised to the power n; null when a power does not come out whole.
export function qtyPow(f, n) {
  const out = f.map((x) => ({ s: x.s, p: x.p * n }));
  return out.every((x) => Number.isInteger(x.p)) ? out : null;
}

// A unit as plain text: the symbols joined by "·", one "/" before the denominator,
// which is bracketed when it has more than one symbol; powers as superscripts.
// "J/(mol·K)", "m/s²", "L·atm", "min⁻¹"; '' for a pure number.
export function qtyText(f) {
  if (f.length === 0) return '';
  const part = (x, p) => x.s + (p === 1 ? '' : qtySup(p));
  const num = f.filter((x) => x.p > 0);
  const den = f.filter((x) => x.p < 0);
  if (num.length === 0) return den.map((x) => part(x, x.p)).join('\u00b7');
  const top = num.map((x) => part(x, x.p)).join('\u00b7');
  if (den.length === 0) return top;
  const bottom = den.map((x) => part(x, -x.p)).join('\u00b7');
  return top + '/' + (den.length > 1 ? '(' + bottom + ')' : bottom);
}

// Reads a unit written in the canonical form qtyText gives or the constants' records
// use ("J/(mol·K)", "mol^-1", "m/s^2", "C^2/(J·m)", "J·s"): its factors.
export function qtyParse(text) {
  if (text === '') return [];
  const [top, bottom] = text.split('/');
  const read = (s, sign) => s.replace(/[()]/g, '').split('\u00b7').map((w) => {
    const m = /^(.+?)(?:\^(-?\d+))?$/.exec(w);
    return { s: m[1], p: sign * (m[2] ? Number(m[2]) : 1) };
  });
  return read(top, 1).concat(bottom ? read(bottom, -1) : []);
}

// The names of dimensions a student meets, by their counts (L M T I Θ N J).
const QTY_NAMES = {
  '1,0,0,0,0,0,0': 'a length', '0,1,0,0,0,0,0': 'a mass', '0,0,1,0,0,0,0': 'a time', '0,0,0,1,0,0,0': 'a current',
  '0,0,0,0,1,0,0': 'a temperature', '0,0,0,0,0,1,0': 'an amount of substance', '2,0,0,0,0,0,0': 'an area',
  '3,0,0,0,0,0,0': 'a volume', '-3,0,0,0,0,1,0': 'a concentration', '0,1,0,0,0,-1,0': 'a molar mass',
  '-3,1,0,0,0,0,0': 'a density', '1,0,-1,0,0,0,0': 'a speed', '1,0,-2,0,0,0,0': 'an acceleration',
  '1,1,-2,0,0,0,0': 'a force', '-1,1,-2,0,0,0,0': 'a pressure', '2,1,-2,0,0,0,0': 'an energy',
  '2,1,-3,0,0,0,0': 'a power', '0,0,1,1,0,0,0': 'a charge', '2,1,-3,-1,0,0,0': 'a voltage',
  '0,0,-1,0,0,0,0': 'a frequency', '2,1,-2,0,0,-1,0': 'a molar energy', '0,0,0,0,0,0,0': 'a pure number',
  '2,1,-2,0,-1,-1,0': 'a molar heat capacity', '2,0,-2,0,-1,0,0': 'a specific heat capacity',
  '3,0,0,0,0,-1,0': 'a molar volume', '0,0,0,0,0,-1,0': 'a quantity per amount of substance',
};

// A dimension in words: "a length", or "a quantity in kg·m⁻¹·s⁻²" for one without a name.
export function qtyDimName(dim) {
  const name = QTY_NAMES[dim.join()];
  if (name) return name;
  const base = ['m', 'kg', 's', 'A', 'K', 'mol', 'cd'];
  return 'a quantity in ' + dim.map((d, i) => (d === 0 ? '' : base[i] + (d === 1 ? '' : qtySup(d)))).filter(Boolean).join('\u00b7');
}

// The factors of the SI base units with dimension dim.
export function qtyBase(dim) {
  const base = ['m', 'kg', 's', 'A', 'K', 'mol', 'cd'];
  return dim.map((d, i) => ({ s: base[i], p: d })).filter((x) => x.p !== 0 && x.s !== 'cd');
}

// The exact factor that takes a value in unit a to unit b of the same dimension.
export function qtyFactor(a, b) {
  return decDiv(qtyOf(a).v, qtyOf(b).v);
}
