// The expression calculator against an exact evaluator written here: random
// expressions of up to 6 operations over random typed decimals are generated as a
// token list, written out as text for exprEval, and parsed and computed from the
// tokens with BigInt fractions and this file's own significant-figure bookkeeping.
// Both must agree on the figures, the place, exactness and the answer's text.
//
// Seeded: EXPR_SEED picks another seed and EXPR_COUNT the number of expressions; a
// failure prints the seed and the expression.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import { abs, add, div, frac, mul, p10, sub } from './fractions.mjs';
import * as PAGE from './page.mjs';

const { exprEval } = PAGE;

const SEED = Number(process.env.EXPR_SEED ?? 4211) >>> 0;
const COUNT = Number(process.env.EXPR_COUNT ?? 20000);

// ---------------------------------------------------------------------------
// Fractions (fractions.mjs) by operator.

const ARITH = { '+': add, '-': sub, '*': mul, '/': div };

// floor(log10 |a|), a not zero.
function lead(a) {
  const n = abs(a.n);
  let e = String(n).length - String(a.d).length;
  if (e >= 0 ? n < a.d * p10(e) : n * p10(-e) < a.d) e -= 1;
  return e;
}

// |a| × 10^s rounded to a whole number, halves up.
function scaled(a, s) {
  const num = abs(a.n) * (s > 0 ? p10(s) : 1n);
  const den = a.d * (s < 0 ? p10(-s) : 1n);
  const q = num / den;
  return 2n * (num - q * den) >= den ? q + 1n : q;
}

// |a| to n figures: [digits, power of ten of the first].
function figures(a, n) {
  let e = lead(a);
  let k = scaled(a, n - 1 - e);
  if (String(k).length > n) {
    k /= 10n;
    e += 1;
  }
  return [String(k), e];
}

// ---------------------------------------------------------------------------
// Display forms

const sciForm = (neg, k, e) => `${neg ? '-' : ''}${k[0]}${k.length > 1 ? '.' + k.slice(1) : ''} \u00d7 10<sup>${e}</sup>`;

// Digits k whose first stands at 10^e, written plainly.
function plain(neg, k, e) {
  const body = e < 0 ? '0.' + '0'.repeat(-e - 1) + k
    : k.padEnd(e + 1, '0').slice(0, e + 1) + (k.length > e + 1 ? '.' + k.slice(e + 1) : '');
  return (neg ? '-' : '') + body;
}

function sigForm(a, n) {
  if (a.n === 0n) return '0';
  const [k, e] = figures(a, n);
  if (e >= n || e < -4) return sciForm(a.n < 0n, k, e);
  const t = plain(a.n < 0n, k, e);
  return k.length === e + 1 && k.endsWith('0') ? t + '.' : t;
}

function placeForm(a, d) {
  const k = scaled(a, d);
  const neg = a.n < 0n && k !== 0n;
  if (d < 0) return k === 0n ? '0' : sciForm(neg, String(k), String(k).length - 1 - d);
  const s = String(k).padStart(d + 1, '0');
  return (neg ? '-' : '') + s.slice(0, s.length - d) + (d > 0 ? '.' + s.slice(s.length - d) : '');
}

// An exact answer: in full when it ends within 15 significant digits, else 15 figures.
function exactForm(a) {
  if (a.n === 0n) return '0';
  for (let s = 0; s <= 400; s++) {
    const num = abs(a.n) * p10(s);
    if (num % a.d !== 0n) continue;
    const k = String(num / a.d).replace(/0+$/, '');
    if (k.length > 15) break;
    const e = lead(a);
    return e >= 15 || e < -4 ? sciForm(a.n < 0n, k, e) : plain(a.n < 0n, k, e);
  }
  return sigForm(a, 15);
}

// ---------------------------------------------------------------------------
// Random expressions as token lists

const pick = (rand, list) => list[Math.floor(rand() * list.length)];

function digits(rand, len) {
  let s = String(1 + Math.floor(rand() * 9));
  for (let i = 1; i < len; i++) s += rand() < 0.25 ? '0' : String(Math.floor(rand() * 10));
  return s;
}

