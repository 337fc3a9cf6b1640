// Units, one record each. A unit's size is given in its SI coherent unit (the
// metre, kilogram, second, ampere, kelvin, mole, their products): an exact decimal,
// or a formula over other units and the constants' typed names (factors separated
// by spaces, the denominator after "/"), or "UNITS": the converter's factor in the
// data script, which holds it as an exact decimal, in the base unit of its quantity. Its dimension counts the powers of the
// seven SI base dimensions (L length, M mass, T time, I current, Θ temperature,
// N amount, J luminous intensity). Units that take SI prefixes say so; a
// temperature scale gives the offset of its zero: K = (value + offset) × size.
// The atomic mass unit is the atomic mass constant, a measured value.

// [symbol, size, dimension, takes prefixes, offset]
export const UNIT_ROWS = [
  ['m', '1', 'L', true],
  ['\u00c5', '1e-10', 'L'],
  ['in', 'UNITS', 'L'],
  ['ft', 'UNITS', 'L'],
  ['mi', 'UNITS', 'L'],
  ['g', '1e-3', 'M', true],
  ['t', 'UNITS', 'M'],
  ['lb', 'UNITS', 'M'],
  ['oz', 'UNITS', 'M'],
  ['u', 'm_u', 'M'],
  ['Da', 'm_u', 'M', true],
  ['L', '1e-3', 'L3', true],
  ['gal', 'UNITS', 'L3'],
  ['qt', 'UNITS', 'L3'],
  ['fl oz', 'UNITS', 'L3'],
  ['s', '1', 'T', true],
  ['min', '60', 'T'],
  ['h', '3600', 'T'],
  ['d', '86400', 'T'],
  ['mol', '1', 'N', true],
  ['particles', '1 / N_A', 'N'],
  ['M', '1e3', 'L-3 N', true],
  ['K', '1', '\u0398', true],
  ['\u00b0C', '1', '\u0398', false, '273.15'],
  ['\u00b0F', '5 / 9', '\u0398', false, '459.67'],
  ['Pa', '1', 'L-1 M T-2', true],
  ['bar', 'UNITS', 'L-1 M T-2', true],
  ['atm', 'UNITS', 'L-1 M T-2'],
  ['torr', 'atm / 760', 'L-1 M T-2'],
  ['mmHg', 'UNITS', 'L-1 M T-2'],
  ['psi', 'lb g_n / in in', 'L-1 M T-2'],
  ['J', '1', 'L2 M T-2', true],
  ['cal', 'UNITS', 'L2 M T-2', true],
  ['eV', 'e', 'L2 M T-2', true],
  ['Wh', '3600', 'L2 M T-2', true],
  ['N', '1', 'L M T-2', true],
  ['W', '1', 'L2 M T-3', true],
  ['C', '1', 'T I', true],
  ['V', '1', 'L2 M T-3 I-1', true],
  ['A', '1', 'I', true],
  ['Hz', '1', 'T-1', true],
];

// The SI prefixes and their powers of ten; micro is written µ (U+00B5) or μ (U+03BC).
export const PREFIXES = {
  Q: 30, R: 27, Y: 24, Z: 21, E: 18, P: 15, T: 12, G: 9, M: 6, k: 3, h: 2, da: 1,
  d: -1, c: -2, m: -3, '\u00b5': -6, '\u03bc': -6, n: -9, p: -12, f: -15, a: -18, z: -21, y: -24, r: -27, q: -30,
};
