// Significant-figure tools: the counter with its example buttons, the rounding tool
// and the calculator. Every view is rebuilt whole from the fields' current texts on
// each event. Only texts the page computes reach the markup: the fields' contents are
// read by parseNum and never inserted.

// A double holds a typed number faithfully when it is finite and normal: an
// overflow becomes infinity, and below the smallest normal double (about 2.2e-308)
// a value loses digits or becomes 0. Outside that range the tools work from the
// written digits, or say that the number is out of range.
const TOOLS_MIN_NORMAL = 2.2250738585072014e-308;

function toolsFaithful(x) {
  const m = Math.abs(x);
  return m >= TOOLS_MIN_NORMAL && m !== Infinity;
}

// A display text from the engine that can be shown: not empty, and free of the
// words a failed number conversion leaves behind.
function toolsShowable(s) {
  return typeof s === 'string' && s !== '' && !/NaN|Infinity|undefined/.test(s);
}

function toolsEsc(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// True when every written digit is 0 (whatever the exponent).
function toolsWrittenZero(p) {
  return !/[1-9]/.test(p.int + p.frac);
}

// The written exponent as an exact integer (0 when none was written). Read from the
// normalised text, so an exponent too long for a double keeps every digit.
function toolsWrittenExp(p) {
  if (p.exp === null || p.exp === undefined) return 0n;
  const m = /[eE]([+-]?)(\d+)$/.exec(p.raw);
  if (m) return m[1] === '-' ? -BigInt(m[2]) : BigInt(m[2]);
  return Number.isFinite(p.exp) ? BigInt(Math.trunc(p.exp)) : 0n;
}

// Scientific notation built from the digits as written: the leading n significant
// digits, rounded half away from zero on the next written digit, padded with zeros
// when fewer are written, and the exponent counted exactly. It needs no double, so it
// serves numbers of any length and any magnitude ("1e400" gives "1 × 10<sup>400</sup>").
// An all-zero number gives "0".
function sciWritten(p, n) {
  const digits = p.int + p.frac;
  const lead = digits.search(/[1-9]/);
  if (lead < 0) return '0';
  const sig = digits.slice(lead);
  // Place of the leading digit: the ones digit of the written integer part is 0.
  let e = BigInt(p.int.length - lead - 1) + toolsWrittenExp(p);
  let kept = sig.slice(0, n);
  if (sig.length > n && sig.charAt(n) >= '5') {
    let i = n - 1;
    while (i >= 0 && kept.charAt(i) === '9') i--;
    if (i < 0) {
      kept = '1'; // every kept digit was 9: the carry makes a new leading digit
      e += 1n;
    } else {
      kept = kept.slice(0, i) + String.fromCharCode(kept.charCodeAt(i) + 1);
    }
  }
  kept = kept.padEnd(n, '0');
  const m = kept.charAt(0) + (n > 1 ? '.' + kept.slice(1) : '');
  return (p.sign === '-' ? '-' : '') + m + ' × 10<sup>' + e + '</sup>';
}

// ---- Counter ----

const SF_ERR = 'Enter a number, e.g. 0.004050, 1200, 1.20e3 or 1.20 × 10^3.';

// The counter's scientific notation: the engine's form of the value, except where
// the value cannot carry the written number (beyond the double range, underflowed
// to 0 or below the normal doubles) or where the count exceeds 101 figures, more
// than a double's digits can honestly fill: then the written digits themselves.
function sfSci(p, r) {
  const x = val(p);
  if (r.zero) return sciOf(x, r.n);
  if (r.n <= 101 && toolsFaithful(x)) {
    const s = sciOf(x, r.n);
    if (toolsShowable(s)) return s;
  }
  return sciWritten(p, r.n);
}

// Decimal places shown, written as a plain integer even for an exponent too large
// for a double to hold exactly.
function sfDecimalsText(p) {
  const d = decimals(p);
  if (Number.isSafeInteger(d)) return String(d);
  const w = BigInt(p.frac.length) - toolsWrittenExp(p);
  return String(w > 0n ? w : 0n);
}

function showSF() {
  const text = $('#sfIn').value;
  const out = $('#sfOut');
  const p = parseNum(text);
  if (!p) {
    // trim() strips exactly the white space the parser ignores at the ends.
    out.innerHTML = text.trim() ? '<p class="err">' + SF_ERR + '</p>' : '';
    return;
  }
  const r = sigfigs(p);
  let h = '<div class="res">' + r.n + ' significant figure' + (r.n === 1 ? '' : 's')
    + (r.ambig ? ' <span class="muted small">(ambiguous)</span>' : '') + '</div><ul>';
  for (let i = 0; i < r.why.length; i++) h += '<li>' + toolsEsc(r.why[i]) + '</li>';
  h += '</ul><p>In scientific notation: <b>' + sfSci(p, r) + '</b>; decimal places shown: '
    + sfDecimalsText(p) + '.</p>';
  out.innerHTML = h;
}

// ---- Rounding tool ----

const SF_ROUND_NOTE = 'Round half up: if the first dropped digit is 5 or more, increase the last kept digit by one. (Some courses use "round half to even" for an exact 5.)';

function showRound() {
  const out = $('#rOut');
  const p = parseNum($('#rIn').value);
  const n = Number($('#rN').value); // the number field gives '' for what it cannot read: 0
  if (!p || !Number.isInteger(n) || n < 1 || n > 12) {
    out.innerHTML = '';
    return;
  }
  const x = val(p);
  // A number the double does not hold (such as 1e400 or 1e-400) is rounded on its
  // written digits instead, as is one the engine has no display text for; both
  // show in scientific form, as such magnitudes do.
  let s = toolsWrittenZero(p) || toolsFaithful(x) ? roundSig(x, n) : '';
  if (!toolsShowable(s)) s = sciWritten(p, n);
  out.innerHTML = '<div class="res">' + s + '</div><p class="muted small">' + SF_ROUND_NOTE + '</p>';
}

function initSF() {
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

// ---- Calculator ----

const CALC_NOTE = 'In multi-step problems keep extra digits and round only the final answer. Exact numbers (counted items, defined conversions such as 1 in = 2.54 cm) have unlimited significant figures.';
const CALC_RANGE = 'Out of the range this calculator can show: the numbers and the result must lie between about 10<sup>-308</sup> and 10<sup>308</sup> in size.';
const CALC_DIGITS = 'Out of the range this calculator can show: the rounded answer would need more digits than it can write.';

// An operand is usable when it is a written zero or held faithfully by its double.
function calcOperandOk(p, x) {
  return toolsWrittenZero(p) || toolsFaithful(x);
}

// The raw answer: twelve significant digits, then the shortest form of that number.
function calcRaw(r) {
  return String(Number(r.toPrecision(12)));
}

function calc() {
  const out = $('#calcOut');
  const a = parseNum($('#aIn').value);
  const b = parseNum($('#bIn').value);
  const op = $('#op').value;
  if (!a || !b) {
    out.innerHTML = '';
    return;
  }
  const A = val(a);
  const B = val(b);
  // A written non-zero operand held as 0, infinity or with lost digits would put a
  // wrong number on the page; such an operand puts the calculation out of range.
  let inRange = calcOperandOk(a, A) && calcOperandOk(b, B);
  let r;
  let head;
  let ans = '';
  if (op === '+' || op === '-') {
    r = op === '+' ? A + B : A - B;
    const da = dplace(a);
    const db = dplace(b);
    const d = Math.min(da, db);
    head = 'Addition/subtraction: keep the <b>least precise decimal place</b> ('
      + pl(da) + ' and ' + pl(db) + ' → ' + pl(d) + ').';
    // A sum of faithful doubles that falls below the normal range is exact; one
    // that overflows is infinite.
    inRange = inRange && Number.isFinite(r);
    if (inRange) ans = addRound(r, d);
  } else {
    if (op === '÷' && B === 0) {
      out.innerHTML = '<p class="err">Division by zero is undefined.</p>';
      return;
    }
    const na = sigfigs(a).n;
    const nb = sigfigs(b).n;
    const n = Math.min(na, nb);
    head = 'Multiplication/division: keep the <b>fewest significant figures</b> ('
      + na + ' and ' + nb + ' → ' + n + ').';
    if (toolsWrittenZero(a) || (op !== '÷' && toolsWrittenZero(b))) {
      r = 0; // a written zero makes the product or quotient zero, however large the other
      inRange = true;
    } else {
      r = op === '÷' ? A / B : A * B;
      // A product or quotient that overflowed, or underflowed to 0 or below the
      // normal doubles, has lost its value.
      inRange = inRange && toolsFaithful(r);
    }
    if (inRange) ans = roundSig(r, n);
  }
  let h = '<p>' + head;
  if (!inRange) h += '</p><p class="muted small">' + CALC_RANGE;
  else if (!toolsShowable(ans)) h += '</p><p class="muted small">' + CALC_DIGITS;
  else h += '<br>Raw answer ' + calcRaw(r) + ' → <b>' + ans + '</b>';
  out.innerHTML = h + '</p><p class="muted small">' + CALC_NOTE + '</p>';
}

function initCalc() {
  $('#aIn').addEventListener('input', calc);
  $('#op').addEventListener('input', calc);
  $('#bIn').addEventListener('input', calc);
  calc();
}
