// Practice: question types that the student answers by typing, one record per
// question. Every question is drawn from a seeded source (seeded.js) and worked out
// by the page's own engine: the counter, the rounding, the expression calculator,
// the unit conversion and the constants' records; its reason is made of the rules'
// sentences (rules.js) or the calculator's steps.
//
// A question record: { type, prompt, answer, unit, figures, reason, check }, all
// text but figures (the answer's significant figures, null for a count) and check,
// which says how to work the answer out again, numbers as typed text:
//   count, notation      { value }
//   round                { value, figures }
//   pair, calc, log      { expression } (the expression calculator's syntax)
//   convert              { value, from, to }
//   constant             { constant } (its typed name)
// unit is the unit the answer must carry (null when none is asked for); answer
// then ends with it.
//
// A type is { id, label, make(rand), byPlace(q), form(q, p) }: byPlace says the
// answer's precision is a decimal place (logs, temperatures), not a count of
// figures; form, when given, returns what is wrong with the written form of a
// right value (scientific notation asked, a plain decimal asked), else ''. A new
// type (such as a value with its uncertainty, worked by the calculator) is one more
// entry in PRACTICE_TYPES.
import { convRound, convUnitsOf } from '../calc/convert.js';
import { exprEval } from '../calc/expr.js';
import { constValue, unitConvert } from '../calc/units.js';
import { CONSTANTS } from '../data/constants.js';
import { UNIT_ROWS } from '../data/units.js';
import { decFull, decLead, decOf, decRoundSig, decSub } from '../core/decimal.js';
import { numHasExp, parseNum } from '../core/notation.js';
import { ruleText } from '../core/rules.js';
import { sciWritten, sigfigs } from '../core/sigfigs.js';
import { randInt, randPick, randShuffle, seededRandom } from './seeded.js';

// The engine's display markup as typed text: "1.2 × 10<sup>3</sup>" gives "1.2 × 10^3".
function prText(markup) {
  return markup.replace(/<sup>([^<]*)<\/sup>/g, '^$1').replace(/\u2212/g, '-');
}

// n significant digits, the first not zero, the others zero about one time in three.
function prDigits(rand, n) {
  let k = String(randInt(rand, 1, 9));
  while (k.length < n) k += rand() < 0.3 ? '0' : String(randInt(rand, 1, 9));
  return k;
}

// The digits k with the first at the power of ten e, as a plain decimal: every
// digit shown when e < k.length (a point after a whole number ending in zero), else
// the zeros that fill the whole number with no point.
function prPlain(k, e) {
  const n = k.length;
  if (e < 0) return '0.' + '0'.repeat(-e - 1) + k;
  if (e >= n - 1) return k + '0'.repeat(e - n + 1) + (e === n - 1 && k.endsWith('0') ? '.' : '');
  return k.slice(0, e + 1) + '.' + k.slice(e + 1);
}

// The same in scientific notation, as typed: "3.40 × 10^-4".
function prSci(k, e) {
  return k[0] + (k.length > 1 ? '.' + k.slice(1) : '') + ' \u00d7 10^' + e;
}

// A measured value of n figures (from lo to hi) with its first digit at a power of
// ten from eLo to eHi: plain where that shows its figures (down to 10^-4), else in
// scientific notation.
function prMeasured(rand, lo, hi, eLo, eHi) {
  const k = prDigits(rand, randInt(rand, lo, hi));
  const e = randInt(rand, eLo, eHi);
  return e >= -4 && e < k.length ? prPlain(k, e) : prSci(k, e);
}

// An answer text that shows exactly the figures it has: "30" with 2 figures
// becomes "30.", and one that no point can save is written in scientific notation.
function prShown(text, figures) {
  const p = parseNum(text);
  if (sigfigs(p).n === figures) return text;
  if (!p.dot && !numHasExp(p) && sigfigs(parseNum(text + '.')).n === figures) return text + '.';
  return prText(decRoundSig(decOf(p), figures));
}

