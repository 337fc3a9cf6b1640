// The expression calculator with units and constants: how units are read (prefix
// traps, powers, brackets, the refused forms), each dimension rule, temperatures,
// the answer's unit, constants by name, the notes, and errors with positions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as PAGE from './page.mjs';

const { exprEval } = PAGE;
const sup = (m, e) => `${m} \u00d7 10<sup>${e}</sup>`;

// Rows of [typed, answer, unit]; an answer of null expects the error message instead.
function rows(cases) {
  for (const [typed, answer, unit] of cases) {
    const r = exprEval(typed);
    if (answer === null) assert.equal(r.error && r.error.message, unit, typed);
    else assert.deepEqual([r.error, r.answer, r.unit], [null, answer, unit], typed);
  }
}

test('the worked examples of chemistry problems', () => rows([
  ['2.0 mol \u00d7 18.02 g/mol', '36', 'g'],
  ['25.0 mL \u00d7 0.100 mol/L', '0.00250', 'mol'],
  ['12.0 g / (18.02 g/mol)', '0.666', 'mol'],
  ['12.0 g / 18.02 g/mol', '0.666', 'mol'],
  ['1.00 atm \u00d7 22.4 L / (R \u00d7 273 K)', '1.00', 'mol'],
  ['h \u00d7 c / (500. nm)', sup('3.97', -19), 'J'],
  ['1.0 m + 25 cm', '1.3', 'm'],
  ['25.0 \u00b0C \u2192 K', '298.2', 'K'],
  ['4.184 J/(g\u00b7\u00b0C) \u00d7 50.0 g \u00d7 (35.2 \u00b0C \u2212 22.1 \u00b0C)', sup('2.74', 3), 'J'],
  ['\u2212log(2.0e-3 M)', '2.70', ''],
  ['25.0 mL \u00d7 0.100 mol/L \u2192 mmol', '2.50', 'mmol'],
  ['0.0821 L\u00b7atm/(mol\u00b7K) \u00d7 298 K / (1.00 atm)', '24.5', 'L/mol'],
  ['F \u00d7 2.00 mol', sup('1.93', 5), 'C'],
]));

test('reading units: symbols, prefixes, powers, joins and brackets', () => rows([
  ['25.0 mL', '25.0', 'mL'],
  ['0.100 M', '0.100', 'M'],
  ['8.314 J/(mol\u00b7K)', '8.314', 'J/(mol\u00b7K)'],
  ['8.314 J mol\u207b\u00b9 K\u207b\u00b9', '8.314', 'J/(mol\u00b7K)'],
  ['8.314 J/(mol K)', '8.314', 'J/(mol\u00b7K)'],
  ['9.81 m/s^2', '9.81', 'm/s\u00b2'],
  ['9.81 m/s\u00b2', '9.81', 'm/s\u00b2'],
  ['9.81 m s^-2', '9.81', 'm/s\u00b2'],
  ['2.0 m * s', '2.0', 'm\u00b7s'],
  ['3.0 min', '3.0', 'min'], // the minute, not a milli-inch
  ['2.5 Pa', '2.5', 'Pa'],
  ['2.5 ft', '2.5', 'ft'],
  ['760 mmHg \u2192 atm', '1.0', 'atm'],
  ['5.0 \u00b5L + 5.0 \u03bcL', '10.0', '\u00b5L'], // micro as µ or μ
  ['2.0 u \u2192 g', sup('3.3', -24), 'g'], // u alone is the atomic mass unit
  ['1.0 kDa \u2192 g', sup('1.7', -21), 'g'],
  ['1.5 fl oz \u2192 mL', '44', 'mL'],
  ['2.0 h', '2.0', 'h'], // the hour right after a number
  ['1.0 in \u2192 cm', '2.5', 'cm'],
  ['3.00 kcal \u2192 kJ', '12.6', 'kJ'],
  ['1.00 eV \u2192 J', sup('1.60', -19), 'J'],
  ['1.0 L\u00b7atm \u2192 J', sup('1.0', 2), 'J'],
  ['2.997 924 58 \u00d7 10^8 m/s', '299792458', 'm/s'], // digits grouped as the constants table shows them
  ['96 485 C/mol', '96485', 'C/mol'],
  ['2 cd', null, 'Unknown word at position 3: the functions are log, ln, sqrt, exp and abs.'],
  ['3.0 uL', null, 'Unknown word at position 5: the functions are log, ln, sqrt, exp and abs.'],
  ['8.314 J/mol\u00b7K', null, 'Ambiguous unit at position 8: write the symbols after \u2018/\u2019 in brackets, as in J/(mol\u00b7K).'],
  ['2.0 m/s/s', null, 'Ambiguous unit at position 6: write the symbols after \u2018/\u2019 in brackets, as in m/(s\u00b7s).'],
  ['2.0 J/(mol\u00b7K)\u00b7s', null, 'Ambiguous unit at position 6: write the symbols after \u2018/\u2019 in brackets, as in J\u00b7s/(mol\u00b7K).'],
  ['2 R', null, "'R' at position 3 is a constant, not a unit: multiply by it, as in 2 \u00d7 R."],
  ['2.0 e', null, "'e' at position 5 is a constant, not a unit: multiply by it, as in 2 \u00d7 e."],
  ['mol', null, "The unit 'mol' at position 1 needs a number before it, as in 1 mol."],
  ['3\u00b2', null, "Unexpected '\u00b2' at position 2: write powers with ^, as in 3^2."],
]));

