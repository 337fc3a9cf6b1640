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

// Facts for q3: prompt and answer. Superscripts are characters, not markup.
export const T = [
  ['1 atm in kPa', '101.325 kPa'],
  ['1 atm in torr', '760 torr'],
  ['1 cal in J', '4.184 J'],
  ['1 L in cm\u00b3', '1000 cm\u00b3'],
  ['0 \u00b0C in K', '273.15 K'],
  ['1 \u00c5 in m', '10\u207b\u00b9\u2070 m'],
  ['R in J/(mol\u00b7K)', '8.314 J/(mol\u00b7K)'],
  ['Avogadro constant', '6.022 \u00d7 10\u00b2\u00b3 mol\u207b\u00b9'],
  ['Faraday constant', '96 485 C/mol'],
  ['Molar volume at 0 \u00b0C, 1 atm', '22.4 L/mol'],
];
