// Practice's question types and the judge of typed answers, run on the real engine:
// every type over many seeds (no repeated question within a round, every answer the
// one the page's counter, rounding, calculator and converter give, and the
// calculation types' answers also the ones worked here with BigInt fractions and
// this file's own significant-figure bookkeeping), rounds by seed, and judging
// tables. PRACTICE_SEEDS sets how many seeds each type is drawn over.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DATA } from './load.mjs';
import { abs, add, div, frac, mul, p10, sub } from './fractions.mjs';
import * as PAGE from './page.mjs';

const { PRACTICE_TYPES, practiceQuestions, judge, exprEval, sigfigs, parseNum, decOf, decRoundSig, constValue } = PAGE;

const SEEDS = Number(process.env.PRACTICE_SEEDS ?? 40);
const IDS = ['count', 'round', 'pair', 'calc', 'log', 'notation', 'convert', 'constant'];

// ---------------------------------------------------------------------------
// Fractions (fractions.mjs) and typed numbers read here, not by the page.

const ARITH = { '+': add, '−': sub, '×': mul, '÷': div };
const same = (a, b) => a.n * b.d === b.n * a.d;

// "3.40 × 10^-4", "120.", "-0.5" → { v, figs, place } (figures as written, the
// place of the last written digit as decimals).
function readNumber(text) {
  const m = /^(-?)(\d*)(?:\.(\d*))?(?: × 10\^(-?\d+))?$/.exec(text.trim());
  assert.ok(m, `unreadable: ${text}`);
  const digits = m[2] + (m[3] || '');
  const exp = Number(m[4] || 0);
  const frac10 = (m[3] || '').length - exp;
  const c = BigInt(digits) * (m[1] ? -1n : 1n);
  const v = frac10 >= 0 ? frac(c, p10(frac10)) : frac(c * p10(-frac10), 1n);
  return { v, figs: digits.replace(/^0+/, '').length, place: frac10 };
}

// The power of ten of the leading digit of a non-zero fraction.
function lead(v) {
  const n = abs(v.n);
  let e = n.toString().length - v.d.toString().length;
  if (e >= 0 ? n < v.d * p10(e) : n * p10(-e) < v.d) e--;
  return e;
}

// v rounded to `place` decimals (negative: tens, hundreds...), halves away from zero.
function roundPlace(v, place) {
  const scale = place >= 0 ? frac(p10(place), 1n) : frac(1n, p10(-place));
  const x = abs(v.n) * scale.n;
  const y = v.d * scale.d;
  const k = (2n * x + y) / (2n * y);
  return frac((v.n < 0n ? -k : k) * scale.d, scale.n);
}

// A measured or exact quantity: value, and figures and place when measured.
function measured(v, kind, n) {
  if (kind === 'fig') {
    const r = roundPlace(v, n - 1 - lead(v));
    return { v, exact: false, kind, fig: n, place: n - 1 - lead(r) };
  }
  const r = roundPlace(v, n);
  return { v, exact: false, kind, place: n, fig: r.n === 0n ? 0 : lead(r) + n + 1 };
}