test('dimensions: sums convert to the first unit, products combine and cancel, powers and roots', () => rows([
  ['2.0 km + 300 m', '2.3', 'km'],
  ['2 min + 30 s', '3', 'min'],
  ['1.00 km - 1 m', '1.00', 'km'],
  ['2.0 m + 3.0 s', null, 'Cannot add 2.0 m (a length) and 3.0 s (a time) at position 7.'],
  ['2.0 g - 1.0 mL', null, 'Cannot subtract 1.0 mL (a volume) from 2.0 g (a mass) at position 7.'],
  ['2.0 m \u00b7 3.0 m', '6.0', 'm\u00b2'],
  ['(2.0 m)^3', '8.0', 'm\u00b3'],
  ['1 / (20.0 min)', '0.05', 'min\u207b\u00b9'],
  ['(4.0 m^2)^0.5#', '2.0', 'm'],
  ['sqrt(9.0 m^2)', '3.0', 'm'],
  ['sqrt(2.0 m)', null, 'The square root of 2.0 m has no unit: the powers of its unit must be even (sqrt at position 1).'],
  ['(2.0 m)^0.5#', null, 'The unit of 2.0 m cannot be raised to this power: its powers would not be whole (^ at position 8).'],
  ['2.0 m / 4.0 cm', '50.', ''],
  ['ln(2.0 m / 4.0 cm)', '3.91', ''],
  ['10^(2.0 m)', null, 'An exponent needs a pure number: 2.0 m is a length at position 3.'],
  ['exp(1.0 s)', null, 'The function exp() needs a pure number: 1.0 s is a time at position 1.'],
  ['log(2.0 g)', null, 'The function log() needs a pure number: 2.0 g is a mass at position 1.'],
  ['ln(2.0 mmol/L)', '-6.21', ''],
  ['abs(-2.0 m)', '2.0', 'm'],
  ['36 g \u2192 mol', null, 'Cannot convert 36 g (a mass) to mol (an amount of substance) at position 6.'],
]));

test('temperatures: points on their scale, differences, kelvins inside products', () => rows([
  ['25.0 \u00b0C \u2192 \u00b0F', '77.0', '\u00b0F'],
  ['77.0 \u00b0F \u2192 \u00b0C', '25.0', '\u00b0C'],
  ['300. K \u2192 \u00b0C', '27', '\u00b0C'],
  ['35.2 \u00b0C - 22.1 \u00b0C', '13.1', '\u00b0C'], // a change of temperature
  ['25 \u00b0C + 10 K', sup('4', 1), '\u00b0C'], // "10" is known to the tens
  ['25 \u00b0C \u00d7 2', sup('6', 2), 'K'], // converted to kelvins first
  ['25 \u00b0C + 10 \u00b0C', null, 'Cannot add two temperatures, 25 \u00b0C and 10 \u00b0C at position 7: subtract them for a change of temperature.'],
  ['-300 \u00b0C', null, '-300 \u00b0C at position 1 is below absolute zero (0 K = \u2212273.15 \u00b0C = \u2212459.67 \u00b0F).'],
  ['c_w \u00d7 10.0 g \u00d7 5.0 K', sup('2.1', 2), 'J'],
]));