const SUPS = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';
const supText = (e) => (e < 0 ? '\u207b' : '') + String(Math.abs(e)).split('').map((c) => SUPS[c]).join('');

// A typed number: its text, value, and the figures and place the counter gives it.
function number(rand) {
  let t;
  if (rand() < 0.05) {
    const z = Math.floor(rand() * 3);
    t = { text: z ? '0.' + '0'.repeat(z) : '0', v: frac(0n, 1n), fig: Math.max(z, 1), place: z };
  } else {
    const s = digits(rand, 1 + Math.floor(rand() * 7));
    const k = Math.floor(rand() * 13) - 8; // the value is s × 10^k
    const v = frac(BigInt(s) * p10(Math.max(k, 0)), p10(Math.max(-k, 0)));
    const style = rand();
    if (style < 0.4) {
      // Plain, with a point.
      const w = k >= 0 ? s + '0'.repeat(k) + '.' : (s.length + k > 0 ? s.slice(0, s.length + k) + '.' + s.slice(s.length + k)
        : '0.' + '0'.repeat(-k - s.length) + s);
      t = { text: w, v, fig: k >= 0 ? s.length + k : s.length, place: Math.max(-k, 0) };
    } else if (style < 0.6 && k >= 0) {
      // A whole number without a point: trailing zeros do not count.
      const w = s + '0'.repeat(k);
      const zeros = w.length - w.replace(/0+$/, '').length;
      const grouped = rand() < 0.3 ? w.replace(/\B(?=(\d{3})+$)/g, ',') : w;
      t = { text: grouped, v, fig: w.length - zeros, place: -zeros };
    } else {
      // Scientific notation: every digit of the coefficient counts.
      const e = k + s.length - 1;
      const m = s[0] + (s.length > 1 ? '.' + s.slice(1) : '');
      const w = pick(rand, [`${m}e${e}`, `${m}E${e}`, `${m} \u00d7 10^${e}`, `${m}x10^${e}`, `${m} \u00d7 10${supText(e)}`]);
      t = { text: w, v, fig: s.length, place: -k };
    }
  }
  if (t.text === '10' || rand() < 0.15) t = { text: t.text + '#', v: t.v, exact: true };
  return Object.assign(t, { k: 'num' });
}

const PREC = { '+': 1, '-': 1, '*': 2, '/': 2, neg: 3, pow: 4, num: 5 };

// A tree of `ops` operations.
function tree(rand, ops) {
  if (ops === 0) return number(rand);
  const r = rand();
  if (r < 0.15) return { k: 'neg', a: tree(rand, ops - 1) };
  if (r < 0.25) return { k: 'pow', a: tree(rand, ops - 1), n: pick(rand, [2, 2, 3, -1]) };
  const left = Math.floor(rand() * ops);
  return { k: pick(rand, ['+', '-', '*', '/']), a: tree(rand, left), b: tree(rand, ops - 1 - left) };
}

const OP_TEXT = { '+': ['+'], '-': ['-', '\u2212'], '*': ['*', '\u00d7'], '/': ['/', '\u00f7'] };

// The tokens of a tree, bracketed where the grammar needs it and now and then besides.
function tokens(rand, node, out = []) {
  const wrap = (child, need) => {
    if (need || rand() < 0.08) {
      out.push({ k: '(' });
      tokens(rand, child, out);
      out.push({ k: ')' });
    } else tokens(rand, child, out);
  };
  const p = PREC[node.k];
  if (node.k === 'num') out.push(node);
  else if (node.k === 'neg') {
    out.push({ k: 'neg', text: pick(rand, ['-', '\u2212']) });
    wrap(node.a, PREC[node.a.k] < p);
  } else if (node.k === 'pow') {
    wrap(node.a, PREC[node.a.k] < PREC.num);
    out.push({ k: '^', n: node.n, text: node.n < 0 ? pick(rand, ['^-1', '^(\u22121)']) : '^' + node.n });
  } else {
    wrap(node.a, PREC[node.a.k] < p);
    out.push({ k: node.k, text: pick(rand, OP_TEXT[node.k]) });
    wrap(node.b, PREC[node.b.k] <= p);
  }
  return out;
}

