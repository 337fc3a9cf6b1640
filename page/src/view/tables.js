// Reference tables: the constants (with their uncertainties and Copy buttons) and
// the key conversion factors, filled once at load. Their fields are the page's
// own markup and go in as they stand, so the sub and sup elements take effect.
import { $ } from './dom.js';
import { shellClip } from './shell.js';

export function initTables() {
  let rows = '<tr><th>Constant</th><th>Symbol</th><th>Value</th><th>Std. uncertainty</th><th>Units</th><th>Notes</th></tr>';
  CONST.forEach(function (c) {
    const badge = c[4] ? ' <span class="pill2" title="exact by definition (SI 2019)">exact</span>' : '';
    rows += '<tr><td>' + c[0] + badge + '</td><td>' + c[1] + '</td><td class="mono">' + c[2]
      + '<button class="cp" aria-label="Copy value of ' + c[0] + '">Copy</button>'
      + '</td><td class="mono">' + (c[4] ? '(exact)' : UNC[c[0]])
      + '</td><td>' + c[3] + '</td><td class="small">' + c[5] + '</td></tr>';
  });
  $('#cT').innerHTML = rows;
  $('#cT').addEventListener('click', convCopyValue);
  $('#vT').innerHTML = CONV.map(function (p) {
    return '<tr><td><b>' + p[0] + '</b></td><td>' + p[1] + '</td></tr>';
  }).join('');
}

// A constant's value as the page's own fields read it back: the digit groups
// joined, a closing ellipsis dropped, the power of ten in e-notation, so
// "6.022 140 76 × 10<sup>23</sup>" gives "6.02214076e23" and "8.314 462 618… "
// gives "8.314462618", each with the figures shown.
function convPlain(v) {
  return v.replace(/ \u00d7 10<sup>(.*)<\/sup>/, 'e$1').replace(/\u2212/g, '-').replace(/[ \u2026]/g, '');
}

// The copy button last pressed, and the timer that gives it back its label.
let convCopied = null;

let convTimer = 0;

// A copy button puts its constant's value on the clipboard, then says "Copied"
// for a moment and has the table's status line tell screen readers.
function convCopyValue(e) {
  const b = e.target.closest('.cp');
  if (!b) return;
  const c = CONST[b.closest('tr').rowIndex - 1];
  shellClip(convPlain(c[2])).then(function (done) {
    if (!done) return;
    if (convCopied) convCopied.textContent = 'Copy';
    clearTimeout(convTimer);
    convCopied = b;
    b.textContent = 'Copied';
    $('#cpSay').textContent = 'Copied value of ' + c[0];
    convTimer = setTimeout(function () {
      b.textContent = 'Copy';
      $('#cpSay').textContent = '';
      convCopied = null;
    }, 1500);
  });
}
