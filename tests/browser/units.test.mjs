// The unit converter, driven through its own controls and the events a user makes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, sup } from './harness.mjs';

const session = useBrowser();

const DEG = '\u00b0';
const MU = '\u00b5';
const res = (from, to) => `<div class="res">${from} = ${to}</div>`;
const factor = (f, q, t) => `<p class="muted small">Conversion factor: 1 ${f} = ${q} ${t}. `
  + 'Dimensional analysis: multiply by (new unit / old unit) so the old unit cancels.</p>';
const TEMP = `<p class="muted small">K = ${DEG}C + 273.15; ${DEG}F = 1.8 \u00d7 ${DEG}C + 32. `
  + `A temperature difference of 1 ${DEG}C equals 1 K.</p>`;
const BELOW = `<p class="err">That is below absolute zero (0 K = \u2212273.15 ${DEG}C = \u2212459.67 ${DEG}F), `
  + 'which is impossible.</p>';
const RANGE = '<p class="muted small">That value is outside the range this converter can show.</p>';

const QUANTITIES = ['length', 'mass', 'volume', 'pressure', 'energy', 'amount', 'temperature'];
const LISTS = {
  length: ['km', 'm', 'cm', 'mm', `${MU}m`, 'nm', 'pm', '\u00c5', 'in', 'ft', 'mi'],
  mass: ['kg', 'g', 'mg', `${MU}g`, 't', 'lb', 'oz', 'u'],
  volume: ['m\u00b3', 'L', 'dL', 'mL', 'cm\u00b3', `${MU}L`, 'dm\u00b3', 'gal', 'qt', 'fl oz'],
  pressure: ['Pa', 'kPa', 'MPa', 'bar', 'atm', 'torr', 'mmHg', 'psi'],
  energy: ['J', 'kJ', 'cal', 'kcal', 'eV', 'L\u00b7atm', 'kWh'],
  amount: ['mol', 'mmol', `${MU}mol`, 'kmol', 'particles'],
  temperature: ['K', `${DEG}C`, `${DEG}F`],
};

// The converter's controls and output as they stand.
function readConverter(page) {
  return page.evaluate(() => {
    const sel = (id) => {
      const s = document.getElementById(id);
      return {
        value: s.value,
        texts: Array.from(s.options).map((o) => o.text),
        valueAttrs: Array.from(s.options).map((o) => o.getAttribute('value')),
      };
    };
    return {
      uc: sel('uc'), uf: sel('uf'), ut: sel('ut'),
      uv: document.getElementById('uv').value,
      out: document.getElementById('uOut').innerHTML,
    };
  });
}

async function showUnitsPane(page) {
  // The converter's own behaviour is under test here, not the tabs: show its pane directly.
  await page.evaluate(() => { document.getElementById('pane-units').hidden = false; });
}

