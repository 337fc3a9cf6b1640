// A calculation of two typed numbers reported by the significant-figure rules: a
// sum or difference to the least precise decimal place, a product or quotient to
// the fewest significant figures. Exact on the typed digits.
import { decAdd, decAddRound, decDiv, decInRange, decMul, decNumber, decOf, decRoundSig, decSub } from '../core/decimal.js';
import { val } from '../core/notation.js';
import { dplace, sigfigs } from '../core/sigfigs.js';

// a op b for ParsedNums a and b and op one of '+', '-', '×', '÷':
// { rule, r, ans, inRange, zeroDiv } with the rule's record { id: 'add', a, b, n }
// (the places of a and b and the kept place) or { id: 'mul', a, b, n } (their
// figures and the kept figures); r the exact result, ans its reported text ('' when
// it has none). inRange is false when the numbers or the result lie beyond what a
// double's normal range holds (a sum or difference only may not overflow);
// zeroDiv is true for a divisor that reads as zero (also one too small for a
// double, such as 1e-400), and then nothing else is worked out.
export function pairCalc(a, op, b) {
  const A = decOf(a);
  const B = decOf(b);
  let inRange = decInRange(A) && decInRange(B);
  if (op === '+' || op === '-') {
    const rule = { id: 'add', a: dplace(a), b: dplace(b) };
    rule.n = Math.min(rule.a, rule.b);
    const r = op === '+' ? decAdd(A, B) : decSub(A, B);
    inRange = inRange && Number.isFinite(decNumber(r));
    return { rule, r, ans: inRange ? decAddRound(r, rule.n) : '', inRange, zeroDiv: false };
  }
  if (op === '\u00f7' && val(b) === 0) return { rule: null, r: null, ans: '', inRange, zeroDiv: true };
  const rule = { id: 'mul', a: sigfigs(a).n, b: sigfigs(b).n };
  rule.n = Math.min(rule.a, rule.b);
  // A written zero makes the product or quotient zero, however large the other.
  const r = A && A.c === 0n ? A : B && B.c === 0n ? B : op === '\u00f7' ? decDiv(A, B) : decMul(A, B);
  inRange = decInRange(r) && (r.c === 0n || inRange);
  return { rule, r, ans: inRange ? decRoundSig(r, rule.n) : '', inRange, zeroDiv: false };
}
