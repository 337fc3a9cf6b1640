// Uncertainties in the expression calculator against an independent propagation
// written here: forward derivatives over BigInt fractions (sums, products, quotients,
// whole powers, unit factors) give u² exactly, and u is rounded to two figures with
// integer square roots; the functions (log, ln, exp, 10^x, sqrt, abs) are checked
// with their derivatives written out in doubles. Then the rounding of u and value,
// the typed forms and their errors, statements, the readings tool, and a seeded run
// of random expressions with shared names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import * as PAGE from './page.mjs';

const { exprEval, readingsOf, uncRound, decOf, parseNum } = PAGE;

// ---------------------------------------------------------------------------
// Fractions { n, d } and values carrying gradients over sources.

const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));
const fr = (n, d = 1n) => {
  if (d < 0n) [n, d] = [-n, -d];
  const g = gcd(n, d) || 1n;
  return { n: n / g, d: d / g };
};
const fAdd = (a, b) => fr(a.n * b.d + b.n * a.d, a.d * b.d);
const fMul = (a, b) => fr(a.n * b.n, a.d * b.d);
const fDiv = (a, b) => fr(a.n * b.d, a.d * b.n);
const fNeg = (a) => fr(-a.n, a.d);
function fOf(text) {
  const m = /^(-?)(\d*)\.?(\d*)(?:e(-?\d+))?$/.exec(text);
  const e = Number(m[4] || 0) - m[3].length;
  const c = BigInt((m[1] || '') + (m[2] + m[3] || '0'));
  return e >= 0 ? fr(c * 10n ** BigInt(e)) : fr(c, 10n ** BigInt(-e));
}

// A value with its gradient: { v, g: Map(source → fraction) }.
const K = (text) => ({ v: fOf(text), g: new Map() });
function lin(v, ...pairs) {
  const g = new Map();
  for (let i = 0; i < pairs.length; i += 2) {
    for (const [s, d] of pairs[i].g) g.set(s, fAdd(g.get(s) || fr(0n), fMul(d, pairs[i + 1])));
  }
  return { v, g };
}
const add = (a, b) => lin(fAdd(a.v, b.v), a, fr(1n), b, fr(1n));
const sub = (a, b) => lin(fAdd(a.v, fNeg(b.v)), a, fr(1n), b, fr(-1n));
const mul = (a, b) => lin(fMul(a.v, b.v), a, b.v, b, a.v);
const div = (a, b) => lin(fDiv(a.v, b.v), a, fDiv(fr(1n), b.v), b, fNeg(fDiv(a.v, fMul(b.v, b.v))));
function pow(a, n) {
  let v = fr(1n);
  for (let i = 0; i < Math.abs(n); i++) v = fMul(v, a.v);
  if (n < 0) v = fDiv(fr(1n), v);
  return lin(v, a, fMul(fr(BigInt(n)), fDiv(v, a.v)));
}

// u² = Σ (g_i u_i)² exactly.
function u2(y, us) {
  let s = fr(0n);
  for (const [i, d] of y.g) s = fAdd(s, fMul(fMul(d, d), fMul(us[i], us[i])));
  return s;
}

function isqrt(n) {
  if (n < 2n) return n;
  let x = 1n << BigInt((n.toString(2).length >> 1) + 1);
  for (let y = (x + n / x) >> 1n; y < x; y = (x + n / x) >> 1n) x = y;
  return x;
}

// sqrt(q) to two significant figures, halves up: { m (10..99), k } for m × 10^-k.
function sqrt2(q) {
  const guess = Math.floor(1 - (Math.log10(Number(q.n)) - Math.log10(Number(q.d))) / 2);
  for (let k = guess - 3; k < guess + 4; k++) {
    const s = fMul(q, fr(10n ** BigInt(2 * Math.max(k, 0)), 10n ** BigInt(2 * Math.max(-k, 0))));
    let m = isqrt(s.n / s.d);
    if (m < 10n) continue;
    if (m >= 100n) return null;
    if ((2n * m + 1n) ** 2n * s.d <= 4n * s.n) m += 1n; // m + 1/2 <= sqrt(s)
    return m === 100n ? { m: 10n, k: k - 1 } : { m, k };
  }
  return null;
}

