// Exact decimal arithmetic. A value { neg, c, e, q, approx, err } is ±c × 10^e ÷ q
// (BigInts c >= 0, q >= 1 free of 2 and 5); a typed number has q = 1. + - × ÷ are
// exact; the functions are exact where the result is (ln 1, log 10^k, 10^k, exp 0, a
// root of a perfect power, whole powers), else cut to wp significant digits with
// approx set. An approximation carries err, the power of ten (a double) that bounds
// how far the true value may lie from it; every operation carries that bound on
// (-Infinity for an exact value). Nothing throws: a zero divisor, a gap over
// DEC_MAX_DIGITS places or a result beyond the guards gives null, and null is passed on.
import { NUM_MAX_DIGITS, numBadCount, numPlaceForm, numRoundAt, numSciText, numSig, numSigForm } from './digits.js';
import { numNormal } from './doubles.js';
import { numZerosAtEnd } from './notation.js';

const DEC_MAX_DIGITS = 100000;

const DEC_POW_DIGITS = 4000; // a longer whole power is worked to wp digits

const DEC_GUARD = 12; // digits the functions carry beyond the precision asked for

// Before its cut, a function's value is within 10^(lead - wp - DEC_SLIP): the guard
// digits less what the series' and squarings' own cuts may add up to.
const DEC_SLIP = 3;

const DEC_ROOT_MAX = 64; // x^(p/k) is tried for an exact k-th root up to this k

const DEC_P10 = [];

let DEC_LN = { P: 0, ln2: 0n, ln10: 0n };

let DEC_SEEN = { x: null, g: null };

function decP10(k) {
  if (k >= 400) return 10n ** BigInt(k);
  return DEC_P10[k] || (DEC_P10[k] = 10n ** BigInt(k));
}

// The number of decimal digits of b. Long numbers are measured through their
// hexadecimal text, which is several times quicker to make than the decimal one, and
// set right against the powers of ten.
export function decLen(b) {
  if (b < 0n) b = -b;
  if (b < 1000000000000000n) return b.toString().length;
  let d = Math.floor((b.toString(16).length - 1) * 4 * Math.LOG10E * Math.LN2) + 1;
  while (b >= decP10(d)) d++;
  while (d > 1 && b < decP10(d - 1)) d--;
  return d;
}

// log10(10^a + 10^b + ...): the bound of a sum of errors.
function decLsum(...xs) {
  const m = Math.max(...xs);
  if (!Number.isFinite(m)) return m;
  return m + Math.log10(xs.reduce((s, x) => s + 10 ** (x - m), 0));
}

// The record; c/q reduced when q divides c, trailing zeros of c moved into e. An
// approximation keeps its error bound err, a zero included (it may stand for a small
// value of either sign).
export function decMake(neg, c, e, q, approx, err) {
  const bound = approx ? (err === undefined ? Infinity : err) : -Infinity;
  if (c === 0n) return { neg: false, c, e: 0, q: 1n, approx: !!approx, err: bound };
  if (!Number.isSafeInteger(e)) return null;
  if (q !== 1n && c % q === 0n) [c, q] = [c / q, 1n];
  if (q === 1n && c % 10n === 0n) {
    const s = c.toString();
    const z = numZerosAtEnd(s);
    [c, e] = [BigInt(s.slice(0, s.length - z)), e + z];
  }
  return { neg, c, e, q, approx: !!approx, err: bound };
}

// x with err widened by 10^more (approximate from then on unless more is -Infinity).
export function decWiden(x, more) {
  if (!x || more === -Infinity) return x;
  return decMake(x.neg, x.c, x.e, x.q, true, decLsum(x.err, more));
}

// log10 |x| from the leading digits, a hair above (-Infinity for zero): the bounds of
// long chains stay close.
function decMag(x) {
  if (x.c === 0n) return -Infinity;
  const log = (b) => {
    const t = b.toString();
    return Math.log10(Number(t.slice(0, 15))) + t.length - Math.min(t.length, 15);
  };
  return log(x.c) - log(x.q) + x.e + 1e-9;
}

