// The unit converter, driven through its own controls and the events a user makes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, sup, sci, WHY } from './harness.mjs';
import { seeded } from '../node/load.mjs';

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
const UNREADABLE = '<p class="err">That is not a number the converter can read. '
  + 'Enter a number such as 1500, 1.5e3 or 1.5 \u00d7 10^3.</p>';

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

// The converter's controls and output as they stand: `out` the whole output, `main`
// its result line and the note on the factor or the formulas (the output whole when
// it has no result line).
function mainOf() {
  const out = document.getElementById('uOut');
  const line = out.querySelector(':scope > .res');
  return line ? line.outerHTML + Array.from(out.querySelectorAll(':scope > p.muted.small')).pop().outerHTML : out.innerHTML;
}
async function readConverter(page) {
  return { ...await page.evaluate(() => {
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
  }), main: await page.evaluate(mainOf) };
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
  assert.equal(start.main, res('1 km', '1000 m') + factor('km', '1000', 'm'));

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
  assert.equal((await readConverter(page)).main, res('1 K', `-272.15 ${DEG}C`) + TEMP);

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

// [quantity, typed value, from, to, the result line and the note (see mainOf)]
const CASES = [
  ['length', '1', 'km', 'm', res('1 km', '1000 m') + factor('km', '1000', 'm')],
  ['length', '-2.5', 'km', 'm', res('-2.5 km', '-2500 m') + factor('km', '1000', 'm')],
  ['length', '0.0005', 'm', 'm', res('5.000000' + sup(-4) + ' m', '5.000000' + sup(-4) + ' m') + factor('m', '1', 'm')],
  ['length', '0.001', 'm', 'm', res('0.001 m', '0.001 m') + factor('m', '1', 'm')],
  ['length', '999999.99996', 'm', 'm', res('1000000 m', '1000000 m') + factor('m', '1', 'm')],
  ['length', '1', '\u00c5', 'nm', res('1 \u00c5', '0.1 nm') + factor('\u00c5', '0.1', 'nm')],
  ['length', '1', `${MU}m`, 'nm', res(`1 ${MU}m`, '1000 nm') + factor(`${MU}m`, '1000', 'nm')],
  ['length', '1', 'mi', 'ft', res('1 mi', '5280 ft') + factor('mi', '5280', 'ft')],
  // read as the counter reads numbers; the line shows the value read, never the text
  // typed. (Thousands commas and spaces and the minus sign count; text after a
  // number makes it unreadable.)
  ['length', '1,000', 'km', 'm', res('1000 km', '1.000000' + sup(6) + ' m') + factor('km', '1000', 'm')],
  ['length', '1 000', 'km', 'm', res('1000 km', '1.000000' + sup(6) + ' m') + factor('km', '1000', 'm')],
  ['length', '-0', 'km', 'm', res('0 km', '0 m') + factor('km', '1000', 'm')],
  ['length', '1e3', 'km', 'm', res('1000 km', '1.000000' + sup(6) + ' m') + factor('km', '1000', 'm')],
  ['length', '.5', 'km', 'm', res('0.5 km', '500 m') + factor('km', '1000', 'm')],
  ['length', '  +7 kg', 'km', 'm', UNREADABLE],
  ['length', '1e', 'km', 'm', UNREADABLE],
  ['length', '0x10', 'km', 'm', UNREADABLE],
  ['length', '5<b>x</b>', 'km', 'm', UNREADABLE],
  ['length', '', 'km', 'm', ''],
  ['length', ' \u00a0', 'km', 'm', ''],
  ['length', 'abc', 'km', 'm', UNREADABLE],
  ['length', 'e5', 'km', 'm', UNREADABLE],
  ['length', '\u22125', 'km', 'm', res('-5 km', '-5000 m') + factor('km', '1000', 'm')],
  ['length', '<img src=x onerror=alert(1)>', 'km', 'm', UNREADABLE],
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
  ['length', 'Infinity', 'km', 'm', UNREADABLE],
  ['length', '1e400', 'm', 'm', RANGE],
  ['length', '-Infinity', 'm', 'km', UNREADABLE],
  ['length', '1e308', 'km', 'm', RANGE],
  ['length', '-1e308', 'km', 'm', RANGE],
  ['length', '1e-320', 'm', 'm', RANGE],
  ['length', '1e-400', 'm', 'm', RANGE],
  ['length', '1e-99999999999999999', 'm', 'km', RANGE],
  ['temperature', '1e-99999999999999999', 'K', 'K', RANGE],
  ['temperature', '-1e-999999', `${DEG}C`, 'K', RANGE],
  ['temperature', '1e999999', `${DEG}F`, `${DEG}C`, RANGE],
  ['mass', '1e-305', 'mg', 't', RANGE],
  // the largest values still show, and a product that alone overflows is no obstacle
  ['length', '1.7e308', 'm', 'm', res('1.700000' + sup(308) + ' m', '1.700000' + sup(308) + ' m') + factor('m', '1', 'm')],
  ['mass', '1e306', 'kg', 't', res('1.000000' + sup(306) + ' kg', '1.000000' + sup(303) + ' t') + factor('kg', '0.001', 't')],
  ['temperature', 'Infinity', 'K', `${DEG}C`, UNREADABLE],
  ['temperature', '1e400', `${DEG}F`, 'K', RANGE],
  ['temperature', '1e308', `${DEG}C`, `${DEG}F`, RANGE],
  // minus infinity is below absolute zero in any unit, and so is a value that only
  // its double rounds up to 0 K
  ['temperature', '-Infinity', `${DEG}C`, 'K', UNREADABLE],
  ['temperature', '-1e400', 'K', 'K', BELOW],
  ['temperature', '-273.15000000000000001', `${DEG}C`, 'K', BELOW],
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
    const got = await page.evaluate(mainOf);
    if (got !== want) failures.push({ case: [q, v, f, t], got, want });
    assert.doesNotMatch(await page.textContent('#uOut'), /NaN|Infinity|undefined/, `${v} ${f} -> ${t}`);
  }
  assert.deepEqual(failures, []);
  // nothing typed became markup
  assert.equal(await page.evaluate(() => document.querySelectorAll('#pane-units img, #uOut b').length), 0);
  await pg.close();
});