// A question worked by the expression calculator: its answer with the figures it
// keeps, and a reason made of its steps and their rules.
function prExpr(type, prompt, expression) {
  const r = exprEval(expression);
  if (r.error || r.exact || decOf(parseNum(prText(r.answer))).c === 0n) return null;
  // A logarithm's figures are its decimals, which its answer already shows.
  const answer = r.logOf ? prText(r.answer) : prShown(prText(r.answer), r.figures);
  const steps = r.steps.map((s) => s.text + ' = ' + s.value + '. ' + s.rule);
  return {
    type, prompt, answer, unit: null, figures: r.figures,
    reason: steps.join(' ') + prEnd('Reported', answer), check: { expression },
  };
}

// A sentence ending with the answer: "Reported: 30.1." ("Reported: 120." keeps one point).
function prEnd(label, answer) {
  return ' ' + label + ': ' + answer + (answer.endsWith('.') ? '' : '.');
}

// Draws until make gives a question (it gives null for a draw it refuses).
function prRetry(make) {
  return function (rand) {
    for (;;) {
      const q = make(rand);
      if (q) return q;
    }
  };
}

// How many significant figures a number written one of four ways has.
function makeCount(rand) {
  const n = randInt(rand, 1, 6);
  const k = prDigits(rand, n);
  const form = randPick(rand, ['small', 'plain', 'whole', 'sci']);
  let value;
  if (form === 'small') value = prPlain(k, randInt(rand, -5, -1));
  else if (form === 'plain') value = prPlain(k, randInt(rand, 0, n - 1));
  else if (form === 'whole') value = prPlain(k, randInt(rand, n - 1, n + 2));
  else value = prSci(k, randPick(rand, [-12, -9, -7, -5, -3, -2, -1, 1, 2, 3, 4, 5, 6, 8, 10, 12, 23]));
  const r = sigfigs(parseNum(value));
  return {
    type: 'count', prompt: 'How many significant figures does ' + value + ' have?', answer: String(r.n), unit: null,
    figures: null, reason: r.why.join(' '), check: { value },
  };
}

// Round a number of 4 to 7 figures to fewer.
function makeRound(rand) {
  const m = randInt(rand, 4, 7);
  const k = prDigits(rand, m - 1) + String(randInt(rand, 1, 9));
  const e = randInt(rand, -4, 5);
  const value = e < m ? prPlain(k, e) : prSci(k, e);
  const n = randInt(rand, 1, m - 1);
  const answer = prText(decRoundSig(decOf(parseNum(value)), n));
  return {
    type: 'round', prompt: 'Round ' + value + ' to ' + n + ' significant figure' + (n === 1 ? '' : 's') + '.', answer,
    unit: null, figures: n, reason: ruleText({ id: 'round', n, dropped: k[n] }, 'step') + prEnd('Rounded', answer),
    check: { value, figures: n },
  };
}

const PR_REPORT = ' and report it with the significant figures the rules allow.';

// A sum, difference, product or quotient of two measured values.
function makePair(rand) {
  const op = randPick(rand, ['+', '\u2212', '\u00d7', '\u00f7']);
  const add = op === '+' || op === '\u2212';
  const one = () => (add ? prMeasured(rand, 2, 5, -2, 3) : prMeasured(rand, 2, 5, -3, 4));
  let a = one();
  let b = one();
  if (op === '\u2212' && prLess(a, b)) [a, b] = [b, a];
  return prExpr('pair', 'Work out ' + a + ' ' + op + ' ' + b + PR_REPORT, a + ' ' + op + ' ' + b);
}

// True when the typed value a is less than b.
function prLess(a, b) {
  return decSub(decOf(parseNum(a)), decOf(parseNum(b))).neg;
}