// c ÷ q × 10^e, the factors 2 and 5 of q moved into the power of ten.
function decQuot(neg, c, e, q, approx, err) {
  const t2 = (q & -q).toString(2).length - 1;
  q >>= BigInt(t2);
  let t5 = 0;
  for (; q % 5n === 0n; t5++) q /= 5n;
  const k = Math.max(t2, t5);
  return decMake(neg, c * 2n ** BigInt(k - t2) * 5n ** BigInt(k - t5), e - k, q, approx, err);
}

export function decOne() {
  return decMake(false, 1n, 0, 1n, false);
}

// The exact value of a ParsedNum.
export function decOf(p) {
  return p && decMake(p.sign === '-', BigInt(p.int + p.frac || '0'), (p.exp || 0) - p.frac.length, 1n, false);
}

export function decNeg(a) {
  return a && decMake(!a.neg, a.c, a.e, a.q, a.approx, a.err);
}

export function decAdd(a, b) {
  if (!a || !b) return null;
  if (a.c === 0n) return decWiden(b, a.err);
  if (b.c === 0n) return decWiden(a, b.err);
  const m = Math.min(a.e, b.e);
  if (Math.max(a.e, b.e) - m > DEC_MAX_DIGITS) return null;
  const same = a.q === b.q;
  const x = a.c * decP10(a.e - m) * (same ? 1n : b.q);
  const y = b.c * decP10(b.e - m) * (same ? 1n : a.q);
  const s = (a.neg ? -x : x) + (b.neg ? -y : y);
  return decMake(s < 0n, s < 0n ? -s : s, m, same ? a.q : a.q * b.q, a.approx || b.approx, decLsum(a.err, b.err));
}

export function decSub(a, b) {
  return decAdd(a, decNeg(b));
}

// |ab - a'b'| <= |a|·Eb + |b|·Ea + Ea·Eb.
export function decMul(a, b) {
  if (!a || !b) return null;
  const err = a.approx || b.approx ? decLsum(decMag(a) + b.err, decMag(b) + a.err, a.err + b.err) : -Infinity;
  return decMake(a.neg !== b.neg, a.c * b.c, a.e + b.e, a.q * b.q, a.approx || b.approx, err);
}

// |a/b - a'/b'| <= (|a|·Eb + |b|·Ea) / (|b|·(|b| - Eb)), and nothing is known once Eb
// nears |b|.
export function decDiv(a, b) {
  if (!a || !b || b.c === 0n) return null;
  let err = -Infinity;
  if (a.approx || b.approx) {
    const lo = decMag(b) - 2e-9; // |b| >= 10^lo
    err = b.err > lo - 1 ? Infinity : decLsum(decMag(a) + b.err, decMag(b) + a.err) - 2 * lo + 0.05;
  }
  return decQuot(a.neg !== b.neg, a.c * b.q, a.e - b.e, a.q * b.c, a.approx || b.approx, err);
}

// The power of ten of the first digit of x (x not zero).
export function decLead(x) {
  const E = decLen(x.c) - decLen(x.q); // floor(log10(c / q)) is E or E - 1
  return (E >= 0 ? x.c >= x.q * decP10(E) : x.c * decP10(-E) >= x.q) ? E + x.e : E - 1 + x.e;
}

// The first n significant digits of |x| (x not zero), cut off: { d, e, rest }, e the
// first one's power of ten, rest true when non-zero digits follow. The last digits
// worked out are kept for the next call.
export function decDigits(x, n) {
  let g = DEC_SEEN.x === x ? DEC_SEEN.g : null;
  if (!g || g.d.length < n) {
    const e = decLead(x);
    const s = Math.max(n, 24) - 1 - e + x.e;
    const num = s >= 0 ? x.c * decP10(s) : x.c;
    const den = s >= 0 ? x.q : x.q * decP10(-s);
    const d = num / den;
    g = { d: d.toString(), e, rest: d * den !== num };
    DEC_SEEN = { x, g };
  }
  return { d: g.d.slice(0, n), e: g.e, rest: g.rest || /[1-9]/.test(g.d.slice(n)) };
}

// |x| (not zero) to n significant figures, halves up: { k, e } as numSig gives them.
export function decSigDigits(x, n) {
  return numSig(decDigits(x, n + 1), n, false);
}

// |x| rounded to the place d (as dplace counts), halves up: the kept integer's
// digits ('' for zero). Only the first dropped digit decides.
export function decPlaceDigits(x, d) {
  const len = x.c === 0n ? 0 : decLead(x) + d + 2; // down to the first dropped digit
  return len > 0 ? numRoundAt(decDigits(x, len), -d, false) : '';
}

