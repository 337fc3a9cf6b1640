// The converter's number display, the temperature formulas and the data tables,
// loaded without a browser. Expected texts spell every non-ASCII character as an
// escape, so a look-alike cannot pass by looking right.
//
// The data tables are not copied here: their shape and characters are checked
// (the minus sign, superscripts, no look-alike letters), and every number in them
// against another: a unit factor against the conversion table, the constants, its
// SI prefix or its definition, so a mistyped digit shows as a disagreement.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { sci, sup } from './texts.mjs';
import * as PAGE from './page.mjs';
import { DATA } from './load.mjs';

const { fmt, tconv } = PAGE;
const { CONST, CONV, UNITS, UNC } = DATA;

// The neighbouring doubles of a positive finite x.
function nextDown(x) {
  const f = new Float64Array([x]);
  new BigInt64Array(f.buffer)[0] -= 1n;
  return f[0];
}
function nextUp(x) {
  const f = new Float64Array([x]);
  new BigInt64Array(f.buffer)[0] += 1n;
  return f[0];
}

test('fmt: plain and exponential forms and the edges between them', () => {
  const cases = [
    [0, '0'],
    [-0, '0'],
    [1000, '1000'],
    [-2500, '-2500'],
    [1, '1'],
    [133.32236842105263, '133.3223684'],
    [0.1 + 0.2, '0.3'],
    [123456.789012, '123456.789'],
    [0.00123456789012, '0.00123456789'],
    [999.99999996, '1000'],
    // the two thresholds, exactly and one double either side
    [1e6, '1.000000' + sup(6)],
    [-1e6, '-1.000000' + sup(6)],
    [nextDown(1e6), '1000000'],
    [999999.99996, '1000000'],
    [999999.9999, '999999.9999'],
    [0.001, '0.001'],
    [-0.001, '-0.001'],
    [nextUp(0.001), '0.001'],
    [nextDown(0.001), '1.000000' + sup(-3)],
    [0.0005, '5.000000' + sup(-4)],
    [-0.0005, '-5.000000' + sup(-4)],
    // seven digits from the exact double, ties to the larger magnitude
    [1000000.5, '1.000001' + sup(6)],
    [-1000000.5, '-1.000001' + sup(6)],
    [6.02214076e23, '6.022141' + sup(23)],
    [1 / 6.02214076e23, '1.660539' + sup(-24)],
    [1e-6, '1.000000' + sup(-6)],
    [1e21, '1.000000' + sup(21)],
    [1.5e-300, '1.500000' + sup(-300)],
    [-1.7976931348623157e308, '-1.797693' + sup(308)],
  ];
  for (const [x, want] of cases) assert.equal(fmt(x), want, `fmt(${x})`);
});

test('tconv: the formulas through the kelvin', () => {
  // [value, from, to, exact double expected]
  const exact = [
    [0, '\u00b0C', 'K', 273.15],
    [100, '\u00b0C', '\u00b0F', 212],
    [-40, '\u00b0C', '\u00b0F', -40],
    [-40, '\u00b0F', '\u00b0C', -40],
    [212, '\u00b0F', '\u00b0C', 100],
    [1, '\u00b0C', '\u00b0C', 1],
    [300, 'K', 'K', 300],
    [-273.15, '\u00b0C', 'K', 0],
    [-459.67, '\u00b0F', 'K', 0],
    [1, 'K', '\u00b0C', -272.15],
  ];
  for (const [v, f, t, want] of exact) assert.equal(tconv(v, f, t), want, `tconv(${v}, ${f}, ${t})`);
  // as displayed
  assert.equal(fmt(tconv(37, '\u00b0C', '\u00b0F')), '98.6');
  assert.equal(fmt(tconv(0, 'K', '\u00b0F')), '-459.67');
  // the same unit still goes through the kelvin, so the round trip's rounding stays
  assert.equal(tconv(1, '\u00b0F', '\u00b0F'), 0.9999999999999893);
  assert.equal(tconv(0, '\u00b0F', '\u00b0F'), 1.0658141036401503e-14);
});