// The whole output taken apart: its elements in order, the result line, the
// reported line, the note on a whole number's trailing zeros, and the all-units
// table's caption and rows (the table sits after the output, outside its live region) ([value, unit, chosen]); a chosen row is checked for its
// class, aria-current and visible marker here.
function readParts() {
  const out = document.getElementById('uOut');
  const kids = Array.from(out.children);
  const table = document.querySelector('#uTab > table');
  const rep = kids.find((e) => e.tagName === 'P' && !e.className);
  const notes = kids.filter((e) => e.className === 'muted small');
  const rows = table ? Array.from(table.rows).map((r) => {
    const chosen = r.className === 'cur';
    const mark = r.cells[1].querySelector('span');
    const marked = chosen === (r.getAttribute('aria-current') === 'true')
      && chosen === (mark !== null && mark.textContent === '\u2190 chosen' && mark.getAttribute('aria-hidden') === 'true');
    return [r.cells[0].innerHTML, r.cells[1].firstChild.nodeValue.trimEnd(), marked ? chosen : 'marked wrongly',
      r.cells[0].className];
  }) : null;
  return {
    kids: kids.map((e) => e.tagName + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className.replace(' ', '.') : '')),
    res: out.querySelector('.res')?.innerHTML ?? null,
    rep: rep ? rep.innerHTML : null,
    ambig: notes.length > 1 ? notes[0].textContent : null,
    caption: table ? table.caption.textContent : null,
    rows,
  };
}