test('converter at load, the lists of each quantity and the quantity switch', async () => {
  const pg = await session.open();
  const { page } = pg;

  const markup = await page.evaluate(() => {
    const box = document.querySelector('#pane-units > .sec');
    const ctl = box.children[1];
    return {
      hidden: document.getElementById('pane-units').hidden,
      heading: box.children[0].outerHTML,
      ctlClass: ctl.className,
      controls: Array.from(ctl.children).map((e) => [e.tagName, e.id, e.getAttribute('aria-label'),
        e.getAttribute('type'), e.tagName === 'SPAN' ? e.textContent : null]),
      outTag: box.children[2].tagName + '#' + box.children[2].id,
      // the captured source holds the lists and the output empty
      emptyInSource: ['uc', 'uf', 'ut'].every((id) => new RegExp(`<select id="${id}"[^>]*></select>`).test(window.__SRC__))
        && /<div id="uOut"[^>]*><\/div>/.test(window.__SRC__),
    };
  });
  assert.equal(markup.hidden, true, 'the pane is hidden at load');
  assert.equal(markup.heading, '<h2>Unit converter</h2>');
  assert.equal(markup.ctlClass, 'ctl');
  assert.deepEqual(markup.controls, [
    ['SELECT', 'uc', 'Quantity', null, null],
    ['INPUT', 'uv', 'Value', 'text', null],
    ['SELECT', 'uf', 'From', null, null],
    ['SPAN', '', null, null, '\u2192'],
    ['SELECT', 'ut', 'To', null, null],
  ]);
  assert.equal(markup.outTag, 'DIV#uOut');
  assert.ok(markup.emptyInSource);

  // computed at load although hidden
  const start = await readConverter(page);
  assert.deepEqual(start.uc, { value: 'length', texts: QUANTITIES, valueAttrs: QUANTITIES });
  assert.equal(start.uv, '1');
  assert.deepEqual(start.uf, { value: 'km', texts: LISTS.length, valueAttrs: LISTS.length.map(() => null) });
  assert.deepEqual(start.ut, { value: 'm', texts: LISTS.length, valueAttrs: LISTS.length.map(() => null) });
  assert.equal(start.out, res('1 km', '1000 m') + factor('km', '1000', 'm'));

  await showUnitsPane(page);
  // The typed value stays through every switch; the units go back to the first two.
  await page.fill('#uv', '2.5');
  await page.selectOption('#uf', 'cm');
  await page.selectOption('#ut', 'mi');
  const withValue = [
    ['mass', res('2.5 kg', '2500 g')],
    ['volume', res('2.5 m\u00b3', '2500 L')],
    ['pressure', res('2.5 Pa', '0.0025 kPa')],
    ['energy', res('2.5 J', '0.0025 kJ')],
    ['amount', res('2.5 mol', '2500 mmol')],
    ['temperature', res('2.5 K', `-270.65 ${DEG}C`)],
    ['length', res('2.5 km', '2500 m')],
  ];
  for (const [q, line] of withValue) {
    await page.selectOption('#uc', q);
    const s = await readConverter(page);
    assert.equal(s.uv, '2.5', q);
    assert.equal(s.uc.value, q);
    assert.deepEqual(s.uf.texts, LISTS[q], q);
    assert.deepEqual(s.ut.texts, LISTS[q], q);
    assert.deepEqual([s.uf.value, s.ut.value], LISTS[q].slice(0, 2), q);
    assert.ok(s.out.startsWith(line), `${q}: ${s.out}`);
  }
  await page.fill('#uv', '1');
  await page.selectOption('#uc', 'temperature');
  assert.equal((await readConverter(page)).out, res('1 K', `-272.15 ${DEG}C`) + TEMP);

  // Each control answers its own event: input on the value and both unit lists,
  // change on the quantity list.
  const byEvent = await page.evaluate(() => {
    const out = () => document.querySelector('#uOut .res').textContent;
    const fire = (id, type, value) => {
      const el = document.getElementById(id);
      el.value = value;
      el.dispatchEvent(new Event(type, { bubbles: true }));
      return out();
    };
    return [
      fire('uv', 'input', '10'),
      fire('uf', 'input', '\u00b0C'),
      fire('ut', 'input', '\u00b0F'),
      fire('uc', 'change', 'pressure'),
    ];
  });
  assert.deepEqual(byEvent, [
    `10 K = -263.15 ${DEG}C`, `10 ${DEG}C = 10 ${DEG}C`, `10 ${DEG}C = 50 ${DEG}F`, '10 Pa = 0.01 kPa',
  ]);
  await pg.close();
});