// x rounded to n significant figures, halves away from zero, in roundSig's forms.
export function decRoundSig(x, n) {
  if (!x || numBadCount(n)) return '';
  if (x.c === 0n) return '0';
  const r = decSigDigits(x, n);
  return numSigForm(x.neg, r.k, r.e, n);
}

// x rounded to the place d, halves away from zero, in addRound's forms.
export function decAddRound(x, d) {
  if (!x || !Number.isInteger(d) || d > NUM_MAX_DIGITS) return '';
  return numPlaceForm(x.neg, decPlaceDigits(x, d), d);
}

// x in full when it is exact and ends within n significant digits (plain from 10^-4
// to below 10^15), else ''.
export function decFull(x, n) {
  if (!x || x.c === 0n) return x ? '0' : '';
  const g = decDigits(x, n);
  if (g.rest || x.approx) return '';
  const k = g.d.slice(0, n - numZerosAtEnd(g.d));
  if (g.e >= 15 || g.e < -4) return numSciText(x.neg, k, g.e);
  return numSigForm(x.neg, k.padEnd(g.e + 1, '0'), g.e, Math.max(k.length, g.e + 1)).replace(/\.$/, '');
}

// The calculator's raw answer in a number's shortest form ("1.2044e+24"): the exact
// value in full when its digits end, else 12 figures.
export function decRaw(x) {
  if (!x || x.c === 0n) return x ? '0' : '';
  let k = x.c.toString(); // no zeros at its end when q is 1
  let e = k.length - 1 + x.e;
  if (x.q !== 1n || x.approx) {
    ({ k, e } = decSigDigits(x, 12));
    k = k.slice(0, 12 - numZerosAtEnd(k));
  }
  const sign = x.neg ? '-' : '';
  if (e >= 21 || e < -6) return sign + k[0] + (k.length > 1 ? '.' + k.slice(1) : '') + 'e' + (e < 0 ? '' : '+') + e;
  if (e < 0) return sign + '0.' + '0'.repeat(-e - 1) + k;
  return sign + k.slice(0, e + 1).padEnd(e + 1, '0') + (k.length > e + 1 ? '.' + k.slice(e + 1) : '');
}

// x rounded to n significant figures, halves away from zero, in a number's shortest
// form (decRaw's), its trailing zeros dropped: 6.804 to 6 figures gives "6.804".
export function decShort(x, n) {
  if (!x || x.c === 0n) return x ? '0' : '';
  const r = decSigDigits(x, n);
  return decRaw(decMake(x.neg, BigInt(r.k), r.e - n + 1, 1n, false));
}

// True when x is zero or of a size a normal double holds (about 2.2 × 10^-308 to
// 1.8 × 10^308); never for null.
export function decInRange(x) {
  if (!x || x.c === 0n) return !!x;
  const e = decLead(x);
  return (e > -308 && e < 308) || numNormal(decNumber(x));
}

// The double of x's first 17 digits (infinity or 0 beyond the range).
export function decNumber(x) {
  if (!x || x.c === 0n) return x ? 0 : NaN;
  const g = decDigits(x, 17);
  return Number((x.neg ? '-' : '') + g.d[0] + '.' + g.d.slice(1) + 'e' + g.e);
}

export function decInt(x) {
  if (!x || x.q !== 1n || x.e < 0 || x.e > DEC_MAX_DIGITS) return null;
  return (x.neg ? -x.c : x.c) * decP10(x.e);
}

// x cut to w significant digits; the cut widens the error bound.
export function decTrim(x, w) {
  if (!x || x.c === 0n) return x;
  const g = decDigits(x, w);
  const err = g.rest ? decLsum(x.err, g.e - w + 1) : x.err;
  return decMake(x.neg, BigInt(g.d), g.e - w + 1, 1n, x.approx || g.rest, err);
}