// Multi-step calculations; N# is an exact count, which limits nothing.
const PR_STEPS = [
  (a, b, c) => '(' + a + ' + ' + b + ') \u00d7 ' + c,
  (a, b, c) => a + ' \u00d7 ' + b + ' \u00f7 ' + c,
  (a, b, c) => '(' + a + ' \u2212 ' + b + ') \u00f7 ' + c,
  (a, b, c, n) => n + '# \u00d7 ' + a + ' + ' + b,
  (a, b, c, n) => '(' + a + ' + ' + b + ') \u00f7 ' + n + '#',
  (a, b, c, n) => a + ' \u00d7 ' + n + '# \u00f7 ' + c,
];

function makeCalc(rand) {
  const form = randPick(rand, PR_STEPS);
  let a = prMeasured(rand, 2, 5, -1, 2);
  let b = prMeasured(rand, 2, 5, -1, 2);
  if (prLess(a, b)) [a, b] = [b, a];
  const n = randInt(rand, 2, 12);
  const expression = form(a, b, prMeasured(rand, 2, 4, -1, 1), n);
  const count = expression.includes('#') ? ' (' + n + '# is an exact count: it limits nothing)' : '';
  return prExpr('calc', 'Work out ' + expression + count + ' step by step' + PR_REPORT, expression);
}

// pH and pOH from a concentration, and back: [X] = 10^-p.
function makeLog(rand) {
  const ion = randPick(rand, [['H', '[H\u207a]'], ['OH', '[OH\u207b]']]);
  const p = 'p' + ion[0];
  if (rand() < 0.5) {
    const c = prSci(prDigits(rand, randInt(rand, 1, 4)), randInt(rand, -13, -1));
    return prExpr('log', ion[1] + ' = ' + c + ' M. Work out the ' + p + ' (' + p + ' = \u2212log ' + ion[1] + ')' + PR_REPORT,
      '-log(' + c + ')');
  }
  const d = randInt(rand, 1, 3);
  const v = randInt(rand, 1, 12) + '.' + prDigits(rand, d).slice(0, d);
  return prExpr('log', p + ' = ' + v + '. Work out ' + ion[1] + ' in mol/L (' + ion[1] + ' = 10^\u2212' + p + ')' + PR_REPORT,
    '10^(-' + v + ')');
}

// A number into scientific notation, or out of it into a plain decimal.
function makeNotation(rand) {
  const n = randInt(rand, 1, 5);
  const k = prDigits(rand, n);
  if (rand() < 0.5) {
    const value = prPlain(k, rand() < 0.5 ? randInt(rand, -7, -1) : randInt(rand, 3, 9));
    const p = parseNum(value);
    const figures = sigfigs(p).n;
    const answer = prText(sciWritten(p, figures));
    const e = Number(/\^(-?\d+)$/.exec(answer)[1]);
    return {
      type: 'notation', prompt: 'Write ' + value + ' in scientific notation.', answer, unit: null, figures,
      reason: sigfigs(p).why.join(' ') + ' ' + ruleText({ id: 'sci', e, n: figures }, 'step'), check: { value },
    };
  }
  const e = randPick(rand, [-6, -5, -4, -3, -2, -1, 1, 2, 3, 4].filter((x) => x < n));
  const value = prSci(k, e);
  return {
    type: 'notation', prompt: 'Write ' + value + ' as a plain decimal number.', answer: prPlain(k, e), unit: null,
    figures: n, reason: ruleText({ id: 'plain', e, n }, 'step'), check: { value },
  };
}

// The temperature scales (the units of temperature's dimension) and the
// converter's quantities, each with its units.
const PR_TEMPS = UNIT_ROWS.filter((r) => r[2] === '\u0398').map((r) => r[0]);

// (The converter's view adds temperature to the data script's quantities, without a
// base unit: only those with one are taken from there, so that a seed gives the
// same questions before and after it.)
function prQuantities() {
  return Object.keys(UNITS).filter((q) => UNITS[q].base).map((q) => [q, Object.keys(convUnitsOf(q))])
    .concat([['temperature', PR_TEMPS]]);
}