// sqrt(q) to two significant figures as a number.
const sqrtNum = (q) => {
  const r = sqrt2(q);
  return r ? Number(r.m) / 10 ** r.k : 0;
};

// A fraction rounded to k decimals (halves away from zero) as digits text with point.
function fFixed(a, k) {
  const neg = a.n < 0n;
  const n = (neg ? -a.n : a.n) * 10n ** BigInt(Math.max(k, 0));
  const d = a.d * 10n ** BigInt(Math.max(-k, 0));
  let q = n / d;
  if (2n * (n - q * d) >= d) q += 1n;
  let s = String(q);
  if (k > 0) {
    s = s.padStart(k + 1, '0');
    s = s.slice(0, -k) + '.' + s.slice(-k);
  } else if (q !== 0n) s += '0'.repeat(-k);
  return (neg && q !== 0n ? '-' : '') + s;
}

// The text "value ± u" the page should show, plain forms only (the cases stay there).
function expected(y, us) {
  const q = u2(y, us);
  if (q.n === 0n) return null;
  const r = sqrt2(q); // u = m × 10^-k: k decimals
  const scale = (a, E) => (E >= 0 ? fDiv(a, fr(10n ** BigInt(E))) : fMul(a, fr(10n ** BigInt(-E))));
  const um = fr(r.m, 1n);
  const uf = scale(um, r.k);
  const v = fFixed(y.v, r.k);
  const lead = v.replace(/^-/, '').replace('.', '').replace(/^0+/, '') ? Math.floor(Math.log10(Math.abs(Number(v)))) : 1 - r.k;
  if (r.k <= 6 && r.k >= -2 && lead < 6) return v + ' \u00b1 ' + fFixed(uf, Math.max(r.k, 0));
  const E = Math.max(lead, 1 - r.k);
  return '(' + fFixed(scale(y.v, E), r.k + E) + ' \u00b1 ' + fFixed(scale(uf, E), r.k + E) + ') \u00d7 10^' + E;
}

// Sources of a case: typed [value, u] pairs; S(i) is source i as a value.
function sources(list) {
  const vals = list.map(([v], i) => ({ v: fOf(v), g: new Map([[i, fr(1n)]]) }));
  return { S: (i) => vals[i], us: list.map(([, u]) => fOf(u)) };
}

const M_E = ['9.1093837015e-31', '0.0000000028e-31'];

// [text, sources, y(S)]: sums, differences, products, quotients, whole powers, shared
// names and constants, unit conversions.
const EXACT_CASES = [
  ['(12.11 \u00b1 0.02 + 18.0 \u00b1 0.1) \u00d7 1.013', [['12.11', '0.02'], ['18.0', '0.1']], (S) => mul(add(S(0), S(1)), K('1.013'))],
  ['12.11 \u00b1 0.02 \u2212 18.0 \u00b1 0.1', [['12.11', '0.02'], ['18.0', '0.1']], (S) => sub(S(0), S(1))],
  ['4.56 \u00b1 0.03 \u00d7 1.40 \u00b1 0.02', [['4.56', '0.03'], ['1.40', '0.02']], (S) => mul(S(0), S(1))],
  ['4.56 \u00b1 0.03 / (1.40 \u00b1 0.02)', [['4.56', '0.03'], ['1.40', '0.02']], (S) => div(S(0), S(1))],
  ['(2.00 \u00b1 0.03)^3', [['2.00', '0.03']], (S) => pow(S(0), 3)],
  ['(2.00 \u00b1 0.03)^-2', [['2.00', '0.03']], (S) => pow(S(0), -2)],
  ['-(3.0 \u00b1 0.2) \u00d7 2#', [['3.0', '0.2']], (S) => mul(sub(K('0'), S(0)), K('2'))],
  ['x = 2.0 \u00b1 0.1; y = 3.00 \u00b1 0.05; x \u00d7 y / (x + y)', [['2.0', '0.1'], ['3.00', '0.05']], (S) => div(mul(S(0), S(1)), add(S(0), S(1)))],
  ['a = 1.50 \u00b1 0.04; a^2 \u2212 a', [['1.50', '0.04']], (S) => sub(pow(S(0), 2), S(0))],
  ['m_e \u00d7 2# + m_e', [M_E], (S) => add(mul(S(0), K('2')), S(0))],
  ['(12.11 \u00b1 0.02) mL + 1.000 \u00b1 0.005 L \u2192 L', [['12.11', '0.02'], ['1.000', '0.005']], (S) => add(mul(S(0), K('0.001')), S(1))],
  ['mass = 12.11 \u00b1 0.02 g; vol = 10.0 \u00b1 0.1 mL; mass / vol', [['12.11', '0.02'], ['10.0', '0.1']], (S) => div(S(0), S(1))],
  ['25.0 \u00b1 0.5 g \u00d7 4.184 J/(g\u00b7K) \u00d7 (3.2 \u00b1 0.1) K', [['25.0', '0.5'], ['3.2', '0.1']], (S) => mul(mul(S(0), K('4.184')), S(1))],
  ['12.11(2) \u00d7 1.2345(67)', [['12.11', '0.02'], ['1.2345', '0.0067']], (S) => mul(S(0), S(1))],
  ['5.0 g \u00b1 2 % + 1.00 g \u00b1 0.01 g', [['5.0', '0.1'], ['1.00', '0.01']], (S) => add(S(0), S(1))],
];

