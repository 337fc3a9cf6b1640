// The number engine as the page publishes it on CU._t: a handful of rows, run in the
// browser, give what the engine gives under Node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const session = useBrowser();

const PARSE = [
  ['0.004050', { sign: '', int: '0', dot: true, frac: '004050', exp: null, raw: '0.004050' }, 0.00405],
  ['2.0 \u00d7 10\u207b\u00b3', { sign: '', int: '2', dot: true, frac: '0', exp: -3, raw: '2.0e-3' }, 0.002],
  ['\u22124.50', { sign: '-', int: '4', dot: true, frac: '50', exp: null, raw: '-4.50' }, -4.5],
  ['1,234,567', { sign: '', int: '1234567', dot: false, frac: '', exp: null, raw: '1234567' }, 1234567],
  ['-.5', { sign: '-', int: '', dot: true, frac: '5', exp: null, raw: '-.5' }, -0.5],
  ['1e400', { sign: '', int: '1', dot: false, frac: '', exp: 400, raw: '1e400' }, Infinity],
  ['1e-400', { sign: '', int: '1', dot: false, frac: '', exp: -400, raw: '1e-400' }, 0],
  ['1,2345', null],
  ['10^3', null],
  ['', null],
];

const SIGFIGS = [
  ['0.004050', { n: 4, ambig: false, why: [
    'All non-zero digits are significant.',
    'Leading zeros (000) only locate the decimal point \u2014 not significant.',
    'Trailing zeros after a decimal point are significant.',
    'Zeros between non-zero digits ("captive" zeros) are always significant.',
  ] }, 6],
  ['120e3', { n: 2, ambig: true, why: [
    'All non-zero digits are significant.',
    'Trailing zeros in a whole number without a decimal point (0) are ambiguous \u2014 usually treated as not significant. Write it in scientific notation to show them.',
    'In scientific notation only the digits of the coefficient count.',
  ] }, 0],
  ['0.00', { n: 2, ambig: false, zero: true, why: [
    'A measured zero has no non-zero digits; its precision is shown by the decimal places, and by convention it is counted as 2 significant figure(s).',
  ] }, 2],
  ['2.0 \u00d7 10\u207b\u00b3', { n: 2, ambig: false, why: [
    'All non-zero digits are significant.',
    'Trailing zeros after a decimal point are significant.',
    'In scientific notation only the digits of the coefficient count.',
  ] }, 4],
];

const ROUND = [
  [0.0045672, 3, '0.00457'],
  [0.0045672, 12, '0.00456720000000'],
  [9.995, 3, '10.0'],
  [99.96, 3, '100.'],
  [-2.5, 1, '-3'],
  [1200, 3, '1.20 \u00d7 10<sup>3</sup>'],
  [0.000012345, 3, '1.23 \u00d7 10<sup>-5</sup>'],
  [-0, 2, '0'],
  // No display form: the empty text, never "NaN" or "Infinity".
  [Infinity, 3, ''],
  [-Infinity, 1, ''],
  [NaN, 2, ''],
];

test('CU._t: parseNum, val, sigfigs, decimals and roundSig on table rows', async () => {
  const pg = await session.open();
  const { page } = pg;
  const seen = await page.evaluate(({ parse, sig, round }) => {
    const t = window.CU._t;
    const num = (x) => (Object.is(x, -0) ? '-0' : String(x));
    return {
      parse: parse.map(([text]) => {
        const p = t.parseNum(text);
        return [p, p && num(t.val(p))];
      }),
      sig: sig.map(([text]) => {
        const p = t.parseNum(text);
        return [t.sigfigs(p), t.decimals(p)];
      }),
      round: round.map(([x, n]) => t.roundSig(Number(x), n)),
    };
  }, {
    parse: PARSE,
    sig: SIGFIGS,
    // Infinity and NaN do not survive the trip into the page as numbers.
    round: ROUND.map(([x, n]) => [Object.is(x, -0) ? '-0' : String(x), n]),
  });
  PARSE.forEach(([text, rec, value], i) => {
    assert.deepEqual(seen.parse[i][0], rec, text);
    if (rec) assert.equal(seen.parse[i][1], Object.is(value, -0) ? '-0' : String(value), text);
  });
  SIGFIGS.forEach(([text, rec, dec], i) => {
    assert.deepEqual(seen.sig[i], [rec, dec], text);
  });
  ROUND.forEach(([x, n, want], i) => {
    assert.equal(seen.round[i], want, `${x} to ${n}`);
  });
  await pg.close();
});
