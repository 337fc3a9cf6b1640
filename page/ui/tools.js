// uses: shell, numbers
// Significant-figure tools: the counter with its example buttons, the rounding tool
// and the calculator. Every view is rebuilt whole from the fields' current texts on
// each event. Only texts the page computes reach the markup: the fields' contents are
// read by parseNum and never inserted.
//
// A typed number whose double is not normal (numNormal) has lost its value: the
// tools then work from the written digits, or say that the number is out of range.

function toolsEsc(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// True when every written digit is 0 (whatever the exponent).
function toolsWrittenZero(p) {
  return !/[1-9]/.test(p.int + p.frac);
}

// Scientific notation built from the digits as written: the leading n significant
// digits, rounded half away from zero on the next written digit, padded with zeros
// when fewer are written, and the exponent counted exactly. It needs no double, so it
// serves numbers of any length and any magnitude ("1e400" gives "1 × 10<sup>400</sup>").
// An all-zero number gives "0".
function toolsSciWritten(p, n) {
  const digits = p.int + p.frac;
  const lead = digits.search(/[1-9]/);
  if (lead < 0) return '0';
  // Place of the leading digit: the ones digit of the written integer part is 0.
  const e = BigInt(p.int.length - lead - 1) + numWrittenExp(p);
  const k = numFigures(digits.slice(lead), n, false);
  // A carry into a new leading digit (9.96 to 2 figures) moves the exponent up.
  if (k.length > n) return numSciText(p.sign === '-', k.slice(0, n), e + 1n);
  return numSciText(p.sign === '-', k, e);
}

// ---- Counter ----

const TOOLS_SF_ERR = 'Enter a number, e.g. 0.004050, 1200, 1.20e3 or 1.20 × 10^3.';

// The counter's scientific notation: the engine's form of the value, except where
// the value cannot carry the written number (beyond the double range, underflowed
// to 0 or below the normal doubles) or where the count exceeds 101 figures, more
// than a double's digits can honestly fill: then the written digits themselves.
function toolsSfSci(p, r) {
  const x = val(p);
  if (r.zero) return sciOf(x, r.n);
  if (r.n <= 101 && numNormal(x)) {
    const s = sciOf(x, r.n);
    if (s !== '') return s;
  }
  return toolsSciWritten(p, r.n);
}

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
    return;
  }
  const r = sigfigs(p);
  let h = '<div class="res">' + r.n + ' significant figure' + (r.n === 1 ? '' : 's')
    + (r.ambig ? ' <span class="muted small">(ambiguous)</span>' : '') + '</div><ul>';
  for (let i = 0; i < r.why.length; i++) h += '<li>' + toolsEsc(r.why[i]) + '</li>';
  h += '</ul><p>In scientific notation: <b>' + toolsSfSci(p, r) + '</b>; decimal places shown: '
    + toolsSfDecimals(p) + '.</p>';
  out.innerHTML = h;
}

// ---- Rounding tool ----

const TOOLS_ROUND_NOTE = 'Round half up: if the first dropped digit is 5 or more, increase the last kept digit by one. (Some courses use "round half to even" for an exact 5.)';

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
  let s = toolsWrittenZero(p) || numNormal(x) ? roundSig(x, n) : '';
  if (s === '') s = toolsSciWritten(p, n);
  out.innerHTML = '<div class="res">' + s + '</div><p class="muted small">' + TOOLS_ROUND_NOTE + '</p>';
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

const TOOLS_CALC_NOTE = 'In multi-step problems keep extra digits and round only the final answer. Exact numbers (counted items, defined conversions such as 1 in = 2.54 cm) have unlimited significant figures.';
const TOOLS_CALC_RANGE = 'Out of the range this calculator can show: the numbers and the result must lie between about 10<sup>-308</sup> and 10<sup>308</sup> in size.';
const TOOLS_CALC_DIGITS = 'Out of the range this calculator can show: the rounded answer would need more digits than it can write.';

// An operand is usable when it is a written zero or held faithfully by its double.
function toolsOperandOk(p, x) {
  return toolsWrittenZero(p) || numNormal(x);
}

// The raw answer: twelve significant digits, then the shortest form of that number.
function toolsRaw(r) {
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
  let inRange = toolsOperandOk(a, A) && toolsOperandOk(b, B);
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
      inRange = inRange && numNormal(r);
    }
    if (inRange) ans = roundSig(r, n);
  }
  let h = '<p>' + head;
  if (!inRange) h += '</p><p class="muted small">' + TOOLS_CALC_RANGE;
  else if (ans === '') h += '</p><p class="muted small">' + TOOLS_CALC_DIGITS;
  else h += '<br>Raw answer ' + toolsRaw(r) + ' → <b>' + ans + '</b>';
  out.innerHTML = h + '</p><p class="muted small">' + TOOLS_CALC_NOTE + '</p>';
}

function initCalc() {
  $('#aIn').addEventListener('input', calc);
  $('#op').addEventListener('input', calc);
  $('#bIn').addEventListener('input', calc);
  calc();
}