test('propagation through sums, products, quotients, powers, names, constants and units agrees with exact derivatives', () => {
  for (const [text, list, f] of EXACT_CASES) {
    const { S, us } = sources(list);
    const y = f(S);
    const r = exprEval(text);
    assert.equal(r.error, null, text);
    const want = expected(y, us);
    const unit = r.unit ? ' ' + r.unit : '';
    assert.equal(r.uncertainty.text, want + unit, text);
    // The budget's shares are each source's part of u², largest contribution first.
    const q = u2(y, us);
    const share = (i) => Number(fDiv(fMul(fMul(y.g.get(i), y.g.get(i)), fMul(us[i], us[i])), q).n * 100000n / fDiv(fMul(fMul(y.g.get(i), y.g.get(i)), fMul(us[i], us[i])), q).d) / 1000;
    const shares = list.map((_, i) => share(i)).sort((a, b) => b - a);
    assert.deepEqual(r.uncertainty.budget.map((b) => b.share), shares.map((s) => Math.round(s * 10) / 10), text);
  }
});

// The functions, with their derivatives written out: [text, x, u, y(x), dy/dx].
const FUNCTION_CASES = [
  ['log(2.00 \u00b1 0.05)', 2, 0.05, Math.log10, (x) => 1 / (x * Math.LN10)],
  ['ln(2.00 \u00b1 0.05)', 2, 0.05, Math.log, (x) => 1 / x],
  ['exp(1.30 \u00b1 0.02)', 1.3, 0.02, Math.exp, Math.exp],
  ['10^(1.30 \u00b1 0.02)', 1.3, 0.02, (x) => 10 ** x, (x) => 10 ** x * Math.LN10],
  ['sqrt(7.0 \u00b1 0.3)', 7, 0.3, Math.sqrt, (x) => 0.5 / Math.sqrt(x)],
  ['abs(-7.0 \u00b1 0.3)', -7, 0.3, Math.abs, () => -1],
  ['2.0^(3 \u00b1 0.1)', 3, 0.1, (x) => 2 ** x, (x) => 2 ** x * Math.LN2],
  ['log(2.00 \u00b1 0.05) \u2212 ln(2.00 \u00b1 0.05)', 2, 0.05, null, null],
];

test('propagation through each function follows its derivative', () => {
  for (const [text, x, u, f, df] of FUNCTION_CASES) {
    const r = exprEval(text);
    assert.equal(r.error, null, text);
    if (!f) {
      // Two typed measurements are two sources, even with the same text.
      assert.equal(r.uncertainty.budget.length, 2, text);
      continue;
    }
    const want = Math.abs(df(x)) * u;
    assert.equal(Number(r.uncertainty.u), Number(want.toPrecision(2)), text);
    assert.equal(r.uncertainty.relative, Number((want / Math.abs(f(x)) * 100).toPrecision(2)), text);
  }
});