test('tconv: the test for absolute zero sees below-zero kelvin values', () => {
  const below = [[-300, '\u00b0C'], [-459.68, '\u00b0F'], [-0.0001, 'K'], [-273.16, '\u00b0C'], [-Infinity, '\u00b0C']];
  for (const [v, f] of below) assert.ok(tconv(v, f, 'K') < 0, `${v} ${f}`);
  const notBelow = [[-273.15, '\u00b0C'], [-459.67, '\u00b0F'], [0, 'K'], [-0, 'K']];
  for (const [v, f] of notBelow) assert.ok(!(tconv(v, f, 'K') < 0), `${v} ${f}`);
});

// ---------------------------------------------------------------------------
// The data tables

// The characters the data may hold beyond printable ASCII: the multiplication and
// minus signs, the ellipsis, superscript digits and minus, the middle dot, degree,
// micro (U+00B5, not the Greek mu), Å (U+00C5, not the angstrom sign), infinity,
// almost equal, the em dash, and the Greek epsilon of a symbol.
const ALLOWED = new Set('\u00d7\u2212\u2026\u207b\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079'
  + '\u00b7\u00b0\u00b5\u00c5\u221e\u2248\u2014\u03b5');
const GREEK = /[\u0370-\u03ff]/;

// Every text of the data: [where, text, may it hold Greek].
function dataTexts() {
  const texts = [];
  CONST.forEach((c, i) => [0, 1, 2, 3, 5].forEach((f) => texts.push([`CONST[${i}][${f}]`, c[f], f === 1])));
  CONV.forEach((c, i) => c.forEach((t, f) => texts.push([`CONV[${i}][${f}]`, t, false])));
  for (const [name, t] of Object.entries(UNC)) texts.push([`UNC[${name}]`, name, false], [`UNC[${name}]`, t, false]);
  for (const [q, { base, u }] of Object.entries(UNITS)) {
    texts.push([`UNITS.${q}`, q, false], [`UNITS.${q}.base`, base, false]);
    for (const k of Object.keys(u)) texts.push([`UNITS.${q}.u`, k, false]);
  }
  return texts;
}

test('data texts: allowed characters only, no hyphen for a minus, no look-alikes, single spaces', () => {
  const texts = dataTexts();
  assert.ok(texts.length > 150);
  for (const [where, t, greek] of texts) {
    const what = `${where} ${JSON.stringify(t)}`;
    assert.equal(typeof t, 'string', where);
    for (const ch of t) {
      const ok = (ch >= ' ' && ch <= '~') || ALLOWED.has(ch);
      assert.ok(ok, `${what}: U+${ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`);
    }
    assert.ok(greek || !GREEK.test(t), `${what}: a Greek letter`);
    assert.equal(t, t.normalize('NFC'), `${what}: not composed`);
    // The texts have no hyphens: every minus is U+2212 or the superscript minus.
    assert.ok(!t.includes('-'), `${what}: a hyphen`);
    // Powers are superscripts (characters, or sup elements in the constants).
    assert.ok(!/\^|\*\*|\d\s*[xX*]\s*10|[A-Za-z\u00b5\u00c5]\d/.test(t), `${what}: a power not in superscript`);
    assert.ok(!/\u207b(?![\u2070\u00b9\u00b2\u00b3\u2074-\u2079])/.test(t), `${what}: a superscript minus without digits`);
    assert.ok(!/ {2}|^ /.test(t), `${what}: a double or leading space`);
  }
});

// The number a data text shows: digits grouped by spaces, perhaps cut short ("…"),
// perhaps times a power of ten in superscript, or a power of ten alone.
const SUPER = { '\u207b': '-', '\u2070': '0', '\u00b9': '1', '\u00b2': '2', '\u00b3': '3', '\u2074': '4',
  '\u2075': '5', '\u2076': '6', '\u2077': '7', '\u2078': '8', '\u2079': '9' };