async function convert(page, q, v, f, t) {
  if (await page.inputValue('#uc') !== q) await page.selectOption('#uc', q);
  await page.selectOption('#uf', f);
  await page.selectOption('#ut', t);
  await page.fill('#uv', v);
  return page.evaluate(readParts);
}

const figs = (n) => `${n} significant figure${n === 1 ? '' : 's'}`;
// [typed, quantity, from, to, result line, reported, the trailing zeros noted,
//  the value in every unit of the list, in list order]
const FORMS = [
  ['1,500', 'length', 'm', 'km', '1500 m = 1.5 km', `${figs(2)}: 1.5 km`, '00',
    ['1.5', sci('1.5', 3), sci('1.5', 5), sci('1.5', 6), sci('1.5', 9), sci('1.5', 12), sci('1.5', 15), sci('1.5', 13),
      sci('5.9', 4), sci('4.9', 3), '0.93']],
  ['1 500', 'amount', 'mol', 'mmol', `1500 mol = ${sci('1.500000', 6)} mmol`, `${figs(2)}: ${sci('1.5', 6)} mmol`, '00',
    [sci('1.5', 3), sci('1.5', 6), sci('1.5', 9), '1.5', sci('9.0', 26)]],
  ['3 \u00d7 10^8', 'length', 'm', 'km', `${sci('3.000000', 8)} m = 300000 km`, `${figs(1)}: ${sci('3', 5)} km`, null,
    [sci('3', 5), sci('3', 8), sci('3', 10), sci('3', 11), sci('3', 14), sci('3', 17), sci('3', 20), sci('3', 18),
      sci('1', 10), sci('1', 9), sci('2', 5)]],
  ['3x10^8', 'amount', 'particles', 'mol', `${sci('3.000000', 8)} particles = ${sci('4.981617', -16)} mol`,
    `${figs(1)}: ${sci('5', -16)} mol`, null, [sci('5', -16), sci('5', -13), sci('5', -10), sci('5', -19), sci('3', 8)]],
  ['3e8', 'energy', 'J', 'kJ', `${sci('3.000000', 8)} J = 300000 kJ`, `${figs(1)}: ${sci('3', 5)} kJ`, null,
    [sci('3', 8), sci('3', 5), sci('7', 7), sci('7', 4), sci('2', 27), sci('3', 6), sci('8', 1)]],
  // offsets add: the place is kept; the zero of "40" is ambiguous, so the tens
  ['\u221240', 'temperature', `${DEG}C`, `${DEG}F`, `-40 ${DEG}C = -40 ${DEG}F`, `the tens place: ${sci('-4', 1)} ${DEG}F`, '0',
    [sci('2.3', 2), sci('-4', 1), sci('-4', 1)]],
  ['2.50', 'pressure', 'atm', 'kPa', '2.5 atm = 253.3125 kPa', `${figs(3)}: 253 kPa`, null,
    [sci('2.53', 5), '253', '0.253', '2.53', '2.50', sci('1.90', 3), sci('1.90', 3), '36.7']],
  ['1500', 'mass', 'g', 'kg', '1500 g = 1.5 kg', `${figs(2)}: 1.5 kg`, '00',
    ['1.5', sci('1.5', 3), sci('1.5', 6), sci('1.5', 9), '0.0015', '3.3', '53', sci('9.0', 26)]],
  ['1500.', 'volume', 'mL', 'L', '1500 mL = 1.5 L', `${figs(4)}: 1.500 L`, null,
    ['0.001500', '1.500', '15.00', '1500.', '1500.', sci('1.500', 6), '1.500', '0.3963', '1.585', '50.72']],
  ['98.6', 'temperature', `${DEG}F`, `${DEG}C`, `98.6 ${DEG}F = 37 ${DEG}C`, `1 decimal place: 37.0 ${DEG}C`, null,
    ['310.2', '37.0', '98.6']],
  ['0.50', 'temperature', 'K', `${DEG}C`, `0.5 K = -272.65 ${DEG}C`, `2 decimal places: -272.65 ${DEG}C`, null,
    ['0.50', '-272.65', '-458.77']],
];

