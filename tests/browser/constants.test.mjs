// The constants table and the Units pane's reference tables, as rendered at load.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './harness.mjs';

// The constants' names in calculations, row by row.
const IDS = ['N_A', 'R', 'k_B', 'e', 'F', 'h', 'c', 'm_e', 'm_p', 'm_n', 'm_u', 'a_0', 'R_inf', 'eps_0', 'K_w', 'g_n', 'V_m', 'c_w'];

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
    const tables = Array.from(units.querySelectorAll(':scope > table'));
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
      unc: UNC,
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
  assert.deepEqual(seen.header, ['TH:Constant', 'TH:Symbol', 'TH:Value', 'TH:Std. uncertainty', 'TH:Units', 'TH:Notes']);
  assert.deepEqual(seen.body.map((r) => r.name.trimEnd()), NAMES);

  const badge = ' <span class="pill2" title="exact by definition (SI 2019)">exact</span>';
  const badged = [];
  seen.body.forEach((r, i) => {
    const c = seen.stored[i];
    // six data cells, the value and its uncertainty in monospace, the notes cell
    // present even when empty
    assert.deepEqual(r.tags, ['TD', 'TD', 'TD.mono', 'TD.mono', 'TD', 'TD.small'], c[0]);
    // every field as stored, its markup taking effect; the value followed by its copy
    // button, then the uncertainty
    assert.equal(r.nameHTML, c[0] + (c[4] ? badge : ''), c[0]);
    // the symbol followed by the button with its name in calculations
    const name = `<button class="nm" aria-label="Put ${IDS[i]} into the expression calculator">${IDS[i]}</button>`;
    assert.deepEqual(r.html, [`${c[1]} ${name}`, `${c[2]}<button class="cp" aria-label="Copy value of ${c[0]}">Copy</button>`,
      c[4] ? '(exact)' : seen.unc[c[0]], c[3], c[5]], c[0]);
    if (r.badges.length) badged.push(i + 1);
    for (const b of r.badges) assert.deepEqual(b, ['SPAN', 'exact by definition (SI 2019)', 'exact']);
  });
  assert.deepEqual(badged, [1, 2, 3, 4, 5, 6, 7, 16]);
  for (const font of seen.valueFonts) assert.match(font, /monospace/);
  const emptyNotes = seen.body.map((r, i) => (r.html[4] === '' ? i + 1 : 0)).filter(Boolean);
  assert.deepEqual(emptyNotes, [4, 6, 8, 14]);

  assert.deepEqual(seen.subNA, ['NA N_A', 'A', 'sub']);
  assert.deepEqual(seen.supBoltzmann, ['\u221223', 'super']);

  // the reference content follows the converter's output in the same box
  assert.deepEqual(seen.unitsKids, ['H2', 'DIV', 'DIV#uOut', 'DIV#uTab', 'H3', 'TABLE#vT', 'H3', 'TABLE', 'H3', 'TABLE#mpT', 'P']);
  assert.deepEqual(seen.h3, ['Key conversion factors', 'SI base units', 'Metric prefixes']);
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

test('the standard uncertainty column: seven measured values, eight exact, three conventional', async () => {
  const pg = await session.open();
  const seen = await pg.page.evaluate(() => Array.from(document.getElementById('cT').rows).slice(1).map((r) => ({
    text: r.cells[3].textContent,
    font: getComputedStyle(r.cells[3]).fontFamily,
    sup: Array.from(r.cells[3].querySelectorAll('sup')).map((s) => getComputedStyle(s).verticalAlign),
  })));
  const EXACT = '(exact)';
  const NONE = '\u2014';
  const u = (digits, e) => `${digits} \u00d7 10${e}`;
  assert.deepEqual(seen.map((r) => r.text), [
    EXACT, EXACT, EXACT, EXACT, EXACT, EXACT, EXACT,
    u('0.000 000 0028', '\u221231'), // electron mass, as its value 9.109 383 7015 × 10⁻³¹
    u('0.000 000 000 51', '\u221227'),
    u('0.000 000 000 95', '\u221227'),
    u('0.000 000 000 50', '\u221227'),
    u('0.000 000 000 80', '\u221211'),
    u('0.000 000 000 0021', '7'), // Rydberg constant, as 1.097 373 156 8160 × 10⁷
    u('0.000 000 0013', '\u221212'),
    NONE, EXACT, NONE, NONE,
  ]);
  for (const r of seen) {
    assert.match(r.font, /monospace/);
    for (const v of r.sup) assert.equal(v, 'super');
  }
  await pg.close();
});

