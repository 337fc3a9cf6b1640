// The calculator pane with uncertainties: value ± u with the significant-figure
// answer beside it and the budget, the note on a wide input, and the readings tool
// whose button fills the expression field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const session = useBrowser({ view: { tab: 'calc' } });

test('an expression with uncertainties shows value ± u, the sig-fig answer and the budget', async () => {
  const pg = await session.open({ tab: 'calc' });
  const { page } = pg;
  await page.fill('#xIn', '(12.11 \u00b1 0.02 + 18.0 \u00b1 0.1) \u00d7 1.013');
  const seen = await page.$eval('#xOut', (o) => ({
    res: o.querySelector('.res').textContent,
    line: o.querySelector('.res + p').textContent,
    rows: Array.from(o.querySelectorAll('table.budget tr')).map((tr) => Array.from(tr.children, (c) => c.textContent)),
  }));
  assert.equal(seen.res, '30.50 \u00b1 0.10');
  assert.match(seen.line, /^Relative uncertainty 0\.34 %\. By significant-figure rules: 30\.5 /);
  assert.deepEqual(seen.rows.slice(1), [['18.0 \u00b1 0.1', '18.0 \u00b1 0.1', '1.0', '0.10', '96.2 %'],
    ['12.11 \u00b1 0.02', '12.11 \u00b1 0.02', '1.0', '0.020', '3.8 %']]);
  await page.fill('#xIn', 'log(2.0 \u00b1 0.5)');
  assert.match(await page.$eval('#xOut', (o) => o.textContent), /First-order propagation may mislead here: the argument of log, 2.0 \u00b1 0.5, has a relative uncertainty of 25 %/);
  // Without ± the answer is as before: no budget.
  await page.fill('#xIn', '4.56 \u00d7 1.4');
  assert.equal(await page.$eval('#xOut', (o) => o.querySelector('table')), null);
  await pg.close();
});

test('the readings tool: its figures, its error, and its button', async () => {
  const pg = await session.open({ tab: 'calc' });
  const { page } = pg;
  await page.fill('#readIn', '12.1, 12.3; 12.2 mL');
  assert.equal(await page.$eval('#readOut b', (b) => b.textContent), '12.200 \u00b1 0.058 mL');
  await page.click('#readUse');
  assert.equal(await page.$eval('#xIn', (x) => x.value), '12.200 \u00b1 0.058 mL');
  assert.equal(await page.$eval('#xOut .res', (r) => r.textContent), '12.200 \u00b1 0.058 mL');
  await page.fill('#readIn', '12.1');
  assert.equal(await page.$eval('#readOut', (o) => o.textContent), 'Type at least two readings to work out their spread: there is one.');
  assert.equal(await page.$eval('#readUse', (b) => b.disabled), true);
  assert.equal(await page.$eval('#readIn', (x) => x.getAttribute('aria-invalid')), 'true');
  assert.deepEqual(await page.evaluate(() => window.CU.readings('1 2 3')), { n: 3, mean: '2', s: '1.0', u: '0.58', unit: '', text: '2.00 \u00b1 0.58', expr: '2.00 \u00b1 0.58', error: null });
  await pg.close();
});
