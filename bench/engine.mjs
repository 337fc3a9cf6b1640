// Number engine throughput in Node: parse + count + round over a realistic mix of
// typed numbers. Prints calls per second; run on demand with `node bench/engine.mjs`
// (optional argument: seconds per measurement, default 1).
import { seeded } from '../tests/node/load.mjs';
import * as PAGE from '../tests/node/page.mjs';

const E = PAGE;

const SECONDS = Number(process.argv[2] || 1);

// What students type: the examples of the counter and the quiz, and generated
// numbers in every accepted notation, with a few unreadable texts among them.
const FIXED = ['0.004050', '1200', '1200.', '1.20e3', '20.05', '0.000340', '100.0', '6.022e23',
  '2.0 \u00d7 10\u207b\u00b3', '\u22124.50', '120e3', '1e+5', '007', '00100.', '0.0102', '6 020 000', '0,500',
  '0', '0.00', '1,234,567', '1.20 x 10^3', '12.11', '18.0', '9.995', '99.85', '6.02214076e23',
  '1.380649 \u00d7 10^-23', '8.314', '0.08206', '101325', '3.00e8', 'abc', '', '1,2345'];

function generated(rand, count) {
  const out = [];
  for (let i = 0; i < count; i++) {
    const len = 1 + Math.floor(rand() * 8);
    let digits = String(1 + Math.floor(rand() * 9));
    for (let j = 1; j < len; j++) digits += rand() < 0.25 ? '0' : String(Math.floor(rand() * 10));
    const e = Math.floor(rand() * 14) - 7;
    const style = rand();
    const sign = rand() < 0.2 ? '-' : '';
    if (style < 0.5) {
      const pt = Math.floor(rand() * (len + 1));
      const lead = e < 0 ? '0.' + '0'.repeat(-e - 1) : '';
      out.push(sign + (lead ? lead + digits : digits.slice(0, pt) + (pt < len || rand() < 0.3 ? '.' : '') + digits.slice(pt)));
    } else if (style < 0.8) {
      out.push(`${sign}${digits[0]}.${digits.slice(1) || '0'}e${e}`);
    } else {
      out.push(`${sign}${digits[0]}.${digits.slice(1) || '0'} \u00d7 10^${e}`);
    }
  }
  return out;
}

const rand = seeded(12345);
const MIX = [...FIXED, ...generated(rand, 2000)];
const COUNTS = MIX.map(() => 1 + Math.floor(rand() * 12));
const values = MIX.map((s) => { const p = E.parseNum(s); return p ? E.val(p) : 1.5; });

// Runs one(i) over every number of the mix, round after round for SECONDS, and
// prints the numbers per second. The sum of the results keeps the work alive.
function measure(label, one) {
  const round = () => {
    let s = 0;
    for (let i = 0; i < MIX.length; i++) s += one(i);
    return s;
  };
  let sink = 0;
  for (let i = 0; i < 3; i++) sink += round(); // warm up
  let rounds = 0;
  const t0 = process.hrtime.bigint();
  const limit = t0 + BigInt(Math.round(SECONDS * 1e9));
  let now = t0;
  while (now < limit) {
    sink += round();
    rounds += 1;
    now = process.hrtime.bigint();
  }
  const secs = Number(now - t0) / 1e9;
  const rate = (rounds * MIX.length) / secs;
  console.log(`${label.padEnd(58)} ${Math.round(rate).toLocaleString('en-US').padStart(12)} /s`);
  return sink;
}

console.log(`Number engine, Node ${process.version}, ${MIX.length} typed numbers in the mix`);

// One "number" = parse + count (+ decimals, dplace) + one rounding of its value,
// alternating the significant-figure and the decimal-place rounding, as the
// counter, rounding tool and calculator do. Unreadable texts count as numbers too.
measure('typed numbers: parse + sigfigs + decimals + dplace + round', (i) => {
  const p = E.parseNum(MIX[i]);
  if (p === null) return 0;
  const v = E.val(p);
  const r = i & 1 ? E.addRound(v, E.dplace(p)) : E.roundSig(v, COUNTS[i]);
  return E.decimals(p) + E.sigfigs(p).why.length + r.length;
});
measure('counter view: parse + sigfigs + sciOf + decimals', (i) => {
  const p = E.parseNum(MIX[i]);
  return p === null ? 0 : E.sciOf(E.val(p), E.sigfigs(p).n).length + E.decimals(p);
});
measure('parseNum alone', (i) => (E.parseNum(MIX[i]) ? 1 : 0));
measure('roundSig alone (counts 1-12)', (i) => E.roundSig(values[i], COUNTS[i]).length);
measure('addRound alone (places -3 to 8)', (i) => E.addRound(values[i], COUNTS[i] - 4).length);
measure('roundSig at 60 figures', (i) => E.roundSig(values[i], 60).length);