function shown(text) {
  const t = text.replace(/<sup>(.*?)<\/sup>/g, '^$1').replace(/[\u207b\u2070-\u2079\u00b9\u00b2\u00b3]+/g,
    (run) => `^${[...run].map((c) => SUPER[c]).join('')}`).replace(/\u2212/g, '-').replace(/[ \u2026]/g, '');
  const m = /^(?:(\d+(?:\.\d+)?)\u00d7)?10\^(-?\d+)$|^(\d+(?:\.\d+)?)$/.exec(t);
  if (!m) return NaN;
  return m[3] !== undefined ? Number(m[3]) : Number(`${m[1] ?? '1'}e${m[2]}`);
}
const constant = (name) => CONST.find((c) => c[0] === name);
// The size of one unit in the base unit of its quantity.
const size = (q, unit) => UNITS[q].u[unit];
const quantityOf = (unit) => Object.keys(UNITS).find((q) => Object.hasOwn(UNITS[q].u, unit));
const close = (a, b, tol = 1e-12) => Math.abs(a - b) <= tol * Math.abs(b);

test('CONST: records of four texts, a flag and a text; values as digit groups with a power of ten', () => {
  assert.equal(CONST.length, 18);
  assert.equal(new Set(CONST.map((c) => c[0])).size, 18, 'names unique');
  for (const c of CONST) {
    assert.deepEqual(c.map((f) => typeof f), ['string', 'string', 'string', 'string', 'boolean', 'string'], c[0]);
    assert.ok(c[0] && c[1] && c[2] && c[3], `${c[0]}: empty field`);
    // Markup: only whole sub and sup elements, in the symbol, the value and the notes.
    assert.ok(!/[<>&]/.test(c[0] + c[3]), `${c[0]}: markup in the name or units`);
    for (const f of [1, 2, 5]) assert.match(c[f], /^(?:[^<>&]|<(su[bp])>[^<>&]*<\/\1>)*$/, `${c[0]}: markup`);
    // "6.022 140 76 × 10<sup>23</sup>": groups of up to four digits, the exponent's
    // minus the minus sign; a value cut short ends in "…".
    assert.match(c[2], /^\d{1,3}(?: \d{3})*(?:\.\d{1,4}(?: \d{1,4})*)?\u2026?(?: \u00d7 10<sup>\u2212?[1-9]\d*<\/sup>)? ?$/, c[0]);
    assert.ok(Number.isFinite(shown(c[2])), `${c[0]}: value ${c[2]}`);
  }
  // The gas constant's value alone ends in a space after its ellipsis.
  assert.deepEqual(CONST.filter((c) => c[2].endsWith(' ')).map((c) => c[0]), ['Gas constant']);
  assert.ok(constant('Gas constant')[2].endsWith('\u2026 '));
});

test('CONST: exact flags on the SI defining constants, the two products of them, and the conventional gravity', () => {
  // h, e, k, N_A and c are fixed by the SI since 2019; R = N_A k_B and F = N_A e are
  // products of fixed values; standard gravity is fixed by convention.
  const exact = ['Avogadro constant', 'Gas constant', 'Boltzmann constant', 'Elementary charge',
    'Faraday constant', 'Planck constant', 'Speed of light in vacuum', 'Standard acceleration of gravity'];
  assert.deepEqual(CONST.filter((c) => c[4]).map((c) => c[0]), exact);
  // The products, shown cut short (and without a power of ten): the digits of the
  // product begin with the shown ones.
  const NA = shown(constant('Avogadro constant')[2]);
  for (const [name, product] of [['Gas constant', NA * shown(constant('Boltzmann constant')[2])],
    ['Faraday constant', NA * shown(constant('Elementary charge')[2])]]) {
    const value = constant(name)[2];
    assert.ok(value.trimEnd().endsWith('\u2026'), `${name} is cut short`);
    assert.ok(product.toPrecision(15).replace('.', '').startsWith(value.replace(/\D/g, '')),
      `${name}: ${value} against ${product}`);
  }
});

