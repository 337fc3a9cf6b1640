// Expression calculator: computes a typed expression exactly, carrying each step's
// precision by the significant-figure rules, and rounds only the final answer. A
// number may carry a unit ("25.0 mL", "8.314 J/(mol·K)") and a constant may stand
// by its typed name ("R", "N_A"); units combine, cancel and convert exactly. The
// operations are the rows of ops.js; the precision of each result comes from the
// precision model (precision.js), and each step's rule sentence from rules.js.
import { decAddRound, decDigits, decDiv, decExp, decFull, decInRange, decInt, decLead, decLen, decLn, decMake, decMul, decNearPoint, decNeg, decNumber, decOf, decOne, decPow, decPow10, decRaw, decRoundSig, decSigDigits, decSub, decTrim, decWiden } from '../core/decimal.js';
import { NUM_SUP, numZerosAtEnd, parseNum } from '../core/notation.js';
import { SIGFIG } from '../core/precision.js';
import { ruleText } from '../core/rules.js';
import { FUNCS, OPS, opsLn10, opsNames } from './ops.js';
import { qtyBase, qtyCombine, qtyDimName, qtyFactor, qtyOf, qtyParse, qtyPow, qtySameDim, qtySup, qtyText } from './quantity.js';
import { UNC_WIDE, uncFull, uncLin, uncReport, uncRough } from './uncertainty.js';
import { constValue, unitOf } from './units.js';

// Space | a number as the counter reads it ("2.0 × 10^-3" is one; digits grouped by
// spaces in threes, "2.997 924 58"), '#' | a word (a function, a constant's typed
// name such as N_A or eps_0, a unit) or °C, °F | a run of superscript digits (a
// unit's power) | → or -> | + - × ÷ * / · ^ brackets | anything else. '^' binds
// above signs: -2^2 = -4.
const EXPR_G = '[ \\u2009\\u202f\\u00a0]';
const EXPR_INT = '\\d{1,3}(?:' + EXPR_G + '\\d{3}(?!\\d))+|\\d+(?:,\\d{3}(?!\\d))*';
const EXPR_FRAC = '\\d{3}(?:' + EXPR_G + '\\d{3}(?!\\d))*' + EXPR_G + '\\d{1,4}(?!\\d)|\\d*';
const EXPR_EXP = '[eE][+\\-\\u2212\\u2013]?\\d+|\\s*[\\u00d7xX\\u00b7]\\s*10(?:\\s*\\^\\s*[+\\-\\u2212\\u2013]?\\d+(?![.\\d])'
  + '|\\u207b?[\\u2070\\u00b9\\u00b2\\u00b3\\u2074-\\u2079]+)';
const EXPR_TOKEN = new RegExp('(\\s+)|((?:(?:' + EXPR_INT + ')(?:\\.(?:' + EXPR_FRAC + '))?|\\.\\d+)(?:' + EXPR_EXP + ')?)(#?)'
  + '|([A-Za-z\\u00b5\\u03bc\\u00c5][A-Za-z\\u00b5\\u03bc]*(?:_[A-Za-z0-9]+)?|\\u00b0[CF])'
  + '|(\\u207b?[\\u2070\\u00b9\\u00b2\\u00b3\\u2074-\\u2079]+)|(\\u2192|->)'
  + '|([-+*/^()\\u00d7\\u00f7\\u2212\\u2013\\u00b7])|([^])', 'uy');