// The expression calculator: one keystroke's recompute is one exprEval of the field's
// text. Printed as microseconds per evaluation, the best of 20 rounds (the machine is
// shared), beside the targets: 300 µs for 6 operations, 1000 µs for 500 characters.
const { exprEval } = PAGE;
const SIX = '(12.11 + 18.0) \u00d7 1.013 \u2212 4.56 \u00f7 1.4 + 2.50 \u00d7 3#';
const TERMS = ['12.11', '(18.0 + 1.013)', '4.56', '1.4e3', '2.50', '3#', '0.0045', 'log(2.0 \u00d7 10^-3)', '1.5^2'];
let LONG = TERMS[0];
for (let i = 1; LONG.length < 490; i++) LONG += ' ' + '+\u2212\u00d7\u00f7'[i % 4] + ' ' + TERMS[i % TERMS.length];

function perEval(label, text, target) {
  const r = exprEval(text);
  if (r.error || !r.answer) throw new Error(`${label}: ${JSON.stringify(r.error)}`);
  let best = Infinity;
  const rounds = Math.max(20, Math.round(SECONDS * 20));
  for (let k = 0; k < rounds; k++) {
    const n = 100;
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) exprEval(text);
    best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e3 / n);
  }
  console.log(`${label.padEnd(58)} ${best.toFixed(1).padStart(9)} \u00b5s  (target < ${target} \u00b5s)`);
}

perEval(`exprEval, 6 operations (${SIX.length} characters)`, SIX, 300);
perEval(`exprEval, ${LONG.length} characters`, LONG, 1000);

// With uncertainties: 6 sources (four typed, two named and used more than once) in
// 10 operations, propagated beside the figures.
const UNC = 'mass = 12.11 \u00b1 0.02 g; vol = 10.0(1) mL; (mass / vol + 1.013 \u00b1 0.004 g/mL) \u00d7 (2.50 \u00b1 0.03)^2 '
  + '\u2212 mass / (4.56 \u00b1 0.05 mL) \u00d7 log(2.0 \u00b1 0.1) \u2212 mass / vol';
if (exprEval(UNC).uncertainty.budget.length !== 6) throw new Error('the uncertainty benchmark lost a source');
perEval('exprEval, 6 sources with \u00b1 and 10 operations', UNC, 500);

// Hostile inputs: each must finish within 100 ms per keystroke (or be refused at
// once with a message). Printed as milliseconds per evaluation, the best of 5.
const ONE01 = '1.' + '0'.repeat(33) + '1';
const HOSTILE = [
  ['40 whole powers 1.0…01^117 multiplied', Array(40).fill(ONE01 + '^117').join(' \u00d7 ')],
  ['230 whole powers 1.0…01^117 multiplied (refused)', Array(230).fill(ONE01 + '^117').join(' \u00d7 ')],
  ['log(2.0) beside a 9,990-digit number', 'log(2.0) + 1.' + '0'.repeat(9980) + '1'],
  ['log(2#) × a 9,990-digit number (refused)', 'log(2#) \u00d7 1.' + '0'.repeat(9980) + '1'],
  ['1+1+… (10,000 characters)', Array(5000).fill('1').join('+')],
  ['200 logarithms ln(2)+ln(3)+…', Array.from({ length: 200 }, (_, i) => `ln(${i + 2})`).join('+')],
  ['7 ties exp(ln(2.5)) × 1 (worked to the limit)', Array(7).fill('exp(ln(2.5)) \u00d7 1').join(' + ')],
  ['exp(597.#) − 1 (260 figures)', 'exp(597.#) \u2212 1'],
];
for (const [label, text] of HOSTILE) {
  let best = Infinity;
  let r;
  for (let k = 0; k < 5; k++) {
    const t0 = process.hrtime.bigint();
    r = exprEval(text);
    best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e6);
  }
  const what = r.error ? 'refused' : `${r.answer.length} characters`;
  console.log(`${(label + ` (${text.length} ch.)`).slice(0, 58).padEnd(58)} ${best.toFixed(1).padStart(9)} ms  (${what}; target < 100 ms)`);
}

// Practice: one 40-question worksheet of every topic, drawn from its seed (a new
// seed each time). Printed as milliseconds per sheet: the first sheet (cold: the
// code not yet compiled, the constants and units not yet worked out), then the
// median and the worst of the next 50, beside the target of 20 ms.
{
  const { practiceQuestions } = PAGE;
  const times = [];
  for (let k = 0; k <= 50; k++) {
    const t0 = process.hrtime.bigint();
    const qs = practiceQuestions({ count: 40, seed: 1000 + k });
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
    if (qs.length !== 40) throw new Error(`worksheet ${1000 + k}: ${qs.length} questions`);
  }
  const first = times.shift();
  times.sort((a, b) => a - b);
  console.log(`${'40-question worksheet, every topic: first, median, worst'.padEnd(58)} ${first.toFixed(2).padStart(6)} ms  `
    + `${times[25].toFixed(2)} ms  ${times[49].toFixed(2)} ms  (target \u2264 20 ms)`);
}