// A unit's exact size in another as text: in full, else to 10 figures and "…".
function prFactorText(v) {
  return prText(decFull(v, 15) || decRoundSig(v, 10).replace(/( \u00d7|$)/, '\u2026$1'));
}

// Temperatures drawn where they are met, per scale: [lowest, highest].
const PR_TEMP_RANGE = { K: [200, 400], '\u00b0C': [-40, 120], '\u00b0F': [-40, 250] };

// A measured value in one unit converted into another of the same quantity, the
// two at most a million apart; temperatures keep their decimal place.
function makeConvert(rand) {
  const [qty, units] = randPick(rand, prQuantities());
  const [from, to] = randShuffle(rand, units).slice(0, 2);
  const one = decOf(parseNum('1'));
  let value;
  let r;
  let rule;
  if (qty === 'temperature') {
    const range = PR_TEMP_RANGE[from];
    const d = randInt(rand, 0, 2);
    const whole = randInt(rand, range[0], range[1] - 1);
    value = (d ? whole + '.' + prDigits(rand, d).slice(0, d) : String(whole)).replace(/^0(?=\d)/, '');
    r = convRound(qty, { d }, decOf(parseNum(value)), from, to);
    // A whole temperature ending in zero shows its ones place with a point ("300.").
    if (d === 0 && /0$/.test(r.text)) r.text += '.';
    const zero = unitConvert(decOf(parseNum('0')), from, to);
    const factor = '0 ' + from + ' = ' + prFactorText(zero) + ' ' + to + ', and a step of 1 ' + from + ' is '
      + prFactorText(decSub(unitConvert(one, from, to), zero)) + ' ' + to;
    rule = { id: 'conversion', factor, kind: 'place', n: d };
  } else {
    const factor = unitConvert(one, from, to);
    if (Math.abs(decLead(factor)) > 6) return null;
    value = prMeasured(rand, 2, 4, -1, 2);
    const p = parseNum(value);
    r = convRound(qty, { n: sigfigs(p).n }, decOf(p), from, to);
    r.text = prShown(prText(r.text), r.n);
    rule = { id: 'conversion', factor: '1 ' + from + ' = ' + prFactorText(factor) + ' ' + to, kind: 'fig', n: r.n, limit: r.limit };
  }
  if (decOf(parseNum(r.text)).c === 0n) return null;
  const answer = r.text + ' ' + to;
  const what = qty === 'temperature' ? 'to the decimal place the value allows' : 'to the significant figures the value allows';
  return {
    type: 'convert', prompt: 'Convert ' + value + ' ' + from + ' to ' + to + ', ' + what + '.', answer, unit: to,
    figures: sigfigs(parseNum(r.text)).n, reason: ruleText(rule, 'step') + prEnd('Converted', answer),
    check: { value, from, to },
  };
}

// A constant recalled to 3 to 5 figures (no more than it is known to), with its unit.
const PR_CONSTS = CONSTANTS.filter((c) => c.unit !== '');

function makeConstant(rand) {
  const c = randPick(rand, PR_CONSTS);
  const cv = constValue(c.id);
  const n = randInt(rand, 3, Math.min(5, cv.figures === null ? 5 : cv.figures));
  const value = prText(decRoundSig(cv.v, n));
  const answer = value + ' ' + c.unit;
  const full = prText(c.shown).replace(/\u2026\s*$/, '\u2026');
  return {
    type: 'constant', prompt: c.name + ' (' + c.id + '): give its value to ' + n + ' significant figures, with its unit.',
    answer, unit: c.unit, figures: n,
    reason: ruleText({ id: 'const', name: c.name, cid: c.id, value: full, unit: c.unit, exact: c.exact, n }, 'step')
      + prEnd('Recalled', answer),
    check: { constant: c.id },
  };
}