const EXPR_OPS = {
  '+': '+', '-': '-', '\u2212': '-', '\u2013': '-', '*': '*', '\u00d7': '*', '\u00b7': '*', '/': '/', '\u00f7': '/',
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

const EXPR_STEPS_MAX = 1000; // operations in one expression, so that each keystroke stays quick

const EXPR_LONG = 4000; // digits a product or quotient keeps exactly; longer ones are cut

const EXPR_RANGE = ' is out of range: numbers and results must be zero or between about 2.2 \u00d7 10^-308 and 1.8 \u00d7 10^308 in size.';

// The units a chemist reports a quantity in when the expression's own symbols
// give none, first match of dimension first.
const EXPR_USUAL = ['g', 'L', 'mol', 'mol/L', 'g/mol', 'g/mL', 'J', 'J/mol', 'Pa', 'N', 'W', 'C', 'V', 'K', 's', 'm']
  .map(qtyParse);

// The powers tried when a written symbol, or a product of them, is to match a dimension.
const EXPR_POWERS = [1, -1, 2, -2, 3, -3];

// Errors leave by a throw that exprEval catches; the message's last '@' becomes the
// position, counted from 1 as a reader counts.
function exprFail(message, at) {
  const i = message.lastIndexOf('@');
  throw { exprMsg: i < 0 ? message : message.slice(0, i) + ' at position ' + (at + 1) + message.slice(i + 1), at };
}

function exprHas(table, key) {
  return Object.prototype.hasOwnProperty.call(table, key);
}

// Tokens { k, at, end, sp }: k 'n' (p, exact, src, and cu: the digits of a concise
// uncertainty, "12.11(2)"), 'w' (a word: v, and what it can be: fn, constant, unit,
// or name: a quantity the text defines), 'sup' (n, the power, and c), 'to', 'pm' (±,
// or +/- after a number or its unit), '%' (after ± and a number), 'sep' (between
// statements: ';', or a line break where the statement before is complete), '='
// (when the text defines a name), or the operator's ASCII form (c as typed); sp when
// white space stands before it. "fl oz" is one word.
function exprTokens(text, seps) {
  const out = [];
  const names = exprNames(text);
  let sp = false;
  let nl = false;
  for (let i = 0, m, n; i < text.length; i += n) {
    EXPR_TOKEN.lastIndex = i;
    m = EXPR_TOKEN.exec(text);
    n = m[0].length;
    const c = m[8];
    if (m[1]) {
      sp = true;
      nl = nl || m[1].includes('\n');
      continue;
    }
    const t = { at: i, end: i + n, sp };
    const prev = out[out.length - 1];
    if (nl && out.length && exprLineBreak(out, t, m[7] || m[6] || c)) seps.push(t.at - 1);
    sp = false;
    nl = false;
    if (m[2]) {
      const p = parseNum(m[2]);
      if (!p) exprFail('Unreadable number@.', i);
      out.push(Object.assign(t, { k: 'n', p, exact: !!m[3], src: m[2].replace(/[\u2009\u202f\u00a0]/g, ' ') + m[3] }));
      // "12.11(2)": digits in brackets right after a number with a point are its uncertainty.
      if (p.dot && p.exp === null && !m[3]) {
        EXPR_CONCISE.lastIndex = i + n;
        const cu = EXPR_CONCISE.exec(text);
        if (cu) [t.cu, t.end, n] = [cu[1], i + n + cu[0].length, n + cu[0].length];
      }
    } else if (m[4]) {
      if (m[4] === 'oz' && prev && prev.k === 'w' && prev.v === 'fl' && t.sp) {
        Object.assign(prev, { v: 'fl oz', unit: true, end: t.end });
        continue;
      }
      out.push(Object.assign(t, names.has(m[4]) ? { k: 'w', v: m[4], name: true } : exprWord(m[4], i)));
    } else if (m[5]) out.push(Object.assign(t, { k: 'sup', c: m[5][0], n: Number(Array.from(m[5], (s) => NUM_SUP[s]).join('')) }));
    else if (m[6]) out.push(Object.assign(t, { k: 'to', c: m[6] }));
    else if (m[7] === '+' && /^\/[-\u2212]/.test(text.slice(i + 1, i + 3)) && prev && (prev.k === 'n' || prev.k === 'sup' || exprIsUnit(prev))) {
      n = 3;
      out.push(Object.assign(t, { k: 'pm', c: text.slice(i, i + 3), end: i + 3 }));
    } else if (m[7]) out.push(Object.assign(t, { k: EXPR_OPS[m[7]], c: m[7] }));
    else if (c === '\u00b1') out.push(Object.assign(t, { k: 'pm', c }));
    else if (c === ';') seps.push(out.push(Object.assign(t, { k: 'sep', c })) && i);
    else if (c === '=' && names.size) out.push(Object.assign(t, { k: '=', c }));
    else if (c === '%' && prev && prev.k === 'n' && out.length > 1 && out[out.length - 2].k === 'pm') out.push(Object.assign(t, { k: '%', c }));
    else if (c === '#') exprFail("'#'@ must follow a number directly, as in 2#.", i);
    else if (c) exprFail(exprUnexpected(text, c, i), i);
  }
  return out;
}

const EXPR_GOES_ON = ['+', '-', '*', '/', '^', '(', '=', 'pm', 'to'];

const EXPR_CONCISE = /\((\d+)\)/y;

// The names a text defines: the words before '=' at the start of a statement.
function exprNames(text) {
  const names = new Set();
  if (!text.includes('=')) return names;
  for (const m of text.matchAll(/(?:^|[;\n])[ \t\u2009\u202f\u00a0]*([A-Za-z\u00b5\u03bc\u00c5][A-Za-z\u00b5\u03bc]*(?:_[A-Za-z0-9]+)?)[ \t]*=/g)) {
    names.add(m[1]);
  }
  return names;
}

// A line break ends a statement when the statement before it is complete (it ends
// in neither an operator nor an open bracket) and the next line does not go on with
// an operator, a closing bracket or a unit's power, so that "2 +\n3" and "2\n− 3"
// stay one sum. c: the next token's character.
function exprLineBreak(out, t, c) {
  const last = out[out.length - 1];
  if (last.k === 'sep' || EXPR_GOES_ON.includes(last.k) || (c && /^[-+*/^)\u00d7\u00f7\u2212\u2013\u00b7%\u00b1]/.test(c))) return false;
  if (c === '\u2192' || c === '->') return false;
  let depth = 0;
  for (let j = out.length - 1; j >= 0 && out[j].k !== 'sep'; j--) depth += out[j].k === '(' ? 1 : out[j].k === ')' ? -1 : 0;
  if (depth > 0) return false;
  out.push({ k: 'sep', c: '\n', at: t.at - 1, end: t.at, sp: true });
  return true;
}

// Characters a reader cannot see, by name.
const EXPR_INVISIBLE = {
  '\u00ad': 'soft hyphen', '\u200b': 'zero-width space', '\u200c': 'zero-width non-joiner', '\u200d': 'zero-width joiner',
  '\u200e': 'left-to-right mark', '\u200f': 'right-to-left mark', '\u2060': 'word joiner',
};

// The message for a character no token takes: a decimal comma gets the number as
// it should be typed ("12,5": type 12.5), an invisible character its code and name.
export function exprUnexpected(text, c, i) {
  if (c === ',' && /\d/.test(text[i - 1] || '') && /\d/.test(text[i + 1] || '')) {
    const before = /\d+$/.exec(text.slice(0, i))[0];
    const after = /^\d+/.exec(text.slice(i + 1))[0];
    return "Unexpected ','@: for a decimal, type a point, as in " + before + '.' + after + '.';
  }
  if (/[\p{Cf}\p{Cc}]/u.test(c)) {
    const code = 'U+' + c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
    return 'An invisible character, ' + code + (EXPR_INVISIBLE[c] ? ' (' + EXPR_INVISIBLE[c] + ')' : '') + ',@ stands in the text: delete it.';
  }
  return "Unexpected '" + c + "'@.";
}

// What each word met so far can be, kept: a word is looked up once.
const EXPR_WORDS = new Map();

// What a word can be: a function, a constant's typed name, a unit symbol (several at
// once: "h" is the hour after a number and the Planck constant elsewhere).
function exprWord(w, at) {
  let kind = EXPR_WORDS.get(w);
  if (!kind) {
    kind = { fn: exprHas(FUNCS, w.toLowerCase()), constant: constValue(w) !== null, unit: w !== 'fl' && unitOf(w) !== null };
    EXPR_WORDS.set(w, kind);
  }
  const { fn, constant, unit } = kind;
  if (/^x$/i.test(w)) exprFail("'" + w + "'@ is not an operator: multiply with \u00d7 or *.", at);
  if (!fn && !constant && !unit && w !== 'fl') exprFail('Unknown word@: the functions are ' + opsNames() + '.', at);
  return { k: 'w', v: fn ? w.toLowerCase() : w, fn, constant, unit };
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
  if (t.k === 'n') return exprMeasured(st, exprNode(st, { k: 'num', t, at: t.at, u: exprUnits(st, false) }));
  if (t.k === 'w' && t.name) {
    const def = st.defs.get(t.v);
    if (!def) exprFail("'" + t.v + "'@ is used before it is defined: define it in an earlier statement.", t.at);
    return exprNode(st, { k: 'ref', def, name: t.v, at: t.at });
  }
  if (t.k === 'w' && !t.fn) {
    if (t.constant) {
      // A constant's unit symbols count as written where the constant stands.
      for (const x of qtyParse(constValue(t.v).rec.unit)) st.written.push(x.s);
      return exprNode(st, { k: 'const', t, at: t.at });
    }
    if (t.unit) exprFail("The unit '" + t.v + "'@ needs a number before it, as in 1 " + t.v + '.', t.at);
    exprFail('Unknown word@: the functions are ' + opsNames() + '.', t.at);
  }
  if (t.k === 'w') {
    const open = st.t[st.i];
    if (!open || open.k !== '(') exprFail("Expected '(' after '" + t.v + "'@.", open ? open.at : st.end);
  } else if (t.k === 'sup') exprFail("Unexpected '" + t.c + "'@: write powers with ^, as in 3^2.", t.at);
  else if (t.k !== '(') exprFail("Unexpected '" + t.c + "'@.", t.at);
  const open = st.t[t.k === 'w' ? st.i++ : st.i - 1];
  const a = exprDeeper(st, open.at, exprSum);
  if (!st.t[st.i]) exprFail("Missing ')' for the '('@.", open.at);
  exprEnd(st, ')');
  st.i++;
  // "(12.11 ± 0.02) mL": a unit after the brackets of one measured number is its unit.
  if (t.k === '(' && a.k === 'num' && a.unc && !a.u && exprIsUnit(st.t[st.i])) {
    a.u = exprUnits(st, false);
    if (a.unc.u) exprFail('The unit after the brackets@ would be a second unit for ' + a.unc.src + '.', open.at);
  }
  return t.k === 'w' ? exprNode(st, { k: 'fn', f: t.v, a, at: t.at }) : a;
}