test('typed forms: the result line, the reported line and every unit', async () => {
  const pg = await session.open();
  const { page } = pg;
  await showUnitsPane(page);
  for (const [v, q, f, t, line, reported, zeros, all] of FORMS) {
    const got = await convert(page, q, v, f, t);
    const what = `${v} ${f} -> ${t}`;
    assert.deepEqual(got.kids, ['DIV.res', 'P', ...(zeros ? ['P.muted.small'] : []), 'P.muted.small'], what);
    assert.equal(got.res, line, what);
    assert.equal(got.rep, `Reported to ${reported}`, what);
    assert.equal(got.ambig, zeros && WHY.ambig(zeros), what);
    assert.equal(got.caption, 'All units', what);
    assert.deepEqual(got.rows, LISTS[q].map((u, i) => [all[i], u, u === t, 'mono']), what);
  }
  await pg.close();
});

test('unreadable values: the error paragraph, or nothing for a blank field; never a number', async () => {
  const pg = await session.open();
  const { page } = pg;
  await showUnitsPane(page);
  const cases = [['abc', UNREADABLE], ['1..2', UNREADABLE], ['<b>1</b>', UNREADABLE], ['1.5 kg', UNREADABLE],
    ['1e', UNREADABLE], ['', ''], ['   ', '']];
  for (const q of ['length', 'temperature']) {
    for (const [v, want] of cases) {
      await convert(page, q, '2', LISTS[q][0], LISTS[q][1]);
      await page.fill('#uv', v);
      assert.equal(await page.innerHTML('#uOut'), want, `${q} ${JSON.stringify(v)}`);
      assert.equal(await page.innerHTML('#uTab'), '', `${q} ${JSON.stringify(v)}: no table`);
    }
  }
  assert.equal(await page.evaluate(() => document.querySelectorAll('#uOut b').length), 0);
  await pg.close();
});

test('a measured factor limits the figures: the atomic mass unit to 12, unless it cancels', async () => {
  const pg = await session.open();
  const { page } = pg;
  await showUnitsPane(page);
  const limited = `12 significant figures (the atomic mass constant is known to 12)`;
  const cases = [
    // [typed, from, to, reported]
    ['1.00000000000000', 'g', 'u', `${limited}: ${sci('6.02214076208', 23)} u`],
    ['1.00000000000000', 'u', 'g', `${limited}: ${sci('1.66053906660', -24)} g`],
    ['1.00000000000', 'g', 'u', `${figs(12)}: ${sci('6.02214076208', 23)} u`],
    ['1.00000000000000', 'u', 'u', `${figs(15)}: 1.00000000000000 u`],
    ['1.00000000000000', 'g', 'kg', `${figs(15)}: 0.00100000000000000 kg`],
  ];
  for (const [v, f, t, want] of cases) {
    const got = await convert(page, 'mass', v, f, t);
    assert.equal(got.rep, `Reported to ${want}`, `${v} ${f} -> ${t}`);
  }
  await pg.close();
});

// ---------------------------------------------------------------------------
// The reported line and the all-units table against exact arithmetic done here:
// rationals [numerator, denominator] of BigInts, and each unit's size written from
// its definition, not taken from the page.

