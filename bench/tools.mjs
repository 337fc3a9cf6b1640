// Cost of one keystroke's recompute in the counter, the rounding tool, the
// calculator, the expression calculator and the converter, measured inside the
// page in headless Chromium: the time around dispatching one `input` event on the
// field, over 1,000 events per tool.
//
// Run on demand: VQL_PAGE=/path/to/page.html node bench/tools.mjs
// Prints the median and the 95th percentile of the single events; the browser
// coarsens performance.now() (to 100 µs for a file: page), so it also prints the
// median over blocks of ten events and the mean of 1,000 events timed as a whole,
// and the machine's load average. Target: 0.3 ms per keystroke; 1 ms for an
// expression of about 500 characters.
import os from 'node:os';
import { launchBrowser, openPage, PAGE_PATH } from '../tests/browser/harness.mjs';
import { keystrokes, quantile } from './keystrokes.mjs';

const EVENTS = 1000;
const TARGET_MS = 0.3;

// Texts a user types, cycled through so that every event recomputes something new.
const NUMBERS = ['0.004050', '1200', '1200.', '1.20e3', '20.05', '0.000340', '100.0', '6.022e23',
  '2.0 \u00d7 10\u207b\u00b3', '\u22124.50', '1,234,567', '9.995', '0.0045672', '12.11', 'abc', '1.2e'];

// Values typed into the converter: the forms its reader takes, and some it refuses.
const CONV_TEXTS = ['1', '2.5', '1,500', '1.50e3', '3 \u00d7 10^8', '\u221240', '0.0005', '999999.99996',
  '6.02214076e23', '12.3456789012345', 'abc', '1500.'];

// Expressions of six operations (functions included), and of about 500 characters:
// each a chunk repeated, some 60 to 80 steps.
const EXPR6 = ['(12.11 + 18.0) \u00d7 1.013 \u2212 4.56 \u00f7 1.4 + 2.0^2',
  'log(2.0 \u00d7 10^-3) \u00d7 4.56 + 12.11 \u2212 18.0 \u00f7 3# + 1.2e3',
  '10^(-2.70) \u00d7 1000# + sqrt(2.00) \u2212 0.50 \u00f7 3.0',
  '(1.00 + 2.00) / 3# \u00d7 6.022e23 \u2212 1.0e23 + 5.0e22 \u00d7 2',
  'exp(1.00) + ln(20.0) \u00d7 2.5 \u2212 1.50 \u00f7 4.0',
  '(9.995 \u2212 0.0450) \u00d7 (3.14159 + 2.0) \u00f7 12. \u2212 1 + 0.5'];
const long = (chunk, i) => {
  let s = '';
  while (s.length < 490) s += chunk;
  return s + i + '.0';
};
const EXPR500 = ['(12.11 + 18.0) \u00d7 1.013 \u2212 ', '4.56 \u00f7 1.4 + ', 'log(2.0e-3) + ', '1.0 + ',
  '(3.14159 \u2212 2.0) \u00d7 1.0e2 + ', 'sqrt(2.00) \u00d7 '].map(long);

// Expressions with units and constants: six operations each, and about 500 characters.
const UNIT6 = ['2.0 mol \u00d7 18.02 g/mol + 12.0 g \u2212 25.0 mL \u00d7 1.00 g/mL \u00f7 2# + 3.0 g',
  '1.00 atm \u00d7 22.4 L / (R \u00d7 273 K) + 0.50 mol \u2212 2.5 mmol \u00d7 2',
  'h \u00d7 c / (500. nm) \u00d7 N_A \u2192 kJ/mol',
  '4.184 J/(g\u00b7\u00b0C) \u00d7 50.0 g \u00d7 (35.2 \u00b0C \u2212 22.1 \u00b0C) + 1.0 kJ',
  '1.0 m + 25 cm \u2212 3.0 mm \u00d7 2 + 1.5 km / 1000 \u2212 0.10 m',
  '\u2212log(2.0e-3 M) + 14.00 \u2212 log(1.0e-7 M) \u00d7 2.0'];
const UNIT500 = ['2.0 mol \u00d7 18.02 g/mol + ', '25.0 mL \u00d7 0.100 mol/L \u2192 mmol + ', '1.0 m + 25 cm + ',
  '8.314 J/(mol\u00b7K) \u00d7 298 K + '].map((chunk, i) => {
  let s = '';
  while (s.length < 480) s += chunk.replace(' \u2192 mmol', '');
  return s + (i + 1) + '.0 ' + ['g', 'mol', 'm', 'J/mol'][i];
});

