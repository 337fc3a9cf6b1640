// Self-check quiz questions: three generators over the quiz's tables. All
// randomness goes through `shuf` and `rnd` (random.js).
import { pairCalc } from '../calc/pair.js';
import { NUMS, pairs } from '../data/quiz.js';
import { decRoundSig, decShort } from '../core/decimal.js';
import { numSci } from '../core/digits.js';
import { numHasExp, numWrittenExp, parseNum } from '../core/notation.js';
import { ruleText } from '../core/rules.js';
import { sigfigs } from '../core/sigfigs.js';
import { quizFacts } from './facts.js';
import { rnd, shuf } from './random.js';

// The list without the entries that already occurred earlier in it.
export function quizUniq(list) {
  return list.filter((x, i) => list.indexOf(x) === i);
}

// How many significant figures a number has; the wrong counts sit around the right one.
function q1() {
  const s = rnd(NUMS);
  const p = parseNum(s);
  const r = sigfigs(p);
  const n = r.n;
  const opts = shuf(quizUniq([n, n + 1, Math.max(1, n - 1), n + 2, n + 3]).slice(0, 4));
  // A number written with an exponent is shown in scientific form.
  const shown = numHasExp(p) ? numSci(s.slice(0, s.indexOf('e')), numWrittenExp(p)) : s;
  return {
    q: 'How many significant figures are in <b>' + shown + '</b>?',
    o: opts.map(String),
    a: String(n),
    why: r.why.join(' '),
  };
}

// The reported answer of one calculation row, its exact result and the
// wrong-answer candidates in their fixed order (repeats not yet removed; the first
// is the answer): the result to 6 figures in its shortest form, and to 4, 1, 3, 5
// and 2 figures.
function quizCalc(row) {
  const c = pairCalc(parseNum(row[0]), row[1], parseNum(row[2]));
  const fig = (n) => decRoundSig(c.r, n);
  return { a: c.ans, raw: c.r, cands: [c.ans, decShort(c.r, 6), fig(4), fig(1), fig(3), fig(5), fig(2)] };
}

// Report a calculated result with the significant figures the rules allow.
function q2() {
  const row = rnd(pairs);
  const c = quizCalc(row);
  const wrong = shuf(quizUniq(c.cands).filter((x) => x !== c.a)).slice(0, 3);
  const add = row[1] === '+' || row[1] === '-';
  return {
    q: 'Report ' + row[0] + ' ' + row[1] + ' ' + row[2] + ' with the correct significant figures.',
    o: shuf([c.a].concat(wrong)),
    a: c.a,
    why: ruleText({ id: add ? 'add' : 'mul' }, 'brief'),
  };
}

// Recall a constant or a conversion factor; the wrong options are other facts' answers.
function q3() {
  const T = quizFacts();
  const row = rnd(T);
  const wrong = shuf(T.map((r) => r[1]).filter((x) => x !== row[1])).slice(0, 3);
  return {
    q: row[0] + ' = ?',
    o: shuf([row[1]].concat(wrong)),
    a: row[1],
    why: row[0] + ' = ' + row[1] + '.',
  };
}

export const QG = [q1, q2, q3];
