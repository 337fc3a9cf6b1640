// The unit converter pane. Whatever is typed, only texts computed from the number
// read reach the output, never the typed text: the result line in fmt's form of
// the double, and beneath it the value converted exactly and rounded as the typed
// number's precision allows, in the chosen unit and in every unit.
import { convRound, convShowable, convToK, convUnitsOf, fmt, tconv } from '../calc/convert.js';
import { exprUnexpected } from '../calc/expr.js';
import { decOf } from '../core/decimal.js';
import { numHasExp, numZerosAtEnd, parseNum, val } from '../core/notation.js';
import { dplace, numPlace, numWhyAmbig, sigfigs } from '../core/sigfigs.js';
import { $, shellSay, toolsEsc, toolsInvalid } from './dom.js';

export function initConv() {
  // Converted by tconv; the factors are placeholders that keep the record's shape.
  UNITS.temperature = { u: { 'K': 1, '°C': 1, '°F': 1 } };
  $('#uc').innerHTML = Object.keys(UNITS).map(function (q) {
    return '<option value="' + q + '">' + q + '</option>';
  }).join('');
  $('#uc').selectedIndex = 0;
  $('#uc').addEventListener('change', fillU);
  ['#uv', '#uf', '#ut'].forEach(function (sel) { $(sel).addEventListener('input', conv); });
  $('#mpLink').addEventListener('click', convShowPrefixes);
  fillU();
}

// The note's link to the metric prefixes: scrolls their heading to just below the
// sticky header and moves the focus to the table. The link's own navigation is
// stopped, so the address keeps its fragment and no pane opens or closes.
function convShowPrefixes(e) {
  e.preventDefault();
  const table = $('#mpT');
  const top = table.previousElementSibling.getBoundingClientRect().top;
  window.scrollTo(window.scrollX, window.scrollY + top - $('header').offsetHeight);
  table.focus({ preventScroll: true });
}

function fillU() {
  const units = convUnitsOf($('#uc').value);
  const opts = units ? Object.keys(units).map(function (k) { return '<option>' + k + '</option>'; }).join('') : '';
  $('#uf').innerHTML = opts;
  $('#ut').innerHTML = opts;
  $('#ut').selectedIndex = 1;
  conv();
}

const CONV_RANGE_NOTE = '<p class="muted small">That value is outside the range this converter can show.</p>';

const CONV_BELOW_ZERO = '<p class="err">That is below absolute zero (0 K = −273.15 °C = −459.67 °F), which is impossible.</p>';

const CONV_TEMP_NOTE = 'K = °C + 273.15; °F = 1.8 × °C + 32. A temperature difference of 1 °C equals 1 K.';

const CONV_UNREADABLE = '<p class="err">That is not a number the converter can read. Enter a number such as 1500, 1.5e3 or 1.5 × 10^3.</p>';

// Why a value cannot be read: a decimal comma or an invisible character is named
// (with the number as it should be typed), anything else gets the general hint.
function convUnreadable(text) {
  const i = text.search(/(?![\t\n\v\f\r\ufeff])[\p{Cf}\p{Cc}]|\d,(?!\d{3}(?!\d))\d/u);
  if (i < 0) return CONV_UNREADABLE;
  const at = text[i] === ',' || /\d/.test(text[i]) ? text.indexOf(',', i) : i;
  const m = exprUnexpected(text, text[at], at);
  return '<p class="err">' + toolsEsc(m.replace('@', ' at position ' + (at + 1))) + '</p>';
}

// "Reported to …" under the result line, with the counter's note on a whole
// number's trailing zeros when they decided the precision.
function convReported(r, t, ambig) {
  let how = r.d === undefined ? r.n + ' significant figure' + (r.n === 1 ? '' : 's') : (r.d === 0 ? 'the ' : '') + numPlace(r.d);
  if (r.limit) how += ' (the atomic mass constant is known to ' + r.n + ')';
  return '<p>Reported to ' + how + ': ' + r.text + ' ' + convWord(t, r.text) + '</p>' + (ambig ? '<p class="muted small">' + ambig + '</p>' : '');
}

// A unit's word after a value: one particle, never "1 particles".
function convWord(u, text) {
  return u === 'particles' && text === '1' ? 'particle' : u;
}