const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));
function rat(n, d = 1n) {
  const g = gcd(n, d) * (d < 0n ? -1n : 1n);
  return [n / g, d / g];
}
const mul = (a, b) => rat(a[0] * b[0], a[1] * b[1]);
const div = (a, b) => rat(a[0] * b[1], a[1] * b[0]);
const add = (a, b) => rat(a[0] * b[1] + b[0] * a[1], a[1] * b[1]);
const neg = (a) => [-a[0], a[1]];
// A decimal text ("1.66053906660e-24") as an exact rational.
function dec(text) {
  const [m, e = '0'] = text.split('e');
  const [ip, fp = ''] = m.split('.');
  const k = Number(e) - fp.length;
  return k >= 0 ? rat(BigInt(ip + fp) * 10n ** BigInt(k)) : rat(BigInt(ip + fp), 10n ** BigInt(-k));
}
const INCH = dec('0.0254'); // m
const LB = dec('453.59237'); // g
const GN = dec('9.80665'); // m/s²
const GAL = mul(rat(231n), mul(mul(dec('0.254'), dec('0.254')), dec('0.254'))); // 231 in³ in dm³
const SIZES = {
  length: { km: dec('1e3'), m: dec('1'), cm: dec('1e-2'), mm: dec('1e-3'), [`${MU}m`]: dec('1e-6'), nm: dec('1e-9'),
    pm: dec('1e-12'), '\u00c5': dec('1e-10'), in: INCH, ft: mul(rat(12n), INCH), mi: mul(rat(63360n), INCH) },
  mass: { kg: dec('1e3'), g: dec('1'), mg: dec('1e-3'), [`${MU}g`]: dec('1e-6'), t: dec('1e6'), lb: LB,
    oz: div(LB, rat(16n)), u: dec('1.66053906660e-24') },
  volume: { 'm\u00b3': dec('1e3'), L: dec('1'), dL: dec('0.1'), mL: dec('1e-3'), 'cm\u00b3': dec('1e-3'),
    [`${MU}L`]: dec('1e-6'), 'dm\u00b3': dec('1'), gal: GAL, qt: div(GAL, rat(4n)), 'fl oz': div(GAL, rat(128n)) },
  pressure: { Pa: dec('1'), kPa: dec('1e3'), MPa: dec('1e6'), bar: dec('1e5'), atm: dec('101325'),
    torr: div(dec('101325'), rat(760n)),
    // 1 mm of mercury at 13 595.1 kg/m³ under standard gravity; a pound-force on a square inch
    mmHg: mul(mul(dec('13595.1'), GN), dec('1e-3')), psi: div(mul(div(LB, rat(1000n)), GN), mul(INCH, INCH)) },
  energy: { J: dec('1'), kJ: dec('1e3'), cal: dec('4.184'), kcal: dec('4184'), eV: dec('1.602176634e-19'),
    'L\u00b7atm': dec('101.325'), kWh: dec('3.6e6') },
  amount: { mol: dec('1'), mmol: dec('1e-3'), [`${MU}mol`]: dec('1e-6'), kmol: dec('1e3'),
    particles: div(dec('1'), dec('6.02214076e23')) },
};
const ZERO_C = dec('273.15');
function toK(x, f) {
  if (f === 'K') return x;
  if (f === `${DEG}C`) return add(x, ZERO_C);
  return add(mul(add(x, dec('-32')), rat(5n, 9n)), ZERO_C);
}
function fromK(k, t) {
  if (t === 'K') return k;
  const c = add(k, neg(ZERO_C));
  return t === `${DEG}C` ? c : add(mul(c, rat(9n, 5n)), dec('32'));
}