// The numbers a text shows, in order ("22.711 L/mol at 0 °C and 1 bar" gives 22.711,
// 0 and 1), each with the size of one unit in its last shown digit.
function numbersIn(text) {
  const found = text.matchAll(/\d+(?: \d{3})*(?:\.\d+(?: \d{1,4})*)?(?: \u00d7 10(?:<sup>\u2212?\d+<\/sup>|[\u207b\u2070-\u2079\u00b9\u00b2\u00b3]+))?/g);
  return [...found].map(([t]) => {
    const x = shown(t);
    const mant = t.split(' \u00d7')[0].replace(/ /g, '');
    const decimals = mant.includes('.') ? mant.length - mant.indexOf('.') - 1 : 0;
    return { x, unit: 10 ** -decimals * (t.includes('\u00d7') ? x / shown(mant) : 1) };
  });
}

test('CONST: values and notes agree with the physics that relates them', () => {
  const v = (name) => shown(constant(name)[2]);
  const [NA, kB, e, h, c] = ['Avogadro constant', 'Boltzmann constant', 'Elementary charge', 'Planck constant',
    'Speed of light in vacuum'].map(v);
  const [me, mp, mn, mu, eps0, a0, Rinf] = ['Electron mass', 'Proton mass', 'Neutron mass',
    'Atomic mass constant (dalton)', 'Vacuum permittivity', 'Bohr radius', 'Rydberg constant'].map(v);
  const R = NA * kB;
  const cal = size('energy', 'cal');
  // The measured constants of atomic physics agree to CODATA's own consistency.
  assert.ok(close(a0, eps0 * h ** 2 / (Math.PI * me * e ** 2), 3e-11), 'Bohr radius from m_e and \u03b5_0');
  assert.ok(close(Rinf, me * e ** 4 / (8 * eps0 ** 2 * h ** 3 * c), 3e-11), 'Rydberg constant from m_e and \u03b5_0');
  // Every number shown in a note or as a rounded value is what it stands for,
  // rounded to the digits shown: [constant, field (2 value, 5 notes), the numbers].
  const ROUNDED = [
    ['Avogadro constant', 5, [NA]],
    ['Gas constant', 5, [R, R / 101.325, R * 760 / 101.325, R]],
    ['Faraday constant', 5, [NA * e]],
    ['Speed of light in vacuum', 5, [c]],
    ['Proton mass', 5, [mp / mu]],
    ['Neutron mass', 5, [mn / mu]],
    ['Atomic mass constant (dalton)', 5, [1, 12]],
    ['Bohr radius', 5, [a0 * 1e12]],
    ['Rydberg constant', 5, [h * c * Rinf, h * c * Rinf / e]],
    ['Ion product of water (25 \u00b0C)', 5, [-Math.log10(v('Ion product of water (25 \u00b0C)')), 25]],
    ['Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)', 2, [R * 273.15 / 101325 * 1e3]],
    ['Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)', 5, [R * 273.15 / 1e5 * 1e3, 0, 1,
      R * 298.15 / 1e5 * 1e3, 25, 1]],
    ['Specific heat of liquid water', 2, [cal]],
    ['Specific heat of liquid water', 5, [1, cal, cal, 25]],
  ];
  for (const [name, field, want] of ROUNDED) {
    const text = constant(name)[field];
    const got = numbersIn(text);
    assert.equal(got.length, want.length, `${name}: the numbers of ${text}`);
    got.forEach(({ x, unit }, i) => {
      assert.ok(Math.abs(x - want[i]) <= unit * 0.5000001, `${name}: ${x} in "${text}" stands for ${want[i]}`);
    });
  }
});

