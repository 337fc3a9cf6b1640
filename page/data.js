/* VQL Constants, Units & Significant Figures — data (CODATA 2018 recommended values; SI 2019 exact defining constants marked) */

// Physical constants: [name, symbol (markup), value (markup), units, exact by definition, notes (markup)].
// Values are display strings; "…" marks a value cut short.
const CONST = [
  ['Avogadro constant', 'N<sub>A</sub>', '6.022 140 76 × 10<sup>23</sup>', 'mol⁻¹', true, '6.022 × 10²³ mol⁻¹'],
  ['Gas constant', 'R', '8.314 462 618… ', 'J mol⁻¹ K⁻¹', true, '8.314 J/(mol·K) = 0.082 06 L·atm/(mol·K) = 62.36 L·torr/(mol·K) = 8.314 L·kPa/(mol·K)'],
  ['Boltzmann constant', 'k<sub>B</sub>', '1.380 649 × 10<sup>−23</sup>', 'J K⁻¹', true, 'R = N<sub>A</sub>k<sub>B</sub>'],
  ['Elementary charge', 'e', '1.602 176 634 × 10<sup>−19</sup>', 'C', true, ''],
  ['Faraday constant', 'F', '96 485.332 12…', 'C mol⁻¹', true, 'F = N<sub>A</sub>e ≈ 96 485 C/mol'],
  ['Planck constant', 'h', '6.626 070 15 × 10<sup>−34</sup>', 'J s', true, ''],
  ['Speed of light in vacuum', 'c', '2.997 924 58 × 10<sup>8</sup>', 'm s⁻¹', true, '≈ 3.00 × 10⁸ m/s'],
  ['Electron mass', 'm<sub>e</sub>', '9.109 383 7015 × 10<sup>−31</sup>', 'kg', false, ''],
  ['Proton mass', 'm<sub>p</sub>', '1.672 621 923 69 × 10<sup>−27</sup>', 'kg', false, '1.007 276 u'],
  ['Neutron mass', 'm<sub>n</sub>', '1.674 927 498 04 × 10<sup>−27</sup>', 'kg', false, '1.008 665 u'],
  ['Atomic mass constant (dalton)', 'u (Da)', '1.660 539 066 60 × 10<sup>−27</sup>', 'kg', false, '1/12 of the mass of a ¹²C atom'],
  ['Bohr radius', 'a<sub>0</sub>', '5.291 772 109 03 × 10<sup>−11</sup>', 'm', false, '52.9 pm'],
  ['Rydberg constant', 'R<sub>∞</sub>', '1.097 373 156 8160 × 10<sup>7</sup>', 'm⁻¹', false, 'R<sub>H</sub> energy = 2.179 872 × 10⁻¹⁸ J = 13.6 eV'],
  ['Vacuum permittivity', 'ε<sub>0</sub>', '8.854 187 8128 × 10<sup>−12</sup>', 'F m⁻¹', false, ''],
  ['Ion product of water (25 °C)', 'K<sub>w</sub>', '1.0 × 10<sup>−14</sup>', '—', false, 'pK<sub>w</sub> = 14.00 at 25 °C'],
  ['Standard acceleration of gravity', 'g<sub>n</sub>', '9.806 65', 'm s⁻²', true, 'conventional value'],
  ['Molar volume of ideal gas, 0 °C and 1 atm (STP)', 'V<sub>m</sub>', '22.414', 'L mol⁻¹', false, '22.711 L/mol at 0 °C and 1 bar (IUPAC STP); 24.790 L/mol at 25 °C and 1 bar (SATP)'],
  ['Specific heat of liquid water', 'c', '4.184', 'J g⁻¹ °C⁻¹', false, 'conventional value (1 cal = 4.184 J exactly); measured 4.18 at 25 °C'],
];

// Standard uncertainties of the constants not exact by definition, by name, in the
// units and notation of the value; "—" where the value is conventional or derived.
// The exact constants have none.
const UNC = {
  'Electron mass': '0.000 000 0028 × 10<sup>−31</sup>',
  'Proton mass': '0.000 000 000 51 × 10<sup>−27</sup>',
  'Neutron mass': '0.000 000 000 95 × 10<sup>−27</sup>',
  'Atomic mass constant (dalton)': '0.000 000 000 50 × 10<sup>−27</sup>',
  'Bohr radius': '0.000 000 000 80 × 10<sup>−11</sup>',
  'Rydberg constant': '0.000 000 000 0021 × 10<sup>7</sup>',
  'Vacuum permittivity': '0.000 000 0013 × 10<sup>−12</sup>',
  'Ion product of water (25 °C)': '—',
  'Molar volume of ideal gas, 0 °C and 1 atm (STP)': '—',
  'Specific heat of liquid water': '—',
};

// Key conversion factors: [label, the text that follows it].
const CONV = [
  ['1 atm', '= 101 325 Pa = 101.325 kPa = 760 torr = 1.01325 bar (all exact) ≈ 760 mmHg'],
  ['1 bar', '= 10⁵ Pa = 100 kPa'],
  ['1 L', '= 1 dm³ = 1000 mL = 1000 cm³'],
  ['1 mL', '= 1 cm³'],
  ['1 m³', '= 1000 L'],
  ['1 cal', '= 4.184 J (exact, thermochemical calorie)'],
  ['1 Cal (food)', '= 1 kcal = 4184 J'],
  ['1 eV', '= 1.602 176 634 × 10⁻¹⁹ J'],
  ['1 L·atm', '= 101.325 J'],
  ['1 Å', '= 10⁻¹⁰ m = 100 pm = 0.1 nm'],
  ['1 in', '= 2.54 cm (exact)'],
  ['1 lb', '= 453.592 37 g (exact)'],
  ['T (K)', '= t (°C) + 273.15'],
  ['t (°F)', '= 1.8 t (°C) + 32'],
  ['1 mol', '= 6.022 140 76 × 10²³ particles'],
];

// Unit factors per quantity: each factor is the size of one unit in the quantity's
// base unit; the key order is the order of the unit lists. Temperature is added by
// the UI script, since it converts by formula rather than by factor.
const UNITS = {
  length: {
    base: 'm',
    u: { km: 1e3, m: 1, cm: 1e-2, mm: 1e-3, 'µm': 1e-6, nm: 1e-9, pm: 1e-12, 'Å': 1e-10, in: 0.0254, ft: 0.3048, mi: 1609.344 },
  },
  mass: {
    base: 'g',
    u: { kg: 1e3, g: 1, mg: 1e-3, 'µg': 1e-6, t: 1e6, lb: 453.59237, oz: 28.349523125, u: 1.66053906660e-24 },
  },
  volume: {
    base: 'L',
    u: { 'm³': 1e3, L: 1, dL: 0.1, mL: 1e-3, 'cm³': 1e-3, 'µL': 1e-6, 'dm³': 1, gal: 3.785411784, qt: 0.946352946, 'fl oz': 0.0295735295625 },
  },
  pressure: {
    base: 'Pa',
    u: { Pa: 1, kPa: 1e3, MPa: 1e6, bar: 1e5, atm: 101325, torr: 101325 / 760, mmHg: 133.322387415, psi: 6894.757293168 },
  },
  energy: {
    base: 'J',
    u: { J: 1, kJ: 1e3, cal: 4.184, kcal: 4184, eV: 1.602176634e-19, 'L·atm': 101.325, kWh: 3.6e6 },
  },
  amount: {
    base: 'mol',
    u: { mol: 1, mmol: 1e-3, 'µmol': 1e-6, kmol: 1e3, particles: 1 / 6.02214076e23 },
  },
};