// [quantity, typed value, from, to, the whole content of uOut]
const CASES = [
  ['length', '1', 'km', 'm', res('1 km', '1000 m') + factor('km', '1000', 'm')],
  ['length', '-2.5', 'km', 'm', res('-2.5 km', '-2500 m') + factor('km', '1000', 'm')],
  ['length', '0.0005', 'm', 'm', res('5.000000' + sup(-4) + ' m', '5.000000' + sup(-4) + ' m') + factor('m', '1', 'm')],
  ['length', '0.001', 'm', 'm', res('0.001 m', '0.001 m') + factor('m', '1', 'm')],
  ['length', '999999.99996', 'm', 'm', res('1000000 m', '1000000 m') + factor('m', '1', 'm')],
  ['length', '1', '\u00c5', 'nm', res('1 \u00c5', '0.1 nm') + factor('\u00c5', '0.1', 'nm')],
  ['length', '1', `${MU}m`, 'nm', res(`1 ${MU}m`, '1000 nm') + factor(`${MU}m`, '1000', 'nm')],
  ['length', '1', 'mi', 'ft', res('1 mi', '5280 ft') + factor('mi', '5280', 'ft')],
  // parseFloat's lenient reading; the line shows the value read, never the text typed
  ['length', '1,000', 'km', 'm', res('1 km', '1000 m') + factor('km', '1000', 'm')],
  ['length', '1 000', 'km', 'm', res('1 km', '1000 m') + factor('km', '1000', 'm')],
  ['length', '-0', 'km', 'm', res('0 km', '0 m') + factor('km', '1000', 'm')],
  ['length', '1e3', 'km', 'm', res('1000 km', '1.000000' + sup(6) + ' m') + factor('km', '1000', 'm')],
  ['length', '.5', 'km', 'm', res('0.5 km', '500 m') + factor('km', '1000', 'm')],
  ['length', '  +7 kg', 'km', 'm', res('7 km', '7000 m') + factor('km', '1000', 'm')],
  ['length', '1e', 'km', 'm', res('1 km', '1000 m') + factor('km', '1000', 'm')],
  ['length', '0x10', 'km', 'm', res('0 km', '0 m') + factor('km', '1000', 'm')],
  ['length', '5<b>x</b>', 'km', 'm', res('5 km', '5000 m') + factor('km', '1000', 'm')],
  ['length', '', 'km', 'm', ''],
  ['length', 'abc', 'km', 'm', ''],
  ['length', 'e5', 'km', 'm', ''],
  ['length', '\u22125', 'km', 'm', ''],
  ['length', '<img src=x onerror=alert(1)>', 'km', 'm', ''],
  ['pressure', '1', 'atm', 'torr', res('1 atm', '760 torr') + factor('atm', '760', 'torr')],
  ['pressure', '1', 'torr', 'Pa', res('1 torr', '133.3223684 Pa') + factor('torr', '133.3223684', 'Pa')],
  ['pressure', '1', 'atm', 'mmHg', res('1 atm', '759.9998917 mmHg') + factor('atm', '759.9998917', 'mmHg')],
  ['amount', '1', 'mol', 'particles', res('1 mol', '6.022141' + sup(23) + ' particles')
    + factor('mol', '6.022141' + sup(23), 'particles')],
  ['amount', '1', 'particles', 'mol', res('1 particles', '1.660539' + sup(-24) + ' mol')
    + factor('particles', '1.660539' + sup(-24), 'mol')],
  ['mass', '1', 'g', 'u', res('1 g', '6.022141' + sup(23) + ' u') + factor('g', '6.022141' + sup(23), 'u')],
  ['mass', '1', `${MU}g`, 'g', res(`1 ${MU}g`, '1.000000' + sup(-6) + ' g') + factor(`${MU}g`, '1.000000' + sup(-6), 'g')],
  ['energy', '1e6', 'J', 'kJ', res('1.000000' + sup(6) + ' J', '1000 kJ') + factor('J', '0.001', 'kJ')],
  ['energy', '1', 'L\u00b7atm', 'J', res('1 L\u00b7atm', '101.325 J') + factor('L\u00b7atm', '101.325', 'J')],
  ['volume', '1', 'fl oz', 'mL', res('1 fl oz', '29.57352956 mL') + factor('fl oz', '29.57352956', 'mL')],
  ['temperature', '0', `${DEG}C`, 'K', res(`0 ${DEG}C`, '273.15 K') + TEMP],
  ['temperature', '100', `${DEG}C`, `${DEG}F`, res(`100 ${DEG}C`, `212 ${DEG}F`) + TEMP],
  ['temperature', '-40', `${DEG}C`, `${DEG}F`, res(`-40 ${DEG}C`, `-40 ${DEG}F`) + TEMP],
  ['temperature', '37', `${DEG}C`, `${DEG}F`, res(`37 ${DEG}C`, `98.6 ${DEG}F`) + TEMP],
  ['temperature', '1', `${DEG}C`, `${DEG}C`, res(`1 ${DEG}C`, `1 ${DEG}C`) + TEMP],
  ['temperature', '0', `${DEG}F`, `${DEG}F`, res(`0 ${DEG}F`, `0 ${DEG}F`) + TEMP],
  ['temperature', '98.6', `${DEG}F`, `${DEG}F`, res(`98.6 ${DEG}F`, `98.6 ${DEG}F`) + TEMP],
  ['temperature', '1e-10', `${DEG}C`, `${DEG}C`, res(`1.000000${sup(-10)} ${DEG}C`, `1.000000${sup(-10)} ${DEG}C`) + TEMP],
  ['temperature', '-273.15', `${DEG}C`, 'K', res(`-273.15 ${DEG}C`, '0 K') + TEMP],
  ['temperature', '-459.67', `${DEG}F`, 'K', res(`-459.67 ${DEG}F`, '0 K') + TEMP],
  ['temperature', '0', 'K', `${DEG}F`, res('0 K', `-459.67 ${DEG}F`) + TEMP],
  ['temperature', '-300', `${DEG}C`, 'K', BELOW],
  ['temperature', '-459.68', `${DEG}F`, `${DEG}C`, BELOW],
  ['temperature', '-0.0001', 'K', `${DEG}F`, BELOW],
  ['temperature', '', `${DEG}C`, 'K', ''],
  // beyond the double range: a note in place of a number
  ['length', 'Infinity', 'km', 'm', RANGE],
  ['length', '1e400', 'm', 'm', RANGE],
  ['length', '-Infinity', 'm', 'km', RANGE],
  ['length', '1e308', 'km', 'm', RANGE],
  ['length', '-1e308', 'km', 'm', RANGE],
  ['length', '1e-320', 'm', 'm', RANGE],
  ['mass', '1e-305', 'mg', 't', RANGE],
  // the largest values still show, and a product that alone overflows is no obstacle
  ['length', '1.7e308', 'm', 'm', res('1.700000' + sup(308) + ' m', '1.700000' + sup(308) + ' m') + factor('m', '1', 'm')],
  ['mass', '1e306', 'kg', 't', res('1.000000' + sup(306) + ' kg', '1.000000' + sup(303) + ' t') + factor('kg', '0.001', 't')],
  ['temperature', 'Infinity', 'K', `${DEG}C`, RANGE],
  ['temperature', '1e400', `${DEG}F`, 'K', RANGE],
  ['temperature', '1e308', `${DEG}C`, `${DEG}F`, RANGE],
  // minus infinity is below absolute zero in any unit
  ['temperature', '-Infinity', `${DEG}C`, 'K', BELOW],
  ['temperature', '-1e400', 'K', 'K', BELOW],
];

test('result lines and notes, set through the controls', async () => {
  const pg = await session.open();
  const { page } = pg;
  await showUnitsPane(page);
  const failures = [];
  for (const [q, v, f, t, want] of CASES) {
    if (await page.inputValue('#uc') !== q) await page.selectOption('#uc', q);
    await page.fill('#uv', v);
    await page.selectOption('#uf', f);
    await page.selectOption('#ut', t);
    const got = await page.innerHTML('#uOut');
    if (got !== want) failures.push({ case: [q, v, f, t], got, want });
    assert.doesNotMatch(await page.textContent('#uOut'), /NaN|Infinity|undefined/, `${v} ${f} -> ${t}`);
  }
  assert.deepEqual(failures, []);
  // nothing typed became markup
  assert.equal(await page.evaluate(() => document.querySelectorAll('#pane-units img, #uOut b').length), 0);
  await pg.close();
});
