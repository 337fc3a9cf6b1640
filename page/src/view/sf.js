// The significant-figures pane: the counter with its example buttons and the
// rounding tool. The number fields' contents are read by parseNum and never
// inserted into the markup.
import { decOf, decRoundSig } from '../core/decimal.js';
import { numWrittenExp, parseNum } from '../core/notation.js';
import { decimals, sciWritten, sigfigs } from '../core/sigfigs.js';
import { $, $$, shellSay, toolsEsc } from './dom.js';

const TOOLS_SF_ERR = 'Enter a number, e.g. 0.004050, 1200, 1.20e3 or 1.20 × 10^3.';

// Decimal places shown, written as a plain integer even for an exponent too large
// for a double to hold exactly.
function toolsSfDecimals(p) {
  const d = decimals(p);
  if (Number.isSafeInteger(d)) return String(d);
  const w = BigInt(p.frac.length) - numWrittenExp(p);
  return String(w > 0n ? w : 0n);
}

function showSF() {
  const text = $('#sfIn').value;
  const out = $('#sfOut');
  const p = parseNum(text);
  if (!p) {
    // trim() strips exactly the white space the parser ignores at the ends.
    out.innerHTML = text.trim() ? '<p class="err">' + TOOLS_SF_ERR + '</p>' : '';
    shellSay('#sfSay', out.firstChild);
    return;
  }
  const r = sigfigs(p);
  let h = '<div class="res">' + r.n + ' significant figure' + (r.n === 1 ? '' : 's')
    + (r.ambig ? ' <span class="muted small">(ambiguous)</span>' : '') + '</div><ul>';
  for (let i = 0; i < r.why.length; i++) h += '<li>' + toolsEsc(r.why[i]) + '</li>';
  h += '</ul><p>In scientific notation: <b>' + sciWritten(p, r.n) + '</b>; decimal places shown: '
    + toolsSfDecimals(p) + '.</p>';
  out.innerHTML = h;
  shellSay('#sfSay', out.firstChild);
}

const TOOLS_ROUND_NOTE = 'Round half up: if the first dropped digit is 5 or more, increase the last kept digit by one. (Some courses use "round half to even" for an exact 5.)';

function showRound() {
  const out = $('#rOut');
  const p = parseNum($('#rIn').value);
  const n = Number($('#rN').value); // the number field gives '' for what it cannot read: 0
  const note = $('#rNote');
  note.hidden = true;
  if (!p || !Number.isInteger(n) || n < 1 || n > 12) {
    out.innerHTML = '';
    shellSay('#sfSay', null);
    return;
  }
  // An exponent beyond the safe integers has no exact value: its written digits.
  const s = decRoundSig(decOf(p), n) || sciWritten(p, n);
  out.innerHTML = '<div class="res">' + s + '</div><p class="muted small">' + TOOLS_ROUND_NOTE + '</p>';
  shellSay('#sfSay', out.firstChild);
  // Rounding cannot add figures: say so when more are asked for than the number shows.
  const c = sigfigs(p);
  if (n > c.n && !c.zero) {
    const more = n - c.n;
    note.hidden = false;
    note.textContent = 'The number shows only ' + c.n + ' significant figure' + (c.n === 1 ? '' : 's')
      + ': rounding cannot add figures, so the ' + (more === 1 ? 'last zero' : 'last ' + more + ' zeros') + ' of '
      + s.replace(/<sup>/g, '^').replace(/<\/sup>/g, '') + (more === 1 ? ' is' : ' are') + ' not measured.';
  }
}

export function initSF() {
  const input = $('#sfIn');
  input.addEventListener('input', showSF);
  $$('#pane-sf .ex button').forEach(function (b) {
    b.addEventListener('click', function () {
      input.value = b.getAttribute('data-n');
      showSF();
    });
  });
  input.value = '0.004050';
  showSF();
  $('#rIn').addEventListener('input', showRound);
  $('#rN').addEventListener('input', showRound);
  showRound();
}