// Expressions with 6 measured sources and 10 operations, propagated.
const UNC6 = ['(12.11 \u00b1 0.02 + 18.0 \u00b1 0.1) \u00d7 1.013 \u00b1 0.002 \u2212 4.56 \u00b1 0.01 \u00f7 (1.40 \u00b1 0.05) + 2.0 \u00b1 0.1 \u00d7 3.00 \u00b1 0.02 \u2212 1.0 + 2.0 \u00d7 3.0 + 1.0',
  'mass = 12.11 \u00b1 0.02 g; vol = 10.0 \u00b1 0.1 mL; temp = 298.2 \u00b1 0.5 K; pres = 1.00 \u00b1 0.01 atm; amt = 0.050 \u00b1 0.001 mol; k_1 = 2.0 \u00b1 0.2; mass / vol \u00d7 k_1 + amt \u00d7 18.02 g/mol / vol \u00d7 pres / (1.00 atm) \u00d7 temp / (298 K)',
  'log(2.0 \u00b1 0.1) + ln(3.00 \u00b1 0.05) \u00d7 (1.0 \u00b1 0.1) \u2212 sqrt(4.00 \u00b1 0.04) + 10^(0.50 \u00b1 0.01) \u00d7 (2.00 \u00b1 0.02) \u00f7 (5.0 \u00b1 0.1) + 1.0 \u2212 2.0 + 3.0'];

const TOOLS = [
  { name: 'counter (sfIn)', tab: 'sf', field: '#sfIn', others: [] },
  { name: 'rounding tool (rIn)', tab: 'sf', field: '#rIn', others: [['#rN', '12']] },
  { name: 'calculator + (aIn)', tab: 'calc', field: '#aIn', others: [['#bIn', '18.0'], ['#op', '+']] },
  { name: 'calculator \u00d7 (aIn)', tab: 'calc', field: '#aIn', others: [['#bIn', '18.0'], ['#op', '\u00d7']] },
  { name: 'converter, length (uv)', tab: 'units', field: '#uv', others: [], texts: CONV_TEXTS },
  { name: 'converter, mass to u (uv)', tab: 'units', field: '#uv', others: [['#uc', 'mass'], ['#ut', 'u']], texts: CONV_TEXTS },
  { name: 'expression, 6 operations (xIn)', tab: 'calc', field: '#xIn', others: [], texts: EXPR6 },
  { name: 'expression with units, 6 operations (xIn)', tab: 'calc', field: '#xIn', others: [], texts: UNIT6 },
  { name: 'expression with 6 sources ±, 10 operations (xIn)', tab: 'calc', field: '#xIn', others: [], texts: UNC6, target: 0.5 },
  { name: `expression with units, ${Math.min(...UNIT500.map((t) => t.length))}-${Math.max(...UNIT500.map((t) => t.length))} characters (xIn)`,
    tab: 'calc', field: '#xIn', others: [], texts: UNIT500, target: 1 },
  { name: `expression, ${Math.min(...EXPR500.map((t) => t.length))}-${Math.max(...EXPR500.map((t) => t.length))} characters (xIn)`,
    tab: 'calc', field: '#xIn', others: [], texts: EXPR500, target: 1 },
];

const browser = await launchBrowser();
try {
  const pg = await openPage(browser);
  const { page } = pg;
  const resolution = await page.evaluate(() => {
    let step = Infinity;
    let last = performance.now();
    for (let i = 0; i < 200000; i++) {
      const t = performance.now();
      if (t > last) { step = Math.min(step, t - last); last = t; }
    }
    return step;
  });
  console.log(`page: ${PAGE_PATH}`);
  console.log(`load average: ${os.loadavg().map((x) => x.toFixed(2)).join(' ')} on ${os.cpus().length} cores`);
  console.log(`performance.now() step seen in the page: ${(resolution * 1000).toFixed(1)} \u00b5s`);
  console.log(`${EVENTS} input events per tool; target ${TARGET_MS} ms per keystroke\n`);
  for (const tool of TOOLS) {
    await page.click(`.tab[data-tab="${tool.tab}"]`);
    for (const [sel, v] of tool.others) {
      if (sel.startsWith('#u') || sel === '#op') await page.selectOption(sel, v);
      else await page.fill(sel, v);
    }
    const r = await keystrokes(page, tool.field, tool.texts || NUMBERS, EVENTS);
    const target = tool.target || TARGET_MS;
    const med = quantile(r.single, 0.5);
    const p95 = quantile(r.single, 0.95);
    const blockMed = quantile(r.blocks, 0.5);
    console.log(`${tool.name.padEnd(38)} median ${med.toFixed(3)} ms  p95 ${p95.toFixed(3)} ms  `
      + `median of 10-event blocks ${blockMed.toFixed(4)} ms  mean of ${EVENTS} ${r.batch.toFixed(4)} ms  `
      + `${Math.max(med, blockMed) <= target ? 'within' : 'ABOVE'} target ${target} ms`);
  }
  await pg.close();
} finally {
  await browser.close();
}
