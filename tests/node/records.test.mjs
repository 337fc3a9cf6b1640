// The constants' and units' records that calculations read: every constant once,
// with its typed name, exact value and uncertainty; every unit's exact size,
// dimension and prefixes, read one way only; exact conversions between them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as PAGE from './page.mjs';
import { DATA } from './load.mjs';

const { CONSTANTS, UNIT_ROWS, PREFIXES, unitOf, unitConvert, constValue, decRaw, decOf, parseNum, decSub } = PAGE;
const X = (text) => decOf(parseNum(text));
const same = (a, b) => decSub(a, b).c === 0n;

test('constants: one record per row of the table, typed names unique, values and uncertainties readable', () => {
  assert.equal(CONSTANTS.length, DATA.CONST.length);
  const ids = CONSTANTS.map((c) => c.id);
  assert.equal(new Set(ids).size, ids.length);
  assert.deepEqual(ids, ['N_A', 'R', 'k_B', 'e', 'F', 'h', 'c', 'm_e', 'm_p', 'm_n', 'm_u', 'a_0', 'R_inf', 'eps_0',
    'K_w', 'g_n', 'V_m', 'c_w']);
  for (const c of CONSTANTS) {
    assert.ok(parseNum(c.plain), `${c.id}: ${c.plain}`);
    assert.equal(c.u === null, c.exact || DATA.UNC[c.name] === '\u2014', c.id);
    if (c.u !== null) assert.ok(parseNum(c.u), `${c.id} u ${c.u}`);
    assert.match(c.unit, /^[A-Za-z°^\-0-9·/() ]*$/, c.id);
  }
});

// [typed name, exact value, figures known (null: exact)]
const VALUES = [
  ['N_A', '6.02214076e+23', null],
  ['R', '8.31446261815324', null],
  ['F', '96485.3321233100184', null],
  ['k_B', '1.380649e-23', null],
  ['m_u', '1.6605390666e-27', 12],
  ['m_e', '9.1093837015e-31', 11],
  ['K_w', '1e-14', 2],
  ['V_m', '22.414', 5],
  ['c_w', '4.184', 4],
];

test('constants: exact values, the cut ones as the products that define them, measured figures', () => {
  for (const [id, value, figures] of VALUES) {
    const c = constValue(id);
    assert.equal(decRaw(c.v), value, id);
    assert.equal(c.figures, figures, id);
  }
  // The table's cut values are the first digits of the exact products.
  for (const c of CONSTANTS.filter((r) => r.product)) {
    const digits = decRaw(constValue(c.id).v).replace('.', '');
    assert.ok(digits.startsWith(c.plain.replace('.', '')), `${c.id}: ${c.plain} against ${digits}`);
  }
  assert.equal(constValue('pi'), null);
});

test('units: every symbol reads one way; a prefix never splits a whole symbol', () => {
  const symbols = UNIT_ROWS.map((r) => r[0]);
  assert.equal(new Set(symbols).size, symbols.length);
  // Every prefix with every unit that takes prefixes: none spells another unit.
  const clashes = [];
  for (const p of Object.keys(PREFIXES)) {
    for (const r of UNIT_ROWS.filter((row) => row[3])) if (symbols.includes(p + r[0])) clashes.push(p + r[0]);
  }
  assert.deepEqual(clashes, []);
  // [symbol, size in SI coherent units, or null when it names no unit]
  const cases = [
    ['min', '60'], ['cd', null], ['Pa', '1'], ['ft', '0.3048'], ['mmHg', '133.322387415'], ['h', '3600'],
    ['u', '1.6605390666e-27'], ['uL', null], ['\u00b5L', '1e-9'], ['\u03bcL', '1e-9'], ['mL', '0.000001'],
    ['kDa', '1.6605390666e-24'], ['dam', '10'], ['mM', '1'], ['MPa', '1000000'], ['kcal', '4184'],
    ['mi', '1609.344'], ['lb', '0.45359237'], ['oz', '0.028349523125'], ['gal', '0.003785411784'],
    ['fl oz', '0.0000295735295625'], ['cm\u00b3', '0.000001'], ['m\u207b\u00b9', '1'], ['L\u00b7atm', '101.325'],
    ['kmin', null], ['Min', null], ['eV', '1.602176634e-19'], ['kWh', '3600000'], ['\u00c5', '1e-10'],
  ];
  for (const [symbol, size] of cases) {
    const u = unitOf(symbol);
    assert.equal(u && decRaw(u.v), size, symbol);
  }
  assert.ok(same(unitOf('torr').v, PAGE.decDiv(X('101325'), X('760'))), 'the torr is 1/760 atm');
  assert.ok(same(unitOf('psi').v, PAGE.decDiv(X('4.4482216152605'), X('0.00064516'))), 'the psi is a pound-force per square inch');
  assert.equal(unitOf('u').figures, 12, 'the atomic mass unit is measured');
  assert.deepEqual(unitOf('psi').dim, [-1, 1, -2, 0, 0, 0, 0]);
  assert.deepEqual(unitOf('M').dim, [-3, 0, 0, 0, 0, 1, 0]);
});

test('units: every unit of the converter reads, one dimension per quantity, sizes as its factors', () => {
  for (const [q, { base, u }] of Object.entries(DATA.UNITS)) {
    const dim = unitOf(base).dim.join();
    for (const [symbol, factor] of Object.entries(u)) {
      const r = unitOf(symbol);
      assert.ok(r, `${q}: ${symbol}`);
      assert.equal(r.dim.join(), dim, `${q}: ${symbol}`);
      const size = PAGE.decNumber(PAGE.decDiv(r.v, unitOf(base).v));
      // The psi's factor is cut to 13 figures; every other one is its exact size's double.
      assert.ok(Math.abs(size / factor - 1) < (symbol === 'psi' ? 1e-13 : 1e-15), `${q}: ${symbol} ${size} against ${factor}`);
    }
  }
});

test('temperatures convert exactly through their offsets', () => {
  const cases = [
    ['0', '\u00b0C', 'K', '273.15'], ['32', '\u00b0F', '\u00b0C', '0'], ['-40', '\u00b0C', '\u00b0F', '-40'],
    ['0', 'K', '\u00b0F', '-459.67'], ['100', '\u00b0C', '\u00b0F', '212'], ['25.0', '\u00b0C', 'K', '298.15'],
  ];
  for (const [x, from, to, want] of cases) assert.equal(decRaw(unitConvert(X(x), from, to)), want, `${x} ${from} → ${to}`);
});
