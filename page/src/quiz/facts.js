// The facts q3 asks for, worked from the units' and constants' records: each fact
// as [prompt, answer], the answer a value and its unit ("96 485 C/mol").
import { constValue, unitConvert } from '../calc/units.js';
import { FACTS } from '../data/quiz.js';
import { decDigits, decOf, decSigDigits } from '../core/decimal.js';
import { parseNum } from '../core/notation.js';

const FACT_SUP = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';

// A whole number in superscript characters, its minus sign as U+207B.
function factSup(n) {
  return String(n).replace('-', '\u207b').replace(/\d/g, (d) => FACT_SUP[d]);
}

// A unit expression with its powers raised: "mol^-1" gives "mol⁻¹".
function factUnit(u) {
  return u.replace(/\^(-?\d+)/g, (m, n) => factSup(n));
}

// The exact value x (not zero) as a fact shows it: to n significant figures, or in
// full when n is null; a power of ten alone as "10⁻¹⁰"; from 10^6 up and below
// 10^-3 in scientific form ("6.022 × 10²³"); else plain, a whole part of five digits
// or more grouped in threes ("96 485").
function factText(x, n) {
  let k;
  let e;
  if (n === null) {
    const g = decDigits(x, 40);
    k = g.d.replace(/0+$/, '');
    e = g.e;
    if (k === '1' && (e >= 6 || e < -3)) return '10' + factSup(e);
  } else ({ k, e } = decSigDigits(x, n));
  if (e >= 6 || e < -3) return k[0] + (k.length > 1 ? '.' + k.slice(1) : '') + ' \u00d7 10' + factSup(e);
  const whole = e < 0 ? '0' : k.slice(0, e + 1).padEnd(e + 1, '0');
  const frac = e < 0 ? '0'.repeat(-e - 1) + k : k.slice(e + 1);
  return (whole.length >= 5 ? whole.replace(/\B(?=(\d{3})+$)/g, ' ') : whole) + (frac ? '.' + frac : '');
}

// One fact's answer: a value with a unit converted exactly ("1 atm" in "kPa"), or a
// constant to the figures given, with its unit.
function factAnswer(row) {
  if (typeof row[2] === 'number') {
    const c = constValue(row[1]);
    return factText(c.v, row[2]) + ' ' + factUnit(c.rec.unit);
  }
  const at = row[1].indexOf(' ');
  const x = unitConvert(decOf(parseNum(row[1].slice(0, at))), row[1].slice(at + 1), row[2]);
  return factText(x, null) + ' ' + row[2];
}

// The facts as [prompt, answer], worked out when first asked for (not at start-up).
let FACTS_T = null;

export function quizFacts() {
  if (!FACTS_T) FACTS_T = FACTS.map((row) => [row[0], factAnswer(row)]);
  return FACTS_T;
}
