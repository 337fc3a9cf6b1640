// uses: shell, numbers
// Reference tables and unit converter.
//
// The constants and conversion tables are filled once at load from the data
// script's CONST and CONV; their fields are the page's own markup and go in as
// they stand, so the sub and sup elements in them take effect.
//
// The converter turns a typed value in one unit into another unit of the same
// quantity: through one factor per unit (its size in the quantity's base unit), or,
// for temperatures, by formula through the kelvin. Whatever is typed, only fmt of
// the number read reaches the output, never the typed text.

function initTables() {
  let rows = '<tr><th>Constant</th><th>Symbol</th><th>Value</th><th>Units</th><th>Notes</th></tr>';
  CONST.forEach(function (c) {
    const badge = c[4] ? ' <span class="pill2" title="exact by definition (SI 2019)">exact</span>' : '';
    rows += '<tr><td>' + c[0] + badge + '</td><td>' + c[1] + '</td><td class="mono">' + c[2]
      + '<button class="cp" aria-label="Copy value of ' + c[0] + '">Copy</button>'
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

function initConv() {
  // Converted by tconv; the factors are placeholders that keep the record's shape.
  UNITS.temperature = { u: { 'K': 1, '°C': 1, '°F': 1 } };
  $('#uc').innerHTML = Object.keys(UNITS).map(function (q) {
    return '<option value="' + q + '">' + q + '</option>';
  }).join('');
  $('#uc').selectedIndex = 0;
  $('#uc').addEventListener('change', fillU);
  ['#uv', '#uf', '#ut'].forEach(function (sel) { $(sel).addEventListener('input', conv); });
  fillU();
}

// The unit map of quantity q, or null when q names none of the quantities.
function convUnitsOf(q) {
  return Object.prototype.hasOwnProperty.call(UNITS, q) ? UNITS[q].u : null;
}

function fillU() {
  const units = convUnitsOf($('#uc').value);
  const opts = units ? Object.keys(units).map(function (k) { return '<option>' + k + '</option>'; }).join('') : '';
  $('#uf').innerHTML = opts;
  $('#ut').innerHTML = opts;
  $('#ut').selectedIndex = 1;
  conv();
}

// Temperature v in unit f ("K", "°C" or "°F") converted to unit t, always by way
// of the kelvin, even when f and t are the same unit.
function tconv(v, f, t) {
  let k;
  if (f === 'K') k = v;
  else if (f === '°C') k = v + 273.15;
  else k = (v - 32) / 1.8 + 273.15;
  if (t === 'K') return k;
  if (t === '°C') return k - 273.15;
  return (k - 273.15) * 1.8 + 32;
}

// The converter's display of a number: seven significant digits with a power of
// ten (as a sup element) from 10^6 up and below 10^-3, otherwise at most ten
// significant digits in plain decimals without trailing zeros.
function fmt(x) {
  if (x === 0) return '0';
  const a = Math.abs(x);
  if (a >= 1e6 || a < 1e-3) {
    const t = x.toExponential(6); // "-1.234567e+6"
    const at = t.indexOf('e');
    return numSci(t.slice(0, at), Number(t.slice(at + 1)));
  }
  return String(Number(x.toPrecision(10)));
}

// Numbers the converter can show: zero, or a finite double of normal size (from
// about 2.2 × 10^-308 to 1.8 × 10^308 in magnitude). Beyond that, parseFloat and the
// arithmetic give Infinity, or tiny numbers that have lost their digits or become 0.
function convShowable(x) {
  return x === 0 || numNormal(x);
}

const CONV_RANGE_NOTE = '<p class="muted small">That value is outside the range this converter can show.</p>';
const CONV_BELOW_ZERO = '<p class="err">That is below absolute zero (0 K = −273.15 °C = −459.67 °F), which is impossible.</p>';
const CONV_TEMP_NOTE = 'K = °C + 273.15; °F = 1.8 × °C + 32. A temperature difference of 1 °C equals 1 K.';

function conv() {
  const out = $('#uOut');
  const c = $('#uc').value;
  const v = parseFloat($('#uv').value);
  const f = $('#uf').value;
  const t = $('#ut').value;
  const units = convUnitsOf(c);
  const known = units !== null && Object.prototype.hasOwnProperty.call(units, f)
    && Object.prototype.hasOwnProperty.call(units, t);
  if (isNaN(v) || !known) { out.innerHTML = ''; return; }
  let r;
  let note;
  let ok;
  if (c === 'temperature') {
    // A temperature kept in its own unit is shown unchanged: the way through the
    // kelvin would add rounding noise (0 °F would come back as 1.07 × 10^-14 °F).
    r = f === t ? v : tconv(v, f, t);
    // Checked before the range: -Infinity, in any unit, is below absolute zero too.
    if (tconv(v, f, 'K') < 0) { out.innerHTML = CONV_BELOW_ZERO; return; }
    note = CONV_TEMP_NOTE;
    ok = convShowable(v) && convShowable(r);
  } else {
    const q = units[f] / units[t];
    const p = v * units[f];
    // Product first, then the quotient. Should the product alone leave the range
    // while the value does not, the factor still gives the result when it fits.
    r = convShowable(p) ? p / units[t] : v * q;
    note = 'Conversion factor: 1 ' + f + ' = ' + fmt(q) + ' ' + t
      + '. Dimensional analysis: multiply by (new unit / old unit) so the old unit cancels.';
    // A non-zero value never converts to 0: that would be an underflow.
    ok = convShowable(v) && convShowable(r) && convShowable(q) && (r !== 0 || v === 0);
  }
  if (!ok) { out.innerHTML = CONV_RANGE_NOTE; return; }
  out.innerHTML = '<div class="res">' + fmt(v) + ' ' + f + ' = ' + fmt(r) + ' ' + t + '</div>'
    + '<p class="muted small">' + note + '</p>';
}
