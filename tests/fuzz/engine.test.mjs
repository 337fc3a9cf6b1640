// One million seeded random inputs through the number engine and the converter's
// formatting: nothing throws, and every output is a well-formed display form that
// shows exactly the figures or decimals asked for.
// VQL_FUZZ_SEED and VQL_FUZZ_COUNT repeat or lengthen a run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from '../node/load.mjs';
import * as PAGE from '../node/page.mjs';

const SEED = Number(process.env.VQL_FUZZ_SEED || 7140);
const COUNT = Number(process.env.VQL_FUZZ_COUNT || 1000000);

const E = PAGE;

const SCI = /^-?(\d)(?:\.(\d+))? × 10<sup>(-?\d+)<\/sup>$/;
const FIXED = /^-?\d+(?:\.(\d*))?$/;
const FMT_PLAIN = /^-?\d+(?:\.\d*[1-9])?$/;
const FMT_EXP = /^-?\d\.\d{6} × 10<sup>-?\d+<\/sup>$/;
const BAD_WORDS = /NaN|Infinity|undefined/;

// The number of significant figures a display form shows.
function figuresShown(text) {
  const sci = SCI.exec(text);
  if (sci) return 1 + (sci[2] ? sci[2].length : 0);
  return text.replace(/^-/, '').replace('.', '').replace(/^0+/, '').length;
}

function makeInputs(rand) {
  const pick = (list) => list[Math.floor(rand() * list.length)];
  const ALPHABET = '0123456789000+-.,eExX×·^⁻⁰¹²³⁴⁵⁶⁷⁸⁹−– \t\u00a0\u202f\u2009\u3000\ufeffabz';
  const digits = (n) => { let s = ''; for (let i = 0; i < n; i++) s += pick('0123456789'); return s; };
  return {
    text() {
      switch (Math.floor(rand() * 4)) {
        case 0: { let s = ''; const n = Math.floor(rand() * 16); for (let i = 0; i < n; i++) s += pick(ALPHABET); return s; }
        case 1: return `${pick(['', '-', '+', '−'])}${digits(Math.floor(rand() * 8))}${pick(['', '.'])}${digits(Math.floor(rand() * 8))}`;
        case 2: return `${pick(['', '-'])}${digits(1 + Math.floor(rand() * 4))}.${digits(Math.floor(rand() * 6))}${pick(['e', 'E', ' × 10^', 'x10', '·10'])}${pick(['', '-', '+', '⁻'])}${Math.floor(rand() * 400)}`;
        default: return `${digits(1 + Math.floor(rand() * 3))},${digits(Math.floor(rand() * 5))}${pick(['', '.5', ',000'])}`;
      }
    },
    double() {
      switch (Math.floor(rand() * 6)) {
        case 0: return (rand() - 0.5) * 10 ** Math.floor(rand() * 40 - 20);
        case 1: return Number(`${pick(['', '-'])}${digits(1 + Math.floor(rand() * 15))}e${Math.floor(rand() * 60) - 30}`);
        case 2: return pick([0, -0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e308, -1e308, 1.7976931348623157e308, Infinity, -Infinity, NaN]);
        case 3: return (rand() - 0.5) * 10 ** Math.floor(rand() * 600 - 300);
        case 4: return Math.round((rand() - 0.5) * 2e6) / 2 / 10 ** Math.floor(rand() * 8);
        default: return Number(`${digits(1 + Math.floor(rand() * 3))}.${digits(Math.floor(rand() * 4))}5`) * pick([1, -1]);
      }
    },
    pick,
  };
}

test(`${COUNT} random inputs through the engine and the converter's formatting (seed ${SEED})`, () => {
  const rand = seeded(SEED);
  const gen = makeInputs(rand);
  const fail = (i, what, detail) => assert.fail(`seed ${SEED}, input ${i}: ${what}: ${detail}`);
  for (let i = 0; i < COUNT; i++) {
    // Parser and counting on a random text.
    const s = gen.text();
    const p = E.parseNum(s);
    if (p !== null) {
      if (!/^\d*$/.test(p.int) || !/^\d*$/.test(p.frac) || (p.int === '' && p.frac === '')) fail(i, 'parseNum digits', JSON.stringify([s, p]));
      if (!p.dot && p.frac !== '') fail(i, 'parseNum frac without point', JSON.stringify([s, p]));
      if (!['', '+', '-'].includes(p.sign)) fail(i, 'parseNum sign', JSON.stringify([s, p]));
      if (p.exp !== null && !Number.isInteger(p.exp)) fail(i, 'parseNum exponent', JSON.stringify([s, p]));
      const c = E.sigfigs(p);
      if (!Number.isInteger(c.n) || c.n < 1 || !Array.isArray(c.why) || c.why.length < 1) fail(i, 'sigfigs', JSON.stringify([s, c]));
      const dec = E.decimals(p); const dp = E.dplace(p);
      if (!Number.isInteger(dec) || dec < 0) fail(i, 'decimals', JSON.stringify([s, dec]));
      if (!Number.isInteger(dp)) fail(i, 'dplace', JSON.stringify([s, dp]));
    }

    // Rounding to 1-15 figures and to places -20..20.
    const x = i % 2 && p !== null ? E.val(p) : gen.double();
    const n = 1 + Math.floor(rand() * 15);
    const r = E.roundSig(x, n);
    if (typeof r !== 'string' || BAD_WORDS.test(r)) fail(i, 'roundSig text', JSON.stringify([x, n, r]));
    if (!Number.isFinite(x)) {
      if (r !== '') fail(i, 'roundSig of a non-finite value', JSON.stringify([x, n, r]));
    } else if (x === 0) {
      if (r !== '0') fail(i, 'roundSig of zero', JSON.stringify([x, n, r]));
    } else {
      if (!SCI.test(r) && !FIXED.test(r)) fail(i, 'roundSig form', JSON.stringify([x, n, r]));
      if (figuresShown(r) !== n) fail(i, 'roundSig figures shown', JSON.stringify([x, n, r]));
    }
    const d = Math.floor(rand() * 41) - 20;
    const a = E.addRound(x, d);
    if (typeof a !== 'string' || BAD_WORDS.test(a)) fail(i, 'addRound text', JSON.stringify([x, d, a]));
    if (!Number.isFinite(x)) {
      if (a !== '') fail(i, 'addRound of a non-finite value', JSON.stringify([x, d, a]));
    } else if (d >= 0) {
      const m = FIXED.exec(a);
      if (!m || (m[1] || '').length !== d || (d > 0 && !a.includes('.')) || (d === 0 && a.includes('.'))) fail(i, 'addRound fixed form', JSON.stringify([x, d, a]));
    } else if (a !== '0' && !SCI.test(a)) fail(i, 'addRound scientific form', JSON.stringify([x, d, a]));

    // The converter's display and temperature formulas.
    const y = gen.double();
    if (Number.isFinite(y)) {
      const f = E.fmt(y);
      if (f !== '0' && !FMT_PLAIN.test(f) && !FMT_EXP.test(f)) fail(i, 'fmt form', JSON.stringify([y, f]));
      if (Math.abs(y) >= 1e6 || (y !== 0 && Math.abs(y) < 1e-3)) { if (!FMT_EXP.test(f)) fail(i, 'fmt exponential range', JSON.stringify([y, f])); }
    }
    const units = ['K', '°C', '°F'];
    const t = E.tconv(y, gen.pick(units), gen.pick(units));
    if (typeof t !== 'number' || (Number.isFinite(y) && Math.abs(y) < 1e300 && !Number.isFinite(t))) fail(i, 'tconv', JSON.stringify([y, t]));
  }
});
