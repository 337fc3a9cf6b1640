// uses: shell, numbers, decimal
// Reference tables and unit converter.
//
// The constants and conversion tables are filled once at load from the data
// script's CONST (with the uncertainties of UNC) and CONV; their fields are the
// page's own markup and go in as they stand, so the sub and sup elements in them
// take effect.
//
// The converter turns a typed value in one unit into another unit of the same
// quantity: through one factor per unit (its size in the quantity's base unit), or,
// for temperatures, by formula through the kelvin. The value is read as the counter
// reads it. Whatever is typed, only texts computed from the number read reach the
// output, never the typed text: the result line in fmt's form of the double, and
// beneath it the value converted exactly, on its decimal digits, and rounded as the
// typed number's precision allows, in the chosen unit and in every unit.

function initTables() {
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

function initConv() {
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
// about 2.2 × 10^-308 to 1.8 × 10^308 in magnitude). Beyond that, the reading and the
// arithmetic give Infinity, or tiny numbers that have lost their digits or become 0.
function convShowable(x) {
  return x === 0 || numNormal(x);
}

const CONV_RANGE_NOTE = '<p class="muted small">That value is outside the range this converter can show.</p>';
const CONV_BELOW_ZERO = '<p class="err">That is below absolute zero (0 K = −273.15 °C = −459.67 °F), which is impossible.</p>';
const CONV_TEMP_NOTE = 'K = °C + 273.15; °F = 1.8 × °C + 32. A temperature difference of 1 °C equals 1 K.';
const CONV_UNREADABLE = '<p class="err">That is not a number the converter can read. Enter a number such as 1500, 1.5e3 or 1.5 × 10^3.</p>';

// Exact sizes of the units whose factor in the data is a double quotient or a cut:
// [numerator, denominator]. Every other factor is written in the data with at most
// 15 significant digits, so the shortest text of its double is that decimal itself.
const CONV_EXACT = {
  torr: ['101325', '760'],
  particles: ['1', '6.02214076e23'],
  // a pound-force (0.45359237 kg × 9.80665 m/s²) on a square inch (0.0254² m²)
  psi: ['4.4482216152605', '0.00064516'],
};
// Units whose factor is a measured constant: the significant figures it is known to.
// The atomic mass unit is the atomic mass constant, 1.660 539 066 60 × 10^-27 kg.
const CONV_MEASURED = { u: 12 };

// Exact sizes worked out so far, by unit and double factor.
const CONV_SIZES = new Map();

function convDec(s) {
  return decOf(parseNum(s));
}

// The exact size of unit u in the base unit of its quantity.
function convSize(units, u) {
  const key = u + ' ' + units[u];
  let x = CONV_SIZES.get(key);
  if (!x) {
    const r = Object.prototype.hasOwnProperty.call(CONV_EXACT, u) ? CONV_EXACT[u] : [String(units[u]), '1'];
    x = decDiv(convDec(r[0]), convDec(r[1]));
    CONV_SIZES.set(key, x);
  }
  return x;
}

// Exact temperature x in unit f to the kelvin, and the kelvin k to unit t: the
// offsets and the factor 5/9 are exact.
function convToK(x, f) {
  if (f === 'K') return x;
  const k = f === '°C' ? x : decDiv(decMul(decSub(x, convDec('32')), convDec('5')), convDec('9'));
  return decAdd(k, convDec('273.15'));
}
function convFromK(k, t) {
  if (t === 'K') return k;
  const c = decSub(k, convDec('273.15'));
  return t === '°C' ? c : decAdd(decDiv(decMul(c, convDec('9')), convDec('5')), convDec('32'));
}

// The typed value x (exact, in unit f) in unit u, rounded as the typed number
// allows: to its significant figures prec.n, cut to those of a measured factor that
// enters (then limit is set), or, for a temperature, to its decimal place prec.d
// (offsets add: the place is kept, not the figures). { text, n, limit } or { text, d }.
function convRound(qty, units, prec, x, f, u) {
  if (qty === 'temperature') return { text: decAddRound(convFromK(convToK(x, f), u), prec.d), d: prec.d };
  // An exact factor never limits; a measured one does, unless it cancels.
  const m = f === u ? 0 : CONV_MEASURED[f] || CONV_MEASURED[u] || 0;
  const n = m > 0 && m < prec.n ? m : prec.n;
  const y = decDiv(decMul(x, convSize(units, f)), convSize(units, u));
  return { text: decRoundSig(y, n), n, limit: n < prec.n };
}

// "Reported to …" under the result line, with the counter's note on a whole
// number's trailing zeros when they decided the precision.
function convReported(r, t, ambig) {
  let how = r.d === undefined ? r.n + ' significant figure' + (r.n === 1 ? '' : 's') : (r.d === 0 ? 'the ' : '') + numPlace(r.d);
  if (r.limit) how += ' (the atomic mass constant is known to ' + r.n + ')';
  return '<p>Reported to ' + how + ': ' + r.text + ' ' + t + '</p>' + (ambig ? '<p class="muted small">' + ambig + '</p>' : '');
}

// Every unit of the quantity, each rounded as the typed number allows; the chosen
// target marked by a class, a visible arrow and aria-current. '' when a value has no
// display text.
function convAll(qty, units, prec, x, f, t) {
  let rows = '';
  for (const u of Object.keys(units)) {
    const s = convRound(qty, units, prec, x, f, u).text;
    if (s === '') return '';
    rows += u === t
      ? '<tr class="cur" aria-current="true"><td class="mono">' + s + '</td><td>' + u + ' <span aria-hidden="true">← chosen</span></td></tr>'
      : '<tr><td class="mono">' + s + '</td><td>' + u + '</td></tr>';
  }
  return '<table id="uAll" class="kvt"><caption>All units</caption>' + rows + '</table>';
}

function conv() {
  const out = $('#uOut');
  // The table of every unit has its own box below the output; a screen reader hears
  // only the result line on each change (shellSay), and reads the table when it goes there.
  const tab = $('#uTab');
  tab.innerHTML = '';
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
    out.innerHTML = known && text.trim() ? CONV_UNREADABLE : '';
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
    if (tconv(v, f, 'K') < 0 || (k && k.neg)) { out.innerHTML = CONV_BELOW_ZERO; shellSay('#uSay', out.firstChild); return; }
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
  const prec = temp ? { d: dplace(p) } : { n: sf.n };
  // The trailing zeros of a whole number set the figures, and the place unless a
  // power of ten follows them.
  const ambig = sf.ambig && !(temp && numHasExp(p)) ? numWhyAmbig('0'.repeat(numZerosAtEnd(p.int))) : '';
  const rep = convRound(c, units, prec, x, f, t);
  out.innerHTML = '<div class="res">' + fmt(v) + ' ' + f + ' = ' + fmt(r) + ' ' + t + '</div>'
    + (rep.text === '' ? '' : convReported(rep, t, ambig))
    + '<p class="muted small">' + note + '</p>';
  tab.innerHTML = convAll(c, units, prec, x, f, t);
  shellSay('#uSay', out.firstChild);
}