// The point nearest x of the grid of place d (as dplace counts: a step of 10^-d),
// the midpoints (k + 1/2)·10^-d when half is set, when it lies within x's error
// bound of x (so that the values x may stand for round, or are cut, unlike), as an
// exact value; else null. Always null for an exact x.
export function decNearPoint(x, d, half) {
  if (!x || !x.approx || !Number.isInteger(d)) return null;
  const coarse = !(x.err < -d - 1); // an error of a tenth of the step or more: always near
  const D = coarse ? d + 1 : Math.ceil(-x.err) + 1; // 10^-D is below a tenth of the error
  const G = decP10(D - d);
  const off = half ? G / 2n : 0n;
  const T = x.c === 0n ? 0n : decFixed(decMake(false, x.c, x.e, x.q, false), D); // |x| at 10^-D, cut
  let r = (T - off) % G;
  if (r < 0n) r += G;
  const down = r <= G - r;
  if (!coarse && (down ? r : G - r) > BigInt(Math.ceil(10 ** (x.err + D))) + 1n) return null; // error and cut, in 10^-D
  const P = down ? T - r : T - r + G;
  return decMake(x.neg, P, -D, 1n, false);
}

function decFixed(x, P) {
  const s = x.e + P;
  return s >= 0 ? x.c * decP10(s) / x.q : x.c / (x.q * decP10(-s));
}

// A function's value X × 10^e, worked with guard digits, cut to wp digits. Its error
// bound: the work's own (DEC_SLIP) and, for an approximate argument, what that
// argument's error moves the value by (spread, a power of ten, or a function of the
// value's lead giving one).
function decApprox(X, e, wp, spread) {
  const v = decMake(X < 0n, X < 0n ? -X : X, e, 1n, false);
  if (v.c === 0n) return v;
  const lead = decLead(v);
  const more = typeof spread === 'function' ? spread(lead) : spread === undefined ? -Infinity : spread;
  return decTrim(decWiden(v, decLsum(lead - wp - DEC_SLIP, more)), wp);
}

// How far ln moves for an argument x within 10^x.err: below Ex / (x - Ex).
function decLnSpread(x) {
  if (!x.approx) return -Infinity;
  const lo = decMag(x) - 2e-9;
  return x.err > lo - 2 ? Infinity : x.err - lo + 0.05;
}

// 2·atanh(t) for t = a / S, at the scale S (so the result is 2·atanh(t) × S).
function decAtanh2(a, S) {
  const a2 = a * a / S;
  let sum = a;
  for (let k = 3n, term = a; term !== 0n; k += 2n) {
    term = term * a2 / S;
    sum += term / k;
  }
  return 2n * sum;
}

// 2·atanh(1/m) at the scale S: each term a division by small numbers only.
function decAtanhInv(m, S) {
  const m2 = m * m;
  let term = S / m;
  let sum = term;
  for (let k = 3n; term !== 0n; k += 2n) {
    term /= m2;
    sum += term / k;
  }
  return 2n * sum;
}

// ln 2 = 2·atanh(1/3) and ln 10 = 3·ln 2 + 2·atanh(1/9) at the scale 10^P. They are
// worked at the next power of two of digits at or above P + 10 and kept, so a growing
// precision computes them once for each doubling.
function decLogConsts(P) {
  if (DEC_LN.P < P + 10) {
    let Q = 128;
    while (Q < P + 10) Q *= 2;
    const S = decP10(Q);
    const ln2 = decAtanhInv(3n, S);
    DEC_LN = { P: Q, ln2, ln10: 3n * ln2 + decAtanhInv(9n, S) };
  }
  const f = decP10(DEC_LN.P - P);
  return { ln2: DEC_LN.ln2 / f, ln10: DEC_LN.ln10 / f };
}

// ln x at the scale 10^P, x > 0: x = y·10^e and y = z·2^j with z near 1.
function decLnFixed(x, P) {
  const S = decP10(P);
  const g = decDigits(x, P + 1);
  const j = Math.round(Math.log2(Number(g.d.slice(0, 15)) / 1e14));
  const Z = BigInt(g.d) >> BigInt(j);
  const k = decLogConsts(P);
  return decAtanh2((Z - S) * S / (Z + S), S) + BigInt(j) * k.ln2 + BigInt(g.e) * k.ln10;
}