// ---------------------------------------------------------------------------
// The exact evaluator: its own parser over the tokens. A result is { v, exact } or
// { v, kind, fig, place }.

function measured(v, kind, n) {
  if (kind === 'fig') return { v, kind, fig: n, place: v.n === 0n ? n : n - 1 - figures(v, n)[1] };
  const k = scaled(v, n);
  return { v, kind, place: n, fig: k === 0n ? Math.max(n, 1) : String(k).length };
}

function evaluate(list) {
  let i = 0;
  const atom = () => {
    const t = list[i++];
    if (t.k === '(') {
      const r = sum();
      i++; // ')'
      return r;
    }
    return t.exact ? { v: t.v, exact: true } : { v: t.v, kind: 'fig', fig: t.fig, place: t.place };
  };
  const power = () => {
    const base = atom();
    if (!list[i] || list[i].k !== '^') return base;
    const n = list[i++].n;
    if (base.v.n === 0n && n < 0) throw new Error('division by zero');
    const v = n > 0 ? frac(base.v.n ** BigInt(n), base.v.d ** BigInt(n)) : frac(base.v.d, base.v.n);
    return base.exact ? { v, exact: true } : measured(v, 'fig', base.fig);
  };
  const unary = () => {
    if (list[i].k !== 'neg') return power();
    i++;
    const a = unary();
    return Object.assign({}, a, { v: frac(-a.v.n, a.v.d) });
  };
  const chain = (ops, next) => {
    let a = next();
    while (list[i] && ops.includes(list[i].k)) {
      const op = list[i++].k;
      const b = next();
      if (op === '/' && b.v.n === 0n) throw new Error('division by zero');
      const v = ARITH[op](a.v, b.v);
      if (a.exact && b.exact) a = { v, exact: true };
      else {
        const key = op === '+' || op === '-' ? 'place' : 'fig';
        a = measured(v, key, Math.min(a.exact ? Infinity : a[key], b.exact ? Infinity : b[key]));
      }
    }
    return a;
  };
  const product = () => chain(['*', '/'], unary);
  const sum = () => chain(['+', '-'], product);
  return sum();
}

function expected(list) {
  let r;
  try {
    r = evaluate(list);
  } catch (e) {
    return { error: true };
  }
  if (r.exact) return { answer: exactForm(r.v), figures: null, place: null, exact: true };
  // A zero shows the decimals its precision carries.
  const answer = r.kind === 'place' ? placeForm(r.v, r.place) : r.v.n === 0n ? placeForm(r.v, Math.max(r.place, 0)) : sigForm(r.v, r.fig);
  return { answer, figures: r.fig, place: r.place, exact: false };
}

test(`${COUNT} random expressions agree with the exact evaluator (seed ${SEED})`, () => {
  const rand = seeded(SEED);
  let errors = 0;
  for (let c = 0; c < COUNT; c++) {
    const list = tokens(rand, tree(rand, 1 + Math.floor(rand() * 6)));
    const gap = rand() < 0.5 ? ' ' : '';
    const text = list.map((t) => t.text || t.k).join(gap);
    const want = expected(list);
    const got = exprEval(text);
    const fail = (what) => assert.fail(`seed ${SEED}, case ${c}: ${what} for ${JSON.stringify(text)}\n  got  ${JSON.stringify(got)}\n  want ${JSON.stringify(want)}`);
    if (want.error) {
      errors += 1;
      if (!got.error || !/^Division by zero|^Zero to a negative power/.test(got.error.message)) fail('a division by zero');
      continue;
    }
    if (got.error) fail('an error');
    for (const key of ['answer', 'figures', 'place', 'exact']) if (got[key] !== want[key]) fail(key);
  }
  assert.ok(errors < COUNT / 10, `${errors} of ${COUNT} expressions divide by zero`);
});
