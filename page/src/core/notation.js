// Reading typed numbers as written: the accepted notations (grouped digits,
// "× 10^n", superscripts, typographic minus signs) taken apart into a record
// of sign, digits, point and exponent. Nothing here throws: unreadable text gives null.

// White space accepted around and inside a typed number.
const NUM_WS = new Set(['\t', '\n', '\v', '\f', '\r', ' ', '\u00a0', '\u1680',
  '\u2000', '\u2001', '\u2002', '\u2003', '\u2004', '\u2005', '\u2006', '\u2007',
  '\u2008', '\u2009', '\u200a', '\u2028', '\u2029', '\u202f', '\u205f', '\u3000',
  '\ufeff']);

const NUM_WS_ALL = /[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;

// Superscript minus and digits, read as their plain forms.
export const NUM_SUP = {
  '\u207b': '-', '\u2070': '0', '\u00b9': '1', '\u00b2': '2', '\u00b3': '3',
  '\u2074': '4', '\u2075': '5', '\u2076': '6', '\u2077': '7', '\u2078': '8', '\u2079': '9',
};

const NUM_SUP_ALL = /[\u207b\u2070\u00b9\u00b2\u00b3\u2074-\u2079]/g;

// A thousands comma: followed by exactly three digits and then a non-digit or the end.
const NUM_THOUSANDS = /,(?=[0-9]{3}(?![0-9]))/g;

const NUM_NOT_PLAIN = /[^0-9.eE+-]/;

// Sign, integer digits, optional point with fraction digits, optional exponent. The
// fraction group only follows a point, so a failing match backtracks in linear time.
const NUM_FORM = /^([+-]?)([0-9]*)(?:(\.)([0-9]*))?(?:[eE]([+-]?[0-9]+))?$/;

// Number of '0' characters at the end of a digit string.
export function numZerosAtEnd(s) {
  let i = s.length;
  while (i > 0 && s[i - 1] === '0') i--;
  return s.length - i;
}

function numTrim(s) {
  let a = 0;
  let b = s.length;
  while (a < b && NUM_WS.has(s[a])) a++;
  while (b > a && NUM_WS.has(s[b - 1])) b--;
  return s.slice(a, b);
}

// A typed text taken apart as written: { sign, int, dot, frac, exp, raw }, or null
// when the text is not a number in an accepted notation.
export function parseNum(text) {
  if (typeof text !== 'string') return null;
  let s = numTrim(text);
  // A text of plain number characters only is already normalised.
  if (NUM_NOT_PLAIN.test(s)) {
    s = s.replace(NUM_SUP_ALL, (c) => NUM_SUP[c]);
    s = s.replace(NUM_THOUSANDS, '');
    s = s.replace(NUM_WS_ALL, '');
    s = s.replace(/\u00d710\^?/, 'e');
    s = s.replace(/[xX]10\^?/, 'e');
    s = s.replace(/\u00b710\^?/, 'e');
    s = s.replace(/[\u2212\u2013]/g, '-');
  }
  const m = NUM_FORM.exec(s);
  const frac = m ? m[4] || '' : '';
  if (!m || (m[2] === '' && frac === '')) return null;
  let exp = null;
  if (m[5] !== undefined) {
    exp = Number(m[5]);
    // An exponent with more digits than a double can hold (beyond about 1.8e308)
    // has no value to keep: such a text is treated as unreadable.
    if (!Number.isFinite(exp)) return null;
  }
  return { sign: m[1], int: m[2], dot: m[3] === '.', frac, exp, raw: s };
}

// The double nearest to the written number (correctly rounded; overflow gives
// infinity, underflow a zero of the same sign).
export function val(p) {
  const man = (p.sign === '-' ? '-' : '') + (p.int || '0') + '.' + (p.frac || '0');
  if (!numHasExp(p)) return Number(man);
  // The exponent as plain integer digits (BigInt writes 1e21 as 1 and 21 zeros).
  return Number(man + 'e' + BigInt(p.exp));
}

// True when the written number has an exponent.
export function numHasExp(p) {
  return p.exp !== null && p.exp !== undefined;
}

// The written exponent as an exact BigInt (0 when none): read from the normalised
// text, so an exponent too long for a double keeps every digit.
export function numWrittenExp(p) {
  const m = /[eE]([+-]?[0-9]+)$/.exec(p.raw);
  return m ? BigInt(m[1]) : 0n;
}