// e^(Y/10^P) to wp digits: Y = n·ln 10 + r, e^r = (e^(r/1024))^1024. An argument
// within 10^err moves the value by below 1.12 × its size × 10^err.
function decExpFixed(Y, P, wp, err) {
  const S = decP10(P);
  const ln10 = decLogConsts(P).ln10;
  let n = Y / ln10;
  if (Y < n * ln10) n -= 1n;
  const R = (Y - n * ln10) >> 10n;
  let sum = S;
  for (let k = 1n, term = S; term !== 0n; k++) {
    term = term * R / (S * k);
    sum += term;
  }
  for (let i = 0; i < 10; i++) sum = sum * sum / S;
  const spread = err === -Infinity ? -Infinity : err > -1 ? Infinity : (lead) => lead + 1 + err + 0.05;
  return decApprox(sum, Number(n) - P, wp, spread);
}

function decLogBase(x, wp, ten) {
  if (!x || x.neg || x.c === 0n) return null;
  const spread = decLnSpread(x) - (ten ? Math.log10(Math.LN10) : 0);
  if (!x.approx && x.c === 1n && x.q === 1n && (ten || x.e === 0)) return decMake(x.e < 0, BigInt(Math.abs(x.e)), 0, 1n, false);
  const d = decSub(x, decOne());
  if (d.c === 0n) return d;
  // near 1, ln x is about x - 1: the scale reaches its digits
  const P = wp + DEC_GUARD + Math.max(0, -decLead(d));
  const L = decLnFixed(x, P);
  return decApprox(ten ? L * decP10(P) / decLogConsts(P).ln10 : L, -P, wp, spread);
}

export function decLn(x, wp) {
  return decLogBase(x, wp, false);
}

export function decLog10(x, wp) {
  return decLogBase(x, wp, true);
}

export function decExp(x, wp) {
  if (!x || x.c === 0n) return x && decWiden(decOne(), x.err > -1 ? Infinity : x.err + 0.05);
  if (!(Math.abs(decNumber(x)) < 1e5)) return null;
  const X = decFixed(x, wp + DEC_GUARD);
  return decExpFixed(x.neg ? -X : X, wp + DEC_GUARD, wp, x.err);
}

export function decPow10(x, wp) {
  const n = decInt(x);
  if (n !== null && !x.approx) return n > 1000000n || n < -1000000n ? null : decMake(false, 1n, Number(n), 1n, false);
  if (!x || !(Math.abs(decNumber(x)) < 1e5)) return null;
  const P = wp + DEC_GUARD;
  const Y = decFixed(x, P) * decLogConsts(P).ln10 / decP10(P);
  return decExpFixed(x.neg ? -Y : Y, P, wp, x.err + Math.log10(Math.LN10));
}

// floor(sqrt(n)) by Newton's method from above.
function decIsqrt(n) {
  if (n < 2n) return n;
  let x = 1n << BigInt((n.toString(2).length >> 1) + 1);
  for (let y = (x + n / x) >> 1n; y < x; y = (x + n / x) >> 1n) x = y;
  return x;
}

// sqrt(c/q × 10^e) = sqrt(c·q) ÷ q × 10^(e/2), e made even.
// An argument within 10^err moves the root by below 10^err / sqrt(x).
export function decSqrt(x, wp) {
  if (!x || x.neg) return null;
  if (x.c === 0n) return decWiden(x, x.err / 2);
  const odd = x.e % 2 !== 0;
  const N = x.c * (odd ? 10n : 1n) * x.q;
  const e = (odd ? x.e - 1 : x.e) / 2;
  const r = decIsqrt(N);
  if (r * r === N && !x.approx) return decQuot(false, r, e, x.q, false);
  const K = wp + DEC_GUARD + decLen(x.q);
  const y = decQuot(false, decIsqrt(N * decP10(2 * K)), e - K, x.q, false);
  const spread = x.approx ? x.err - decLead(x) / 2 : -Infinity;
  return decTrim(decWiden(y, decLsum(decLead(y) - wp - DEC_SLIP, spread)), wp);
}

