// Expression calculator: computes a typed expression exactly, carrying each step's
// precision by the significant-figure rules, and rounds only the final answer. The
// operations are the rows of ops.js; the precision of each result comes from the
// precision model (precision.js), and each step's rule sentence from rules.js.
import { decAddRound, decDigits, decExp, decFull, decInRange, decInt, decLead, decLen, decNearPoint, decNeg, decNumber, decOf, decPow, decPow10, decRaw, decRoundSig, decSigDigits, decTrim, decWiden } from '../core/decimal.js';
import { NUM_SUP, numZerosAtEnd, parseNum } from '../core/notation.js';
import { SIGFIG } from '../core/precision.js';
import { ruleText } from '../core/rules.js';
import { FUNCS, OPS, opsNames } from './ops.js';

// Space | a number as the counter reads it ("2.0 × 10^-3" is one), '#' | a word |
// + - × ÷ * / ^ brackets | anything else. '^' binds above signs: -2^2 = -4.
const EXPR_TOKEN = /\s+|((?:\d+(?:,\d{3}(?!\d))*(?:\.\d*)?|\.\d+)(?:[eE][+\-\u2212\u2013]?\d+|\s*[\u00d7xX\u00b7]\s*10(?:\s*\^\s*[+\-\u2212\u2013]?\d+(?![.\d])|\u207b?[\u2070\u00b9\u00b2\u00b3\u2074-\u2079]+))?)(#?)|([A-Za-z]+)|([-+*/^()\u00d7\u00f7\u2212\u2013])|([^])/uy;

const EXPR_OPS = {
  '+': '+', '-': '-', '\u2212': '-', '\u2013': '-', '*': '*', '\u00d7': '*', '/': '/', '\u00f7': '/',
  '^': '^', '(': '(', ')': ')',
};

// The precision model the evaluator works with.
const EXPR_MODEL = SIGFIG;

const EXPR_DEPTH = 200; // deeper nesting of brackets, signs and powers is refused

const EXPR_SPARE = 35; // digits worked beyond what an answer reports (exprWp)

// Working digits: a pass that cannot decide a rounding from its approximations is
// worked again with more, up to EXPR_WP_MAX significant digits per function, and to
// EXPR_WP_BUDGET shared among the functions and powers of one expression.
const EXPR_WP_MAX = 600;

const EXPR_WP_BUDGET = 6000;

const EXPR_FUNCS_MAX = 200; // functions and powers in one expression

const EXPR_LONG = 4000; // digits a product or quotient keeps exactly; longer ones are cut

const EXPR_RANGE = ' is out of range: numbers and results must be zero or between about 2.2 × 10^-308 and 1.8 × 10^308 in size.';

// Errors leave by a throw that exprEval catches; the message's last '@' becomes the
// position, counted from 1 as a reader counts.
function exprFail(message, at) {
  const i = message.lastIndexOf('@');
  throw { exprMsg: i < 0 ? message : message.slice(0, i) + ' at position ' + (at + 1) + message.slice(i + 1), at };
}

// Tokens { k, at }: k 'n' (p, exact, src), 'f' (v), or the operator's ASCII form (c).
function exprTokens(text) {
  const out = [];
  for (let i = 0, m; i < text.length; i += m[0].length) {
    EXPR_TOKEN.lastIndex = i;
    m = EXPR_TOKEN.exec(text);
    const c = m[5];
    if (m[1]) {
      const p = parseNum(m[1]);
      if (!p) exprFail('Unreadable number@.', i);
      out.push({ k: 'n', at: i, p, exact: !!m[2], src: m[0] });
    } else if (/^x$/i.test(m[3])) exprFail("'" + m[3] + "'@ is not an operator: multiply with × or *.", i);
    else if (m[3] && !Object.prototype.hasOwnProperty.call(FUNCS, m[3].toLowerCase())) exprFail('Unknown word@: the functions are ' + opsNames() + '.', i);
    else if (m[3]) out.push({ k: 'f', at: i, v: m[3].toLowerCase() });
    else if (m[4]) out.push({ k: EXPR_OPS[m[4]], at: i, c: m[4] });
    else if (c === '#') exprFail("'#'@ must follow a number directly, as in 2#.", i);
    else if (c) exprFail("Unexpected '" + c + "'@" + (NUM_SUP[c] ? ': write powers with ^, as in 3^2.' : '.'), i);
  }
  return out;
}

function exprNode(st, node) {
  st.nodes.push(node);
  return node;
}

function exprDeeper(st, at, parse) {
  if (++st.depth > EXPR_DEPTH) exprFail('Too many nested brackets, signs or powers@.', at);
  const a = parse(st);
  st.depth--;
  return a;
}

function exprChain(st, ops, next) {
  let a = next(st);
  for (let t = st.t[st.i]; t && ops.includes(t.k); t = st.t[st.i]) {
    st.i++;
    a = exprNode(st, { k: 'bin', op: t.k, a, b: next(st), at: t.at });
  }
  return a;
}

function exprSum(st) {
  return exprChain(st, '+-', (s) => exprChain(s, '*/', exprUnary));
}

function exprUnary(st) {
  const t = st.t[st.i];
  if (!t || (t.k !== '+' && t.k !== '-')) return exprPower(st);
  st.i++;
  const a = exprDeeper(st, t.at, exprUnary);
  return t.k === '+' ? a : exprNode(st, { k: 'neg', a, at: t.at });
}

function exprPower(st) {
  const a = exprPrimary(st);
  const t = st.t[st.i];
  if (!t || t.k !== '^') return a;
  st.i++;
  return exprNode(st, { k: 'pow', a, b: exprDeeper(st, t.at, exprUnary), at: t.at });
}

function exprPrimary(st) {
  const t = st.t[st.i++];
  if (!t) exprFail("Expected a number at the end, after '" + exprTokText(st.t[st.i - 2]) + "'.", st.end);
  if (t.k === 'n') return exprNode(st, { k: 'num', t, at: t.at });
  if (t.k === 'f') {
    const open = st.t[st.i];
    if (!open || open.k !== '(') exprFail("Expected '(' after '" + t.v + "'@.", open ? open.at : st.end);
  } else if (t.k !== '(') exprFail("Unexpected '" + t.c + "'@.", t.at);
  const open = st.t[t.k === 'f' ? st.i++ : st.i - 1];
  const a = exprDeeper(st, open.at, exprSum);
  if (!st.t[st.i]) exprFail("Missing ')' for the '('@.", open.at);
  exprEnd(st, ')');
  st.i++;
  return t.k === 'f' ? exprNode(st, { k: 'fn', f: t.v, a, at: t.at }) : a;
}

function exprEnd(st, closing) {
  const t = st.t[st.i];
  if (!t || t.k === closing) return;
  if (t.k === ')') exprFail("Unexpected ')'@: there is no '(' to close.", t.at);
  exprFail("Missing an operator before '" + exprTokText(t) + "'@.", t.at);
}

function exprTokText(t) {
  return t.k === 'n' ? t.src : t.k === 'f' ? t.v : t.c;
}

// A typed number with signs only (whole: also without a point, and of a whole value).
function exprLiteral(node, whole) {
  while (node.k === 'neg') node = node.a;
  return node.k === 'num' && !(whole && (node.t.p.dot || decInt(decOf(node.t.p)) === null));
}

// A result is { v, prec, text, step }: the exact value, its precision (the model's),
// the text later steps show for it, and its own step (none for a typed number).

// A step's value: in full when it ends within 21 digits, else the kept figures plus 3
// (15 when exact; at least the whole part) and "…"; down to the kept place at least;
// "1.2044 × 10^24" from 10^21 on and below 10^-6. mark: the last kept digit's index.
function exprShow(r) {
  const v = r.v;
  const exact = r.prec.exact;
  const p = exact ? null : -r.prec.place; // power of ten of the last kept digit
  const want = exact ? 15 : r.prec.fig + 3;
  const g = v.c === 0n ? { d: '0', e: 0, rest: false } : decDigits(v, Math.max(21, want));
  const cut = g.rest || v.approx;
  const e = g.e;
  const sci = e >= 21 || e < -6;
  let d = cut ? g.d.slice(0, sci ? want : Math.max(want, e + 1)) : g.d.slice(0, g.d.length - numZerosAtEnd(g.d)) || '0';
  if (p !== null && !cut) d = d.padEnd(e - p + 1, '0');
  const more = cut ? '\u2026' : '';
  let text;
  let at = null;
  if (sci) {
    text = d[0] + (d.length > 1 ? '.' + d.slice(1) : '') + more + ' \u00d7 10^' + e;
    if (p !== null && p <= e && e - p < d.length) at = e - p && e - p + 1;
  } else {
    text = (e < 0 ? '0.' + '0'.repeat(-e - 1) + d : d.slice(0, e + 1).padEnd(e + 1, '0') + (d.length > e + 1 ? '.' + d.slice(e + 1) : '')) + more;
    const ones = Math.max(e, 0); // index of the ones digit
    if (p !== null && p <= ones) at = p >= 0 ? ones - p : ones + 1 - p;
  }
  if (at >= text.length - more.length) at = null;
  const sign = v.neg ? '-' : '';
  return { text: sign + text, mark: at === null ? null : at + sign.length };
}

// The result of value v worked by the precision rule `id` from the operands'
// results, with its step: the operation's text and the rule's sentence.
function exprStep(st, v, id, operands, text, options) {
  const precs = operands.map((o) => o.prec);
  let c = EXPR_MODEL.combine(id, precs, v, options);
  const settled = exprSettle(st, v, c.prec);
  if (settled) {
    v = settled.v;
    c = EXPR_MODEL.combine(id, precs, v, options);
  }
  const r = { v, prec: c.prec };
  const shown = exprShow(r);
  r.text = shown.text;
  r.step = {
    text, value: shown.text, figures: c.prec.exact ? null : c.prec.fig, place: c.prec.exact ? null : c.prec.place,
    rule: ruleText(c.rule, 'step') + (settled ? settled.note : ''), mark: shown.mark,
  };
  st.steps.push(r.step);
  return r;
}

function exprOperand(r) {
  return /^[0-9.,#]+$/.test(r.text) ? r.text : '(' + r.text + ')';
}

function exprCheck(v, at, what) {
  return decInRange(v) ? v : exprFail('The ' + what + '@' + EXPR_RANGE, at);
}

function exprNum(st, node) {
  const t = node.t;
  const v = exprCheck(decOf(t.p), node.at, 'number');
  return { v, prec: EXPR_MODEL.typed(t.p, t.exact), text: t.src };
}

function exprNeg(st, node) {
  const a = node.a.r;
  if (exprLiteral(node.a)) return { v: decNeg(a.v), prec: a.prec, text: '-' + a.text };
  return exprStep(st, decNeg(a.v), 'same', [a], '-(' + a.text + ')', { say: 'sign' });
}

// An approximate step value decides its rounding (at its kept place, or to 15 figures
// when exact) and the digits its step shows only when no value within its error bound
// would decide otherwise. Else the pass stops and the expression is worked again with
// more digits: as many as the place needs when the bound is too wide for it, twice as
// many when the value sits on a rounding point (a half, a cut, zero). At the last
// pass a value that cannot be told from such a point within the digits worked is
// taken as that point, and its step says so; one whose bound stays too wide is
// refused. null when nothing changes, else { v, note }.
function exprSettle(st, v, prec) {
  if (!v.approx) return null;
  let point = null;
  let d = 0;
  if (v.c === 0n || decLead(v) + 1 <= v.err + 0.31) point = decNearPoint(v, -Math.ceil(v.err) + 1, false) || decNearPoint(v, 0, false);
  else {
    const lead = decLead(v);
    const want = prec.exact ? 15 : prec.fig + 3;
    const shown = lead >= 21 || lead < -6 ? want : Math.max(want, lead + 1);
    for ([d, point] of [[prec.exact ? 14 - decSigDigits(v, 15).e : prec.place, true], [shown - 1 - lead, false]]) {
      point = decNearPoint(v, d, point);
      if (point) break;
    }
  }
  if (!point) return null;
  const zero = point.c === 0n;
  const coarse = !zero && !(v.err <= -d - 3);
  if (!st.last) throw { exprMore: coarse ? st.wp + Math.ceil(v.err + d) + 6 : 2 * st.wp, coarse };
  if (coarse) exprFail('This answer needs a function worked to more than ' + st.wp + ' significant digits, the most this calculator works to@.', st.at);
  const note = ' Worked to ' + st.wp + ' significant digits, the value cannot be told from ' + decRaw(point) + ', so it is taken as that.';
  return { v: zero ? point : decWiden(point, v.err), note };
}

// A product or quotient of an approximation, or one longer than EXPR_LONG digits, is
// cut to the working digits (its error bound grows by the cut), so that chains of them
// stay short; exprSettle asks for more digits where a step needs them.
function exprCarry(st, v, op) {
  if (!v || v.c === 0n || (op !== '*' && op !== '/')) return v;
  return v.approx || decLen(v.c) + decLen(v.q) > EXPR_LONG ? decTrim(v, st.wp) : v;
}

function exprBin(st, node) {
  const A = node.a.r;
  const B = node.b.r;
  const row = OPS[node.op];
  if (row.zero && B.v.c === 0n) exprFail(row.zero, node.at);
  const v = exprCheck(exprCarry(st, row.exact(A.v, B.v), node.op), node.at, 'result');
  return exprStep(st, v, row.rule, [A, B], A.text + ' ' + row.sym + ' ' + B.text);
}

// 10^x or e^x of a measured x: as many figures as x has decimals.
function exprAntilog(st, node, x, ten, text) {
  if (!(Math.abs(decNumber(x.v)) < (ten ? 309 : 712))) exprFail('The result@' + EXPR_RANGE, node.at);
  const wp = Math.max(st.wp, EXPR_MODEL.figures('antilog', [x.prec]) + EXPR_SPARE);
  const v = exprCheck(ten ? decPow10(x.v, wp) : decExp(x.v, wp), node.at, 'result');
  return exprStep(st, v, 'antilog', [x], text, { ten });
}

// x must be exact (typed whole, '#', or exact numbers only) but in 10^x; 10 is exact.
function exprPow(st, node) {
  const A = node.a.r;
  const B = node.b.r;
  const ten = node.a.k === 'num' && /^10#?$/.test(node.a.t.src);
  const text = exprOperand(A) + '^' + exprOperand(B);
  const where = ' (^@).';
  if (!B.prec.exact && !exprLiteral(node.b, true)) {
    if (ten) return exprAntilog(st, node, B, true, text);
    exprFail("The exponent of the '^'@ is measured: a power needs a whole or exact exponent (2, 0.5#); for a measured one use 10^(\u2026) or exp(\u2026).", node.at);
  }
  if (A.v.c === 0n && B.v.c === 0n) exprFail('Zero to the power zero has no value' + where, node.at);
  if (A.v.c === 0n && B.v.neg) exprFail('Zero to a negative power is a division by zero' + where, node.at);
  if (A.v.neg && decInt(B.v) === null) exprFail('A negative number to a power that is not whole has no real value' + where, node.at);
  if (A.v.c !== 0n && !(Math.abs(decNumber(B.v) * Math.log10(Math.abs(decNumber(A.v)))) < 330)) {
    exprFail('The result@' + EXPR_RANGE, node.at);
  }
  const wp = Math.max(st.wp, EXPR_MODEL.figures('power', [A.prec]) + EXPR_SPARE);
  const v = exprCheck(decPow(A.v, B.v, wp), node.at, 'result');
  // The power keeps the base's precision; a literal 10 counts as exact.
  return exprStep(st, v, 'power', [ten ? { prec: EXPR_MODEL.typed(null, true) } : A], text);
}

function exprFn(st, node) {
  const A = node.a.r;
  const row = FUNCS[node.f];
  const text = node.f + '(' + A.text + ')';
  if (row.rule === 'antilog' && !A.prec.exact) return exprAntilog(st, node, A, false, text);
  if (row.limit && !(Math.abs(decNumber(A.v)) < row.limit)) exprFail('The result@' + EXPR_RANGE, node.at);
  const bad = row.check(A.v);
  if (bad) exprFail(bad + ' (' + node.f + '@).', node.at);
  const wp = Math.max(st.wp, EXPR_MODEL.figures(row.rule, [A.prec]) + row.extra + EXPR_SPARE);
  const v = exprCheck(row.exact(A.v, wp), node.at, 'result');
  return exprStep(st, v, row.rule, [A], text, row.options);
}

const EXPR_EVAL = { num: exprNum, neg: exprNeg, bin: exprBin, pow: exprPow, fn: exprFn };

// Working precision of the first pass. Only functions approximate; each works to its
// own reported digits plus EXPR_SPARE (10^(1.0e-30) reports 31) at least. The floor
// (the longest typed significand, at least 15, plus 3 whole digits of a log, plus
// EXPR_SPARE) covers an exact result minus a long typed number in one pass; exprSettle
// asks for more where a later step keeps a finer place. At most max.
function exprWp(tokens, max) {
  let longest = 15;
  for (const t of tokens) if (t.k === 'n') longest = Math.max(longest, (t.p.int + t.p.frac).replace(/^0+/, '').length);
  return Math.min(longest + 3 + EXPR_SPARE, max);
}

// The most working digits for an expression of n functions and powers (the first
// pass's floor at least); more than EXPR_FUNCS_MAX of them are refused.
function exprWpMax(st) {
  const calls = st.nodes.filter((n) => n.k === 'fn' || n.k === 'pow');
  if (calls.length > EXPR_FUNCS_MAX) exprFail('Too many functions and powers@: an expression may hold ' + EXPR_FUNCS_MAX + '.', calls[EXPR_FUNCS_MAX].at);
  return Math.min(EXPR_WP_MAX, Math.max(15 + 3 + EXPR_SPARE, Math.floor(EXPR_WP_BUDGET / Math.max(calls.length, 1))));
}

// Every node worked at working digits from the first pass's up to max, each pass
// asking the next for the digits it lacked.
function exprPasses(st, max) {
  for (let wp = exprWp(st.t, max); ;) {
    Object.assign(st, { wp, last: wp >= max, steps: [] });
    try {
      for (const node of st.nodes) {
        st.at = node.at;
        node.r = EXPR_EVAL[node.k](st, node);
      }
      return;
    } catch (e) {
      if (!e || !e.exprMore) throw e;
      if (e.coarse && e.exprMore > max) exprFail('This answer needs a function worked to about ' + e.exprMore + ' significant digits; this calculator works to ' + max + ' at most@.', st.at);
      wp = Math.min(max, Math.max(e.exprMore, wp + 1));
    }
  }
}

// { answer, figures, place, exact, steps, error }: the answer's display text, its
// figures and place as dplace counts (null when exact: then in full within 15 digits,
// else 15 figures, as the last step says), the steps { text, value, figures, place,
// rule, mark }, and error null or { message, at } (0-based); '' and no steps on error.
export function exprEval(text) {
  const out = { answer: '', figures: null, place: null, exact: false, steps: [], error: null };
  if (typeof text !== 'string' || text.trim() === '') return out;
  try {
    const t = exprTokens(text);
    const st = { t, i: 0, depth: 0, nodes: [], steps: [], end: text.trimEnd().length };
    const root = exprSum(st);
    exprEnd(st, null);
    exprPasses(st, exprWpMax(st));
    const r = root.r;
    const p = r.prec;
    const full = p.exact && decFull(r.v, 15);
    if (p.exact && r.step) r.step.rule = ruleText({ id: 'exact', n: full ? 'full' : 'cut' }, 'step');
    const answer = p.exact ? full || decRoundSig(r.v, 15) : p.kind === 'place' ? decAddRound(r.v, p.place) : decRoundSig(r.v, p.fig);
    if (answer === '') exprFail('The answer would need more digits than this calculator can write.', 0);
    return Object.assign(out, { answer, figures: p.exact ? null : p.fig, place: p.exact ? null : p.place, exact: !!p.exact, steps: st.steps });
  } catch (e) {
    out.error = e && typeof e.exprMsg === 'string' ? { message: e.exprMsg, at: e.at } : { message: 'This expression cannot be worked out.', at: 0 };
    return out;
  }
}
