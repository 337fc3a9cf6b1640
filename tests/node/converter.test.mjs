// The converter's number display, the temperature formulas and the data tables,
// loaded without a browser. Expected texts spell every non-ASCII character as an
// escape, so a look-alike typed into the data (a hyphen for a minus sign, a Greek
// mu for the micro sign) cannot pass by looking right.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPieces } from './load.mjs';
import { sup } from './texts.mjs';

const { fmt, tconv, CONST, CONV, UNITS } = loadPieces(
  ['data', 'converter'], ['fmt', 'tconv', 'CONST', 'CONV', 'UNITS']);

// The neighbouring doubles of a positive finite x.
function nextDown(x) {
  const f = new Float64Array([x]);
  new BigInt64Array(f.buffer)[0] -= 1n;
  return f[0];
}
function nextUp(x) {
  const f = new Float64Array([x]);
  new BigInt64Array(f.buffer)[0] += 1n;
  return f[0];
}

test('fmt: plain and exponential forms and the edges between them', () => {
  const cases = [
    [0, '0'],
    [-0, '0'],
    [1000, '1000'],
    [-2500, '-2500'],
    [1, '1'],
    [133.32236842105263, '133.3223684'],
    [0.1 + 0.2, '0.3'],
    [123456.789012, '123456.789'],
    [0.00123456789012, '0.00123456789'],
    [999.99999996, '1000'],
    // the two thresholds, exactly and one double either side
    [1e6, '1.000000' + sup(6)],
    [-1e6, '-1.000000' + sup(6)],
    [nextDown(1e6), '1000000'],
    [999999.99996, '1000000'],
    [999999.9999, '999999.9999'],
    [0.001, '0.001'],
    [-0.001, '-0.001'],
    [nextUp(0.001), '0.001'],
    [nextDown(0.001), '1.000000' + sup(-3)],
    [0.0005, '5.000000' + sup(-4)],
    [-0.0005, '-5.000000' + sup(-4)],
    // seven digits from the exact double, ties to the larger magnitude
    [1000000.5, '1.000001' + sup(6)],
    [-1000000.5, '-1.000001' + sup(6)],
    [6.02214076e23, '6.022141' + sup(23)],
    [1 / 6.02214076e23, '1.660539' + sup(-24)],
    [1e-6, '1.000000' + sup(-6)],
    [1e21, '1.000000' + sup(21)],
    [1.5e-300, '1.500000' + sup(-300)],
    [-1.7976931348623157e308, '-1.797693' + sup(308)],
  ];
  for (const [x, want] of cases) assert.equal(fmt(x), want, `fmt(${x})`);
});

test('tconv: the formulas through the kelvin', () => {
  // [value, from, to, exact double expected]
  const exact = [
    [0, '\u00b0C', 'K', 273.15],
    [100, '\u00b0C', '\u00b0F', 212],
    [-40, '\u00b0C', '\u00b0F', -40],
    [-40, '\u00b0F', '\u00b0C', -40],
    [212, '\u00b0F', '\u00b0C', 100],
    [1, '\u00b0C', '\u00b0C', 1],
    [300, 'K', 'K', 300],
    [-273.15, '\u00b0C', 'K', 0],
    [-459.67, '\u00b0F', 'K', 0],
    [1, 'K', '\u00b0C', -272.15],
  ];
  for (const [v, f, t, want] of exact) assert.equal(tconv(v, f, t), want, `tconv(${v}, ${f}, ${t})`);
  // as displayed
  assert.equal(fmt(tconv(37, '\u00b0C', '\u00b0F')), '98.6');
  assert.equal(fmt(tconv(0, 'K', '\u00b0F')), '-459.67');
  // the same unit still goes through the kelvin, so the round trip's rounding stays
  assert.equal(tconv(1, '\u00b0F', '\u00b0F'), 0.9999999999999893);
  assert.equal(tconv(0, '\u00b0F', '\u00b0F'), 1.0658141036401503e-14);
});

