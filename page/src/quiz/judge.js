// Judging a typed answer to a practice question with the page's own reading of
// numbers: any notation the counter reads is one answer ("3.0e2", "3.0 × 10^2" and
// "300." are the same), the value must be right and shown with the figures (or, for
// logs and temperatures, to the decimal place) the data allow, and a unit asked for
// must be there and right.
import { decAddRound, decOf, decRoundSig, decSub } from '../core/decimal.js';
import { numHasExp, parseNum } from '../core/notation.js';
import { dplace, pl, sigfigs } from '../core/sigfigs.js';
import { PRACTICE_TYPES, practiceUnits } from './practice.js';

// A unit as written, made comparable: compatibility forms folded ("³" is "3", "μ"
// is "µ"), powers without "^", minus signs plain, no spaces, "*" and "." as "·".
function judgeUnit(u) {
  return u.normalize('NFKC').replace(/\u03bc/g, '\u00b5').replace(/\^/g, '').replace(/[\u2212\u2013]/g, '-')
    .replace(/\s+/g, '').replace(/[*.]/g, '\u00b7');
}

// The typed text taken apart into a number and what follows it (the longest
// leading part that reads as a number); unit '' when nothing follows.
function judgeSplit(text) {
  for (let i = text.length; i > 0; i--) {
    const rest = text.slice(i).trim();
    if (i < text.length && /^[0-9]/.test(rest)) continue;
    if (parseNum(text.slice(0, i))) return { num: text.slice(0, i).trim(), unit: rest };
  }
  return { num: text, unit: '' };
}

// "4 figures", "1 figure".
function judgeFigures(n) {
  return n + ' figure' + (n === 1 ? '' : 's');
}

// A place in words for a message: "2 decimal places", "the ones place".
function judgePlace(d) {
  return d === 0 ? 'the ones place' : pl(d);
}

// The value x against the answer a: 'right', 'figures' (the value is right, its
// figures or place are not) or 'wrong'. byPlace compares decimal places, else
// significant figures; more shown than allowed is a right value when it rounds to
// the answer, fewer when the answer rounds to it.
function judgeValue(p, a, byPlace) {
  const x = decOf(p);
  const y = decOf(a);
  const same = decSub(x, y).c === 0n;
  const round = byPlace ? decAddRound : decRoundSig;
  const mine = byPlace ? dplace(p) : sigfigs(p).n;
  const want = byPlace ? dplace(a) : sigfigs(a).n;
  if (mine === want) return same ? 'right' : 'wrong';
  const at = Math.min(mine, want);
  return round(x, at) === round(y, at) ? 'figures' : 'wrong';
}

// { right, message, answer } for the typed text: the message says what is right or
// wrong about it; answer is the question's answer.
export function judge(q, typed) {
  const answer = q.answer;
  const text = String(typed === undefined || typed === null ? '' : typed).trim();
  const out = (right, message) => ({ right, message, answer });
  if (text === '') return out(false, 'No answer given. The answer is ' + answer + '.');
  if (q.type === 'count') {
    const p = parseNum(text);
    if (p && !p.dot && !numHasExp(p) && p.sign === '' && Number(p.int) === Number(answer)) {
      return out(true, q.check.value + ' has ' + answer + ' significant figure' + (answer === '1' ? '' : 's') + '.');
    }
    return out(false, p ? q.check.value + ' has ' + answer + ' significant figure' + (answer === '1' ? '' : 's') + ', not ' + text + '.'
      : '"' + text + '" is not a whole number. The answer is ' + answer + '.');
  }
  const type = PRACTICE_TYPES.find((t) => t.id === q.type);
  const part = q.unit ? judgeSplit(text) : { num: text, unit: '' };
  const p = parseNum(part.num);
  if (!p) return out(false, '"' + text + '" does not read as a number. The answer is ' + answer + '.');
  const a = parseNum(q.unit ? answer.slice(0, answer.length - q.unit.length).trim() : answer);
  const byPlace = !!type && type.byPlace(q);
  const value = judgeValue(p, a, byPlace);
  if (value === 'wrong') return out(false, 'The value is not right: the answer is ' + answer + '.');
  const faults = [];
  if (value === 'figures') {
    faults.push(byPlace
      ? part.num + ' is given to ' + judgePlace(dplace(p)) + '; the data allow ' + judgePlace(dplace(a))
      : part.num + ' shows ' + judgeFigures(sigfigs(p).n) + '; the data allow ' + sigfigs(a).n
        + (sigfigs(p).ambig ? ' (zeros at the end of a whole number without a point do not count)' : ''));
  }
  const form = type && type.form ? type.form(q, p) : '';
  if (form) faults.push(form.replace(/\.$/, ''));
  if (q.unit) {
    const ok = practiceUnits(q).map(judgeUnit);
    if (part.unit === '') faults.push('the unit is missing: give it in ' + q.unit);
    else if (!ok.includes(judgeUnit(part.unit))) faults.push('the unit is ' + q.unit + ', not ' + part.unit);
  }
  if (faults.length === 0) return out(true, (text === answer ? answer : text + ' (' + answer + ')') + ': right value, right figures' + (q.unit ? ', right unit.' : '.'));
  return out(false, 'The value is right, but ' + faults.join('; and ') + '. The answer is ' + answer + '.');
}