test('a name or constant used twice is one source: x − x is 0 ± 0 and x/x is 1 ± 0', () => {
  for (const [text, value] of [['x = 12.11 \u00b1 0.02; x \u2212 x', '0'], ['x = 12.11 \u00b1 0.02; x / x', '1'], ['m_e / m_e', '1'],
    ['m_e \u2212 m_e', '0']]) {
    const r = exprEval(text);
    assert.equal(r.uncertainty.text, value + ' \u00b1 0' + (r.unit ? ' ' + r.unit : ''), text);
    assert.equal(r.uncertainty.budget.length, 1, text);
  }
  // Two measurements typed alike are independent: 0 ± √2·u.
  assert.equal(exprEval('12.11 \u00b1 0.02 \u2212 12.11 \u00b1 0.02').uncertainty.u, '0.028');
});

test('u is rounded to two figures and the value to its place, over one power of ten when long', () => {
  const d = (s) => decOf(parseNum(s));
  for (const [v, u, text] of [
    ['30.50143', '0.10331', '30.50 \u00b1 0.10'],
    ['1.23456', '0.0996', '1.23 \u00b1 0.10'],
    ['2.5', '0.05', '2.500 \u00b1 0.050'],
    ['0.004', '0.5', '0.00 \u00b1 0.50'],
    ['-7.25', '0.125', '-7.25 \u00b1 0.13'],
    ['123456789', '12345', '(1.23457 \u00b1 0.00012) \u00d7 10^8'],
    ['-0.000123456', '0.0000000123', '(-1.23456 \u00b1 0.00012) \u00d7 10^-4'],
    ['12', '0', '12 \u00b1 0'],
  ]) assert.equal(uncRound(d(v), d(u), v).text, text, v + ' ± ' + u);
});

// [typed, record.uncertainty.text, answer's unit]: every way of typing one.
const FORMS = [
  ['12.11 \u00b1 0.02', '12.110 \u00b1 0.020', ''],
  ['12.11 +/- 0.02', '12.110 \u00b1 0.020', ''],
  ['12.11(2)', '12.110 \u00b1 0.020', ''],
  ['1.2345(67)', '1.2345 \u00b1 0.0067', ''],
  ['12.11 \u00b1 0.02 mL', '12.110 \u00b1 0.020 mL', 'mL'],
  ['(12.11 \u00b1 0.02) mL', '12.110 \u00b1 0.020 mL', 'mL'],
  ['12.11 mL \u00b1 20 \u00b5L', '12.110 \u00b1 0.020 mL', 'mL'],
  ['12.11(2) mL', '12.110 \u00b1 0.020 mL', 'mL'],
  ['123 \u00b1 3 g', '123.0 \u00b1 3.0 g', 'g'],
  ['12.11 \u00b1 0.02 \u00d7 2', '24.220 \u00b1 0.040', ''],
  ['5.0 g \u00b1 2 %', '5.00 \u00b1 0.10 g', 'g'],
  ['12.11 \u00b1 0', '12.11 \u00b1 0', ''],
];

test('the typed forms of an uncertainty', () => {
  for (const [text, shown, unit] of FORMS) {
    const r = exprEval(text);
    assert.equal(r.error, null, text);
    assert.equal(r.uncertainty.text, shown, text);
    assert.equal(r.unit, unit, text);
  }
});

