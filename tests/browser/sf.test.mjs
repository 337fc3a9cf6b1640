// The Significant figures pane: the counter, its example buttons, the rules list and
// the rounding tool, driven through the fields as a user drives them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, readPane, sci, WHY } from './harness.mjs';

const session = useBrowser();

// The explanation lines, word for word.
const L = { ...WHY, lead: WHY.leading, trail: WHY.trailing };
const ERR = '<p class="err">Enter a number, e.g. 0.004050, 1200, 1.20e3 or 1.20 \u00d7 10^3.</p>';
const ROUND_NOTE = 'Round half up: if the first dropped digit is 5 or more, increase the last kept digit by one. (Some courses use "round half to even" for an exact 5.)';
const roundOut = (s) => `<div class="res">${s}</div><p class="muted small">${ROUND_NOTE}</p>`;

// The counter's whole output for a count, its flag, its lines, the scientific form
// and the decimal places.
function counterOut(n, ambig, lines, sciText, dec) {
  const res = `${n} significant figure${n === 1 ? '' : 's'}`
    + (ambig ? ' <span class="muted small">(ambiguous)</span>' : '');
  return `<div class="res">${res}</div><ul>${lines.map((l) => `<li>${l}</li>`).join('')}</ul>`
    + `<p>In scientific notation: <b>${sciText}</b>; decimal places shown: ${dec}.</p>`;
}

const COUNTER = [
  ['0.004050', 4, false, [L.nonzero, L.lead('000'), L.trail, L.captive], sci('4.050', -3), 6],
  ['1200', 2, true, [L.nonzero, L.ambig('00')], sci('1.2', 3), 0],
  ['1200.', 4, false, [L.nonzero, L.point], sci('1.200', 3), 0],
  ['1.20e3', 3, false, [L.nonzero, L.trail, L.exp], sci('1.20', 3), 0],
  ['20.05', 4, false, [L.nonzero, L.captive], sci('2.005', 1), 2],
  ['0.000340', 3, false, [L.nonzero, L.lead('0000'), L.trail], sci('3.40', -4), 6],
  ['100.0', 4, false, [L.nonzero, L.trail], sci('1.000', 2), 1],
  ['6.022e23', 4, false, [L.nonzero, L.captive, L.exp], sci('6.022', 23), 0],
  ['2.0 \u00d7 10\u207b\u00b3', 2, false, [L.nonzero, L.trail, L.exp], sci('2.0', -3), 4],
  ['\u22124.50', 3, false, [L.nonzero, L.trail], sci('-4.50', 0), 2],
  ['1,200', 2, true, [L.nonzero, L.ambig('00')], sci('1.2', 3), 0],
  ['0', 1, false, [L.zero(1)], '0', 0],
  ['0.00', 2, false, [L.zero(2)], '0', 2],
];

const BUTTONS = ['0.004050', '1200', '1200.', '1.20e3', '20.05', '0.000340', '100.0', '6.022e23'];

// Numbers a double cannot hold, or with more significant digits than fixed-point
// formatting can show: the scientific form comes from the digits as written.
const LONG = '0.000' + '123456789'.repeat(16) + '0'; // 145 significant digits
const LONG_SCI = sci('1.' + '23456789' + '123456789'.repeat(15) + '0', -4);
const COUNTER_RANGE = [
  ['1e400', 1, false, [L.nonzero, L.exp], sci('1', 400), 0],
  ['1e-400', 1, false, [L.nonzero, L.exp], sci('1', -400), 400],
  ['-2.50e-400', 3, false, [L.nonzero, L.trail, L.exp], sci('-2.50', -400), 402],
  ['1200e400', 2, true, [L.nonzero, L.ambig('00'), L.exp], sci('1.2', 403), 0],
  ['5e-324', 1, false, [L.nonzero, L.exp], sci('5', -324), 324],
  [LONG, 145, false, [L.nonzero, L.lead('0000'), L.trail], LONG_SCI, 148],
  ['9'.repeat(150), 150, false, [L.nonzero], sci('9.' + '9'.repeat(149), 149), 0],
  ['1' + '0'.repeat(149) + '.', 150, false, [L.nonzero, L.point], sci('1.' + '0'.repeat(149), 149), 0],
  // Exponents too long for a double to hold exactly keep every written digit.
  ['1e' + '9'.repeat(30), 1, false, [L.nonzero, L.exp], sci('1', '9'.repeat(30)), 0],
  ['1e-' + '9'.repeat(30), 1, false, [L.nonzero, L.exp], sci('1', '-' + '9'.repeat(30)), '9'.repeat(30)],
  ['0e400', 1, false, [L.zero(1)], '0', 0],
  // Every figure as written, however many: the notation is worked on the typed
  // digits, never on a double (which held 1.2345678901234566904 here), and a typed
  // half rounds up where the double lies below it.
  ['1.2345678901234567890', 20, false, [L.nonzero, L.trail, L.captive], sci('1.2345678901234567890', 0), 19],
  ['1.0000000000000005', 17, false, [L.nonzero, L.captive], sci('1.0000000000000005', 0), 16],
  ['1.' + '1'.repeat(101), 102, false, [L.nonzero], sci('1.' + '1'.repeat(101), 0), 101],
];