// A typed number's uncertainty, when one follows it: "± 0.02", "+/- 0.02", "± 2 %",
// "± 3 g" (which gives a number without a unit its unit), or the concise form the
// tokens carry ("12.11(2)"). node.unc: { t (the uncertainty's number, or null for the
// concise form), pct, u (its unit, or null), src (the measurement as typed) }.
function exprMeasured(st, node) {
  const pm = st.t[st.i];
  const cu = node.t.cu;
  if (!pm || pm.k !== 'pm') {
    if (cu) node.unc = { t: null, pct: false, u: null, src: st.text.slice(node.at, st.t[st.i - 1].end) };
    return node;
  }
  if (cu) exprFail("A number with its uncertainty in brackets takes no '" + pm.c + "'@ as well.", pm.at);
  if (node.t.exact) exprFail('An exact number (' + node.t.src + ") has no uncertainty: drop the '#' or the '" + pm.c + "'@.", pm.at);
  st.i++;
  const t = st.t[st.i];
  if (t && (t.k === '-' || (t.k === 'n' && t.p.sign === '-'))) exprFail('An uncertainty cannot be negative@: write it as a size, as in 12.11 \u00b1 0.02.', t.at);
  if (!t || t.k !== 'n') exprFail("Expected an uncertainty after '" + pm.c + "'@, as in 12.11 \u00b1 0.02.", t ? t.at : st.end);
  if (t.exact || t.cu) exprFail('An uncertainty is a plain number@, as in 12.11 \u00b1 0.02.', t.at);
  st.i++;
  const pct = st.t[st.i] && st.t[st.i].k === '%';
  if (pct) st.i++;
  const u = pct ? null : exprUnits(st, false);
  if (u && !node.u) node.u = u;
  node.unc = { t, pct, u: u && node.u !== u ? u : null, src: st.text.slice(node.at, st.t[st.i - 1].end) };
  return node;
}

// True when the token is a word that names a unit.
function exprIsUnit(t) {
  return !!t && t.k === 'w' && t.unit;
}

// One unit symbol with its power (a superscript run right after it, or ^ and a whole
// number), into the list f with the sign of its side of a '/'.
function exprFactor(st, f, sign) {
  const w = st.t[st.i++];
  st.written.push(w.v);
  let p = 1;
  const t = st.t[st.i];
  const n = st.t[st.i + 1];
  if (t && t.k === 'sup' && !t.sp) {
    p = t.n;
    st.i++;
  } else if (t && t.k === '^') {
    const neg = n && n.k === '-';
    const d = st.t[st.i + (neg ? 2 : 1)];
    if (d && d.k === 'n' && !d.p.dot && d.p.exp === null && !d.exact) {
      p = (neg ? -1 : 1) * Number(d.p.int);
      st.i += neg ? 3 : 2;
    }
  }
  if (!Number.isSafeInteger(p) || p === 0 || Math.abs(p) > 99) exprFail('A unit\u2019s power must be a whole number from -99 to 99, not 0@.', w.at);
  f.push({ s: w.v, p: sign * p });
}

// A unit written after a number (or, for a target, after →): symbols joined by "·",
// "*" or a space, each with its power, then "/" and one symbol or bracketed ones.
// The run goes on across "/" only where a unit symbol follows, so "12.0 g / 18.02
// g/mol" divides by 18.02 g/mol. A constant's name right after a number is refused
// (multiply by it); null when no unit follows.
function exprUnits(st, target) {
  const first = st.t[st.i];
  if (!exprIsUnit(first)) {
    if (!target && first && first.k === 'w' && first.constant && !first.fn) {
      exprFail("'" + first.v + "'@ is a constant, not a unit: multiply by it, as in 2 \u00d7 " + first.v + '.', first.at);
    }
    if (target) exprFail('Expected a unit after \u2192@, as in \u2192 mmol.', first ? first.at : st.end);
    return null;
  }
  const f = [];
  const join = (t, n) => t && exprIsUnit(n) && (t.k === '*' && t.c !== '\u00d7');
  exprFactor(st, f, 1);
  for (;;) {
    const t = st.t[st.i];
    const n = st.t[st.i + 1];
    if (exprIsUnit(t) && t.sp) exprFactor(st, f, 1);
    else if (join(t, n)) {
      st.i++;
      exprFactor(st, f, 1);
    } else break;
  }
  const slash = st.t[st.i];
  const after = st.t[st.i + 1];
  if (!slash || slash.k !== '/') return f;
  const bracket = after && after.k === '(' && exprIsUnit(st.t[st.i + 2]);
  if (!exprIsUnit(after) && !bracket) return f;
  st.i += bracket ? 2 : 1;
  const den = [];
  exprFactor(st, den, -1);
  if (bracket) {
    for (;;) {
      const t = st.t[st.i];
      const n = st.t[st.i + 1];
      if (exprIsUnit(t)) exprFactor(st, den, -1);
      else if (join(t, n)) {
        st.i++;
        exprFactor(st, den, -1);
      } else break;
    }
    const close = st.t[st.i];
    if (!close || close.k !== ')') exprFail("Missing ')' for the '('@ of the unit.", st.t[st.i - 1 - den.length].at);
    st.i++;
  }
  const t = st.t[st.i];
  const n = st.t[st.i + 1];
  if ((exprIsUnit(t) && t.sp) || join(t, n) || (t && t.k === '/' && exprIsUnit(n))) {
    const more = [];
    if (!exprIsUnit(t)) st.i++;
    // After a bracketed denominator a further symbol belongs to the numerator.
    exprFactor(st, more, bracket && t.k !== '/' ? 1 : -1);
    const all = den.concat(more);
    exprFail('Ambiguous unit@: write the symbols after \u2018/\u2019 in brackets, as in '
      + qtyText(f.concat(all)) + '.', slash.at);
  }
  return f.concat(den);
}