// [typed, message, 0-based position]
const ERRORS = [
  ['12.11 \u00b1 -0.02', 'An uncertainty cannot be negative at position 9: write it as a size, as in 12.11 \u00b1 0.02.', 8],
  ['12.11 \u00b1', "Expected an uncertainty after '\u00b1' at position 8, as in 12.11 \u00b1 0.02.", 7],
  ['12.11(2) \u00b1 0.1', "A number with its uncertainty in brackets takes no '\u00b1' at position 10 as well.", 9],
  ['2# \u00b1 0.1', "An exact number (2#) has no uncertainty: drop the '#' or the '\u00b1' at position 4.", 3],
  ['2(3)', "Missing an operator before '(' at position 2.", 1],
  ['(2 + 3) \u00b1 1', "Unexpected '\u00b1' at position 9: an uncertainty follows a typed number, as in 12.11 \u00b1 0.02.", 8],
  ['12.11 mL \u00b1 2 g', 'The uncertainty of 12.11 mL \u00b1 2 g at position 12 is a mass, unlike its value (a volume).', 11],
  ['R = 2.0 \u00b1 0.1; R', "Statement 1: 'R' at position 1 is a constant: choose another name for the quantity, as in R_1.", 0],
  ['mL = 2.0; mL', "Statement 1: 'mL' at position 1 is a unit: choose another name for the quantity, as in mL_1.", 0],
  ['x = 1.0 \u00b1 0.1; x = 2.0; x', "Statement 2: 'x' at position 16 is defined twice: a name stands for one measurement.", 15],
  ['y \u00d7 2; y = 2.0', "Statement 1: 'y' at position 1 is used before it is defined: define it in an earlier statement.", 0],
  ['a = 1.0; b + a', 'Statement 2: Unknown word at position 10: the functions are log, ln, sqrt, exp and abs.', 9],
  ['a = 1.0\na + ', "Statement 2: Expected a number at the end, after '+'.", 11],
];

test('errors in typed uncertainties and statements, positions counted in the whole text', () => {
  for (const [text, message, at] of ERRORS) assert.deepEqual(exprEval(text).error, { message, at }, text);
});

test('statements: the last is the answer, every one shows its steps, lines split where a statement is complete', () => {
  const r = exprEval('mass = 12.11 \u00b1 0.02 g\nvol = 10.0 \u00b1 0.1 mL\nmass / vol');
  assert.equal(r.answer, '1.21');
  assert.equal(r.unit, 'g/mL');
  assert.deepEqual(r.steps.map((s) => s.text), ['mass', 'vol', '12.11 g \u00f7 10.0 mL']);
  assert.deepEqual(r.uncertainty.budget.map((b) => b.source), ['vol', 'mass']);
  // A line that goes on with an operator is the same statement, as before.
  for (const [text, answer] of [['2.0 +\n3.0', '5.0'], ['2.0\n\u2212 3.0', '-1.0'], ['(2.0\n3.0)', '']]) {
    assert.equal(exprEval(text).answer, answer, text);
  }
  assert.equal(exprEval('a = 2.0; a \u00d7 3#;').answer, '6.0');
  // Without a source of uncertainty there is no record of one.
  for (const text of ['(12.11 + 18.0) \u00d7 1.013', 'x = 2.0; x \u00d7 x', 'N_A \u00d7 2.0 mol']) assert.equal(exprEval(text).uncertainty, null, text);
});

test('a wide input of a curved operation gets a note; a narrow one none', () => {
  for (const [text, wide] of [['log(2.0 \u00b1 0.5)', true], ['log(2.0 \u00b1 0.1)', false], ['1 / (2.0 \u00b1 0.3)', true],
    ['2.0 \u00b1 0.3 \u00d7 2', false], ['(2.0 \u00b1 0.3)^2', true], ['exp(2.0 \u00b1 0.2)', true], ['exp(2.0 \u00b1 0.05)', false],
    ['sqrt(x)', false]]) {
    const u = exprEval(text.replace('sqrt(x)', 'x = 4.0 \u00b1 0.1; sqrt(x)')).uncertainty;
    assert.equal(u.note !== '', wide, text);
    if (wide) assert.match(u.note, /above 10 %/, text);
  }
});

// Mean, and s and s/√n to two figures, worked directly over fractions.
function direct(xs) {
  const n = BigInt(xs.length);
  const fs = xs.map((x) => fOf(x.toFixed(3)));
  const mean = fDiv(fs.reduce(fAdd), fr(n));
  const ss = fs.reduce((a, x) => {
    const dx = fAdd(x, fNeg(mean));
    return fAdd(a, fMul(dx, dx));
  }, fr(0n));
  const v = fDiv(ss, fr(n - 1n));
  return { mean: Number(mean.n) / Number(mean.d), s: ss.n === 0n ? 0 : sqrtNum(v), u: ss.n === 0n ? 0 : sqrtNum(fDiv(v, fr(n))) };
}

