// The quiz's built-in tables.

// Numbers whose significant figures q1 asks about, written as a student would.
export const NUMS = ['0.004050', '1200.', '1.200', '20.05', '0.000340', '5.0', '6.022e23', '100.0',
  '3.00e8', '0.10', '7', '45.600', '1.0080', '0.0102', '9.10e-31', '250.0'];

// Calculations for q2: first operand, operator (the calculator's symbols), second operand.
export const pairs = [
  ['12.11', '+', '18.0'],
  ['5.67', '\u00d7', '1.2'],
  ['0.0450', '\u00f7', '2.1'],
  ['100.0', '-', '0.15'],
  ['3.14159', '\u00d7', '2.5'],
  ['24.1', '+', '0.336'],
];

// Facts for q3: the prompt, and what its answer is worked from: a value with a
// unit and the unit it is written in, or a constant's typed name and the figures
// it is given to (with its unit).
export const FACTS = [
  ['1 atm in kPa', '1 atm', 'kPa'],
  ['1 atm in torr', '1 atm', 'torr'],
  ['1 cal in J', '1 cal', 'J'],
  ['1 L in cm\u00b3', '1 L', 'cm\u00b3'],
  ['0 \u00b0C in K', '0 \u00b0C', 'K'],
  ['1 \u00c5 in m', '1 \u00c5', 'm'],
  ['R in J/(mol\u00b7K)', 'R', 4],
  ['Avogadro constant', 'N_A', 4],
  ['Faraday constant', 'F', 5],
  ['Molar volume at 0 \u00b0C, 1 atm', 'V_m', 3],
];