// |x| × 10^s rounded half up to an integer.
function roundScaled(x, s) {
  const [n, d] = mul([x[0] < 0n ? -x[0] : x[0], x[1]], s >= 0 ? rat(10n ** BigInt(s)) : rat(1n, 10n ** BigInt(-s)));
  const k = n / d;
  return 2n * (n - k * d) >= d ? k + 1n : k;
}
const sciText = (sign, k, e) => `${sign}${k[0]}${k.length > 1 ? `.${k.slice(1)}` : ''}${sup(e)}`;
// x to n significant figures in the rounding tool's forms: plain from 10^-4 up to
// below 10^n (a point after a whole number ending in 0), scientific otherwise.
function figures(x, n) {
  if (x[0] === 0n) return '0';
  const sign = x[0] < 0n ? '-' : '';
  const a = x[0] < 0n ? -x[0] : x[0];
  let e = a.toString().length - x[1].toString().length;
  if (a * (e < 0 ? 10n ** BigInt(-e) : 1n) < x[1] * (e > 0 ? 10n ** BigInt(e) : 1n)) e -= 1;
  let k = roundScaled(x, n - 1 - e).toString();
  if (k.length > n) [k, e] = [k.slice(0, n), e + 1];
  if (e >= n || e < -4) return sciText(sign, k, e);
  if (e < 0) return `${sign}0.${'0'.repeat(-e - 1)}${k}`;
  const ip = k.slice(0, e + 1);
  const fp = k.slice(e + 1);
  return sign + ip + (fp ? `.${fp}` : ip.endsWith('0') ? '.' : '');
}
// x rounded to the place d (d decimals; -1 the tens...): d decimals shown, or for
// d < 0 the figures down to the place in scientific form.
function place(x, d) {
  const k = roundScaled(x, d).toString();
  const sign = x[0] < 0n && k !== '0' ? '-' : '';
  if (d < 0) return k === '0' ? '0' : sciText(sign, k, k.length - 1 - d);
  const s = k.padStart(d + 1, '0');
  return sign + s.slice(0, s.length - d) + (d > 0 ? `.${s.slice(s.length - d)}` : '');
}
const PLACES = ['the ones place', 'the tens place', 'the hundreds place', 'the thousands place', 'the ten-thousands place',
  'the hundred-thousands place', 'the millions place'];
const SUPERSCRIPT = '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079';
// Past six decimals a place is named by its power of ten, as beyond the millions.
const placeWords = (d) => (d > 6 ? `the 10\u207b${[...String(d)].map((c) => SUPERSCRIPT[c]).join('')} place`
  : d > 0 ? `${d} decimal place${d > 1 ? 's' : ''}`
    : PLACES[-d] || `the 10${[...String(-d)].map((c) => SUPERSCRIPT[c]).join('')} place`);

// A random number of k figures whose first stands at 10^E, written in one of the
// forms the converter reads: { text, x (exact), n (figures), d (place) }.
function randomTyped(rand, minE, maxE, negative) {
  const k = 1 + Math.floor(rand() * 15);
  let m = String(1 + Math.floor(rand() * 9));
  while (m.length < k) m += String(Math.floor(rand() * 10));
  const E = minE + Math.floor(rand() * (maxE - minE + 1));
  const sign = rand() < negative ? (rand() < 0.5 ? '-' : '\u2212') : '';
  const coef = m[0] + (k > 1 ? `.${m.slice(1)}` : '');
  const form = rand();
  let text;
  if (form < 0.25 || E >= k) text = `${coef}e${E}`;
  else if (form < 0.45) text = `${coef} \u00d7 10^${E}`;
  else if (E < 0) text = `0.${'0'.repeat(-E - 1)}${m}`;
  else {
    let ip = m.slice(0, E + 1);
    if (ip.length > 3 && rand() < 0.4) ip = ip.replace(/\B(?=(\d{3})+$)/g, ',');
    text = ip + (E < k - 1 ? `.${m.slice(E + 1)}` : m.endsWith('0') ? '.' : '');
  }
  const x = mul(dec(`${m}e${E - k + 1}`), rat(sign ? -1n : 1n));
  return { text: sign + text, x, n: k, d: k - 1 - E };
}