test('repeated readings against a direct computation, and their errors', () => {
  const rand = seeded(24);
  for (let c = 0; c < 200; c++) {
    const n = 2 + Math.floor(rand() * 12);
    const xs = Array.from({ length: n }, () => Math.round((10 + rand()) * 1000) / 1000);
    const seps = [' ', ', ', '; ', '\n'];
    const text = xs.map((x) => x.toFixed(3)).join(seps[c % 4]) + (c % 3 ? ' mL' : '');
    const r = readingsOf(text);
    const want = direct(xs);
    assert.equal(r.error, null, text);
    assert.equal(r.n, n, text);
    assert.ok(Math.abs(Number(r.mean) - want.mean) < 1e-12, text);
    assert.equal(Number(r.s), want.s, text);
    assert.equal(Number(r.u), want.u, text);
    // The expression field reads the text back to the same mean ± u.
    assert.equal(exprEval(r.expr).uncertainty.text, r.text, text);
  }
  for (const [text, error] of [
    ['12.1', 'Type at least two readings to work out their spread: there is one.'],
    ['12.1 mL', 'Type at least two readings to work out their spread: there is one.'],
    ['12.1 12.3 x 12.2', "'x' (after reading 2) is neither a reading nor a unit: type the readings, then one unit after the last."],
    ['abc', "'abc' is not a reading: type numbers such as 12.11, then one unit if you like."],
  ]) assert.deepEqual({ error: readingsOf(text).error, n: readingsOf(text).n }, { error, n: 0 }, text);
  // A comma separates readings.
  assert.equal(readingsOf('12,5').n, 2);
});

test('random expressions with uncertainties and shared names agree with exact derivatives', () => {
  const rand = seeded(Number(process.env.UNC_SEED ?? 2424) >>> 0);
  const pick = (a) => a[Math.floor(rand() * a.length)];
  const num = () => {
    const v = (1 + Math.floor(rand() * 899)) / 100;
    const u = (1 + Math.floor(rand() * 30)) / 1000;
    return [v.toFixed(2), u.toFixed(3)];
  };
  for (let c = 0; c < 300; c++) {
    const list = [num(), num(), num()];
    const names = ['p', 'q', 'r_1'];
    const { S, us } = sources(list);
    // Leaves: a name (a shared source) or a plain exact factor.
    const leaf = () => (rand() < 0.8 ? (() => {
      const i = Math.floor(rand() * 3);
      return [names[i], S(i)];
    })() : (() => {
      const k = String(1 + Math.floor(rand() * 9)) + '#';
      return [k, K(k.slice(0, -1))];
    })());
    const build = (depth) => {
      if (depth === 0 || rand() < 0.3) return leaf();
      const [ta, a] = build(depth - 1);
      const [tb, b] = build(depth - 1);
      const op = pick(['+', '-', '*', '/']);
      const f = { '+': add, '-': sub, '*': mul, '/': div }[op];
      return ['(' + ta + ' ' + op + ' ' + tb + ')', f(a, b)];
    };
    const [body, y] = build(3);
    const text = list.map(([v, u], i) => names[i] + ' = ' + v + ' \u00b1 ' + u).join('; ') + '; ' + body;
    const r = exprEval(text);
    if (y.v.n === 0n && y.g.size === 0) continue;
    const q = u2(y, us);
    if (r.error) continue; // a division by zero
    const want = q.n === 0n ? null : expected(y, us);
    if (want === null) assert.equal(r.uncertainty.u, '0', text);
    else assert.equal(r.uncertainty.text, want, `seed case ${c}: ${text}`);
  }
});

test('an answer no measured source enters has an uncertainty of 0 and an empty budget', () => {
  for (const text of ['.3(2)\nR', 'x_1 = 2.0 \u00b1 0.1; 3.0 \u00d7 2']) {
    const r = PAGE.exprEval(text);
    assert.equal(r.error, null, text);
    assert.deepEqual([r.uncertainty.u, r.uncertainty.budget], ['0', []], text);
  }
});
