// Reference tables: the constants' records (with their uncertainties and Copy buttons) and
// the key conversion factors, filled once at load. Their fields are the page's
// own markup and go in as they stand, so the sub and sup elements take effect.
import { CONSTANTS } from '../data/constants.js';
import { $ } from './dom.js';
import { calcPutName } from './calc.js';
import { openTab, shellClip } from './shell.js';

export function initTables() {
  let rows = '<tr><th>Constant</th><th>Symbol</th><th>Value</th><th>Std. uncertainty</th><th>Units</th><th>Notes</th></tr>';
  CONSTANTS.forEach(function (c) {
    const badge = c.exact ? ' <span class="pill2" title="exact by definition (SI 2019)">exact</span>' : '';
    rows += '<tr><td>' + c.name + badge + '</td><td>' + c.symbol + ' <button class="nm" aria-label="Put ' + c.id
      + ' into the expression calculator">' + c.id + '</button></td><td class="mono">' + c.shown
      + '<button class="cp" aria-label="Copy value of ' + c.name + '">Copy</button>'
      + '</td><td class="mono">' + c.uShown
      + '</td><td>' + c.units + '</td><td class="small">' + c.notes + '</td></tr>';
  });
  $('#cT').innerHTML = rows;
  $('#cT').addEventListener('click', convCopyValue);
  $('#cT').addEventListener('click', tablesPutName);
  $('#vT').innerHTML = CONV.map(function (p) {
    return '<tr><td><b>' + p[0] + '</b></td><td>' + p[1] + '</td></tr>';
  }).join('');
}

// A constant's typed name, clicked, goes into the expression calculator, which opens.
function tablesPutName(e) {
  const b = e.target.closest('.nm');
  if (!b) return;
  openTab('calc');
  history.replaceState(null, '', '#calc');
  calcPutName(b.textContent);
}

// The copy button last pressed, and the timer that gives it back its label.
let convCopied = null;

let convTimer = 0;

// A copy button puts its constant's value on the clipboard, then says "Copied"
// for a moment and has the table's status line tell screen readers.
function convCopyValue(e) {
  const b = e.target.closest('.cp');
  if (!b) return;
  const c = CONSTANTS[b.closest('tr').rowIndex - 1];
  shellClip(c.plain).then(function (done) {
    if (!done) return;
    if (convCopied) convCopied.textContent = 'Copy';
    clearTimeout(convTimer);
    convCopied = b;
    b.textContent = 'Copied';
    $('#cpSay').textContent = 'Copied value of ' + c.name;
    convTimer = setTimeout(function () {
      b.textContent = 'Copy';
      $('#cpSay').textContent = '';
      convCopied = null;
    }, 1500);
  });
}
