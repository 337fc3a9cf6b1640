// Repeated readings of one quantity: their mean, sample standard deviation s and the
// standard uncertainty of the mean s/√n, worked exactly (the square roots to many
// digits) and reported as "mean ± u" with u to two significant figures.
import { decAdd, decDiv, decMake, decMul, decOf, decSqrt, decSub } from '../core/decimal.js';
import { parseNum } from '../core/notation.js';
import { exprEval } from './expr.js';
import { uncFull, uncRound, uncSig } from './uncertainty.js';

const READ_WP = 40; // digits of the square roots

const READ_MAX = 10000; // readings in one list

// One reading: a typed number alone ("12.11", "-4.5", "1.2e-3").
function readOne(w) {
  return /^[-+\u2212]?(\d+\.?\d*|\.\d+)([eE][-+\u2212]?\d+)?$/.test(w) ? parseNum(w) : null;
}

// { n, mean, s, u, unit, text, expr, error }: the readings in `text` (separated by
// spaces, commas, semicolons or line breaks, one unit after the last if any). mean
// is in full (to 15 figures at most), s and u to two significant figures, text is
// "mean ± u unit" rounded as an uncertainty is, expr the same as the expression
// field reads it back. error: null, or a message when fewer than two readings are
// given or a word is neither a reading nor the unit; then nothing else is filled in.
export function readingsOf(text) {
  const out = { n: 0, mean: '', s: '', u: '', unit: '', text: '', expr: '', error: null };
  const fail = (message) => Object.assign(out, { error: message });
  const words = String(text || '').split(/[\s,;]+/).filter(Boolean);
  if (words.length === 0) return out;
  const nums = [];
  let i = 0;
  for (; i < words.length; i++) {
    const p = readOne(words[i]);
    if (!p) break;
    nums.push(decOf(p));
  }
  const unit = words.slice(i).join(' ');
  if (unit) {
    const probe = exprEval('1 ' + unit);
    if (probe.error || /[\d(]/.test(unit[0])) {
      return fail(i === 0 ? "'" + words[0] + "' is not a reading: type numbers such as 12.11, then one unit if you like."
        : "'" + words[i] + "' (after reading " + i + ') is neither a reading nor a unit: type the readings, then one unit after the last.');
    }
  }
  if (nums.length > READ_MAX) return fail('At most ' + READ_MAX + ' readings, please.');
  if (nums.length < 2) return fail('Type at least two readings to work out their spread' + (nums.length ? ': there is one.' : '.'));
  const n = decMake(false, BigInt(nums.length), 0, 1n, false);
  const mean = decDiv(nums.reduce(decAdd), n);
  const ss = nums.map((x) => decSub(x, mean)).reduce((a, d) => decAdd(a, decMul(d, d)), decMake(false, 0n, 0, 1n, false));
  const var1 = decDiv(ss, decSub(n, decMake(false, 1n, 0, 1n, false)));
  const s = decSqrt(var1, READ_WP);
  const u = decSqrt(decDiv(var1, n), READ_WP);
  const shown = uncRound(mean, u, uncFull(mean));
  const tail = unit ? ' ' + unit : '';
  const sci = / \u00d7 10\^(-?\d+)$/;
  const e = sci.exec(shown.value);
  const expr = e ? shown.value.replace(sci, 'e' + e[1]) + ' \u00b1 ' + shown.u.replace(sci, 'e' + e[1]) : shown.value + ' \u00b1 ' + shown.u;
  return Object.assign(out, {
    n: nums.length, mean: uncFull(mean), s: uncSig(s, 2), u: uncSig(u, 2), unit, text: shown.text + tail, expr: expr + tail,
  });
}