const byFigures = () => false;

// The question types, in the order topics are offered.
export const PRACTICE_TYPES = [
  { id: 'count', label: 'Count significant figures', make: makeCount, byPlace: byFigures },
  { id: 'round', label: 'Round to n figures', make: makeRound, byPlace: byFigures },
  { id: 'pair', label: 'Sums, differences, products, quotients', make: prRetry(makePair), byPlace: byFigures },
  { id: 'calc', label: 'Multi-step calculations', make: prRetry(makeCalc), byPlace: byFigures },
  {
    id: 'log', label: 'Logs and antilogs (pH, [H\u207a])', make: prRetry(makeLog),
    byPlace: (q) => q.check.expression.startsWith('-log('),
  },
  {
    id: 'notation', label: 'Scientific notation and back', make: makeNotation, byPlace: byFigures,
    form: (q, p) => {
      const sci = !numHasExp(parseNum(q.check.value));
      if (sci && !(numHasExp(p) && /^0*[1-9]$/.test(p.int))) return 'it is not in scientific notation: one non-zero digit before the point, then \u00d7 10^n.';
      if (!sci && numHasExp(p)) return 'a plain decimal has no power of ten.';
      return '';
    },
  },
  {
    id: 'convert', label: 'Unit conversions', make: prRetry(makeConvert),
    byPlace: (q) => PR_TEMPS.includes(q.check.from),
  },
  { id: 'constant', label: 'Constants with their units', make: makeConstant, byPlace: byFigures },
];

// The unit forms accepted for a question's unit: its own, and for a constant the
// table's way of writing it ("J mol⁻¹ K⁻¹" beside "J/(mol·K)").
export function practiceUnits(q) {
  const c = q.type === 'constant' ? CONSTANTS.find((x) => x.id === q.check.constant) : null;
  return c ? [q.unit, c.units] : [q.unit];
}

// The questions for a script or a view: { types (ids; all when none), count (1 to
// 40, 10 when none), seed (a whole number from 0 to 2^32 - 1; drawn when none) };
// a wrong choice throws a RangeError that says what is allowed.
export function practiceQuestions(options) {
  const o = options || {};
  const ids = PRACTICE_TYPES.map((t) => t.id);
  const types = o.types === undefined || o.types === null ? ids : o.types;
  if (!Array.isArray(types) || types.length === 0 || types.some((t) => !ids.includes(t))) {
    throw new RangeError('types: a list of the practice types ' + ids.join(', '));
  }
  const count = o.count === undefined || o.count === null ? 10 : o.count;
  if (!Number.isInteger(count) || count < 1 || count > 40) throw new RangeError('count: a whole number from 1 to 40');
  const seed = o.seed === undefined || o.seed === null ? Math.floor(Math.random() * 4294967296) : o.seed;
  if (!Number.isInteger(seed) || seed < 0 || seed > 4294967295) throw new RangeError('seed: a whole number from 0 to 4294967295');
  return practiceRound(types, count, seed);
}

// count questions of the given types (ids) drawn from the
// seed: the types take turns in the list's order, no prompt comes twice, and the
// round is shuffled. A type that finds no new question in 200 draws gives no more
// (a round of one narrow type may come out shorter than asked).
function practiceRound(types, count, seed) {
  const rand = seededRandom(seed);
  const list = PRACTICE_TYPES.filter((t) => types.includes(t.id));
  const seen = new Set();
  const spent = new Set();
  const out = [];
  for (let i = 0; out.length < count && spent.size < list.length; i++) {
    const t = list[i % list.length];
    if (spent.has(t)) continue;
    let q = null;
    for (let tries = 0; tries < 200 && !q; tries++) {
      q = t.make(rand);
      if (seen.has(q.prompt)) q = null;
    }
    if (!q) spent.add(t);
    else {
      seen.add(q.prompt);
      out.push(q);
    }
  }
  return randShuffle(rand, out);
}