const openSF = () => session.open({ tab: 'sf' });

const html = (page, sel) => page.$eval(sel, (e) => e.innerHTML);

test('pane content and start-up state, before the pane is first opened', async () => {
  const pg = await session.open();
  const { page } = pg;
  const seen = await readPane(page, 'sf', (sec) => {
    const rN = document.getElementById('rN');
    return {
      paneKids: document.getElementById('pane-sf').children.length,
      sfIn: ['type', 'aria-label', 'value'].map((a) => document.getElementById('sfIn').getAttribute(a)),
      sfInValue: document.getElementById('sfIn').value,
      sfInRow: document.getElementById('sfIn').parentElement.className,
      buttons: Array.from(sec.querySelectorAll('.ex button')).map((b) => [b.dataset.n, b.textContent]),
      rules: Array.from(sec.querySelectorAll('ol.steps > li')).map((li) => li.innerHTML),
      rowKids: Array.from(rN.closest('.ctl').children).map((e) => e.tagName + (e.id ? '#' + e.id : '')),
      rIn: ['type', 'aria-label', 'value'].map((a) => document.getElementById('rIn').getAttribute(a)),
      label: Array.from(rN.parentElement.childNodes).map((n) => (n.nodeType === 3 ? n.nodeValue : n.tagName + '#' + n.id)),
      labelTag: rN.parentElement.tagName,
      rN: ['type', 'min', 'max', 'value'].map((a) => rN.getAttribute(a)).concat(rN.style.width),
      sfOut: document.getElementById('sfOut').innerHTML,
      rOut: document.getElementById('rOut').innerHTML,
    };
  });
  assert.equal(seen.hidden, true);
  assert.equal(seen.paneKids, 1);
  assert.deepEqual(seen.kids, ['H2', 'DIV.ctl', 'DIV.ex', 'DIV#sfOut', 'H3', 'OL.steps', 'H3', 'DIV.ctl', 'DIV#rOut', 'P#rNote.muted small']);
  assert.deepEqual(seen.headings, ['H2:Significant figures counter', 'H3:The rules', 'H3:Rounding']);
  assert.deepEqual(seen.sfIn, ['text', 'Number', null]);
  assert.equal(seen.sfInValue, '0.004050');
  assert.equal(seen.sfInRow, 'ctl');
  assert.deepEqual(seen.buttons, BUTTONS.map((b) => [b, b]));
  assert.deepEqual(seen.rules, [
    'All non-zero digits are significant: 347 has 3.',
    'Zeros between non-zero digits are significant: 2005 has 4.',
    'Leading zeros are never significant: 0.0042 has 2.',
    'Trailing zeros are significant only if there is a decimal point: 2.500 has 4; 2500. has 4; 2500 is ambiguous, 2 if there is no other information.',
    'In scientific notation every digit of the coefficient counts: 2.50 \u00d7 10\u00b3 has 3.',
    'Exact numbers, meaning counted objects and defined quantities (12 eggs, 1 in = 2.54 cm, 1000 mL = 1 L), have unlimited significant figures.',
  ]);
  assert.deepEqual(seen.rowKids, ['INPUT#rIn', 'LABEL']);
  assert.deepEqual(seen.rIn, ['text', 'Number to round', '0.0045672']);
  assert.equal(seen.labelTag, 'LABEL');
  assert.deepEqual(seen.label, ['to ', 'INPUT#rN', ' significant figures']);
  assert.deepEqual(seen.rN, ['number', '1', '12', '3', '70px']);
  assert.equal(seen.sfOut, counterOut(...COUNTER[0].slice(1)));
  assert.equal(seen.rOut, roundOut('0.00457'));
  await pg.close();
});

// Types each row's text into the counter and compares its whole output.
async function counterRows(rows) {
  const pg = await openSF();
  for (const [text, ...row] of rows) {
    await pg.page.fill('#sfIn', text);
    assert.equal(await html(pg.page, '#sfOut'), counterOut(...row), text.slice(0, 40));
  }
  await pg.close();
}

test('counter: every row, typed into the field', () => counterRows(COUNTER));