function exprEnd(st, closing) {
  const t = st.t[st.i];
  if (!t || t.k === closing) return;
  if (t.k === ')') exprFail("Unexpected ')'@: there is no '(' to close.", t.at);
  if (t.k === 'sup') exprFail("Unexpected '" + t.c + "'@: write powers with ^, as in 3^2.", t.at);
  if (t.k === '=') exprFail("Unexpected '='@: a statement defines one name at its start, as in mass = 12.11 \u00b1 0.02 g.", t.at);
  if (t.k === 'pm') exprFail("Unexpected '" + t.c + "'@: an uncertainty follows a typed number, as in 12.11 \u00b1 0.02.", t.at);
  exprFail("Missing an operator before '" + exprTokText(t) + "'@.", t.at);
}

function exprTokText(t) {
  return t.k === 'n' ? t.src : t.k === 'w' ? t.v : t.c;
}

// A typed number with signs only and no unit (whole: also without a point, and of a
// whole value).
function exprLiteral(node, whole) {
  while (node.k === 'neg') node = node.a;
  return node.k === 'num' && !node.u && !(whole && (node.t.p.dot || decInt(decOf(node.t.p)) === null));
}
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
// A number's text as a reader writes it: "2.0e-3" and "2.0 × 10^-3" as 2.0 × 10⁻³.
function exprPretty(text) {
  return text.replace(/(\d)[eE]([+\-\u2212]?\d+)/g, (m, d, e) => d + ' \u00d7 10' + qtySup(Number(e.replace('\u2212', '-'))))
    .replace(/ \u00d7 10\^\(?([+\-\u2212]?\d+)\)?/g, (m, e) => ' \u00d7 10' + qtySup(Number(e.replace('\u2212', '-'))));
}

// The text a later step shows for a result: its value and its unit.
function exprSay(r) {
  if (r.u.length === 0) return r.text;
  const u = qtyText(r.u);
  return u ? r.text + ' ' + u : r.text;
}

// The result of value v worked by the precision rule `id` from the operands'
// results, with its step: the operation's text and the rule's sentence. more: the
// result's unit (u, factors), whether it is a temperature on a scale (pt, the
// scale's symbol) and the symbols its step cancels.
function exprStep(st, v, id, operands, text, options, more) {
  const precs = operands.map((o) => o.prec);
  let c = EXPR_MODEL.combine(id, precs, v, options);
  const settled = exprSettle(st, v, c.prec);
  if (settled) {
    v = settled.v;
    c = EXPR_MODEL.combine(id, precs, v, options);
  }
  const m = more || {};
  const r = { v, prec: c.prec, u: m.u || [], pt: m.pt || null, d: m.d || null };
  const shown = exprShow(r);
  r.text = shown.text;
  r.step = {
    text, value: shown.text, unit: qtyText(r.u), figures: c.prec.exact ? null : c.prec.fig,
    place: c.prec.exact ? null : c.prec.place, rule: ruleText(c.rule, 'step') + (settled ? settled.note : ''), mark: shown.mark,
    cancelled: m.cancelled || [],
  };
  st.steps.push(r.step);
  return r;
}