test('tconv: the test for absolute zero sees below-zero kelvin values', () => {
  const below = [[-300, '\u00b0C'], [-459.68, '\u00b0F'], [-0.0001, 'K'], [-273.16, '\u00b0C'], [-Infinity, '\u00b0C']];
  for (const [v, f] of below) assert.ok(tconv(v, f, 'K') < 0, `${v} ${f}`);
  const notBelow = [[-273.15, '\u00b0C'], [-459.67, '\u00b0F'], [0, 'K'], [-0, 'K']];
  for (const [v, f] of notBelow) assert.ok(!(tconv(v, f, 'K') < 0), `${v} ${f}`);
});

test('CONST: eighteen constants with their exact texts and flags', () => {
  const X = '\u00d7';
  const M = '\u2212';
  const want = [
    ['Avogadro constant', 'N<sub>A</sub>', `6.022 140 76 ${X} 10<sup>23</sup>`, 'mol\u207b\u00b9', true, `6.022 ${X} 10\u00b2\u00b3 mol\u207b\u00b9`],
    ['Gas constant', 'R', '8.314 462 618\u2026 ', 'J mol\u207b\u00b9 K\u207b\u00b9', true,
      '8.314 J/(mol\u00b7K) = 0.082 06 L\u00b7atm/(mol\u00b7K) = 62.36 L\u00b7torr/(mol\u00b7K) = 8.314 L\u00b7kPa/(mol\u00b7K)'],
    ['Boltzmann constant', 'k<sub>B</sub>', `1.380 649 ${X} 10<sup>${M}23</sup>`, 'J K\u207b\u00b9', true, 'R = N<sub>A</sub>k<sub>B</sub>'],
    ['Elementary charge', 'e', `1.602 176 634 ${X} 10<sup>${M}19</sup>`, 'C', true, ''],
    ['Faraday constant', 'F', '96 485.332 12\u2026', 'C mol\u207b\u00b9', true, 'F = N<sub>A</sub>e \u2248 96 485 C/mol'],
    ['Planck constant', 'h', `6.626 070 15 ${X} 10<sup>${M}34</sup>`, 'J s', true, ''],
    ['Speed of light in vacuum', 'c', `2.997 924 58 ${X} 10<sup>8</sup>`, 'm s\u207b\u00b9', true, `\u2248 3.00 ${X} 10\u2078 m/s`],
    ['Electron mass', 'm<sub>e</sub>', `9.109 383 7015 ${X} 10<sup>${M}31</sup>`, 'kg', false, ''],
    ['Proton mass', 'm<sub>p</sub>', `1.672 621 923 69 ${X} 10<sup>${M}27</sup>`, 'kg', false, '1.007 276 u'],
    ['Neutron mass', 'm<sub>n</sub>', `1.674 927 498 04 ${X} 10<sup>${M}27</sup>`, 'kg', false, '1.008 665 u'],
    ['Atomic mass constant (dalton)', 'u (Da)', `1.660 539 066 60 ${X} 10<sup>${M}27</sup>`, 'kg', false, '1/12 of the mass of a \u00b9\u00b2C atom'],
    ['Bohr radius', 'a<sub>0</sub>', `5.291 772 109 03 ${X} 10<sup>${M}11</sup>`, 'm', false, '52.9 pm'],
    ['Rydberg constant', 'R<sub>\u221e</sub>', `1.097 373 156 8160 ${X} 10<sup>7</sup>`, 'm\u207b\u00b9', false,
      `R<sub>H</sub> energy = 2.179 872 ${X} 10\u207b\u00b9\u2078 J = 13.6 eV`],
    ['Vacuum permittivity', '\u03b5<sub>0</sub>', `8.854 187 8128 ${X} 10<sup>${M}12</sup>`, 'F m\u207b\u00b9', false, ''],
    ['Ion product of water (25 \u00b0C)', 'K<sub>w</sub>', `1.0 ${X} 10<sup>${M}14</sup>`, '\u2014', false, 'pK<sub>w</sub> = 14.00 at 25 \u00b0C'],
    ['Standard acceleration of gravity', 'g<sub>n</sub>', '9.806 65', 'm s\u207b\u00b2', true, 'conventional value'],
    ['Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)', 'V<sub>m</sub>', '22.414', 'L mol\u207b\u00b9', false,
      '22.711 L/mol at 0 \u00b0C and 1 bar (IUPAC STP); 24.790 L/mol at 25 \u00b0C and 1 bar (SATP)'],
    ['Specific heat of liquid water', 'c', '4.184', 'J g\u207b\u00b9 \u00b0C\u207b\u00b9', false,
      'conventional value (1 cal = 4.184 J exactly); measured 4.18 at 25 \u00b0C'],
  ];
  assert.deepEqual(CONST, want);
  // the flags are true booleans, set for rows 1 to 7 and 16 only
  assert.deepEqual(CONST.map((c, i) => (c[4] === true ? i + 1 : c[4] === false ? 0 : NaN)).filter(Boolean),
    [1, 2, 3, 4, 5, 6, 7, 16]);
});

