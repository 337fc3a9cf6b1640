// One million seeded random texts through the expression calculator: it never
// throws, always gives the record's shape (an answer in a display form, or one error
// with a position inside the text and no partial answer), never fails inside
// (which would show as its catch-all message), and never shows "NaN", "Infinity" or
// "undefined". VQL_FUZZ_SEED and VQL_FUZZ_COUNT repeat or lengthen a run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seeded } from '../node/load.mjs';
import * as PAGE from '../node/page.mjs';

const SEED = Number(process.env.VQL_FUZZ_SEED || 7140);
const COUNT = Number(process.env.VQL_FUZZ_COUNT || 1000000);

const { exprEval } = PAGE;

// Pieces of expressions, weighted towards digits so that many texts are readable.
const ALPHABET = [
  ...'0123456789'.repeat(4), '0', '0', '.', '.', '.5', '+', '-', '*', '/', '\u00d7', '\u00f7', '\u2212', '\u2013',
  '^', '^2', '^-1', '(', '(', ')', ')', 'log(', 'ln(', 'sqrt(', 'exp(', '10^(', '#', ',', ',000', 'e', 'E', 'e-',
  ' \u00d7 10^', 'x10^', '\u00b710^', '\u00d710\u207b\u00b3', '\u00b2', '\u2070', '\u207b', ' ', ' ', '\u00a0', '\t',
  'x', 'pi', 'NaN', '@', '<b>', '&', '"', '\ud83d\ude00', '\ud83d', '9'.repeat(30), '1e308', '1e-308', '999^',
  // Units, constants and conversions, and their traps.
  ' g', ' mol', ' mL', ' L', ' m', ' cm', ' K', ' \u00b0C', ' \u00b0F', ' J', ' atm', ' min', ' h', ' M', '/mol', '/(mol\u00b7K)',
  '\u00b7', ' fl oz', ' \u00b5L', ' u', ' Pa', '\u00b3', '\u207b\u00b9', 'R', 'N_A', 'h', 'c', 'e', 'F', 'k_B', 'm_e', ' \u2192 ', ' -> ',
  ' kJ', '\u200b', ',5', ' 000', ' \u00b1 ', ' +/- ', '(2)', ' %', ';', '\n', 'x_1 = ', 'mass', ' = ',
];

const KEYS = ['answer', 'unit', 'figures', 'place', 'exact', 'logOf', 'steps', 'note', 'uncertainty', 'error'];
const STEP_KEYS = ['text', 'value', 'unit', 'figures', 'place', 'rule', 'mark', 'cancelled'];
const ANSWER = /^-?\d+(?:\.\d*)?$|^-?\d(?:\.\d+)? \u00d7 10<sup>-?\d+<\/sup>$/;
const BAD_WORDS = /NaN|Infinity|undefined/;
const whole = (x) => Number.isInteger(x);

function randomText(rand) {
  const len = rand() < 0.97 ? Math.floor(rand() * 14) : Math.floor(rand() * 120);
  let s = '';
  for (let i = 0; i < len; i++) s += ALPHABET[Math.floor(rand() * ALPHABET.length)];
  return s;
}

test(`${COUNT} random texts through the expression calculator (seed ${SEED})`, () => {
  const rand = seeded(SEED);
  let answers = 0;
  for (let i = 0; i < COUNT; i++) {
    const text = randomText(rand);
    let r;
    try {
      r = exprEval(text);
    } catch (e) {
      assert.fail(`seed ${SEED}, input ${i}: threw ${e} for ${JSON.stringify(text)}`);
    }
    const fail = (what) => assert.fail(`seed ${SEED}, input ${i}: ${what} for ${JSON.stringify(text)}: ${JSON.stringify(r)}`);
    if (!r || Object.keys(r).join() !== KEYS.join()) fail('record shape');
    // A quantity's name is the student's own and is shown as typed ("NaNx_1 = 0").
    const bad = BAD_WORDS.exec(JSON.stringify(r));
    if (bad && !text.includes(bad[0])) fail('a failed number shown');
    if (r.error) {
      if (Object.keys(r.error).join() !== 'message,at' || typeof r.error.message !== 'string') fail('error shape');
      if (!whole(r.error.at) || r.error.at < 0 || r.error.at > text.length) fail('error position');
      if (r.error.message === 'This expression cannot be worked out.') fail('a failure inside');
      if (r.answer !== '' || r.steps.length || r.figures !== null || r.place !== null || r.exact) fail('a partial answer');
      continue;
    }
    // Blank statements only (white space and ';') give nothing to show, as a blank field does.
    if (text.replace(/[;\s]/g, '') === '') {
      if (r.answer !== '' || r.steps.length) fail('an answer for blank input');
      continue;
    }
    answers += 1;
    if (!ANSWER.test(r.answer)) fail('answer form');
    if (r.exact ? r.figures !== null || r.place !== null : !(whole(r.figures) && r.figures >= 1 && whole(r.place))) fail('precision');
    for (const s of r.steps) {
      if (Object.keys(s).join() !== STEP_KEYS.join() || typeof s.text !== 'string' || typeof s.value !== 'string' || typeof s.rule !== 'string') fail('step shape');
      if (s.mark !== null && !/\d/.test(s.value[s.mark] || '')) fail('step mark');
    }
  }
  assert.ok(answers > COUNT / 20, `only ${answers} answers among ${COUNT} texts`);
});