test('reported line and all units against exact arithmetic, for random values and every unit pair', async () => {
  const rand = seeded(20261214);
  const cases = [];
  for (const [q, list] of Object.entries(LISTS)) {
    const temp = q === 'temperature';
    for (const f of list) {
      for (let i = 0; i < (temp ? 12 : 4); i++) {
        const v = temp ? randomTyped(rand, -3, 4, 0.3) : randomTyped(rand, -8, 8, 0.25);
        cases.push({ q, f, t: list[Math.floor(rand() * list.length)], ...v });
      }
    }
  }
  const pg = await session.open();
  const { page } = pg;
  await showUnitsPane(page);
  const seen = await page.evaluate(({ list, read }) => {
    const parts = new Function(`return (${read})()`);
    const set = (id, value, type) => {
      const el = document.getElementById(id);
      el.value = value;
      el.dispatchEvent(new Event(type, { bubbles: true }));
    };
    return list.map(({ q, f, t, text }) => {
      if (document.getElementById('uc').value !== q) set('uc', q, 'change');
      set('uf', f, 'input');
      set('ut', t, 'input');
      set('uv', text, 'input');
      const shown = document.getElementById('uOut').textContent + document.getElementById('uTab').textContent;
      return { ...parts(), html: document.getElementById('uOut').innerHTML, text: shown };
    });
  }, { list: cases.map(({ q, f, t, text }) => ({ q, f, t, text })), read: readParts.toString() });

  const failures = [];
  let tables = 0;
  cases.forEach((c, i) => {
    const got = seen[i];
    const what = `${c.text} ${c.f} -> ${c.t}`;
    assert.doesNotMatch(got.text, /NaN|Infinity|undefined/, what);
    if (c.q === 'temperature' && toK(c.x, c.f)[0] < 0n) {
      if (got.html !== BELOW) failures.push({ what, got: got.html, want: BELOW });
      return;
    }
    const want = LISTS[c.q].map((u) => {
      if (c.q === 'temperature') return place(fromK(toK(c.x, c.f), u), c.d);
      const limited = c.f !== u && (c.f === 'u' || u === 'u') && c.n > 12;
      return figures(div(mul(c.x, SIZES[c.q][c.f]), SIZES[c.q][u]), limited ? 12 : c.n);
    });
    const limit = c.q === 'mass' && c.f !== c.t && (c.f === 'u' || c.t === 'u') && c.n > 12;
    const how = c.q === 'temperature' ? placeWords(c.d)
      : limit ? `${figs(12)} (the atomic mass constant is known to 12)` : figs(c.n);
    const wantRep = `Reported to ${how}: ${want[LISTS[c.q].indexOf(c.t)]} ${c.t}`;
    const gotValues = (got.rows || []).map((r) => r[0]);
    if (got.rep !== wantRep || JSON.stringify(gotValues) !== JSON.stringify(want)) {
      failures.push({ what, got: [got.rep, gotValues], want: [wantRep, want] });
    }
    assert.deepEqual((got.rows || []).map((r) => r[2]), LISTS[c.q].map((u) => u === c.t), `${what}: the chosen row`);
    tables += 1;
  });
  assert.deepEqual(failures.slice(0, 5), []);
  // Most values convert; every unit appeared as a source and as a target.
  assert.ok(tables > cases.length * 0.9, `${tables} of ${cases.length}`);
  await pg.close();
});

test('converter: a decimal comma and an invisible character are named, and the field is marked invalid', async () => {
  const pg = await session.open({ tab: 'units' });
  const { page } = pg;
  const state = () => page.evaluate(() => {
    const v = document.getElementById('uv');
    return [v.getAttribute('aria-invalid'), v.getAttribute('aria-describedby'), document.getElementById('uOut').textContent];
  });
  const cases = [
    ['12,5', ['true', 'uOut', "Unexpected ',' at position 3: for a decimal, type a point, as in 12.5."]],
    ['1\u200b5', ['true', 'uOut', 'An invisible character, U+200B (zero-width space), at position 2 stands in the text: delete it.']],
    ['abc', ['true', 'uOut', 'That is not a number the converter can read. Enter a number such as 1500, 1.5e3 or 1.5 \u00d7 10^3.']],
    ['1,500', [null, null, null]],
  ];
  for (const [text, want] of cases) {
    await page.fill('#uv', text);
    const got = await state();
    if (want[2] === null) assert.deepEqual(got.slice(0, 2), [null, null], text);
    else assert.deepEqual(got, want, text);
  }
  await pg.close();
});