test('the answer\u2019s unit: none when cancelled, a written symbol, a usual one, a product of written ones', () => rows([
  ['1.00 mol \u00d7 N_A', sup('6.02', 23), ''],
  ['12.5 g / 2.0 mL', '6.3', 'g/mL'],
  ['1.00 atm \u00d7 22.4 L', sup('2.27', 3), 'J'],
  ['9.81 m/s^2 \u00d7 2.0 kg', '20.', 'N'],
  ['100. km / 2.0 h', '50.', 'km/h'],
  ['8.314 J/(mol\u00b7K) \u00d7 298 K', sup('2.48', 3), 'J/mol'],
  ['3.0 kg \u00d7 g_n', '29', 'N'],
  ['h', sup('6.62607015', -34), 'J\u00b7s'],
]));

test('constants: exact ones exact, measured ones with their figures, each a step', () => {
  const R = exprEval('R');
  assert.equal(R.exact, true);
  assert.deepEqual([R.answer, R.unit, R.steps[0].text, R.steps[0].value, R.steps[0].unit],
    ['8.31446261815324', 'J/(mol\u00b7K)', 'R', '8.31446261815324', 'J/(mol\u00b7K)']);
  const me = exprEval('m_e \u00d7 2#');
  assert.equal(me.figures, 11);
  assert.equal(me.steps[0].rule, 'Electron mass, m_e: measured, known to 11 significant figures.');
  assert.equal(exprEval('k_B').steps[0].rule, 'Boltzmann constant, k_B: exact.');
  for (const name of ['N_A', 'R', 'k_B', 'e', 'F', 'h', 'c', 'm_e', 'm_p', 'm_n', 'm_u', 'a_0', 'R_inf', 'eps_0', 'K_w', 'g_n', 'V_m', 'c_w']) {
    assert.equal(exprEval(name).error, null, name);
  }
});

test('notes: a count that limits a product, a logarithm of a concentration', () => {
  const count = exprEval('2 \u00d7 1.008 + 16.00');
  assert.equal(count.answer, '18');
  assert.equal(count.note, '2 limited the answer to 1 significant figure; if it is a count or a defined number, write 2#.');
  assert.equal(exprEval('2# \u00d7 1.008 + 16.00').note, '');
  // Against an exact number a whole number limits nothing.
  assert.equal(exprEval('R \u00d7 273 K').note, '');
  assert.equal(exprEval('\u2212log(2.0e-3 M)').note,
    'The logarithm takes the concentration\u2019s value in mol/L, as pH = \u2212log[H\u207a] does.');
});

test('steps: units on each value, the cancelled symbols named', () => {
  const r = exprEval('2.0 mol \u00d7 18.02 g/mol');
  assert.deepEqual(r.steps.map((s) => [s.text, s.value, s.unit, s.cancelled]),
    [['2.0 mol \u00d7 18.02 g/mol', '36.04', 'g', ['mol']]]);
  const sum = exprEval('1.0 m + 25 cm');
  assert.deepEqual(sum.steps.map((s) => [s.text, s.value, s.unit]),
    [['25 cm \u2192 m', '0.25', 'm'], ['1.0 m + 0.25 m', '1.25', 'm']]);
  assert.equal(sum.steps[0].rule, 'Unit conversion: an exact factor keeps the significant figures (2 \u2192 2).');
  const k = exprEval('25.0 \u00b0C \u2192 K');
  assert.deepEqual(k.steps.map((s) => [s.text, s.value, s.unit]), [['25.0 \u00b0C + 273.15', '298.15', 'K']]);
});