test('CONV: fifteen pairs, every text starting "= "', () => {
  const want = [
    ['1 atm', '= 101 325 Pa = 101.325 kPa = 760 torr = 1.01325 bar (all exact) \u2248 760 mmHg'],
    ['1 bar', '= 10\u2075 Pa = 100 kPa'],
    ['1 L', '= 1 dm\u00b3 = 1000 mL = 1000 cm\u00b3'],
    ['1 mL', '= 1 cm\u00b3'],
    ['1 m\u00b3', '= 1000 L'],
    ['1 cal', '= 4.184 J (exact, thermochemical calorie)'],
    ['1 Cal (food)', '= 1 kcal = 4184 J'],
    ['1 eV', '= 1.602 176 634 \u00d7 10\u207b\u00b9\u2079 J'],
    ['1 L\u00b7atm', '= 101.325 J'],
    ['1 \u00c5', '= 10\u207b\u00b9\u2070 m = 100 pm = 0.1 nm'],
    ['1 in', '= 2.54 cm (exact)'],
    ['1 lb', '= 453.592 37 g (exact)'],
    ['T (K)', '= t (\u00b0C) + 273.15'],
    ['t (\u00b0F)', '= 1.8 t (\u00b0C) + 32'],
    ['1 mol', '= 6.022 140 76 \u00d7 10\u00b2\u00b3 particles'],
  ];
  assert.deepEqual(CONV, want);
});

test('UNITS: six quantities, unit keys in list order, factors as doubles', () => {
  const want = {
    length: ['m', [['km', 1e3], ['m', 1], ['cm', 1e-2], ['mm', 1e-3], ['\u00b5m', 1e-6], ['nm', 1e-9],
      ['pm', 1e-12], ['\u00c5', 1e-10], ['in', 0.0254], ['ft', 0.3048], ['mi', 1609.344]]],
    mass: ['g', [['kg', 1e3], ['g', 1], ['mg', 1e-3], ['\u00b5g', 1e-6], ['t', 1e6], ['lb', 453.59237],
      ['oz', 28.349523125], ['u', 1.66053906660e-24]]],
    volume: ['L', [['m\u00b3', 1e3], ['L', 1], ['dL', 0.1], ['mL', 1e-3], ['cm\u00b3', 1e-3], ['\u00b5L', 1e-6],
      ['dm\u00b3', 1], ['gal', 3.785411784], ['qt', 0.946352946], ['fl oz', 0.0295735295625]]],
    pressure: ['Pa', [['Pa', 1], ['kPa', 1e3], ['MPa', 1e6], ['bar', 1e5], ['atm', 101325],
      ['torr', 101325 / 760], ['mmHg', 133.322387415], ['psi', 6894.757293168]]],
    energy: ['J', [['J', 1], ['kJ', 1e3], ['cal', 4.184], ['kcal', 4184], ['eV', 1.602176634e-19],
      ['L\u00b7atm', 101.325], ['kWh', 3.6e6]]],
    amount: ['mol', [['mol', 1], ['mmol', 1e-3], ['\u00b5mol', 1e-6], ['kmol', 1e3], ['particles', 1 / 6.02214076e23]]],
  };
  // temperature is not part of the data: the UI script adds it
  assert.deepEqual(Object.keys(UNITS), Object.keys(want));
  for (const [q, [base, units]] of Object.entries(want)) {
    assert.equal(UNITS[q].base, base, q);
    assert.deepEqual(Object.entries(UNITS[q].u), units, q);
    assert.equal(UNITS[q].u[base], 1, `${q}: the base unit's factor`);
  }
  // the two quotients as displayed by the converter
  assert.equal(fmt(UNITS.pressure.u.torr), '133.3223684');
  assert.equal(fmt(UNITS.amount.u.particles), '1.660539' + sup(-24));
});
