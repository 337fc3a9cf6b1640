// How precise a computed value is, by the significant-figure rules. A precision is
// { exact: true } (typed with "#", or worked from exact numbers only) or
// { exact: false, kind, fig, place }: the rule that made it sets the figures (kind
// 'fig') or the place (kind 'place'), and the other follows from the value; a zero
// with n figures has n decimals, as "0.00" counts 2. A logarithm's precision also
// has log: { figures, of }, the figures of the number it came from, and that number.
//
// The model is one object: `typed` gives a typed number's precision, `combine` the
// precision of a result from its operands' by the rule an operation names, with
// the rule record that says why (see rules.js). A calculation asks only these, so
// another model of precision can stand in its place.
import { decPlaceDigits, decSigDigits } from './decimal.js';
import { dplace, sigfigs } from './sigfigs.js';

const EXACT = Object.freeze({ exact: true });

// A measured precision of the value v with n figures (kind 'fig') or to the place n.
function precMeasured(v, kind, n) {
  if (kind === 'fig') return { exact: false, kind, fig: n, place: v.c === 0n ? n : n - 1 - decSigDigits(v, n).e };
  const k = decPlaceDigits(v, n);
  return { exact: false, kind, place: n, fig: k === '' ? Math.max(n, 1) : k.length };
}

// A logarithm's precision, or that of a sum with one: only its decimals are
// significant (the whole part only locates the point), so its figures are its
// decimals; log says from how many figures of which number they come.
function precLog(v, n, log) {
  return Object.assign(precMeasured(v, 'place', n), { fig: Math.max(n, 1), log });
}

// Each rule: (operands' precisions, the result's value, options) → { prec, rule }.
// Exact operands throughout give an exact result with the rule 'exact'.
const PREC_RULES = {
  // Sums and differences keep the least precise place.
  add(ps, v) {
    const [a, b] = ps.map((p) => (p.exact ? null : p.place));
    const n = Math.min(a === null ? Infinity : a, b === null ? Infinity : b);
    const log = ps.find((p) => p.log);
    return { prec: log ? precLog(v, n, log.log) : precMeasured(v, 'place', n), rule: { id: 'add', a, b, n } };
  },
  // Products and quotients keep the fewest figures.
  mul(ps, v) {
    const [a, b] = ps.map((p) => (p.exact ? null : p.fig));
    const n = Math.min(a === null ? Infinity : a, b === null ? Infinity : b);
    return { prec: precMeasured(v, 'fig', n), rule: { id: 'mul', a, b, n } };
  },
  // A sign change or an absolute value keeps the precision as it is.
  same(ps, v, o) {
    const p = ps[0];
    const n = p.kind === 'fig' ? p.fig : p.place;
    return { prec: Object.assign({}, p), rule: { id: o.say, what: o.what, kind: p.kind, n } };
  },
  // A power of a measured base, a square root: the figures of the base.
  power(ps, v, o) {
    return { prec: precMeasured(v, 'fig', ps[0].fig), rule: { id: o.say || 'power', n: ps[0].fig } };
  },
  // A logarithm has as many decimals as its number has figures.
  log(ps, v, o) {
    const n = ps[0].fig;
    return { prec: precLog(v, n, { figures: n, of: o.of }), rule: { id: 'log', ten: o.ten, a: n, n } };
  },
  // A value in another unit keeps its figures through an exact factor; a measured
  // factor (o.f figures) limits them.
  convert(ps, v, o) {
    const a = ps[0].exact ? null : ps[0].fig;
    const n = Math.min(a === null ? Infinity : a, o.f === null ? Infinity : o.f);
    return { prec: precMeasured(v, 'fig', n), rule: { id: 'convert', a, f: o.f, n } };
  },
  // A constant: exact, or known to the figures of its tabled value.
  constant(ps, v, o) {
    return { prec: ps[0], rule: { id: 'constant', name: o.name, sym: o.sym, n: o.n } };
  },
  // An antilogarithm has as many figures as its exponent has decimals (at least 1).
  antilog(ps, v, o) {
    const dec = Math.max(ps[0].place, 0);
    const n = Math.max(dec, 1);
    return { prec: precMeasured(v, 'fig', n), rule: { id: 'antilog', ten: o.ten, a: dec, n } };
  },
};

export const SIGFIG = {
  // A typed number (its ParsedNum, and its value v), exact when written with "#". Its
  // place follows from its figures, so that "120e3" (2 figures) is known to the
  // ten-thousands in a sum as in a product; a zero keeps the place it is written to.
  typed(p, exact, v) {
    if (exact) return EXACT;
    const n = sigfigs(p).n;
    return v.c === 0n ? { exact: false, kind: 'fig', fig: n, place: dplace(p) } : precMeasured(v, 'fig', n);
  },
  // A value known to n significant figures, or exact when n is null.
  known(v, n) {
    return n === null ? EXACT : precMeasured(v, 'fig', n);
  },
  // The result of the rule `id` on operands of precisions ps, of value v.
  combine(id, ps, v, options) {
    if (id === 'constant' || (id === 'convert' && options.f !== null)) return PREC_RULES[id](ps, v, options);
    if (ps.every((p) => p.exact)) return { prec: EXACT, rule: { id: 'exact', n: 'result' } };
    return PREC_RULES[id](ps, v, options || {});
  },
  // The figures (kind 'fig') or place a result's precision gives it for the rule `id`,
  // known before the value is: how far a function's value must be worked out.
  figures(id, ps) {
    const p = ps[0];
    if (p.exact) return 0;
    if (id === 'antilog') return Math.max(Math.max(p.place, 0), 1);
    return p.fig;
  },
};
