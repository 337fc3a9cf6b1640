// The rules' sentences. Calculations return rule records, an id and its numbers
// ({ id: 'add', a: 2, b: 1, n: 1 }); this catalogue turns them into the sentences
// the panes show, in one of three forms: 'pane' (the two-number calculator, with
// the rule's words in bold), 'step' (a step of the expression calculator) and
// 'brief' (the quiz's feedback).
//
// The numbers of a record: for 'add' the places (as dplace counts) of the two
// operands and the one kept, for 'mul' their significant figures and the ones
// kept, null for an exact operand in either; for 'sign' the figures or the place
// kept (kind 'fig' or 'place'); for 'antilog' the decimals of the exponent and the
// figures kept (ten: 10^x, else e^x); for 'log' the figures of the number and the
// decimals kept (ten: log, else ln); for 'power' and 'sqrt' the figures kept; for
// 'exact' what stays exact: 'result', 'full' or 'cut' (an answer in full, or to 15
// significant figures); for 'convert' the figures of the value and of a measured
// factor (null: exact) and those kept; for 'constant' its name, typed name and
// figures (null: exact).
import { numPlace, pl } from './sigfigs.js';

const RULE_EXACT = 'Exact numbers only: no measured number limits ';

function ruleFigures(n) {
  return n + ' significant figure' + (n === 1 ? '' : 's');
}

const RULES = {
  add: {
    pane: (r) => 'Addition/subtraction: keep the <b>least precise decimal place</b> (' + pl(r.a) + ' and ' + pl(r.b) + ' \u2192 ' + pl(r.n) + ').',
    step: (r) => 'Addition/subtraction: keep the least precise decimal place (' + ruleSay(r.a, numPlace) + ' and '
      + ruleSay(r.b, numPlace) + ' \u2192 ' + numPlace(r.n) + ').',
    brief: () => 'Addition/subtraction: fewest decimal places.',
  },
  mul: {
    pane: (r) => 'Multiplication/division: keep the <b>fewest significant figures</b> (' + r.a + ' and ' + r.b + ' \u2192 ' + r.n + ').',
    step: (r) => 'Multiplication/division: keep the fewest significant figures (' + ruleSay(r.a, String) + ' and '
      + ruleSay(r.b, String) + ' \u2192 ' + r.n + ').',
    brief: () => 'Multiplication/division: fewest significant figures.',
  },
  sign: {
    step: (r) => 'Sign change: the precision stays (' + (r.kind === 'fig' ? ruleFigures(r.n) : numPlace(r.n)) + ').',
  },
  antilog: {
    step: (r) => (r.ten ? 'Antilogarithm (10^x)' : 'Exponential (e^x)')
      + ': keep as many significant figures as the exponent has decimal places ('
      + (r.a > 0 ? numPlace(r.a) + ' \u2192 ' + r.n + ').' : 'it has none, so 1 is kept).'),
  },
  log: {
    step: (r) => (r.ten ? 'Logarithm' : 'Natural logarithm')
      + ': keep as many decimal places as the number has significant figures (' + r.a + ' \u2192 ' + numPlace(r.n) + ').',
  },
  power: {
    step: (r) => 'Power: keep the significant figures of the base (' + r.n + ' \u2192 ' + r.n + ').',
  },
  sqrt: {
    step: (r) => 'Square root: keep the significant figures of the number (' + r.n + ' \u2192 ' + r.n + ').',
  },
  same: {
    step: (r) => r.what + ': keep the precision of the number (' + (r.kind === 'fig' ? ruleFigures(r.n) : numPlace(r.n)) + ').',
  },
  convert: {
    step: (r) => 'Unit conversion: ' + (r.f === null ? 'an exact factor keeps the significant figures (' + r.n + ' \u2192 ' + r.n + ').'
      : 'the factor is measured to ' + ruleFigures(r.f) + ' (' + ruleSay(r.a, String) + ' and ' + r.f + ' \u2192 ' + r.n + ').'),
  },
  constant: {
    step: (r) => r.name + ', ' + r.sym + ': ' + (r.n === null ? 'exact.' : 'measured, known to ' + ruleFigures(r.n) + '.'),
  },
  // Practice's reasons ('step' form, as the expression calculator's): rounding to
  // n figures on the first dropped digit; writing in scientific notation or back,
  // the exponent e and the figures n kept; a unit conversion by its factor's text,
  // the figures (kind 'fig') or place (kind 'place') kept and whether a measured
  // factor limits them; a constant recalled to n figures.
  round: {
    step: (r) => 'Rounding to ' + ruleFigures(r.n) + ': the first dropped digit is ' + r.dropped
      + (Number(r.dropped) >= 5 ? ', 5 or more, so the last kept digit goes up by one.' : ', less than 5, so the kept digits stay as they are.'),
  },
  sci: {
    step: (r) => 'Scientific notation: one non-zero digit before the decimal point and a power of ten for the places it moved (10^'
      + r.e + '); the coefficient keeps the ' + ruleFigures(r.n) + '.',
  },
  plain: {
    step: (r) => 'Plain decimal: 10^' + r.e + ' moves the decimal point ' + Math.abs(r.e) + ' place' + (Math.abs(r.e) === 1 ? '' : 's')
      + ' to the ' + (r.e < 0 ? 'left' : 'right') + ', filling with zeros; it still shows ' + ruleFigures(r.n) + '.',
  },
  conversion: {
    step: (r) => 'Unit conversion: ' + r.factor + ' ' + (r.kind === 'place'
      ? '(a shift of the scale\'s zero, exact): the answer keeps the measured value\'s place (' + numPlace(r.n) + ').'
      : r.limit ? 'is a measured factor with ' + ruleFigures(r.n) + ', and it limits the answer to them.'
        : '(an exact factor, which never limits): the answer keeps the measured value\'s ' + ruleFigures(r.n) + '.'),
  },
  const: {
    step: (r) => r.name + ' (' + r.cid + ') = ' + r.value + ' ' + r.unit + (r.exact ? ', exact by definition' : '')
      + '; to ' + ruleFigures(r.n) + ', rounding on the first dropped digit.',
  },
  define: {
    step: (r) => 'Defined: ' + r.name + ' stands for this value wherever it is used' + (r.one ? ', one measurement with one uncertainty.' : '.'),
  },
  exact: {
    step: (r) => RULE_EXACT + (r.n === 'result' ? 'this result, so it stays exact.'
      : 'the answer, so it is exact, shown ' + (r.n === 'full' ? 'in full.' : 'to 15 significant figures.')),
  },
};

// An operand's precision in a rule's sentence: 'exact' for null.
function ruleSay(x, words) {
  return x === null ? 'exact' : words(x);
}

// The sentence of the rule record r in the given form.
export function ruleText(r, form) {
  return RULES[r.id][form](r);
}
