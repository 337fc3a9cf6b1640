// Exact decimal arithmetic. A value { neg, c, e, q, approx } is ±c × 10^e ÷ q (BigInts
// c >= 0, q >= 1 free of 2 and 5); a typed number has q = 1. + - × ÷ are exact; the
// functions are exact where the result is (ln 1, log 10^k, 10^k, exp 0, a square's
// root, whole powers), else cut to wp significant digits with approx set. Nothing
// throws: a zero divisor, a gap over DEC_MAX_DIGITS places or a result beyond the
// guards gives null, and null is passed on.
import { NUM_MAX_DIGITS, numBadCount, numPlaceForm, numRoundAt, numSciText, numSig, numSigForm } from './digits.js';
import { numNormal } from './doubles.js';
import { numZerosAtEnd } from './notation.js';

const DEC_MAX_DIGITS = 100000;

const DEC_POW_DIGITS = 4000; // a longer whole power is worked to wp digits

const DEC_GUARD = 12; // digits the functions carry beyond the precision asked for

const DEC_P10 = [];

let DEC_LN = { P: 0, ln2: 0n, ln10: 0n };

let DEC_SEEN = { x: null, g: null };

function decP10(k) {
  if (k >= 400) return 10n ** BigInt(k);
  return DEC_P10[k] || (DEC_P10[k] = 10n ** BigInt(k));
}

export function decLen(b) {
  return b.toString().length;
}

// The record; c/q reduced when q divides c, trailing zeros of c moved into e.
export function decMake(neg, c, e, q, approx) {
  if (c === 0n) return { neg: false, c, e: 0, q: 1n, approx: false };
  if (!Number.isSafeInteger(e)) return null;
  if (q !== 1n && c % q === 0n) [c, q] = [c / q, 1n];
  if (q === 1n && c % 10n === 0n) {
    const s = c.toString();
    const z = numZerosAtEnd(s);
    [c, e] = [BigInt(s.slice(0, s.length - z)), e + z];
  }
  return { neg, c, e, q, approx: !!approx };
}

// c ÷ q × 10^e, the factors 2 and 5 of q moved into the power of ten.
function decQuot(neg, c, e, q, approx) {
  const t2 = (q & -q).toString(2).length - 1;
  q >>= BigInt(t2);
  let t5 = 0;
  for (; q % 5n === 0n; t5++) q /= 5n;
  const k = Math.max(t2, t5);
  return decMake(neg, c * 2n ** BigInt(k - t2) * 5n ** BigInt(k - t5), e - k, q, approx);
}

function decOne() {
  return decMake(false, 1n, 0, 1n, false);
}

// The exact value of a ParsedNum.
export function decOf(p) {
  return p && decMake(p.sign === '-', BigInt(p.int + p.frac || '0'), (p.exp || 0) - p.frac.length, 1n, false);
}

export function decNeg(a) {
  return a && decMake(!a.neg, a.c, a.e, a.q, a.approx);
}

export function decAdd(a, b) {
  if (!a || !b) return null;
  if (a.c === 0n) return b;
  if (b.c === 0n) return a;
  const m = Math.min(a.e, b.e);
  if (Math.max(a.e, b.e) - m > DEC_MAX_DIGITS) return null;
  const same = a.q === b.q;
  const x = a.c * decP10(a.e - m) * (same ? 1n : b.q);
  const y = b.c * decP10(b.e - m) * (same ? 1n : a.q);
  const s = (a.neg ? -x : x) + (b.neg ? -y : y);
  return decMake(s < 0n, s < 0n ? -s : s, m, same ? a.q : a.q * b.q, a.approx || b.approx);
}

export function decSub(a, b) {
  return decAdd(a, decNeg(b));
}

export function decMul(a, b) {
  return a && b && decMake(a.neg !== b.neg, a.c * b.c, a.e + b.e, a.q * b.q, a.approx || b.approx);
}