function exprOperand(r) {
  return /^[0-9.,#]+$/.test(r.text) && r.u.length === 0 ? r.text : '(' + exprSay(r) + ')';
}

function exprCheck(v, at, what) {
  return decInRange(v) ? v : exprFail('The ' + what + '@' + EXPR_RANGE, at);
}

// The temperature scale a unit is, when it is one alone: '°C', '°F' or null.
function exprScale(u) {
  return u.length === 1 && u[0].p === 1 && (u[0].s === '\u00b0C' || u[0].s === '\u00b0F') ? u[0].s : null;
}

function exprNum(st, node) {
  const t = node.t;
  const v = exprCheck(decOf(t.p), node.at, 'number');
  const u = node.u || [];
  const d = node.unc ? exprSource(st, node, v, u) : null;
  return exprAboveZero({ v, prec: EXPR_MODEL.typed(t.p, t.exact, v), text: t.src, u, pt: exprScale(u), d }, node.at);
}

// A typed measurement as a source of uncertainty: its u in the number's own unit
// (a relative one a percentage of |v|; "12.11 mL ± 20 µL" converted); its
// sensitivities { itself: 1 }.
function exprSource(st, node, v, unit) {
  const c = node.unc;
  let u;
  let uText;
  if (!c.t) {
    u = decMake(false, BigInt(node.t.cu), -node.t.p.frac.length, 1n, false);
    uText = uncFull(u);
  } else {
    u = exprCheck(decOf(c.t.p), c.t.at, 'uncertainty');
    uText = c.t.src;
    if (c.pct) {
      u = decDiv(decMul(v.neg ? decNeg(v) : v, u), decMake(false, 1n, 2, 1n, false));
      uText = uncFull(u);
    } else if (c.u) {
      const du = qtyOf(c.u).dim;
      if (!qtySameDim(du, qtyOf(unit).dim)) {
        exprFail('The uncertainty of ' + c.src + '@ is ' + qtyDimName(du) + ', unlike its value (' + qtyDimName(qtyOf(unit).dim) + ').', c.t.at);
      }
      u = decMul(u, qtyFactor(c.u, unit));
      uText = uncFull(u);
    }
  }
  node.src = st.src.length;
  st.src.push({ label: c.src, value: node.t.src, u, uText, unit: qtyText(unit), rel: c.pct ? c.t.src : null });
  return new Map([[node.src, decOne()]]);
}

// A temperature on a scale is never below absolute zero.
function exprAboveZero(r, at) {
  const zero = { '\u00b0C': '-273.15', '\u00b0F': '-459.67' };
  if (r.pt && decSub(r.v, decOf(parseNum(zero[r.pt]))).neg) {
    exprFail(exprSay(r) + '@ is below absolute zero (0 K = \u2212273.15 \u00b0C = \u2212459.67 \u00b0F).', at);
  }
  return r;
}

// A constant by its typed name: a step with its value, unit and whether it is exact.
function exprConst(st, node) {
  const c = constValue(node.t.v);
  const known = { prec: EXPR_MODEL.known(c.v, c.figures) };
  return exprStep(st, c.v, 'constant', [known], node.t.v, { name: c.rec.name, sym: node.t.v, n: c.figures },
    { u: qtyParse(c.rec.unit), d: c.rec.u ? exprConstSource(st, node.t.v, c) : null });
}

// A measured constant with a standard uncertainty: one source wherever it stands.
function exprConstSource(st, name, c) {
  if (!st.consts.has(name)) {
    const u = decOf(parseNum(c.rec.u));
    st.consts.set(name, st.src.length);
    st.src.push({ label: name, value: uncFull(c.v), u, uText: uncFull(u), unit: qtyText(qtyParse(c.rec.unit)), rel: null });
  }
  return new Map([[st.consts.get(name), decOne()]]);
}

// A name stands for its statement's result: the same sources wherever it is used.
function exprRef(st, node) {
  return Object.assign({}, node.def.r, { step: null });
}

// A statement that defines a name ends with a step that says so; a name given to a
// single typed measurement names it in the budget.
function exprDef(st, node) {
  const r = node.a.r;
  const shown = exprShow(r);
  const one = node.a.a.k === 'num' && node.a.a.unc ? node.a.a : null;
  if (one) st.src[one.src].label = node.name;
  st.steps.push({
    text: node.name, value: shown.text, unit: qtyText(r.u), figures: r.prec.exact ? null : r.prec.fig,
    place: r.prec.exact ? null : r.prec.place, rule: ruleText({ id: 'define', name: node.name, one: !!r.d }, 'step'),
    mark: shown.mark, cancelled: [],
  });
  return r;
}

function exprNeg(st, node) {
  const a = node.a.r;
  const d = uncLin(st.wp, a.d, EXPR_MINUS);
  if (exprLiteral(node.a)) return exprAboveZero({ v: decNeg(a.v), prec: a.prec, text: '-' + a.text, u: a.u, pt: a.pt, d }, node.at);
  return exprAboveZero(exprStep(st, decNeg(a.v), 'same', [a], '-(' + exprSay(a) + ')', { say: 'sign' }, { u: a.u, pt: a.pt, d }), node.at);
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
  // An approximation known to no error at all (a zero times one) decides everything.
  if (!v.approx || !(v.err > -Infinity)) return null;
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

// r written in the unit `to` of the same dimension, as a step: the factor between
// them is exact (the figures stay, so the place moves with the unit) or, for the
// atomic mass unit, measured. A factor of exactly 1 only renames the unit. A
// temperature converts as a change of temperature here, by the scales' sizes.
function exprConvert(st, r, to, at) {
  const x = exprCheck(decMul(r.v, qtyFactor(r.u, to)), at, 'result');
  if (decSub(x, r.v).c === 0n) return Object.assign({}, r, { u: to, pt: null });
  const figures = qtyOf(qtyCombine(r.u, to, -1).f).figures;
  return exprStep(st, x, 'convert', [r], exprSay(r) + ' \u2192 ' + (qtyText(to) || 'a pure number'), { f: figures },
    { u: to, d: uncLin(st.wp, r.d, qtyFactor(r.u, to)) });
}

// A temperature r on its scale (r.pt) taken to the scale `to` ('K', '°C', '°F') by
// the scales' offsets and sizes, a step for each: 25.0 °C + 273.15 = 298.15 K.
function exprPoint(st, r, to, at) {
  const steps = {
    '\u00b0C': { K: [['+', '273.15']], '\u00b0F': [['*', '9/5'], ['+', '32']] },
    '\u00b0F': { K: [['-', '32'], ['*', '5/9'], ['+', '273.15']], '\u00b0C': [['-', '32'], ['*', '5/9']] },
    K: { '\u00b0C': [['-', '273.15']], '\u00b0F': [['-', '273.15'], ['*', '9/5'], ['+', '32']] },
  };
  const from = r.pt || 'K';
  let cur = r;
  const ops = from === to ? [] : steps[from][to];
  ops.forEach(([op, text], i) => {
    const [a, b] = text.split('/');
    const k = { v: b ? decDiv(decOf(parseNum(a)), decOf(parseNum(b))) : decOf(parseNum(a)), prec: EXPR_MODEL.typed(null, true, null) };
    const last = i === ops.length - 1;
    const v = exprCheck(OPS[op].exact(cur.v, k.v), at, 'result');
    cur = exprStep(st, v, OPS[op].rule, [cur, k], exprSay(cur) + ' ' + OPS[op].sym + ' ' + text, undefined,
      { u: last ? [{ s: to, p: 1 }] : cur.u, pt: last ? (to === 'K' ? null : to) : cur.pt, d: uncLin(st.wp, cur.d, OPS[op].parts(cur.v, k.v)[0]) });
  });
  return cur;
}

// A temperature on a scale becomes kelvins before it is multiplied, divided or raised.
function exprAbsolute(st, r, at) {
  return r.pt ? exprPoint(st, r, 'K', at) : r;
}

// The operands of a sum or difference in one unit: the second converted to the
// first's unit (as a step). Temperatures on a scale: the difference of two is a
// change of temperature; a change added to one is a temperature on its scale; two
// are never added. { a, b, u, pt }
function exprAlike(st, node, A, B) {
  if (A.u.length === 0 && B.u.length === 0) return { a: A, b: B, u: A.u, pt: null };
  const da = qtyOf(A.u).dim;
  const db = qtyOf(B.u).dim;
  const add = node.op === '+';
  if (!qtySameDim(da, db)) {
    exprFail(add ? 'Cannot add ' + exprSay(A) + ' (' + qtyDimName(da) + ') and ' + exprSay(B) + ' (' + qtyDimName(db) + ')@.'
      : 'Cannot subtract ' + exprSay(B) + ' (' + qtyDimName(db) + ') from ' + exprSay(A) + ' (' + qtyDimName(da) + ')@.', node.at);
  }
  if (A.pt && B.pt) {
    if (add) exprFail('Cannot add two temperatures, ' + exprSay(A) + ' and ' + exprSay(B) + '@: subtract them for a change of temperature.', node.at);
    return { a: A, b: exprPoint(st, B, A.pt, node.at), u: A.u, pt: null };
  }
  if (B.pt && !add) exprFail('Cannot subtract a temperature, ' + exprSay(B) + ', from ' + exprSay(A) + '@.', node.at);
  if (B.pt) return { a: exprConvert(st, A, B.u, node.at), b: B, u: B.u, pt: B.pt };
  const b = qtyText(A.u) === qtyText(B.u) ? B : exprConvert(st, B, A.u, node.at);
  return { a: A, b, u: A.u, pt: A.pt };
}

function exprBin(st, node) {
  const row = OPS[node.op];
  let A = node.a.r;
  let B = node.b.r;
  let more;
  if (row.rule === 'add') {
    const s = exprAlike(st, node, A, B);
    [A, B, more] = [s.a, s.b, { u: s.u, pt: s.pt }];
  } else {
    A = exprAbsolute(st, A, node.at);
    B = exprAbsolute(st, B, node.at);
    const c = qtyCombine(A.u, B.u, node.op === '*' ? 1 : -1);
    more = { u: c.f, cancelled: c.cancelled };
    exprCount(st, node, A, B);
  }
  if (row.zero && B.v.c === 0n) exprFail(row.zero, node.at);
  const v = exprCheck(exprCarry(st, row.exact(A.v, B.v), node.op), node.at, 'result');
  if (A.d || B.d) {
    const [da, db] = row.parts(A.v, B.v);
    more.d = uncLin(st.wp, A.d, da, B.d, db);
    if (node.op === '/') exprWide(st, B, node.b, "the divisor of a '\u00f7'");
  }
  return exprAboveZero(exprStep(st, v, row.rule, [A, B], exprSay(A) + ' ' + row.sym + ' ' + exprSay(B), undefined, more), node.at);
}

// A whole number typed without a point that limits a product or quotient may be a
// count: the first such one is kept for the answer's note.
function exprCount(st, node, A, B) {
  const whole = (n) => n.k === 'num' && !n.t.exact && !n.t.p.dot && n.t.p.exp === null;
  const fig = (r) => (r.prec.exact ? Infinity : r.prec.fig);
  if (st.count) return;
  // Against an exact number nothing limits: only a measured one with more figures.
  if (whole(node.a) && fig(A) < fig(B) && !B.prec.exact) st.count = { src: node.a.t.src, n: fig(A) };
  else if (whole(node.b) && fig(B) < fig(A) && !A.prec.exact) st.count = { src: node.b.t.src, n: fig(B) };
}

// A value that a function or an exponent needs as a pure number: its unit must
// cancel to none (converted when it leaves a factor, as in m/cm).
function exprPure(st, r, at, what) {
  const d = qtyOf(r.u).dim;
  if (d.some((x) => x !== 0) || r.pt) exprFail(what + ' needs a pure number: ' + exprSay(r) + ' is ' + qtyDimName(d) + '@.', at);
  return r.u.length ? exprConvert(st, r, [], at) : r;
}

// 10^x or e^x of a measured x: as many figures as x has decimals.
function exprAntilog(st, node, x, ten, text) {
  if (!(Math.abs(decNumber(x.v)) < (ten ? 309 : 712))) exprFail('The result@' + EXPR_RANGE, node.at);
  const wp = Math.max(st.wp, EXPR_MODEL.figures('antilog', [x.prec]) + EXPR_SPARE);
  const v = exprCheck(ten ? decPow10(x.v, wp) : decExp(x.v, wp), node.at, 'result');
  const d = x.d && uncLin(st.wp, x.d, ten ? decMul(v, opsLn10(st.wp)) : v);
  if (d) exprWide(st, x, null, ten ? 'the exponent of 10^(\u2026)' : 'the argument of exp', ten ? Math.LN10 : 1);
  return exprStep(st, v, 'antilog', [x], text, { ten }, { d });
}

// The unit of a power: the base's factors times the exact exponent r, which must
// leave every power whole.
function exprPowUnit(u, r, at, base) {
  if (u.length === 0) return [];
  const n = decInt(r);
  let out = n !== null ? qtyPow(u, Number(n)) : null;
  if (n === null) {
    // r = num / den exactly: a decimal with a denominator free of 2 and 5
    const num = (r.neg ? -1n : 1n) * r.c * (r.e > 0 ? 10n ** BigInt(r.e) : 1n);
    const den = r.q * (r.e < 0 ? 10n ** BigInt(-r.e) : 1n);
    out = u.every((x) => (BigInt(x.p) * num) % den === 0n) ? u.map((x) => ({ s: x.s, p: Number(BigInt(x.p) * num / den) })) : null;
  }
  if (!out) exprFail('The unit of ' + base + ' cannot be raised to this power: its powers would not be whole (^@).', at);
  return out;
}

// x must be exact (typed whole, '#', or exact numbers only) but in 10^x; 10 is exact.
function exprPow(st, node) {
  const A = exprAbsolute(st, node.a.r, node.at);
  let B = node.b.r;
  const ten = node.a.k === 'num' && !node.a.u && /^10#?$/.test(node.a.t.src);
  if (B.u.length) B = exprPure(st, B, node.at, 'An exponent');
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
  const u = exprPowUnit(A.u, B.v, node.at, exprSay(A));
  const wp = Math.max(st.wp, EXPR_MODEL.figures('power', [A.prec]) + EXPR_SPARE);
  const v = exprCheck(decPow(A.v, B.v, wp), node.at, 'result');
  // The power keeps the base's precision; a literal 10 counts as exact.
  return exprStep(st, v, 'power', [ten ? { prec: EXPR_MODEL.typed(null, true, null) } : A], text, undefined, { u, d: exprPowSlope(st, node, A, B, v) });
}

// The sensitivities of y = a^b: b·y/a through the base (b·a^(b−1)), y·ln a through
// an exponent with an uncertainty ("2 ± 0.1" stands as a whole exponent).
function exprPowSlope(st, node, A, B, y) {
  if (!A.d && !B.d) return null;
  let da = null;
  if (A.d) {
    exprWide(st, A, node.a, "the base of a '^'");
    if (A.v.c !== 0n) da = decDiv(decMul(B.v, y), A.v);
    else if (decSub(B.v, decOne()).c === 0n) da = decOne();
    else if (decNumber(B.v) > 1) da = A.v;
    else exprFail('The uncertainty of a zero base cannot be carried through this power (^@).', node.at);
  }
  if (B.d && (A.v.neg || A.v.c === 0n)) exprFail('An exponent with an uncertainty needs a base above zero (^@).', node.at);
  return uncLin(st.wp, A.d, da, B.d, B.d && decMul(y, decLn(A.v, st.wp)));
}

const EXPR_MOLAR = qtyParse('mol/L');

function exprFn(st, node) {
  const row = FUNCS[node.f];
  let A = node.a.r;
  let u = [];
  let pt = null;
  const what = node.f + '(@)';
  if (row.rule === 'log' && qtySameDim(qtyOf(A.u).dim, qtyOf(EXPR_MOLAR).dim)) {
    // The logarithm of a concentration takes its value in mol/L, as pH = -log[H+] does.
    if (qtyText(A.u) !== 'mol/L') A = exprConvert(st, A, EXPR_MOLAR, node.at);
    A = Object.assign({}, A, { u: [] });
    st.molar = true;
  } else if (row.unit === 'keep') [u, pt] = [A.u, A.pt];
  else if (row.unit === 'root') {
    A = exprAbsolute(st, A, node.at);
    let f = qtyPow(A.u, 0.5);
    if (!f) {
      const d = qtyOf(A.u).dim;
      if (d.some((x) => x % 2 !== 0)) exprFail('The square root of ' + exprSay(A) + ' has no unit: the powers of its unit must be even (sqrt@).', node.at);
      A = exprConvert(st, A, qtyBase(d), node.at);
      f = qtyPow(A.u, 0.5);
    }
    u = f;
  } else if (A.u.length || A.pt) A = exprPure(st, A, node.at, 'The function ' + what.replace('@', ''));
  const text = node.f + '(' + exprSay(A) + ')';
  if (row.rule === 'antilog' && !A.prec.exact) return exprAntilog(st, node, A, false, text);
  if (row.limit && !(Math.abs(decNumber(A.v)) < row.limit)) exprFail('The result@' + EXPR_RANGE, node.at);
  const bad = row.check(A.v);
  if (bad) exprFail(bad + ' (' + node.f + '@).', node.at);
  const wp = Math.max(st.wp, EXPR_MODEL.figures(row.rule, [A.prec]) + row.extra + EXPR_SPARE);
  const v = exprCheck(row.exact(A.v, wp), node.at, 'result');
  const options = row.rule === 'log' ? Object.assign({ of: exprPretty(exprSay(node.a.r)) }, row.options) : row.options;
  let d = null;
  if (A.d) {
    const k = row.slope(A.v, v, st.wp);
    if (!k) exprFail('The uncertainty cannot be carried through ' + node.f + ' of zero (' + node.f + '@).', node.at);
    d = uncLin(st.wp, A.d, k);
    if (node.f !== 'abs') exprWide(st, A, node.a, node.f === 'exp' ? 'the argument of exp' : 'the argument of ' + node.f, node.f === 'exp' ? 1 : 0);
  }
  return exprStep(st, v, row.rule, [A], text, options, { u, pt, d });
}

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
// pass's floor at least); more than EXPR_FUNCS_MAX of them, or more than
// EXPR_STEPS_MAX operations in all, are refused before any work.
function exprWpMax(st) {
  const ops = st.nodes.filter((n) => n.k !== 'num' && n.k !== 'const' && n.k !== 'end');
  if (ops.length > EXPR_STEPS_MAX) exprFail('Too many operations@: an expression may hold ' + EXPR_STEPS_MAX + '.', ops[EXPR_STEPS_MAX].at);
  const calls = st.nodes.filter((n) => n.k === 'fn' || n.k === 'pow');
  if (calls.length > EXPR_FUNCS_MAX) exprFail('Too many functions and powers@: an expression may hold ' + EXPR_FUNCS_MAX + '.', calls[EXPR_FUNCS_MAX].at);
  return Math.min(EXPR_WP_MAX, Math.max(15 + 3 + EXPR_SPARE, Math.floor(EXPR_WP_BUDGET / Math.max(calls.length, 1))));
}

// Every node worked at working digits from the first pass's up to max, each pass
// asking the next for the digits it lacked.
function exprPasses(st, max) {
  for (let wp = exprWp(st.t, max); ;) {
    Object.assign(st, { wp, last: wp >= max, steps: [], count: null, molar: false, src: [], consts: new Map(), wide: [] });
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

// The unit an answer is given in, when no "→" names one: none when the units
// cancel; else the first symbol written (a constant's unit counts as written where
// the constant stands) that alone or to a whole power has the answer's dimension;
// else the first of the chemist's usual units that has it; else the simplest
// product of the written symbols (fewest symbols first, then as written); else SI
// base units. A temperature on its scale stays on it.
function exprChoose(st, r) {
  if (r.pt) return r.u;
  const d = qtyOf(r.u).dim;
  if (d.every((x) => x === 0)) return [];
  // A temperature scale is chosen only for a change of temperature already on it.
  const here = qtyText(r.u);
  const written = [...new Set(st.written)].filter((s) => !exprScale([{ s, p: 1 }]) || here.includes(s));
  const dims = written.map((s) => unitOf(s).dim);
  const fits = (f) => qtySameDim(qtyOf(f).dim, d);
  for (let i = 0; i < written.length; i++) {
    for (const p of EXPR_POWERS) if (dims[i].every((x, k) => x * p === d[k])) return [{ s: written[i], p }];
  }
  const usual = EXPR_USUAL.find(fits);
  if (usual) return usual;
  // Products of two, then three, of the written symbols, in the order written.
  const search = (from, left, f) => {
    if (left === 0) return fits(f) ? f : null;
    for (let i = from; i < written.length; i++) {
      for (const p of EXPR_POWERS) {
        const found = search(i + 1, left - 1, f.concat({ s: written[i], p }));
        if (found) return found;
      }
    }
    return null;
  };
  const product = search(0, 2, []) || search(0, 3, []);
  if (product) return product;
  return qtyBase(d);
}

// The answer in its unit: the one "→" names (of the answer's dimension), or the one
// exprChoose picks, converted as a last step when it differs.
function exprFinal(st, node) {
  let r = node.a.r;
  const to = node.to || exprChoose(st, r);
  if (node.to) {
    const d = qtyOf(r.u).dim;
    if (!qtySameDim(d, qtyOf(to).dim)) {
      exprFail('Cannot convert ' + exprSay(r) + ' (' + qtyDimName(d) + ') to ' + qtyText(to) + ' (' + qtyDimName(qtyOf(to).dim) + ')@.', node.at);
    }
    const scale = exprScale(to) || (qtyText(to) === 'K' ? 'K' : null);
    // Kelvins taken to a scale are a temperature on it: 0 K is -273.15 °C.
    if (scale && (r.pt || qtyText(r.u) === 'K')) return exprPoint(st, r, scale, node.at);
    if (r.pt) r = exprPoint(st, r, 'K', node.at);
  }
  return qtyText(to) === qtyText(r.u) ? r : exprConvert(st, r, to, node.at);
}

const EXPR_EVAL = {
  num: exprNum, const: exprConst, neg: exprNeg, bin: exprBin, pow: exprPow, fn: exprFn, end: exprFinal, ref: exprRef, def: exprDef,
};

const EXPR_MINUS = decNeg(decOne());

// Notes an input of a curved operation whose uncertainty is too wide for the
// straight-line approximation: relative to its value (abs: 0), or, for exp and
// 10^x (abs: the factor), u·factor, the result's own relative uncertainty.
function exprWide(st, r, node, what, abs) {
  if (!r.d || st.wide.length >= 3) return;
  const u = uncRough(r.d, st.src);
  const rel = abs ? u * abs : u / Math.abs(decNumber(r.v));
  if (!(rel > UNC_WIDE)) return;
  const name = node && node.k === 'ref' ? node.name : node && node.k === 'num' && node.unc ? node.unc.src : exprPretty(exprSay(r));
  st.wide.push({ what, name, rel });
}

// The statements of a text, parsed in order into st.nodes: each a definition
// ("mass = 12.11 ± 0.02 g") or an expression, with "→ unit" at its end if it likes;
// the last one is the answer. Returns its end node.
function exprStatements(st, text) {
  const all = st.t;
  const parts = [[]];
  for (const t of all) {
    if (t.k === 'sep') parts.push([]);
    else parts[parts.length - 1].push(t);
  }
  const whole = parts.length === 1;
  let end = null;
  for (const part of parts) {
    if (part.length === 0) continue;
    Object.assign(st, { t: part, i: 0, end: whole ? text.trimEnd().length : part[part.length - 1].end });
    let name = null;
    if (part.length > 1 && part[0].k === 'w' && part[1].k === '=') {
      name = part[0];
      exprDefinable(st, name);
      st.i = 2;
      if (!part[2]) exprFail("Expected a value after '='@, as in mass = 12.11 \u00b1 0.02 g.", part[1].at);
    }
    const root = exprSum(st);
    const arrow = st.t[st.i];
    let to = null;
    if (arrow && arrow.k === 'to') {
      st.i++;
      to = exprUnits(st, true);
    }
    exprEnd(st, null);
    end = exprNode(st, { k: 'end', a: root, to, at: arrow && to ? arrow.at : 0 });
    if (name) {
      end = exprNode(st, { k: 'def', a: end, name: name.v, at: name.at });
      st.defs.set(name.v, end);
    }
  }
  st.t = all;
  return end;
}

// A name may be defined once, and may not be a function's, a constant's or a unit's.
function exprDefinable(st, w) {
  const fn = exprHas(FUNCS, w.v.toLowerCase());
  if (!w.name || fn || constValue(w.v) !== null || unitOf(w.v) !== null || w.v === 'fl') {
    const what = fn ? 'a function' : constValue(w.v) !== null ? 'a constant' : 'a unit';
    exprFail("'" + w.v + "'@ is " + what + ': choose another name for the quantity, as in ' + w.v + '_1.', w.at);
  }
  if (st.defs.has(w.v)) exprFail("'" + w.v + "'@ is defined twice: a name stands for one measurement.", w.at);
}

// The statement a position lies in, counted from 1.
function exprStatementAt(st, at) {
  return st.seps.filter((x) => x < at).length + 1;
}

// The uncertainty record of a result r shown as `full` when its u is zero, and the
// note on curved operations with wide inputs ('' for none).
function exprUncertainty(st, r, full) {
  const rec = uncReport(r.v, r.d || new Map(), st.src, qtyText(r.u), full, st.wp);
  if (!rec) return null;
  const pct = (x) => String(Number((x * 100).toPrecision(2))) + ' %';
  const w = st.wide[0];
  // A zero with an uncertainty has no finite relative uncertainty.
  const how = (x) => (Number.isFinite(x) ? 'a relative uncertainty of ' + pct(x) + ' (above ' + UNC_WIDE * 100 + ' %)'
    : 'an uncertainty about a value of zero');
  rec.note = w ? 'First-order propagation may mislead here: ' + w.what + ', ' + exprPretty(w.name) + ', has '
    + how(w.rel) + (st.wide.length > 1 ? ', and so has another input' : '')
    + '. Over \u00b1 u the operation is curved, so the true spread may be wider or lopsided; take \u00b1 u as a rough guide.' : '';
  return rec;
}

// { answer, unit, figures, place, exact, logOf, steps, note, uncertainty, error }:
// the answer's display text (the number alone) and its unit as plain text ('' for none), its
// figures and place as dplace counts (null when exact: then in full within 15
// digits, else 15 figures, as the last step says; a logarithm's figures are its
// decimals), for a logarithm logOf { figures, of } (the figures of the number it
// was taken of, and that number; else null), the steps { text, value, unit, figures, place,
// rule, mark, cancelled }, a note on what the student may have meant ('' for none),
// the uncertainty when a source has one (else null; see exprUncertainty), and error
// null or { message, at } (0-based); '' and no steps on error. Several statements
// (separated by ';' or lines) give the last one's answer, the steps of all.
export function exprEval(text) {
  const out = {
    answer: '', unit: '', figures: null, place: null, exact: false, logOf: null, steps: [], note: '', uncertainty: null, error: null,
  };
  if (typeof text !== 'string' || text.trim() === '') return out;
  const st = { t: [], i: 0, depth: 0, nodes: [], steps: [], written: [], text, defs: new Map(), seps: [] };
  try {
    st.t = exprTokens(text, st.seps);
    const end = exprStatements(st, text);
    if (!end) return out;
    exprPasses(st, exprWpMax(st));
    const r = end.r;
    const p = r.prec;
    const full = p.exact && decFull(r.v, 15);
    // The last step says how an exact answer is shown (a constant's step keeps its own words).
    if (p.exact && r.step && r.step.rule === ruleText({ id: 'exact', n: 'result' }, 'step')) {
      r.step.rule = ruleText({ id: 'exact', n: full ? 'full' : 'cut' }, 'step');
    }
    // A zero shows the decimals its precision carries ("0.0 × 5.0" is 0.0).
    const answer = p.exact ? full || decRoundSig(r.v, 15)
      : p.kind === 'place' ? decAddRound(r.v, p.place) : r.v.c === 0n ? decAddRound(r.v, Math.max(p.place, 0)) : decRoundSig(r.v, p.fig);
    if (answer === '') exprFail('The answer would need more digits than this calculator can write.', 0);
    const notes = [];
    if (st.count) {
      notes.push(st.count.src + ' limited the answer to ' + st.count.n + ' significant figure' + (st.count.n === 1 ? '' : 's')
        + '; if it is a count or a defined number, write ' + st.count.src + '#.');
    }
    if (st.molar) notes.push('The logarithm takes the concentration\u2019s value in mol/L, as pH = \u2212log[H\u207a] does.');
    return Object.assign(out, {
      answer, unit: qtyText(r.u), figures: p.exact ? null : p.fig, place: p.exact ? null : p.place, exact: !!p.exact,
      logOf: p.log || null, steps: st.steps, note: notes.join(' '),
      uncertainty: st.src.length ? exprUncertainty(st, r, uncFull(r.v)) : null,
    });
  } catch (e) {
    out.error = e && typeof e.exprMsg === 'string' ? { message: e.exprMsg, at: e.at } : { message: 'This expression cannot be worked out.', at: 0 };
    // In a text of several statements the message names the statement.
    if (st.seps.length && e && typeof e.exprMsg === 'string') out.error.message = 'Statement ' + exprStatementAt(st, e.at) + ': ' + out.error.message;
    return out;
  }
}
