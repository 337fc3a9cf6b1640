// Hostile input in every field of the counter, the rounding tool, the calculator and
// the expression calculator: nothing typed becomes markup, no script runs, the page reports no error, and no
// output ever shows a failed number conversion.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const session = useBrowser();

const HOSTILE = [
  '<img src=x onerror="window.__pwned = 1">',
  '"><svg onload="window.__pwned = 2">',
  '1<script>window.__pwned = 3</script>',
  '</p><img src=x onerror=window.__pwned=4>',
  '&lt;b&gt;bold&lt;/b&gt;',
  '&amp; &#60;i&#62; &nbsp;',
  '1.2\u00d710^3<b>x</b>',
  '<i>1</i>'.repeat(1250), // 10,000 characters of markup
  '9'.repeat(10000), // 10,000 digits: a readable number beyond every range
  '0.' + '0'.repeat(9998), // 10,000 characters: a zero with 9,998 decimals
  ('1,234 ' + '\u00d7 10^').repeat(1000).slice(0, 10000),
];

// For the expression field beside those: hostile text inside readable expressions,
// and long or deep ones.
const HOSTILE_EXPR = [
  '1 + <img src=x onerror="window.__pwned = 6">',
  'log("><svg onload="window.__pwned = 7">)',
  '2 \u00d7 (&lt;b&gt; + 1)',
  '(' + '1.0 + '.repeat(1666) + '1#) \u00d7 2.0', // about 10,000 characters, 1,667 steps
  '('.repeat(5000) + '1' + ')'.repeat(5000), // too deep
  'sqrt('.repeat(150) + '2.0' + ')'.repeat(150),
  '9'.repeat(400) + ' \u00d7 1e-300',
];

// Elements the outputs are built from; anything else there was injected. The panes'
// status lines (sfSay, calcSay) hold copies of the outputs' answer lines and errors
// for screen readers, and the line under the expression field (xAt) the typed text
// around an error with its position marked: they are checked as outputs too.
const OWN_TAGS = new Set(['DIV', 'SPAN', 'UL', 'OL', 'LI', 'P', 'B', 'U', 'SUP', 'BR', 'S', 'MARK']);
const OUTPUTS = ['#sfOut', '#rOut', '#calcOut', '#xOut', '#sfSay', '#calcSay', '#xAt'];

// The page's own element count outside the outputs, the foreign elements inside
// them, and the flag a running script would set.
function inspect(page) {
  return page.evaluate(({ outputs, own }) => {
    const outs = outputs.map((s) => document.querySelector(s));
    const inside = outs.reduce((k, o) => k + o.getElementsByTagName('*').length, 0);
    const foreign = outs.flatMap((o) => Array.from(o.getElementsByTagName('*')))
      // A class, and the number of a step shown after a cut in a long list, are the page's own.
      .filter((e) => !own.includes(e.tagName) || Array.from(e.attributes).some((a) => a.name !== 'class'
        && !(e.tagName === 'LI' && a.name === 'value' && /^\d+$/.test(a.value))))
      .map((e) => e.outerHTML.slice(0, 80));
    return {
      outside: document.getElementsByTagName('*').length - inside,
      foreign,
      pwned: window.__pwned,
      text: outs.map((o) => o.textContent),
    };
  }, { outputs: OUTPUTS, own: Array.from(OWN_TAGS) });
}

// Types a text into the count field as a paste would: the number field keeps what
// it can read and gives the empty text for the rest.
async function pasteCount(page, text) {
  await page.$eval('#rN', (el, v) => {
    el.value = v;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

test('hostile text in every field injects nothing and runs nothing', async () => {
  const pg = await session.open();
  const { page } = pg;
  await page.evaluate(() => { window.__pwned = 0; });
  const base = await inspect(page);
  assert.deepEqual(base.foreign, []);
  const check = async (what) => {
    const now = await inspect(page);
    assert.equal(now.pwned, 0, `${what}: a script ran`);
    assert.equal(now.outside, base.outside, `${what}: elements were added outside the outputs`);
    assert.deepEqual(now.foreign, [], `${what}: foreign markup in an output`);
    // The line under the expression field shows the typed text itself, as text (its
    // markup is checked above); every other output shows only texts the page makes.
    for (const t of now.text.filter((x, i) => OUTPUTS[i] !== '#xAt')) {
      // The one sentence of the page's own that says "undefined" is set aside.
      const own = t.replace('Division by zero is undefined.', '');
      assert.doesNotMatch(own, /NaN|Infinity|undefined|onerror|onload|pwned/, what);
    }
  };

  await page.click('.tab[data-tab="sf"]');
  for (const text of HOSTILE) {
    const what = JSON.stringify(text.slice(0, 30));
    await page.fill('#sfIn', text);
    await check(`counter ${what}`);
    await page.fill('#rIn', text);
    await page.fill('#rN', '12');
    await check(`rounding ${what}`);
    await page.fill('#rIn', '2.5');
    await pasteCount(page, text);
    await check(`count ${what}`);
    assert.equal(await page.$eval('#rOut', (e) => e.innerHTML), '', `count ${what}`);
  }
  // Typed key by key, the count field refuses what it cannot hold.
  await page.fill('#rN', '');
  await page.locator('#rN').pressSequentially('<img src=x onerror=window.__pwned=5>');
  await check('count typed');

  await page.click('.tab[data-tab="calc"]');
  for (const text of HOSTILE) {
    const what = JSON.stringify(text.slice(0, 30));
    for (const op of ['+', '-', '\u00d7', '\u00f7']) {
      await page.selectOption('#op', op);
      await page.fill('#aIn', text);
      await page.fill('#bIn', '2.5');
      await check(`calculator a ${op} ${what}`);
      await page.fill('#aIn', '2.5');
      await page.fill('#bIn', text);
      await check(`calculator b ${op} ${what}`);
      await page.fill('#aIn', text);
      await check(`calculator both ${op} ${what}`);
    }
  }
  for (const text of [...HOSTILE, ...HOSTILE_EXPR]) {
    await page.fill('#xIn', text);
    await check(`expression ${JSON.stringify(text.slice(0, 30))}`);
  }
  // Every field still works afterwards.
  await page.fill('#aIn', '4.56');
  await page.selectOption('#op', '\u00d7');
  await page.fill('#bIn', '1.4');
  assert.match(await page.$eval('#calcOut', (e) => e.innerHTML), /Raw answer 6\.384 \u2192 <b>6\.4<\/b>/);
  await page.fill('#xIn', '4.56 \u00d7 1.4');
  assert.match(await page.$eval('#xOut', (e) => e.innerHTML), /^<div class="res">6\.4<\/div>/);
  await pg.close();
});