const PREFIXES = [
  ['quecto', 'q', -30], ['ronto', 'r', -27], ['yocto', 'y', -24], ['zepto', 'z', -21], ['atto', 'a', -18],
  ['femto', 'f', -15], ['pico', 'p', -12], ['nano', 'n', -9], ['micro', '\u00b5', -6], ['milli', 'm', -3],
  ['centi', 'c', -2], ['deci', 'd', -1], ['deca', 'da', 1], ['hecto', 'h', 2], ['kilo', 'k', 3],
  ['mega', 'M', 6], ['giga', 'G', 9], ['tera', 'T', 12], ['peta', 'P', 15], ['exa', 'E', 18],
  ['zetta', 'Z', 21], ['yotta', 'Y', 24], ['ronna', 'R', 27], ['quetta', 'Q', 30],
];
const COMMON = ['kilo', 'centi', 'milli', 'micro', 'nano', 'pico', 'mega', 'giga'];

test('metric prefixes: all 24, in order, with symbol and power of ten, the common ones in bold', async () => {
  const pg = await session.open();
  const seen = await pg.page.evaluate(() => {
    const t = document.getElementById('mpT');
    return {
      heading: t.previousElementSibling.outerHTML,
      className: t.className,
      rows: Array.from(t.rows).map((r) => Array.from(r.cells).map((c) => c.tagName + ':' + c.innerHTML)),
      weights: Array.from(t.rows).slice(1).map((r) => Array.from(r.cells).map((c) => Number(getComputedStyle(c).fontWeight))),
    };
  });
  assert.equal(seen.heading, '<h3>Metric prefixes</h3>');
  assert.equal(seen.className, 'kvt');
  assert.deepEqual(seen.rows, [['TH:Prefix', 'TH:Symbol', 'TH:Power of ten'],
    ...PREFIXES.map(([name, sym, e]) => [`TD:${name}`, `TD:${sym}`, `TD:10<sup>${String(e).replace('-', '\u2212')}</sup>`])]);
  PREFIXES.forEach(([name], i) => {
    const bold = COMMON.includes(name);
    for (const w of seen.weights[i]) assert.ok(bold ? w >= 700 : w < 600, `${name}: weight ${w}`);
  });
  await pg.close();
});

test('the note links its words "Metric Prefixes topic" to the table: scrolls and focuses it, nothing else', async () => {
  for (const [hash, width] of [['#units', 1280], ['', 1280], ['#units', 400]]) {
    const pg = await session.open({ hash, width, height: 600 });
    const { page } = pg;
    // Without a fragment the Units pane is opened by the hook, which writes none.
    if (!hash) await page.evaluate(() => window.CU.open('units'));
    const note = await page.evaluate(() => {
      const p = document.querySelector('#pane-units > .sec > p:last-child');
      return { html: p.innerHTML, text: p.textContent };
    });
    assert.equal(note.html, 'Derived units used in chemistry: J = kg\u00b7m\u00b2/s\u00b2, Pa = N/m\u00b2, C = A\u00b7s, '
      + 'V = J/C; molarity M = mol/L. For prefixes (kilo, milli, nano\u2026) see the '
      + '<a id="mpLink" href="#mpT">Metric Prefixes topic</a>.');
    const before = await page.evaluate(() => {
      window.__hashchanges = 0;
      window.addEventListener('hashchange', () => { window.__hashchanges += 1; });
      window.scrollTo(0, 0);
      return { href: location.href, length: history.length };
    });
    await page.click('#mpLink');
    await page.evaluate(() => new Promise((r) => { setTimeout(r, 50); }));
    const after = await page.evaluate(() => {
      const t = document.getElementById('mpT');
      const head = document.querySelector('header').getBoundingClientRect().bottom;
      return {
        href: location.href,
        hash: location.hash,
        length: history.length,
        hashchanges: window.__hashchanges,
        focused: document.activeElement === t,
        scrolled: window.scrollY,
        // the heading shows just below the sticky header
        headingTop: t.previousElementSibling.getBoundingClientRect().top - head,
        open: Array.from(document.querySelectorAll('.pane')).filter((p) => !p.hidden).map((p) => p.id),
        tab: Array.from(document.querySelectorAll('.tab.on')).map((b) => b.dataset.tab),
      };
    });
    const what = `${hash || 'no fragment'} at ${width}px`;
    assert.equal(after.href, before.href, what);
    assert.equal(after.hash, hash, what);
    assert.equal(after.length, before.length, what);
    assert.equal(after.hashchanges, 0, what);
    assert.ok(after.focused, `${what}: the table has the focus`);
    assert.ok(after.scrolled > 0, `${what}: scrolled`);
    assert.ok(Math.abs(after.headingTop) < 2, `${what}: the heading ${after.headingTop}px from the header`);
    assert.deepEqual(after.open, ['pane-units'], what);
    assert.deepEqual(after.tab, ['units'], what);
    // the keyboard follows the link the same way
    await page.evaluate(() => { window.scrollTo(0, 0); document.getElementById('mpLink').focus(); });
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'mpT', what);
    assert.equal(await page.evaluate(() => location.href), before.href, what);
    await pg.close();
  }
});