// Every unit of the quantity, each rounded as the typed number allows; the chosen
// target marked by a class, a visible arrow and aria-current. '' when a value has no
// display text.
function convAll(qty, units, prec, x, f, t) {
  let rows = '';
  for (const u of Object.keys(units)) {
    const s = convRound(qty, prec, x, f, u).text;
    if (s === '') return '';
    rows += u === t
      ? '<tr class="cur" aria-current="true"><td class="mono">' + s + '</td><td>' + convWord(u, s) + ' <span aria-hidden="true">← chosen</span></td></tr>'
      : '<tr><td class="mono">' + s + '</td><td>' + convWord(u, s) + '</td></tr>';
  }
  return '<table id="uAll" class="kvt"><caption>All units</caption>' + rows + '</table>';
}

function conv() {
  const out = $('#uOut');
  // The table of every unit has its own box below the output; a screen reader hears
  // only the result line on each change (shellSay), and reads the table when it goes there.
  const tab = $('#uTab');
  tab.innerHTML = '';
  toolsInvalid($('#uv'), out, false);
  const c = $('#uc').value;
  const text = $('#uv').value;
  const p = parseNum(text);
  const f = $('#uf').value;
  const t = $('#ut').value;
  const units = convUnitsOf(c);
  const known = units !== null && Object.prototype.hasOwnProperty.call(units, f)
    && Object.prototype.hasOwnProperty.call(units, t);
  if (!p || !known) {
    // trim() strips exactly the white space the reader ignores at the ends.
    out.innerHTML = known && text.trim() ? convUnreadable(text) : '';
    toolsInvalid($('#uv'), out, known && text.trim());
    shellSay('#uSay', out.firstChild);
    return;
  }
  const v = val(p);
  const x = decOf(p); // null for an exponent beyond the safe integers
  let r;
  let note;
  let ok;
  if (c === 'temperature') {
    // A temperature kept in its own unit is shown unchanged: the way through the
    // kelvin would add rounding noise (0 °F would come back as 1.07 × 10^-14 °F).
    r = f === t ? v : tconv(v, f, t);
    // Checked before the range: -Infinity, in any unit, is below absolute zero too;
    // so is a value that only its double rounds up to 0 K.
    const k = convToK(x, f);
    if (tconv(v, f, 'K') < 0 || (k && k.neg)) {
      out.innerHTML = CONV_BELOW_ZERO;
      toolsInvalid($('#uv'), out, true);
      shellSay('#uSay', out.firstChild);
      return;
    }
    note = CONV_TEMP_NOTE;
    ok = convShowable(v) && convShowable(r);
  } else {
    const q = units[f] / units[t];
    const prod = v * units[f];
    // Product first, then the quotient. Should the product alone leave the range
    // while the value does not, the factor still gives the result when it fits.
    r = convShowable(prod) ? prod / units[t] : v * q;
    note = 'Conversion factor: 1 ' + f + ' = ' + fmt(q) + ' ' + t
      + '. Dimensional analysis: multiply by (new unit / old unit) so the old unit cancels.';
    // A non-zero value never converts to 0: that would be an underflow.
    ok = convShowable(r) && convShowable(q) && (r !== 0 || v === 0);
  }
  // A typed number too small for a double (1e-400) is no zero either.
  if (!ok || !convShowable(v) || !x || (v === 0 && x.c !== 0n)) {
    out.innerHTML = CONV_RANGE_NOTE;
    shellSay('#uSay', out.firstChild);
    return;
  }
  const sf = sigfigs(p);
  const temp = c === 'temperature';
  const prec = temp ? { d: dplace(p) } : { n: sf.n, d: dplace(p) };
  // The trailing zeros of a whole number set the figures, and the place unless a
  // power of ten follows them.
  const ambig = sf.ambig && !(temp && numHasExp(p)) ? numWhyAmbig('0'.repeat(numZerosAtEnd(p.int))) : '';
  const rep = convRound(c, prec, x, f, t);
  out.innerHTML = '<div class="res">' + fmt(v) + ' ' + f + ' = ' + fmt(r) + ' ' + t + '</div>'
    + (rep.text === '' ? '' : convReported(rep, t, ambig))
    + '<p class="muted small">' + note + '</p>';
  tab.innerHTML = convAll(c, units, prec, x, f, t);
  shellSay('#uSay', out.firstChild);
}
