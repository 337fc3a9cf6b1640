// The constants of the data script's table as records a program reads. The data
// script holds each value once, as the table shows it; this adds what a calculation
// needs: the typed name, the unit as a unit expression, and for the two values the
// table cuts short ("8.314 462 618…"), the exact constants whose product they are.

// By the table's name: [typed name, unit expression, exact product of]
const CONST_MORE = {
  'Avogadro constant': ['N_A', 'mol^-1'],
  'Gas constant': ['R', 'J/(mol·K)', ['N_A', 'k_B']],
  'Boltzmann constant': ['k_B', 'J/K'],
  'Elementary charge': ['e', 'C'],
  'Faraday constant': ['F', 'C/mol', ['N_A', 'e']],
  'Planck constant': ['h', 'J·s'],
  'Speed of light in vacuum': ['c', 'm/s'],
  'Electron mass': ['m_e', 'kg'],
  'Proton mass': ['m_p', 'kg'],
  'Neutron mass': ['m_n', 'kg'],
  'Atomic mass constant (dalton)': ['m_u', 'kg'],
  'Bohr radius': ['a_0', 'm'],
  'Rydberg constant': ['R_inf', 'm^-1'],
  'Vacuum permittivity': ['eps_0', 'C^2/(J·m)'],
  'Ion product of water (25 °C)': ['K_w', ''],
  'Standard acceleration of gravity': ['g_n', 'm/s^2'],
  'Molar volume of ideal gas, 0 °C and 1 atm (STP)': ['V_m', 'L/mol'],
  'Specific heat of liquid water': ['c_w', 'J/(g·°C)'],
};

// A value of the table as the page's own fields read it back: the digit groups
// joined, a closing ellipsis dropped, the power of ten in e-notation, so
// "6.022 140 76 × 10<sup>23</sup>" gives "6.02214076e23" and "8.314 462 618… "
// gives "8.314462618", each with the figures shown.
function constPlain(v) {
  return v.replace(/ \u00d7 10<sup>(.*)<\/sup>/, 'e$1').replace(/\u2212/g, '-').replace(/[ \u2026]/g, '');
}

// { id, name, symbol, shown, units, exact, notes, unit, plain, product, u, uShown }:
// the typed name; the table's name, symbol, value, units and notes (markup) and
// whether the value is exact by definition; the unit expression; the value as
// typed text with the figures shown; the names of the exact constants whose
// product the value is (null when the shown value is the whole value); the standard
// uncertainty as typed text (null when exact or not given) and as the table shows it.
export const CONSTANTS = CONST.map(function (row) {
  const more = CONST_MORE[row[0]];
  const unc = row[4] ? '(exact)' : UNC[row[0]];
  return {
    id: more[0], name: row[0], symbol: row[1], shown: row[2], units: row[3], exact: row[4], notes: row[5],
    unit: more[1], plain: constPlain(row[2]), product: more[2] || null,
    u: unc === '(exact)' || unc === '\u2014' ? null : constPlain(unc), uShown: unc,
  };
});
