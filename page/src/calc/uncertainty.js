// Measurement uncertainty, propagated to first order. A value depends on independent
// sources (a typed "12.11 ± 0.02", a measured constant) through its sensitivities: a
// Map from a source's index to the exact partial derivative ∂y/∂x, carried along
// with the value by the expression calculator (null when it depends on none). Its
// standard uncertainty is u = sqrt(Σ (∂y/∂x_i · u_i)²), so that a source met twice
// counts once: x − x is 0 ± 0 and x/x is 1 ± 0. A source is { label, value, u, uText,
// unit, rel }: what the budget calls it, its value's text, its uncertainty u exactly
// (in the source's own unit) and as shown, that unit's text and, for a relative one,
// the percent typed.
import { decSub, decAdd, decDigits, decDiv, decLen, decMul, decNeg, decNumber, decPlaceDigits, decSigDigits, decSqrt, decTrim } from '../core/decimal.js';

// Sensitivities longer than this many digits (or approximations) are cut to the
// working digits.
const UNC_LONG = 400;

// Above this relative uncertainty of an input a curved operation is far from its
// straight-line approximation over ± u.
export const UNC_WIDE = 0.1;

function uncKeep(x, wp) {
  if (!x || x.c === 0n) return x;
  return x.approx || decLen(x.c) + decLen(x.q) > UNC_LONG ? decTrim(x, wp) : x;
}

// Σ k_i · map_i over pairs (map, k): k a decimal, or null for 1. null when no map
// depends on a source.
export function uncLin(wp, ...pairs) {
  let out = null;
  for (let i = 0; i < pairs.length; i += 2) {
    const m = pairs[i];
    if (!m) continue;
    const k = pairs[i + 1];
    out = out || new Map();
    for (const [id, d] of m) {
      const x = k ? decMul(d, k) : d;
      const prev = out.get(id);
      out.set(id, uncKeep(prev ? decAdd(prev, x) : x, wp));
    }
  }
  return out;
}

// The standard uncertainty of a value as a double (for the wide-input check).
export function uncRough(d, sources) {
  if (!d) return 0;
  let s = 0;
  for (const [id, x] of d) s += (decNumber(x) * decNumber(sources[id].u)) ** 2;
  return Math.sqrt(s);
}

// A number's digits (a string, '' for zero) kept at the place p (as dplace counts,
// p decimals) written out with its point: "3050", 2 → "30.50".
function uncFixed(neg, digits, p) {
  let s = digits || '0';
  if (p > 0) {
    s = s.padStart(p + 1, '0');
    s = s.slice(0, s.length - p) + '.' + s.slice(s.length - p);
  } else if (digits) s += '0'.repeat(-p);
  return (neg && digits ? '-' : '') + s;
}

// x to n significant figures in plain text: plain from 10^-4 up to below 10^6, else
// "2.8 × 10^-40"; trailing zeros of the n figures are kept.
export function uncSig(x, n) {
  if (!x || x.c === 0n) return '0';
  const r = decSigDigits(x, n);
  const sign = x.neg ? '-' : '';
  if (r.e < -4 || r.e >= 6) return sign + r.k[0] + (n > 1 ? '.' + r.k.slice(1) : '') + ' \u00d7 10^' + r.e;
  return uncFixed(x.neg, r.k, n - 1 - r.e);
}

// x in full when it ends within 15 significant figures, else to 15: a computed
// uncertainty of a source as the budget shows it.
export function uncFull(x) {
  if (x.c === 0n) return '0';
  const g = decDigits(x, 15);
  return uncSig(x, g.rest || x.approx ? 15 : Math.max(g.d.replace(/0+$/, '').length, 1));
}

// value ± u with u to two significant figures and the value to the same place:
// { value, u, text } (text without a unit). Plain while the kept place lies between
// 10^-6 and 10^2 and the value below 10^6; else both over one power of ten,
// "(1.234 ± 0.012) × 10^5". A zero u leaves the value as the caller gives it (full).
export function uncRound(v, u, full) {
  if (u.c === 0n) return { value: full, u: '0', text: full + ' \u00b1 0' };
  const r = decSigDigits(u, 2);
  const place = 1 - r.e; // decimals of the kept place
  const digits = decPlaceDigits(v, place);
  const lead = digits ? digits.length - 1 - place : r.e; // power of the value's first kept digit
  if (place <= 6 && place >= -2 && lead < 6) {
    const value = uncFixed(v.neg, digits, place);
    const us = uncFixed(false, r.k, place);
    return { value, u: us, text: value + ' \u00b1 ' + us };
  }
  const E = Math.max(lead, r.e);
  const value = uncFixed(v.neg, digits, place + E);
  const us = uncFixed(false, r.k, place + E);
  return { value: value + ' \u00d7 10^' + E, u: us + ' \u00d7 10^' + E, text: '(' + value + ' \u00b1 ' + us + ') \u00d7 10^' + E };
}

// A percentage as a number to two significant figures (null for none).
function uncPercent(x) {
  return Number.isFinite(x) ? Number(x.toPrecision(2)) : null;
}

// A percentage's text: "0.33 %", "2.4 × 10^-7 %".
export function uncPercentText(p) {
  if (p === null) return '';
  if (p !== 0 && p < 1e-4) {
    const [m, e] = p.toExponential(1).split('e');
    return m + ' \u00d7 10^' + Number(e) + ' %';
  }
  return String(p) + ' %';
}

// The record of a value v (its shown text `full` when exact to the sources) with
// sensitivities d to the sources, in the unit whose text is unit: { value, u,
// relative, text, budget }, the budget's rows largest contribution first; null when
// the sensitivities cannot be worked out.
export function uncReport(v, d, sources, unit, full, wp) {
  const rows = [];
  let sum = null;
  for (const [id, x] of d) {
    if (!x) return null;
    const src = sources[id];
    const c = decMul(x.neg ? decNeg(x) : x, src.u);
    if (!c) return null;
    rows.push({ id, src, x, c });
    const c2 = uncKeep(decMul(c, c), wp);
    sum = sum ? decAdd(sum, c2) : c2;
  }
  // No source enters this answer (an earlier statement's measurement is not used): u is 0.
  if (sum === null) sum = decSub(v, v);
  const u = sum.c === 0n ? sum : decSqrt(sum, wp);
  if (!u) return null;
  const shown = uncRound(v, u, full);
  const total = decNumber(sum);
  const per = (s) => (s ? ' ' + s : '');
  rows.sort((a, b) => decNumber(b.c) - decNumber(a.c) || a.id - b.id);
  const budget = rows.map(({ src, x, c }) => ({
    source: src.label,
    value: src.value + per(src.unit),
    u: src.uText + per(src.unit) + (src.rel ? ' (' + src.rel + ' %)' : ''),
    sensitivity: uncSig(x.neg ? decNeg(x) : x, 2),
    contribution: uncSig(c, 2) + per(unit),
    share: total > 0 ? Math.round(decNumber(decMul(c, c)) / total * 1000) / 10 : 0,
  }));
  const relative = v.c === 0n ? null : uncPercent(decNumber(decDiv(u, v)) * (v.neg ? -100 : 100));
  return {
    value: shown.value, u: shown.u, relative,
    text: shown.text + per(unit), budget,
  };
}