test('UNC: for each constant not exact, its uncertainty written like its value, or a dash', () => {
  // (tests/data/codata_check.py compares the digits with CODATA.)
  assert.deepEqual(Object.keys(UNC), CONST.filter((c) => !c[4]).map((c) => c[0]));
  const dashed = [];
  for (const [name, u] of Object.entries(UNC)) {
    if (u === '\u2014') {
      dashed.push(name);
      continue;
    }
    // "0.000 000 0028 × 10<sup>−31</sup>" beside "9.109 383 7015 × 10<sup>−31</sup>": the
    // same digit groups after the point and the same power of ten.
    const [value, power] = constant(name)[2].split(' \u00d7');
    const [zero, frac] = u.split(' \u00d7')[0].split('.');
    assert.equal(zero, '0', name);
    assert.equal(frac.replace(/\d/g, '9'), value.split('.')[1].replace(/\d/g, '9'), name);
    assert.equal(u.slice(u.indexOf(' \u00d7')), ` \u00d7${power}`, name);
    assert.ok(shown(u) > 0 && shown(u) < shown(constant(name)[2]) * 1e-8, `${name}: ${u}`);
  }
  assert.deepEqual(dashed, ['Ion product of water (25 \u00b0C)', 'Molar volume of ideal gas, 0 \u00b0C and 1 atm (STP)',
    'Specific heat of liquid water']);
});

test('CONV: label and text pairs, every text starting "= "', () => {
  assert.equal(CONV.length, 15);
  assert.equal(new Set(CONV.map((c) => c[0])).size, 15, 'labels unique');
  for (const c of CONV) {
    assert.equal(c.length, 2);
    assert.ok(c[0] !== '' && c[1].startsWith('= '), c[0]);
    assert.ok(!/[<>&]/.test(c.join('')), `${c[0]}: no markup`);
  }
});

test('UNITS: six quantities in list order, each a base unit and its factors', () => {
  // The converter's list offers the quantities in this order (temperature, added by
  // the UI script, last).
  assert.deepEqual(Object.keys(UNITS), ['length', 'mass', 'volume', 'pressure', 'energy', 'amount']);
  for (const [q, rec] of Object.entries(UNITS)) {
    assert.deepEqual(Object.keys(rec), ['base', 'u'], q);
    assert.equal(rec.u[rec.base], 1, `${q}: the base unit's factor`);
    assert.ok(Object.keys(rec.u).length >= 5, q);
    for (const [unit, f] of Object.entries(rec.u)) {
      assert.ok(typeof f === 'number' && Number.isFinite(f) && f > 0, `${q} ${unit}: ${f}`);
      assert.ok(!/\d/.test(unit), `${q} ${unit}: a digit in a unit`);
    }
  }
  // the two quotients as displayed by the converter
  assert.equal(fmt(size('pressure', 'torr')), '133.3223684');
  assert.equal(fmt(size('amount', 'particles')), sci('1.660539', -24));
});