export function decDiv(a, b) {
  if (!a || !b || b.c === 0n) return null;
  return decQuot(a.neg !== b.neg, a.c * b.q, a.e - b.e, a.q * b.c, a.approx || b.approx);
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

export function decTrim(x, w) {
  if (!x || x.c === 0n) return x;
  const g = decDigits(x, w);
  return decMake(x.neg, BigInt(g.d), g.e - w + 1, 1n, x.approx || g.rest);
}

function decFixed(x, P) {
  const s = x.e + P;
  return s >= 0 ? x.c * decP10(s) / x.q : x.c / (x.q * decP10(-s));
}

function decApprox(X, e, wp) {
  return decTrim(decMake(X < 0n, X < 0n ? -X : X, e, 1n, true), wp);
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

// ln 2 = 2·atanh(1/3) and ln 10 = 3·ln 2 + 2·atanh(1/9) at the scale 10^P (kept).
function decLogConsts(P) {
  if (DEC_LN.P < P) {
    const Q = P + 10;
    const S = decP10(Q);
    const ln2 = decAtanh2(S / 3n, S);
    DEC_LN = { P: Q, ln2, ln10: 3n * ln2 + decAtanh2(S / 9n, S) };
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

// e^(Y/10^P) to wp digits: Y = n·ln 10 + r, e^r = (e^(r/1024))^1024.
function decExpFixed(Y, P, wp) {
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
  return decApprox(sum, Number(n) - P, wp);
}

function decLogBase(x, wp, ten) {
  if (!x || x.neg || x.c === 0n) return null;
  if (!x.approx && x.c === 1n && x.q === 1n && (ten || x.e === 0)) return decMake(x.e < 0, BigInt(Math.abs(x.e)), 0, 1n, false);
  const d = decSub(x, decOne());
  if (d.c === 0n) return d;
  // near 1, ln x is about x - 1: the scale reaches its digits
  const P = wp + DEC_GUARD + Math.max(0, -decLead(d));
  const L = decLnFixed(x, P);
  return decApprox(ten ? L * decP10(P) / decLogConsts(P).ln10 : L, -P, wp);
}

export function decLn(x, wp) {
  return decLogBase(x, wp, false);
}

export function decLog10(x, wp) {
  return decLogBase(x, wp, true);
}

export function decExp(x, wp) {
  if (!x || x.c === 0n) return x && decOne();
  if (!(Math.abs(decNumber(x)) < 1e5)) return null;
  const X = decFixed(x, wp + DEC_GUARD);
  return decExpFixed(x.neg ? -X : X, wp + DEC_GUARD, wp);
}

export function decPow10(x, wp) {
  const n = decInt(x);
  if (n !== null && !x.approx) return n > 1000000n || n < -1000000n ? null : decMake(false, 1n, Number(n), 1n, false);
  if (!x || !(Math.abs(decNumber(x)) < 1e5)) return null;
  const P = wp + DEC_GUARD;
  const Y = decFixed(x, P) * decLogConsts(P).ln10 / decP10(P);
  return decExpFixed(x.neg ? -Y : Y, P, wp);
}

// floor(sqrt(n)) by Newton's method from above.
function decIsqrt(n) {
  if (n < 2n) return n;
  let x = 1n << BigInt((n.toString(2).length >> 1) + 1);
  for (let y = (x + n / x) >> 1n; y < x; y = (x + n / x) >> 1n) x = y;
  return x;
}

// sqrt(c/q × 10^e) = sqrt(c·q) ÷ q × 10^(e/2), e made even.
export function decSqrt(x, wp) {
  if (!x || x.neg || x.c === 0n) return x && !x.neg ? x : null;
  const odd = x.e % 2 !== 0;
  const N = x.c * (odd ? 10n : 1n) * x.q;
  const e = (odd ? x.e - 1 : x.e) / 2;
  const r = decIsqrt(N);
  if (r * r === N && !x.approx) return decQuot(false, r, e, x.q, false);
  const K = wp + DEC_GUARD + decLen(x.q);
  return decTrim(decQuot(false, decIsqrt(N * decP10(2 * K)), e - K, x.q, true), wp);
}

// x^n for a whole n: exact up to DEC_POW_DIGITS digits, else by squaring with every
// product cut to wp + DEC_GUARD digits.
export function decPowInt(x, n, wp) {
  if (x.c === 0n) return n > 0n ? x : null;
  const m = n < 0n ? -n : n;
  const big = Number(m);
  let y = decOne();
  if (x.c === 1n && x.q === 1n) y = decMake(false, 1n, x.e * big + 0, 1n, x.approx);
  else if ((decLen(x.c) + decLen(x.q)) * big <= DEC_POW_DIGITS) y = decMake(false, x.c ** m, x.e * big, x.q ** m, x.approx);
  else {
    let b = decTrim(decMake(false, x.c, x.e, x.q, x.approx), wp + DEC_GUARD);
    for (let k = m; k > 0n; k >>= 1n) {
      if (k & 1n) y = decTrim(decMul(y, b), wp + DEC_GUARD);
      if (k > 1n) b = decTrim(decMul(b, b), wp + DEC_GUARD);
    }
  }
  if (n < 0n) y = decDiv(decOne(), y);
  if (y && y.approx) y = decTrim(y, wp);
  return x.neg && (m & 1n) ? decNeg(y) : y;
}

// x^r for an exact r; one not whole needs x > 0: sqrt for r = 1/2, else exp(r·ln x).
export function decPow(x, r, wp) {
  if (!x || !r) return null;
  const n = decInt(r);
  if (n !== null && !r.approx) return decPowInt(x, n, wp);
  if (x.neg || x.c === 0n) return null;
  if (r.c === 5n && r.e === -1 && r.q === 1n && !r.neg) return decSqrt(x, wp);
  const rv = Math.abs(decNumber(r));
  if (!(rv * (Math.abs(decLead(x)) + 1) < 1e5)) return null;
  const P = wp + DEC_GUARD + Math.ceil(Math.log10(rv + 1));
  const R = decFixed(r, P);
  return decExpFixed(decLnFixed(x, P) * (r.neg ? -R : R) / decP10(P), P, wp);
}