// The calculations' expressions: numbers as readNumber reads them, "N#" exact,
// + − × ÷ and brackets; worked with this file's rules.
function work(text) {
  const toks = text.match(/\d[\d.]*(?: × 10\^-?\d+)?#?|[-+−×÷()]/g);
  let i = 0;
  const atom = () => {
    const t = toks[i++];
    if (t === '(') {
      const r = sum();
      i++;
      return r;
    }
    if (t.endsWith('#')) return { v: readNumber(t.slice(0, -1)).v, exact: true };
    const r = readNumber(t);
    return { v: r.v, exact: false, kind: 'fig', fig: r.figs, place: r.place };
  };
  const apply = (op, a, b) => {
    const v = ARITH[op](a.v, b.v);
    if (a.exact && b.exact) return { v, exact: true };
    const pick = (key) => Math.min(...[a, b].filter((x) => !x.exact).map((x) => x[key]));
    return op === '+' || op === '−' ? measured(v, 'place', pick('place')) : measured(v, 'fig', pick('fig'));
  };
  const product = () => {
    let a = atom();
    while (toks[i] === '×' || toks[i] === '÷') a = apply(toks[i++], a, atom());
    return a;
  };
  const sum = () => {
    let a = product();
    while (toks[i] === '+' || toks[i] === '−') a = apply(toks[i++], a, product());
    return a;
  };
  const r = sum();
  const v = r.kind === 'place' ? roundPlace(r.v, r.place) : roundPlace(r.v, r.fig - 1 - lead(r.v));
  return { v, figs: r.kind === 'place' ? lead(v) + r.place + 1 : r.fig };
}

// The page's markup as typed text.
const text = (markup) => markup.replace(/<sup>([^<]*)<\/sup>/g, '^$1');
const valueOf = (q) => (q.unit ? q.answer.slice(0, -q.unit.length - 1) : q.answer);

// ---------------------------------------------------------------------------

// Every type over many seeds: 12 questions of the type alone per seed.
function rounds(type, count = 12) {
  const out = [];
  for (let seed = 1; seed <= SEEDS; seed++) out.push(practiceQuestions({ types: [type], count, seed }));
  return out;
}

test('the registry offers every topic of practice, in order', () => {
  assert.deepEqual(PRACTICE_TYPES.map((t) => t.id), IDS);
});

test('every type: full rounds, records complete, no question twice in a round', () => {
  for (const id of IDS) {
    for (const round of rounds(id)) {
      assert.equal(round.length, 12, id);
      assert.equal(new Set(round.map((q) => q.prompt)).size, round.length, `${id}: a repeat in ${round.map((q) => q.prompt)}`);
      for (const q of round) {
        assert.deepEqual(Object.keys(q), ['type', 'prompt', 'answer', 'unit', 'figures', 'reason', 'check'], id);
        assert.equal(q.type, id);
        assert.ok(q.reason.length > 20 && !/undefined|NaN|null|<\/?\w+>/.test(q.prompt + q.answer + q.reason), `${id}: ${JSON.stringify(q)}`);
        // A logarithm's figures are its decimals; every other answer shows its figures.
        const p = parseNum(valueOf(q));
        const shown = id === 'log' && q.check.expression.startsWith('-log') ? PAGE.decimals(p) : sigfigs(p).n;
        if (id !== 'count') assert.equal(shown, q.figures, `${id}: the answer shows its figures: ${q.answer}`);
      }
    }
  }
});

test('count and round: the counter\'s and the rounding\'s answers, and the reason says why', () => {
  for (const q of rounds('count').flat()) {
    const r = sigfigs(parseNum(q.check.value));
    assert.equal(q.answer, String(r.n), q.prompt);
    assert.equal(q.reason, r.why.join(' '));
    assert.ok(q.prompt.includes(q.check.value));
  }
  for (const q of rounds('round').flat()) {
    const given = readNumber(q.check.value);
    const want = roundPlace(given.v, q.check.figures - 1 - lead(given.v));
    const got = readNumber(q.answer);
    assert.ok(same(got.v, want), `${q.prompt} → ${q.answer}`);
    assert.equal(q.answer, text(decRoundSig(decOf(parseNum(q.check.value)), q.check.figures)));
    // The first dropped digit decides, and the reason names it.
    const digits = q.check.value.replace(/ × 10\^-?\d+$/, '').replace(/\D/g, '').replace(/^0+/, '');
    const up = Number(digits[q.check.figures]) >= 5;
    assert.match(q.reason, new RegExp(`first dropped digit is ${digits[q.check.figures]}, ${up ? '5 or more' : 'less than 5'}`));
  }
});

test('pair and calc: the calculator\'s answer, and the one worked here with fractions', () => {
  for (const id of ['pair', 'calc']) {
    for (const q of rounds(id).flat()) {
      const page = exprEval(q.check.expression);
      const mine = work(q.check.expression);
      const got = readNumber(q.answer);
      assert.ok(same(got.v, mine.v), `${q.check.expression}: ${q.answer}, worked here ${mine.v.n}/${mine.v.d}`);
      assert.equal(q.figures, mine.figs, q.check.expression);
      assert.ok(same(got.v, readNumber(text(page.answer)).v) && page.figures === q.figures, q.check.expression);
      // The reason is the calculator's steps, each with its rule sentence.
      for (const s of page.steps) assert.ok(q.reason.includes(s.text + ' = ' + s.value + '. ' + s.rule), q.reason);
      // An exact count is written with '#', and the prompt says so.
      if (q.check.expression.includes('#')) assert.match(q.prompt, /\d+# is an exact count/);
    }
  }
});

test('log: pH and pOH to the concentration\'s figures as decimals, concentrations to the pH\'s decimals as figures', () => {
  for (const q of rounds('log').flat()) {
    const page = exprEval(q.check.expression);
    assert.ok(same(readNumber(q.answer).v, readNumber(text(page.answer)).v), q.check.expression);
    const m = /^-log\((.*)\)$/.exec(q.check.expression);
    if (m) {
      const c = readNumber(m[1]);
      const x = -Math.log10(Number(m[1].replace(' × 10^', 'e')));
      assert.equal(readNumber(q.answer).place, c.figs, q.check.expression);
      // Far from a half, the double's rounding is the answer.
      const scaled = x * 10 ** c.figs;
      if (Math.abs(scaled - Math.floor(scaled) - 0.5) > 1e-6) assert.equal(q.answer, x.toFixed(c.figs), q.check.expression);
    } else {
      const p = /^10\^\(-(.*)\)$/.exec(q.check.expression)[1];
      const decimals = p.split('.')[1].length;
      assert.equal(q.figures, decimals, q.check.expression);
      const y = 10 ** -Number(p);
      const want = Number(y.toPrecision(decimals));
      assert.ok(Math.abs(Number(q.answer.replace(' × 10^', 'e')) - want) <= want * 1e-12, `${q.check.expression}: ${q.answer} vs ${want}`);
    }
  }
});

test('notation: the same value and figures, in the other form', () => {
  for (const q of rounds('notation').flat()) {
    const from = readNumber(q.check.value);
    const to = readNumber(q.answer);
    assert.ok(same(from.v, to.v), `${q.check.value} → ${q.answer}`);
    assert.equal(to.figs, sigfigs(parseNum(q.check.value)).n, q.prompt);
    if (q.check.value.includes('×')) assert.doesNotMatch(q.answer, /×/);
    else assert.match(q.answer, /^[1-9](\.\d+)? × 10\^-?\d+$/);
  }
});

test('convert: the converter\'s factors, the typed figures (or a temperature\'s place), units of one quantity', () => {
  const quantity = (u) => Object.keys(DATA.UNITS).find((k) => Object.hasOwn(DATA.UNITS[k].u, u)) || (['K', '°C', '°F'].includes(u) ? 'temperature' : null);
  const seen = new Set();
  for (const q of rounds('convert').flat()) {
    const { value, from, to } = q.check;
    assert.equal(quantity(from), quantity(to), q.prompt);
    assert.ok(quantity(from) && from !== to, q.prompt);
    seen.add(quantity(from));
    assert.equal(q.unit, to);
    assert.ok(q.answer.endsWith(' ' + to), q.answer);
    const got = readNumber(valueOf(q));
    const typed = readNumber(value);
    const x = Number(value.replace(' × 10^', 'e'));
    if (quantity(from) === 'temperature') {
      assert.equal(got.place, typed.place, q.prompt);
      const want = PAGE.tconv(x, from, to);
      assert.ok(Math.abs(Number(valueOf(q)) - want) <= 0.5 * 10 ** -typed.place + 1e-9, `${q.prompt}: ${q.answer} vs ${want}`);
    } else {
      const units = DATA.UNITS[quantity(from)].u;
      const want = (x * units[from]) / units[to];
      const figs = from === 'u' || to === 'u' ? Math.min(typed.figs, 12) : typed.figs;
      assert.equal(got.figs, figs, q.prompt);
      const num = Number(valueOf(q).replace(' × 10^', 'e'));
      assert.ok(Math.abs(num - want) <= 0.5 * 10 ** (lead(got.v) - figs + 1) * (1 + 1e-9), `${q.prompt}: ${q.answer} vs ${want}`);
    }
  }
  assert.deepEqual([...seen].sort(), [...Object.keys(DATA.UNITS), 'temperature'].sort());
});

test('constant: the constant\'s value to the figures asked, with its unit', () => {
  const names = new Set();
  for (const q of rounds('constant').flat()) {
    const rec = PAGE.CONSTANTS.find((c) => c.id === q.check.constant);
    names.add(rec.id);
    assert.equal(q.unit, rec.unit);
    assert.ok(q.prompt.startsWith(rec.name + ' (' + rec.id + ')'), q.prompt);
    const full = readNumber(text(decRoundSig(constValue(rec.id).v, 30)));
    const got = readNumber(valueOf(q));
    assert.ok(same(got.v, roundPlace(full.v, q.figures - 1 - lead(full.v))), `${rec.id}: ${q.answer}`);
    assert.ok(q.figures >= 3 && q.figures <= Math.min(5, sigfigs(parseNum(rec.plain)).n), q.answer);
  }
  assert.equal(names.size, PAGE.CONSTANTS.filter((c) => c.unit !== '').length);
});

test('rounds by seed: the same choices give the same questions, another seed others', () => {
  const a = practiceQuestions({ types: ['convert', 'count', 'log'], count: 40, seed: 2024 });
  const b = practiceQuestions({ types: ['log', 'count', 'convert'], count: 40, seed: 2024 });
  assert.deepEqual(a, b, 'the order the topics are given in does not matter');
  assert.notDeepEqual(practiceQuestions({ types: ['convert', 'count', 'log'], count: 40, seed: 2025 }), a);
  // The topics share the round: 14, 13 and 13 questions.
  const counts = Object.fromEntries(['count', 'log', 'convert'].map((t) => [t, a.filter((q) => q.type === t).length]));
  assert.deepEqual(counts, { count: 14, log: 13, convert: 13 });
  // Every type by default; wrong choices are refused, saying what is allowed.
  assert.deepEqual([...new Set(practiceQuestions({ count: 40, seed: 1 }).map((q) => q.type))].sort(), [...IDS].sort());
  for (const bad of [{ types: ['uncertainty'] }, { types: [] }, { count: 0 }, { count: 41 }, { count: 2.5 }, { seed: -1 }, { seed: 2 ** 32 }]) {
    assert.throws(() => practiceQuestions(bad), RangeError, JSON.stringify(bad));
  }
});

// ---------------------------------------------------------------------------
// Judging

// Small questions as a script would hand them in.
const Q = {
  sum: { type: 'pair', prompt: '', answer: '30.5', unit: null, figures: 3, reason: '', check: { expression: '12.20 + 18.3' } },
  three: { type: 'pair', prompt: '', answer: '3.00 × 10^2', unit: null, figures: 3, reason: '', check: { expression: '1.50 × 2.000 × 10^2' } },
  two: { type: 'pair', prompt: '', answer: '3.0 × 10^2', unit: null, figures: 2, reason: '', check: { expression: '1.5 × 2.00 × 10^2' } },
  ph: { type: 'log', prompt: '', answer: '3.60', unit: null, figures: 3, reason: '', check: { expression: '-log(2.5 × 10^-4)' } },
  oz: { type: 'convert', prompt: '', answer: '19.18 oz', unit: 'oz', figures: 4, reason: '', check: { value: '0.5437', from: 'kg', to: 'oz' } },
  cm3: { type: 'convert', prompt: '', answer: '250. cm³', unit: 'cm³', figures: 3, reason: '', check: { value: '0.250', from: 'L', to: 'cm³' } },
  temp: { type: 'convert', prompt: '', answer: '298.2 K', unit: 'K', figures: 4, reason: '', check: { value: '25.0', from: '°C', to: 'K' } },
  R: { type: 'constant', prompt: '', answer: '8.314 J/(mol·K)', unit: 'J/(mol·K)', figures: 4, reason: '', check: { constant: 'R' } },
  sci: { type: 'notation', prompt: '', answer: '3.40 × 10^-4', unit: null, figures: 3, reason: '', check: { value: '0.000340' } },
  plain: { type: 'notation', prompt: '', answer: '0.000340', unit: null, figures: 3, reason: '', check: { value: '3.40 × 10^-4' } },
  count: { type: 'count', prompt: '', answer: '4', unit: null, figures: null, reason: '', check: { value: '0.004050' } },
};

test('judging: right, right value with other figures, wrong, other notations, units', () => {
  const cases = [
    // question, typed, right, message
    [Q.sum, '30.5', true, /^30\.5: right value, right figures\.$/],
    [Q.sum, '3.05e1', true, /right value, right figures/],
    [Q.sum, ' 3.05 × 10^1 ', true, /right value, right figures/],
    [Q.sum, '30.50', false, /^The value is right, but 30\.50 shows 4 figures; the data allow 3\. The answer is 30\.5\.$/],
    [Q.sum, '30.49', false, /the value is right, but 30\.49 shows 4 figures/i],
    [Q.sum, '31', false, /shows 2 figures; the data allow 3/],
    [Q.sum, '30', false, /shows 1 figure; the data allow 3 \(zeros at the end of a whole number without a point do not count\)/],
    [Q.sum, '30.6', false, /^The value is not right: the answer is 30\.5\.$/],
    [Q.sum, '29', false, /not right/],
    [Q.sum, 'thirty', false, /does not read as a number/],
    [Q.sum, '', false, /^No answer given\. The answer is 30\.5\.$/],
    // One value, three notations: the figures decide.
    [Q.three, '3.00e2', true, /right figures/],
    [Q.three, '3.00 × 10^2', true, /right figures/],
    [Q.three, '300.', true, /right figures/],
    [Q.three, '3.00x10^2', true, /right figures/],
    [Q.two, '3.0e2', true, /right figures/],
    [Q.two, '3.0 × 10²', true, /right figures/],
    [Q.two, '300.', false, /300\. shows 3 figures; the data allow 2/],
    [Q.two, '300', false, /300 shows 1 figure; the data allow 2/],
    // Logs and temperatures by decimal places.
    [Q.ph, '3.60', true, /right figures/],
    [Q.ph, '3.6', false, /3\.6 is given to 1 decimal place; the data allow 2 decimal places/],
    [Q.ph, '3.602', false, /is given to 3 decimal places/],
    [Q.ph, '3.61', false, /value is not right/],
    [Q.temp, '298.2 K', true, /right unit/],
    [Q.temp, '298 K', false, /298 is given to the ones place; the data allow 1 decimal place/],
    // Units.
    [Q.oz, '19.18 oz', true, /right figures, right unit/],
    [Q.oz, '19.18oz', true, /right unit/],
    [Q.oz, '1.918e1 oz', true, /right unit/],
    [Q.oz, '19.18', false, /the unit is missing: give it in oz/],
    [Q.oz, '19.18 g', false, /the unit is oz, not g/],
    [Q.oz, '19.2 g', false, /19\.2 shows 3 figures; the data allow 4; and the unit is oz, not g/],
    [Q.oz, '19.19 oz', false, /value is not right/],
    [Q.cm3, '250. cm³', true, /right unit/],
    [Q.cm3, '2.50e2 cm^3', true, /right unit/],
    [Q.cm3, '250. mL', false, /the unit is cm³, not mL/],
    [Q.R, '8.314 J/(mol·K)', true, /right unit/],
    [Q.R, '8.314 J mol⁻¹ K⁻¹', true, /right unit/],
    [Q.R, '8.314 J mol^-1 K^-1', true, /right unit/],
    [Q.R, '8.314 J/mol', false, /the unit is J\/\(mol·K\), not J\/mol/],
    // The form asked for.
    [Q.sci, '3.40e-4', true, /right figures/],
    [Q.sci, '34.0 × 10^-5', false, /value is right, but it is not in scientific notation/],
    [Q.sci, '0.000340', false, /not in scientific notation/],
    [Q.sci, '3.4e-4', false, /shows 2 figures; the data allow 3/],
    [Q.plain, '0.000340', true, /right figures/],
    [Q.plain, '3.40e-4', false, /a plain decimal has no power of ten/],
    // Counting.
    [Q.count, '4', true, /^0\.004050 has 4 significant figures\.$/],
    [Q.count, '3', false, /^0\.004050 has 4 significant figures, not 3\.$/],
    [Q.count, '4.0', false, /not 4\.0/],
    [Q.count, 'four', false, /is not a whole number/],
  ];
  for (const [q, typed, right, message] of cases) {
    const v = judge(q, typed);
    assert.equal(v.right, right, `${q.answer} ← ${typed}: ${v.message}`);
    assert.match(v.message, message, `${q.answer} ← ${typed}`);
    assert.equal(v.answer, q.answer);
  }
});

// A value's text with one more figure shown: a zero after the last digit.
function oneMore(t) {
  const m = /^(-?[\d.]+)(.*)$/.exec(t);
  return (m[1].includes('.') ? m[1] + '0' : m[1] + '.0') + m[2];
}

// The same value with its last digit one up (a 9 goes to 8).
function lastDigitOff(t) {
  const m = /^(-?[\d.]*\d)(.*)$/.exec(t);
  const d = m[1].slice(-1);
  return m[1].slice(0, -1) + (d === '9' ? '8' : String(Number(d) + 1)) + m[2];
}

test('judging every generated question: its answer, in e-notation too, is right; one figure more, a wrong digit, a missing unit are not', () => {
  for (const id of IDS.filter((t) => t !== 'count')) {
    for (const q of rounds(id, 6).flat()) {
      const value = valueOf(q);
      const unit = q.unit ? ' ' + q.unit : '';
      assert.equal(judge(q, q.answer).right, true, `${id}: ${q.answer}`);
      if (value.includes(' × 10^')) assert.equal(judge(q, value.replace(' × 10^', 'e') + unit).right, true, q.answer);
      const more = judge(q, oneMore(value) + unit);
      const byPlace = PRACTICE_TYPES.find((t) => t.id === id).byPlace(q);
      assert.match(more.message, byPlace ? /^The value is right, but .* is given to .*; the data allow/
        : new RegExp(`^The value is right, but .* shows ${q.figures + 1} figures; the data allow ${q.figures}\\b`), `${id}: ${q.answer}`);
      const off = judge(q, lastDigitOff(value) + unit);
      assert.equal(off.right, false, `${id}: ${lastDigitOff(value)}`);
      assert.match(off.message, /^The value is not right: the answer is /);
      if (q.unit) assert.match(judge(q, value).message, /the unit is missing/);
    }
  }
  for (const q of rounds('count', 6).flat()) {
    assert.equal(judge(q, q.answer).right, true);
    assert.equal(judge(q, String(Number(q.answer) + 1)).right, false);
  }
});
