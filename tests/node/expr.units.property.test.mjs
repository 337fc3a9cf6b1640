// Random products and quotients of quantities with units, converted to SI base
// units, against an independent evaluator written here: exact rationals (BigInt
// fractions) and a small unit table of its own. The answer must be the exact value
// rounded half away from zero to the fewest figures typed, in a unit of the right
// dimension. VQL_UNITS_SEED and VQL_UNITS_COUNT repeat or lengthen a run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from './load.mjs';
import * as PAGE from './page.mjs';

const SEED = Number(process.env.VQL_UNITS_SEED || 2301);
const COUNT = Number(process.env.VQL_UNITS_COUNT || 3000);

// symbol: [numerator, denominator of its size in SI base units, dimension L M T N]
const UNITS = {
  m: [1n, 1n, [1, 0, 0, 0]], cm: [1n, 100n, [1, 0, 0, 0]], km: [1000n, 1n, [1, 0, 0, 0]], mm: [1n, 1000n, [1, 0, 0, 0]],
  g: [1n, 1000n, [0, 1, 0, 0]], kg: [1n, 1n, [0, 1, 0, 0]], mg: [1n, 1000000n, [0, 1, 0, 0]],
  s: [1n, 1n, [0, 0, 1, 0]], min: [60n, 1n, [0, 0, 1, 0]], h: [3600n, 1n, [0, 0, 1, 0]],
  L: [1n, 1000n, [3, 0, 0, 0]], mL: [1n, 1000000n, [3, 0, 0, 0]], mol: [1n, 1n, [0, 0, 0, 1]], mmol: [1n, 1000n, [0, 0, 0, 1]],
  J: [1n, 1n, [2, 1, -2, 0]], kJ: [1000n, 1n, [2, 1, -2, 0]], N: [1n, 1n, [1, 1, -2, 0]], Pa: [1n, 1n, [-1, 1, -2, 0]],
  kPa: [1000n, 1n, [-1, 1, -2, 0]], atm: [101325n, 1n, [-1, 1, -2, 0]],
};
const BASE = ['m', 'kg', 's', 'mol'];
const SUP = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));
function frac(n, d) {
  if (d < 0n) [n, d] = [-n, -d];
  const g = gcd(n, d) || 1n;
  return [n / g, d / g];
}
const mul = (a, b) => frac(a[0] * b[0], a[1] * b[1]);
const div = (a, b) => frac(a[0] * b[1], a[1] * b[0]);
const pow10 = (k) => (k >= 0 ? [10n ** BigInt(k), 1n] : [1n, 10n ** BigInt(-k)]);

// A typed number with n figures and a point (so that every zero counts): [text, value].
function typed(rand) {
  const n = 1 + Math.floor(rand() * 5);
  let digits = String(1 + Math.floor(rand() * 9));
  for (let i = 1; i < n; i++) digits += Math.floor(rand() * 10);
  const shift = Math.floor(rand() * 7) - 3; // place of the point after the first digit
  let text;
  // Zeros padded in before a point count too ("4000." has 4 figures).
  let figures = n;
  if (shift >= 0 && shift < n - 1) text = digits.slice(0, shift + 1) + '.' + digits.slice(shift + 1);
  else if (shift >= n - 1) [text, figures] = [digits + '0'.repeat(shift - n + 1) + '.', shift + 1];
  else text = '0.' + '0'.repeat(-shift - 1) + digits;
  return [text, mul([BigInt(digits), 1n], pow10(shift - n + 1)), figures];
}

// |v| rounded to n figures, halves away from zero: [digits, power of ten of the first].
function roundFigures(v, n) {
  let [a, b] = [v[0] < 0n ? -v[0] : v[0], v[1]];
  let e = a.toString().length - b.toString().length;
  if (a * (e >= 0 ? 1n : 10n ** BigInt(-e)) < b * (e >= 0 ? 10n ** BigInt(e) : 1n)) e--;
  const scale = e - n + 1; // the value in units of 10^scale
  [a, b] = mul([a, b], pow10(-scale));
  let k = a / b;
  if ((a % b) * 2n >= b) k++;
  let d = k.toString();
  if (d.length > n) { d = d.slice(0, n); e++; }
  return [d, e];
}

// The page's answer text as [digits without the point, power of ten of the first].
function answerDigits(text) {
  const m = /^-?(\d+)(?:\.(\d*))?(?: \u00d7 10<sup>(-?\d+)<\/sup>)?$/.exec(text);
  const all = m[1] + (m[2] || '');
  const lead = all.search(/[1-9]/);
  const e = (m[1].length - 1 - lead) + (m[3] ? Number(m[3]) : 0);
  return [all.slice(lead), e];
}

// The dimension of a unit written as the page writes one ("kg·m²/s²", "m⁻¹").
function dimOf(text) {
  const d = [0, 0, 0, 0];
  if (text === '') return d;
  const [top, bottom] = text.split('/');
  const read = (s, sign) => s.replace(/[()]/g, '').split('\u00b7').forEach((w) => {
    const m = /^([^\u207b\u2070\u00b9\u00b2\u00b3\u2074-\u2079]+)(\u207b?[\u2070\u00b9\u00b2\u00b3\u2074-\u2079]*)$/.exec(w);
    const p = m[2] ? (m[2][0] === '\u207b' ? -1 : 1) * Number([...m[2].replace('\u207b', '')].map((c) => SUP.indexOf(c)).join('')) : 1;
    UNITS[m[1]][2].forEach((x, i) => { d[i] += sign * p * x; });
  });
  read(top, 1);
  if (bottom) read(bottom, -1);
  return d;
}

test('products and quotients of quantities with units, converted to SI base units', () => {
  const rand = seeded(SEED);
  const symbols = Object.keys(UNITS);
  for (let k = 0; k < COUNT; k++) {
    const terms = 2 + Math.floor(rand() * 4);
    let text = '';
    let value = [1n, 1n];
    let dim = [0, 0, 0, 0];
    let figures = Infinity;
    for (let i = 0; i < terms; i++) {
      const [num, x, n] = typed(rand);
      const u = symbols[Math.floor(rand() * symbols.length)];
      const p = rand() < 0.2 ? 2 : 1;
      const divide = i > 0 && rand() < 0.4;
      text += (i === 0 ? '' : divide ? ' / ' : ' \u00d7 ') + num + ' ' + u + (p === 2 ? '^2' : '');
      // The number enters once, its unit's size p times.
      let q = mul(x, [UNITS[u][0], UNITS[u][1]]);
      if (p === 2) q = mul(q, [UNITS[u][0], UNITS[u][1]]);
      value = divide ? div(value, q) : mul(value, q);
      dim = dim.map((d, j) => d + (divide ? -1 : 1) * p * UNITS[u][2][j]);
      figures = Math.min(figures, n);
    }
    const target = BASE.map((b, j) => (dim[j] === 0 ? '' : b + (dim[j] === 1 ? '' : '^' + dim[j]))).filter(Boolean).join(' ');
    if (target) text += ' \u2192 ' + target;
    const r = PAGE.exprEval(text);
    assert.equal(r.error, null, text);
    assert.deepEqual(dimOf(r.unit), dim, `${text}: unit ${r.unit}`);
    assert.equal(r.figures, figures, text);
    assert.deepEqual(answerDigits(r.answer), roundFigures(value, figures), `${text} = ${r.answer} ${r.unit}`);
  }
});