test('counter: example buttons load their number and its result', async () => {
  const pg = await openSF();
  const { page } = pg;
  const rows = new Map(COUNTER.map(([text, ...row]) => [text, row]));
  await page.fill('#sfIn', 'abc'); // start from a different output each time
  for (let i = BUTTONS.length - 1; i >= 0; i--) {
    await page.click(`.ex button:nth-child(${i + 1})`);
    assert.equal(await page.inputValue('#sfIn'), BUTTONS[i]);
    assert.equal(await html(page, '#sfOut'), counterOut(...rows.get(BUTTONS[i])), BUTTONS[i]);
  }
  // The field keeps the loaded text for further editing.
  await page.click('#sfIn');
  await page.keyboard.press('End');
  await page.keyboard.type('0');
  assert.equal(await page.inputValue('#sfIn'), '0.0040500');
  assert.equal(await html(page, '#sfOut'),
    counterOut(5, false, [L.nonzero, L.lead('000'), L.trail, L.captive], sci('4.0500', -3), 7));
  await pg.close();
});

test('counter: unreadable text shows the hint, an empty field shows nothing', async () => {
  const pg = await openSF();
  const { page } = pg;
  const cases = [
    ['abc', ERR], ['', ''], ['1, 200', ERR], ['   ', ''], ['1,2345', ERR], ['\u00a0\u3000\t', ''],
    ['10^3', ERR], ['1.2e', ERR], ['1.2e3', counterOut(2, false, [L.nonzero, L.exp], sci('1.2', 3), 0)],
    ['.', ERR], ['\u200b', ERR],
  ];
  for (const [text, want] of cases) {
    await page.fill('#sfIn', text);
    assert.equal(await html(page, '#sfOut'), want, JSON.stringify(text));
  }
  await pg.close();
});

test('counter: numbers beyond the double range or the formatter keep their written digits',
  () => counterRows(COUNTER_RANGE));

const ROUNDING = [
  ['0.0045672', '3', '0.00457'],
  ['0.0045672', '12', '0.00456720000000'],
  ['0.0045672', '1e1', '0.004567200000'],
  ['9.995', '3', '10.0'],
  ['99.96', '3', '100.'],
  ['-2.5', '1', '-3'],
  ['1200', '3', sci('1.20', 3)],
  ['1,234', '2', sci('1.2', 3)],
  ['2.0 \u00d7 10\u207b\u00b3', '1', '0.002'],
  ['0', '3', '0'],
  ['abc', '3', null],
  ['', '3', null],
  ['0.0045672', '0', null],
  ['0.0045672', '-1', null],
  ['0.0045672', '2.5', null],
  ['0.0045672', '13', null],
  ['0.0045672', '', null],
  ['   ', '3', null],
  // Beyond the doubles the rounding handles: rounded on the written digits,
  // halves away from zero.
  ['1e400', '3', sci('1.00', 400)],
  ['-1e-400', '2', sci('-1.0', -400)],
  ['9.996e500', '3', sci('1.00', 501)],
  ['1.2345e-320', '4', sci('1.235', -320)],
  ['-1.2344e-320', '4', sci('-1.234', -320)],
  ['5e-324', '1', sci('5', -324)],
  ['1.7e308', '1', sci('2', 308)],
  ['0e999', '3', '0'],
  // Rounded on the typed digits: a dropped 4 never rounds up, however many digits follow.
  ['2.4999999999999', '1', '2'],
  ['1.00000000000477', '12', '1.00000000000'],
  ['1e' + '9'.repeat(30), '2', sci('1.0', '9'.repeat(30))],
];

test('rounding tool: every row, with its note', async () => {
  const pg = await openSF();
  const { page } = pg;
  for (const [text, n, want] of ROUNDING) {
    await page.fill('#rIn', text);
    await page.fill('#rN', n);
    assert.equal(await html(page, '#rOut'), want === null ? '' : roundOut(want), `${text} to ${n}`);
  }
  // The step arrows of the count field recompute as typing does.
  await page.fill('#rIn', '0.0045672');
  await page.fill('#rN', '3');
  await page.focus('#rN');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.inputValue('#rN'), '4');
  assert.equal(await html(page, '#rOut'), roundOut('0.004567'));
  await pg.close();
});

test('rounding tool: a note beside the output when more figures are asked for than the number shows', async () => {
  const pg = await openSF();
  const { page } = pg;
  // [number, figures, the output's answer, the note or null]
  const cases = [
    ['0.5', '3', '0.500', 'The number shows only 1 significant figure: rounding cannot add figures, so the last 2 zeros of 0.500 are not measured.'],
    ['1200', '3', sci('1.20', 3), 'The number shows only 2 significant figures: rounding cannot add figures, so the last zero of 1.20 \u00d7 10^3 is not measured.'],
    ['0.0045672', '3', '0.00457', null],
    ['2.50', '3', '2.50', null],
    ['0.00', '5', '0', null],
  ];
  for (const [x, n, answer, note] of cases) {
    await page.fill('#rIn', x);
    await page.fill('#rN', n);
    const seen = await page.evaluate(() => ({ res: document.querySelector('#rOut .res').innerHTML, hidden: document.getElementById('rNote').hidden,
      note: document.getElementById('rNote').textContent }));
    assert.equal(seen.res, answer, x);
    assert.equal(seen.hidden, note === null, x);
    if (note) assert.equal(seen.note, note, x);
  }
  await pg.close();
});
