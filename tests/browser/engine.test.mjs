// The number engine as the page publishes it on CU._t: a handful of inputs, run in
// the browser, give what the engine gives under Node (whose results the unit tests
// check row by row).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';
import * as PAGE from '../node/page.mjs';

const session = useBrowser();

const ENGINE = PAGE;

// Typed texts, readable and not: each read, valued, counted.
const TEXTS = ['0.004050', '2.0 \u00d7 10\u207b\u00b3', '\u22124.50', '1,234,567', '-.5', '1e400', '1e-400',
  '120e3', '0.00', '-0', '1,2345', '10^3', ''];
// Values (as texts, so that -0, the infinities and NaN survive the trip into the
// page) and counts for roundSig; the last three have no display form.
const ROUND = [['0.0045672', 3], ['0.0045672', 12], ['9.995', 3], ['99.96', 3], ['-2.5', 1], ['1200', 3],
  ['0.000012345', 3], ['-0', 2], ['Infinity', 3], ['-Infinity', 1], ['NaN', 2]];

// What an engine gives for the inputs; values as texts, for the same reason.
function results(t, texts, round) {
  const num = (x) => (Object.is(x, -0) ? '-0' : String(x));
  return {
    texts: texts.map((text) => {
      const p = t.parseNum(text);
      return p && { p, value: num(t.val(p)), count: t.sigfigs(p), decimals: t.decimals(p) };
    }),
    round: round.map(([x, n]) => t.roundSig(Number(x), n)),
  };
}

test('CU._t: parseNum, val, sigfigs, decimals and roundSig give what the engine gives', async () => {
  const pg = await session.open();
  const seen = await pg.page.evaluate(`(${results})(window.CU._t, ${JSON.stringify(TEXTS)}, ${JSON.stringify(ROUND)})`);
  const want = results(ENGINE, TEXTS, ROUND);
  assert.deepEqual(seen, want);
  // The inputs reach every kind of answer: unreadable texts, infinite and zero
  // values, and roundings with and without a display form.
  assert.deepEqual(want.texts.map((r) => r && r.value), ['0.00405', '0.002', '-4.5', '1234567', '-0.5',
    'Infinity', '0', '120000', '0', '-0', null, null, null]);
  assert.deepEqual(want.round.map((r) => r !== ''), [...Array(8).fill(true), false, false, false]);
  await pg.close();
});