test('UNITS: each factor agrees with the conversion table, the constants, its prefix or its definition', () => {
  const checked = new Set();
  const agree = (q, unit, want, why, tol) => {
    assert.ok(close(size(q, unit), want, tol), `${q} ${unit}: ${size(q, unit)}, ${why} gives ${want}`);
    checked.add(`${q} ${unit}`);
  };
  for (const [q, { base }] of Object.entries(UNITS)) checked.add(`${q} ${base}`);
  // The conversion table: "1 atm" "= 101 325 Pa = 101.325 kPa = … ≈ 760 mmHg".
  for (const [label, text] of CONV) {
    const from = label.slice(2);
    const q = label.startsWith('1 ') ? quantityOf(from) : undefined;
    if (!q) continue;
    for (const [, rel, num, unit] of text.matchAll(/([=\u2248]) ([^=\u2248(]+?) (\S+)(?: \([^)]*\))?(?= [=\u2248]|$)/g)) {
      if (!Object.hasOwn(UNITS[q].u, unit)) continue;
      const want = shown(num) * size(q, unit);
      agree(q, from, want, `"${label} ${rel} ${num} ${unit}"`, rel === '=' ? 1e-12 : 1e-6);
    }
  }
  // The constants: the electronvolt, the atomic mass unit, one particle.
  agree('energy', 'eV', shown(constant('Elementary charge')[2]), 'the elementary charge');
  agree('mass', 'u', shown(constant('Atomic mass constant (dalton)')[2]) * 1e3, 'the atomic mass constant');
  agree('amount', 'particles', 1 / shown(constant('Avogadro constant')[2]), 'the Avogadro constant');
  // SI prefixes on another unit of the same quantity (cubed on a cubed unit).
  const PREFIX = { M: 1e6, k: 1e3, d: 1e-1, c: 1e-2, m: 1e-3, '\u00b5': 1e-6, n: 1e-9, p: 1e-12 };
  for (const [q, { u }] of Object.entries(UNITS)) {
    for (const unit of Object.keys(u)) {
      const of = unit.slice(1);
      if (!(unit[0] in PREFIX) || !Object.hasOwn(u, of)) continue;
      agree(q, unit, PREFIX[unit[0]] ** (of.endsWith('\u00b3') ? 3 : 1) * u[of], `the prefix ${unit[0]} on ${of}`);
    }
  }
  // Definitions of the rest: customary units, the tonne, the kilowatt hour, the
  // torr, and through standard gravity the pound-force per square inch and the
  // conventional millimetre of mercury (13 595.1 kg/m³).
  const gn = shown(constant('Standard acceleration of gravity')[2]);
  const inch = size('length', 'in');
  const DEFINED = [
    ['length', 'ft', 12 * inch, '12 in'],
    ['length', 'mi', 5280 * size('length', 'ft'), '5280 ft'],
    ['mass', 't', 1000 * size('mass', 'kg'), '1000 kg'],
    ['mass', 'oz', size('mass', 'lb') / 16, 'lb / 16'],
    ['volume', 'gal', 231 * inch ** 3 * 1e3, '231 in\u00b3'],
    ['volume', 'qt', size('volume', 'gal') / 4, 'gal / 4'],
    ['volume', 'fl oz', size('volume', 'qt') / 32, 'qt / 32'],
    ['energy', 'kWh', 3600 * size('energy', 'kJ'), '3600 kJ'],
    ['pressure', 'torr', size('pressure', 'atm') / 760, 'atm / 760'],
    ['pressure', 'psi', (size('mass', 'lb') / 1e3) * gn / inch ** 2, 'lb \u00d7 g\u2099 / in\u00b2'],
    ['pressure', 'mmHg', 13595.1 * gn * 1e-3, '13 595.1 kg/m\u00b3 \u00d7 g\u2099 \u00d7 1 mm'],
  ];
  for (const [q, unit, want, why] of DEFINED) agree(q, unit, want, why);
  // Every factor of the table was checked by one of these.
  const all = Object.entries(UNITS).flatMap(([q, { u }]) => Object.keys(u).map((unit) => `${q} ${unit}`));
  assert.deepEqual(all.filter((k) => !checked.has(k)), []);
});

test('convRound: a zero keeps its decimals, moved with the unit', () => {
  const zero = PAGE.decOf(PAGE.parseNum('0.000'));
  const cases = [['m', 'cm', '0.0', 1], ['m', 'mm', '0', 0], ['m', 'km', '0.000000', 6], ['in', 'cm', '0.000', 3], ['mL', 'L', '0.000000', 6]];
  for (const [f, t, text, d] of cases) {
    assert.deepEqual(PAGE.convRound('length', { n: 3, d: 3 }, zero, f, t), { text, d }, `${f} → ${t}`);
  }
});
