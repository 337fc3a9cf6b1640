// Expected texts shared by the engine, counter, calculator, converter and quiz
// tests: one copy of each.

// The counter's explanation lines, word for word.
export const WHY = {
  nonzero: 'All non-zero digits are significant.',
  leading: (z) => `Leading zeros (${z}) only locate the decimal point \u2014 not significant.`,
  trailing: 'Trailing zeros after a decimal point are significant.',
  point: 'A decimal point after trailing zeros (e.g. "100.") makes them significant.',
  ambig: (z) => `Trailing zeros in a whole number without a decimal point (${z}) are ambiguous \u2014 usually treated as not significant. Write it in scientific notation to show them.`,
  captive: 'Zeros between non-zero digits ("captive" zeros) are always significant.',
  exp: 'In scientific notation only the digits of the coefficient count.',
  zero: (c) => `A measured zero has no non-zero digits; its precision is shown by the decimal places, and by convention it is counted as ${c} significant figure(s).`,
};

// The scientific form's power of ten, " × 10<sup>{e}</sup>", and the whole form
// "{m} × 10<sup>{e}</sup>".
export const sup = (e) => ` \u00d7 10<sup>${e}</sup>`;
export const sci = (m, e) => `${m}${sup(e)}`;