// x^n for a whole n: exact up to DEC_POW_DIGITS digits, else by squaring with every
// product cut to wp + DEC_GUARD digits.
export function decPowInt(x, n, wp) {
  if (x.c === 0n) return n > 0n ? x : null;
  const m = n < 0n ? -n : n;
  const big = Number(m);
  let y = decOne();
  if (x.c === 1n && x.q === 1n) y = decMake(false, 1n, x.e * big + 0, 1n, false);
  else if ((decLen(x.c) + decLen(x.q)) * big <= DEC_POW_DIGITS) y = decMake(false, x.c ** m, x.e * big, x.q ** m, false);
  else {
    // the products' own cuts: their bounds are carried by decMul and decTrim
    let b = decTrim(decMake(false, x.c, x.e, x.q, false), wp + DEC_GUARD);
    for (let k = m; k > 0n; k >>= 1n) {
      if (k & 1n) y = decTrim(decMul(y, b), wp + DEC_GUARD);
      if (k > 1n) b = decTrim(decMul(b, b), wp + DEC_GUARD);
    }
  }
  if (x.approx && y) y = decWiden(y, decPowSpread(x, y, big));
  if (n < 0n) y = decDiv(decOne(), y);
  if (y && y.approx) y = decTrim(y, wp);
  return x.neg && (m & 1n) ? decNeg(y) : y;
}

// How far y = x^r moves for a base x within 10^x.err: below 1.12·|r|·y·Ex/x while
// |r|·Ex/x stays below a tenth.
function decPowSpread(x, y, r) {
  const rel = x.err - decMag(x) + 2e-9 + Math.log10(Math.abs(r));
  return rel > -1 ? Infinity : decMag(y) + rel + 0.05;
}

// floor(n^(1/k)) for n >= 0, by Newton's method from above.
function decIroot(n, k) {
  if (n < 2n) return n;
  const K = BigInt(k);
  let x = 1n << BigInt(Math.ceil(n.toString(2).length / k) + 1);
  for (let y = ((K - 1n) * x + n / x ** (K - 1n)) / K; y < x; y = ((K - 1n) * x + n / x ** (K - 1n)) / K) x = y;
  return x;
}

function decGcd(a, b) {
  while (b) [a, b] = [b, a % b];
  return a;
}

// x^(p/k) exactly when x is exact and a perfect k-th power (k the exponent's
// denominator in lowest terms, up to DEC_ROOT_MAX), else null.
function decPowRoot(x, r) {
  if (x.approx) return null;
  let p = r.c * decP10(Math.max(r.e, 0));
  let k = r.q * decP10(Math.max(-r.e, 0));
  const g = decGcd(p, k);
  [p, k] = [p / g, k / g];
  if (k > BigInt(DEC_ROOT_MAX) || (decLen(x.c) + decLen(x.q) + Math.abs(x.e)) * Number(p) > DEC_POW_DIGITS) return null;
  let num = x.e >= 0 ? x.c * decP10(x.e) : x.c;
  let den = x.e >= 0 ? x.q : x.q * decP10(-x.e);
  const h = decGcd(num, den);
  [num, den] = [num / h, den / h];
  const kn = Number(k);
  const a = decIroot(num, kn);
  const b = decIroot(den, kn);
  if (a ** k !== num || b ** k !== den) return null;
  const base = decDiv(decMake(false, a, 0, 1n, false), decMake(false, b, 0, 1n, false));
  return decPowInt(base, r.neg ? -p : p, DEC_POW_DIGITS);
}

// x^r for an exact r; one not whole needs x >= 0 (0 to a positive power is 0): exact
// for a perfect power, sqrt for r = 1/2, else exp(r·ln x).
export function decPow(x, r, wp) {
  if (!x || !r) return null;
  const n = decInt(r);
  if (n !== null && !r.approx) return decPowInt(x, n, wp);
  if (x.neg) return null;
  const rv = Math.abs(decNumber(r));
  if (x.c === 0n) return r.neg ? null : decWiden(x, x.err * Math.min(rv, 1)); // 0 to a positive power is 0
  const root = decPowRoot(x, r);
  if (root) return root;
  if (r.c === 5n && r.e === -1 && r.q === 1n && !r.neg) return decSqrt(x, wp);
  if (!(rv * (Math.abs(decLead(x)) + 1) < 1e5)) return null;
  const P = wp + DEC_GUARD + Math.ceil(Math.log10(rv + 1));
  const R = decFixed(r, P);
  const y = decExpFixed(decLnFixed(x, P) * (r.neg ? -R : R) / decP10(P), P, wp, -Infinity);
  return x.approx ? decWiden(y, decPowSpread(x, y, rv)) : y;
}
