// The expression calculator's operators and functions, one row each: its symbol
// or name, the exact computation, the domain checks, the precision rule (see
// precision.js) and the help text. The evaluator knows no operation by name: a new
// function is a new row here.
//
// A function row: `exact(x, wp)` computes on the exact value, approximating to wp
// digits where it must; `check(x)` returns the message of a domain error (with
// '@' where the position goes) or ''; `rule` and `options` name its precision rule;
// `measured`, when set, replaces the row when the argument is measured; `extra`
// digits are worked beyond the figures the rule keeps; `limit` bounds |x| where the
// result would leave the double range; `unit` says what becomes of the argument's
// unit: 'keep' it, take its square 'root', or (unset) the argument must be a pure
// number (a logarithm also takes a concentration, in mol/L). `slope(x, y, wp)` is the
// derivative dy/dx at x (y the value found), for the propagation of uncertainty; an
// operator's `parts(a, b)` its partial derivatives [∂/∂a, ∂/∂b].
import { decAdd, decDiv, decExp, decLn, decLog10, decMake, decMul, decNeg, decOne, decSqrt, decSub } from '../core/decimal.js';

const OPS_ONE = decOne();
const OPS_TEN = decMake(false, 1n, 1, 1n, false);

export const OPS = {
  '+': { sym: '+', exact: decAdd, rule: 'add', parts: () => [OPS_ONE, OPS_ONE] },
  '-': { sym: '-', exact: decSub, rule: 'add', parts: () => [OPS_ONE, decNeg(OPS_ONE)] },
  '*': { sym: '\u00d7', exact: decMul, rule: 'mul', parts: (a, b) => [b, a] },
  '/': {
    sym: '\u00f7', exact: decDiv, rule: 'mul', zero: 'Division by zero@ has no value.',
    parts: (a, b) => [decDiv(OPS_ONE, b), decNeg(decDiv(a, decMul(b, b)))],
  },
};

// ln 10 to wp digits, for the slopes of log and 10^x.
export function opsLn10(wp) {
  return decLn(OPS_TEN, wp);
}

const OPS_LOG_ZERO = (x) => (x.c === 0n ? 'The logarithm of zero has no value' : x.neg ? 'The logarithm of a negative number has no real value' : '');

export const FUNCS = {
  log: {
    exact: decLog10, check: OPS_LOG_ZERO, rule: 'log', options: { ten: true }, extra: 4, help: 'log',
    slope: (x, y, wp) => decDiv(OPS_ONE, decMul(x, opsLn10(wp))),
  },
  ln: {
    exact: decLn, check: OPS_LOG_ZERO, rule: 'log', options: { ten: false }, extra: 4, help: 'ln',
    slope: (x) => decDiv(OPS_ONE, x),
  },
  sqrt: {
    slope: (x, y) => (y.c === 0n ? null : decDiv(OPS_ONE, decMul(y, decMake(false, 2n, 0, 1n, false)))),
    exact: decSqrt, check: (x) => (x.neg ? 'The square root of a negative number has no real value' : ''),
    rule: 'power', options: { say: 'sqrt' }, extra: 4, unit: 'root', help: 'sqrt',
  },
  exp: {
    slope: (x, y) => y,
    exact: decExp, check: () => '', rule: 'antilog', options: { ten: false }, extra: 4, limit: 712, help: 'exp(\u2026)',
  },
  abs: {
    slope: (x) => (x.neg ? decNeg(OPS_ONE) : OPS_ONE),
    exact: (x) => (x.neg ? decNeg(x) : x), check: () => '', rule: 'same', options: { say: 'same', what: 'Absolute value' }, unit: 'keep',
    extra: 0, help: 'abs(\u2026)',
  },
};

// The function names as a list in words: "log, ln, sqrt, exp and abs".
export function opsNames() {
  const names = Object.keys(FUNCS);
  return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
}

// The help line's list of what an expression may hold.
export function opsHelp() {
  return '+ \u2212 \u00d7 \u00f7 ^, brackets, 10^(\u2026), ' + Object.values(FUNCS).map((f) => f.help).join(', ');
}
