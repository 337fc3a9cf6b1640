// The constants table and the Units pane's reference tables, as rendered at load.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

const session = useBrowser();

const NAMES = [
  'Avogadro constant', 'Gas constant', 'Boltzmann constant', 'Elementary charge', 'Faraday constant',
  'Planck constant', 'Speed of light in vacuum', 'Electron mass', 'Proton mass', 'Neutron mass',
  'Atomic mass constant (dalton)', 'Bohr radius', 'Rydberg constant', 'Vacuum permittivity',
  'Ion product of water (25 \u00b0C)', 'Standard acceleration of gravity',
  'Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)', 'Specific heat of liquid water',
];

test('reference tables at load', async () => {
  const pg = await session.open();
  const { page } = pg;
  const seen = await page.evaluate(() => {
    const cT = document.getElementById('cT');
    const rows = Array.from(cT.rows);
    const sec = document.querySelector('#pane-const > .sec');
    const wrap = cT.parentElement;
    const units = document.querySelector('#pane-units > .sec');
    const tables = Array.from(units.querySelectorAll('table'));
    const vT = document.getElementById('vT');
    return {
      constKids: Array.from(sec.children).map((e) => e.tagName + (e.className ? '.' + e.className : '')),
      intro: sec.querySelector('p').textContent,
      wrapTag: wrap.tagName,
      wrapOverflow: getComputedStyle(wrap).overflowX,
      cTClass: cT.className,
      cTInMarkup: /<table id="cT" class="kvt"><\/table>/.test(window.__SRC__),
      rowCount: rows.length,
      header: Array.from(rows[0].cells).map((c) => c.tagName + ':' + c.textContent),
      body: rows.slice(1).map((r) => ({
        tags: Array.from(r.cells).map((c) => c.tagName + (c.className ? '.' + c.className : '')),
        name: r.cells[0].firstChild.nodeValue,
        nameHTML: r.cells[0].innerHTML,
        html: Array.from(r.cells).slice(1).map((c) => c.innerHTML),
        badges: Array.from(r.querySelectorAll('.pill2')).map((b) => [b.tagName, b.title, b.textContent]),
      })),
      valueFonts: rows.slice(1).map((r) => getComputedStyle(r.cells[2]).fontFamily),
      stored: CONST,
      subNA: (() => {
        const sub = rows[1].cells[1].querySelector('sub');
        return [rows[1].cells[1].textContent, sub && sub.textContent, sub && getComputedStyle(sub).verticalAlign];
      })(),
      supBoltzmann: (() => {
        const sup = rows[3].cells[2].querySelector('sup');
        return [sup && sup.textContent, sup && getComputedStyle(sup).verticalAlign];
      })(),
      unitsKids: Array.from(units.children).map((e) => e.tagName + (e.id ? '#' + e.id : '')),
      vT: {
        rows: vT.rows.length,
        th: vT.querySelectorAll('th').length,
        cells: Array.from(vT.rows).map((r) => Array.from(r.cells).map((c) => c.innerHTML)),
        weight: getComputedStyle(vT.rows[0].cells[0].querySelector('b')).fontWeight,
        className: vT.className,
      },
      storedConv: CONV,
      si: Array.from(tables[1].rows).map((r) => Array.from(r.cells).map((c) => c.tagName + ':' + c.textContent)),
      siClass: tables[1].className,
      siId: tables[1].id,
      noteClass: units.lastElementChild.className,
      note: units.lastElementChild.textContent,
      h3: Array.from(units.querySelectorAll('h3')).map((h) => h.textContent),
    };
  });

  assert.deepEqual(seen.constKids, ['H2', 'P.muted', 'DIV']);
  assert.equal(seen.intro, 'CODATA 2018 recommended values. Since the 2019 SI redefinition, the constants '
    + 'marked "exact" have defined values with no uncertainty.');
  assert.equal(seen.wrapTag, 'DIV');
  assert.equal(seen.wrapOverflow, 'auto');
  assert.equal(seen.cTClass, 'kvt');
  assert.ok(seen.cTInMarkup, 'the captured source holds cT empty');

  assert.equal(seen.rowCount, 19);
  assert.deepEqual(seen.header, ['TH:Constant', 'TH:Symbol', 'TH:Value', 'TH:Units', 'TH:Notes']);
  assert.deepEqual(seen.body.map((r) => r.name.trimEnd()), NAMES);

  const badge = ' <span class="pill2" title="exact by definition (SI 2019)">exact</span>';
  const badged = [];
  seen.body.forEach((r, i) => {
    const c = seen.stored[i];
    // five data cells, the value in monospace, the notes cell present even when empty
    assert.deepEqual(r.tags, ['TD', 'TD', 'TD.mono', 'TD', 'TD.small'], c[0]);
    // every field as stored, its markup taking effect; the value followed by its copy button
    assert.equal(r.nameHTML, c[0] + (c[4] ? badge : ''), c[0]);
    assert.deepEqual(r.html, [c[1], `${c[2]}<button class="cp" aria-label="Copy value of ${c[0]}">Copy</button>`,
      c[3], c[5]], c[0]);
    if (r.badges.length) badged.push(i + 1);
    for (const b of r.badges) assert.deepEqual(b, ['SPAN', 'exact by definition (SI 2019)', 'exact']);
  });
  assert.deepEqual(badged, [1, 2, 3, 4, 5, 6, 7, 16]);
  for (const font of seen.valueFonts) assert.match(font, /monospace/);
  const emptyNotes = seen.body.map((r, i) => (r.html[3] === '' ? i + 1 : 0)).filter(Boolean);
  assert.deepEqual(emptyNotes, [4, 6, 8, 14]);

  assert.deepEqual(seen.subNA, ['NA', 'A', 'sub']);
  assert.deepEqual(seen.supBoltzmann, ['\u221223', 'super']);

  // the reference content follows the converter's output in the same box
  assert.deepEqual(seen.unitsKids, ['H2', 'DIV', 'DIV#uOut', 'H3', 'TABLE#vT', 'H3', 'TABLE', 'P']);
  assert.deepEqual(seen.h3, ['Key conversion factors', 'SI base units']);
  assert.equal(seen.vT.className, 'kvt');
  assert.equal(seen.vT.rows, 15);
  assert.equal(seen.vT.th, 0);
  assert.deepEqual(seen.vT.cells, seen.storedConv.map(([label, text]) => [`<b>${label}</b>`, text]));
  assert.ok(Number(seen.vT.weight) >= 700, `bold label, weight ${seen.vT.weight}`);

  assert.equal(seen.siClass, 'kvt');
  assert.equal(seen.siId, '');
  assert.deepEqual(seen.si, [
    ['TH:Quantity', 'TH:Unit', 'TH:Symbol'],
    ['TD:length', 'TD:metre', 'TD:m'],
    ['TD:mass', 'TD:kilogram', 'TD:kg'],
    ['TD:time', 'TD:second', 'TD:s'],
    ['TD:temperature', 'TD:kelvin', 'TD:K'],
    ['TD:amount of substance', 'TD:mole', 'TD:mol'],
    ['TD:electric current', 'TD:ampere', 'TD:A'],
    ['TD:luminous intensity', 'TD:candela', 'TD:cd'],
  ]);
  assert.equal(seen.noteClass, 'muted small');
  assert.equal(seen.note, 'Derived units used in chemistry: J = kg\u00b7m\u00b2/s\u00b2, Pa = N/m\u00b2, C = A\u00b7s, '
    + 'V = J/C; molarity M = mol/L. For prefixes (kilo, milli, nano\u2026) see the Metric Prefixes topic.');
  await pg.close();
});
