// uses: shell, numbers, decimal, expr
// Significant-figure tools: the counter with its example buttons, the rounding tool,
// the calculator and the expression calculator. Every view is rebuilt whole from the
// fields' current texts on each event. Only texts the page computes reach the markup:
// the number fields' contents are read by parseNum and never inserted, and the
// expression's texts are escaped.
//
// The rounding tool and the calculators work on the typed digits exactly (decOf);
// the counter's scientific notation shows the value's double where that holds it.

function toolsEsc(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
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
    shellSay('#sfSay', out.firstChild);
    return;
  }
  const r = sigfigs(p);
  let h = '<div class="res">' + r.n + ' significant figure' + (r.n === 1 ? '' : 's')
    + (r.ambig ? ' <span class="muted small">(ambiguous)</span>' : '') + '</div><ul>';
  for (let i = 0; i < r.why.length; i++) h += '<li>' + toolsEsc(r.why[i]) + '</li>';
  h += '</ul><p>In scientific notation: <b>' + toolsSfSci(p, r) + '</b>; decimal places shown: '
    + toolsSfDecimals(p) + '.</p>';
  out.innerHTML = h;
  shellSay('#sfSay', out.firstChild);
}

// ---- Rounding tool ----

const TOOLS_ROUND_NOTE = 'Round half up: if the first dropped digit is 5 or more, increase the last kept digit by one. (Some courses use "round half to even" for an exact 5.)';

function showRound() {
  const out = $('#rOut');
  const p = parseNum($('#rIn').value);
  const n = Number($('#rN').value); // the number field gives '' for what it cannot read: 0
  if (!p || !Number.isInteger(n) || n < 1 || n > 12) {
    out.innerHTML = '';
    shellSay('#sfSay', null);
    return;
  }
  // An exponent beyond the safe integers has no exact value: its written digits.
  const s = decRoundSig(decOf(p), n) || toolsSciWritten(p, n);
  out.innerHTML = '<div class="res">' + s + '</div><p class="muted small">' + TOOLS_ROUND_NOTE + '</p>';
  shellSay('#sfSay', out.firstChild);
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

function calc() {
  const out = $('#calcOut');
  const a = parseNum($('#aIn').value);
  const b = parseNum($('#bIn').value);
  const op = $('#op').value;
  if (!a || !b) {
    out.innerHTML = '';
    shellSay('#calcSay', null);
    return;
  }
  const A = decOf(a);
  const B = decOf(b);
  // The numbers must be zero or of a double's normal size, as must a product or a
  // quotient; a sum or difference only may not overflow.
  let inRange = decInRange(A) && decInRange(B);
  let r;
  let head;
  let ans = '';
  if (op === '+' || op === '-') {
    r = op === '+' ? decAdd(A, B) : decSub(A, B);
    const da = dplace(a);
    const db = dplace(b);
    const d = Math.min(da, db);
    head = 'Addition/subtraction: keep the <b>least precise decimal place</b> ('
      + pl(da) + ' and ' + pl(db) + ' → ' + pl(d) + ').';
    inRange = inRange && Number.isFinite(decNumber(r));
    if (inRange) ans = decAddRound(r, d);
  } else {
    // A divisor that reads as zero, also one too small for a double (1e-400).
    if (op === '÷' && val(b) === 0) {
      out.innerHTML = '<p class="err">Division by zero is undefined.</p>';
      shellSay('#calcSay', out.firstChild);
      return;
    }
    const na = sigfigs(a).n;
    const nb = sigfigs(b).n;
    const n = Math.min(na, nb);
    head = 'Multiplication/division: keep the <b>fewest significant figures</b> ('
      + na + ' and ' + nb + ' → ' + n + ').';
    // A written zero makes the product or quotient zero, however large the other.
    r = A && A.c === 0n ? A : B && B.c === 0n ? B : op === '÷' ? decDiv(A, B) : decMul(A, B);
    inRange = decInRange(r) && (r.c === 0n || inRange);
    if (inRange) ans = decRoundSig(r, n);
  }
  let h = '<p>' + head;
  if (!inRange) h += '</p><p class="muted small">' + TOOLS_CALC_RANGE;
  else if (ans === '') h += '</p><p class="muted small">' + TOOLS_CALC_DIGITS;
  else h += '<br>Raw answer ' + decRaw(r) + ' → <b>' + ans + '</b>';
  out.innerHTML = h + '</p><p class="muted small">' + TOOLS_CALC_NOTE + '</p>';
  // The answer with its rule, or, out of range, why there is none.
  shellSay('#calcSay', out.children[inRange && ans !== '' ? 0 : 1]);
}

// ---- Expression calculator ----

// One element of the given tag and class holding a text.
function toolsEl(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  e.textContent = text;
  return e;
}

// A step's line: the operation, its value with the last kept digit underlined and
// the power of ten raised, and the rule below. Built as elements and text nodes:
// the typed texts stay text, and a long list (60 steps and more) is made without
// the HTML parser, several times faster.
function toolsStepItem(s) {
  const li = document.createElement('li');
  let v = s.value;
  const m = s.mark;
  const e = /\^(-?\d+)$/.exec(v);
  if (e) v = v.slice(0, e.index);
  if (m === null) li.append(s.text + ' = ' + v);
  else li.append(s.text + ' = ' + v.slice(0, m), toolsEl('u', '', v[m]), v.slice(m + 1));
  if (e) li.append(toolsEl('sup', '', e[1]));
  li.append(document.createElement('br'), toolsEl('span', 'muted small', s.rule));
  return li;
}

// The answer, how it was rounded, and the steps with their rules; one error line
// instead when the expression cannot be worked out.
function toolsShowExpr() {
  const out = $('#xOut');
  const r = exprEval($('#xIn').value);
  if (r.error || r.answer === '') {
    out.innerHTML = r.error ? '<p class="err">' + toolsEsc(r.error.message) + '</p>' : '';
    shellSay('#calcSay', out.firstChild);
    return;
  }
  const last = r.steps[r.steps.length - 1];
  // A lone exact number has no step to say so: it is in full below 15 figures.
  const full = last ? /in full\.$/.test(last.rule) : sigfigs(parseNum(r.answer.split(' ')[0])).n < 15;
  const how = r.exact ? 'exact: shown ' + (full ? 'in full' : 'to 15 significant figures')
    : r.figures + ' significant figure' + (r.figures === 1 ? '' : 's') + ' (' + numPlace(r.place) + ')';
  out.innerHTML = '<div class="res">' + r.answer + '</div><p class="muted small">' + how + '</p>';
  shellSay('#calcSay', out.firstChild);
  if (last) {
    const ol = document.createElement('ol');
    ol.className = 'steps';
    for (const s of r.steps) ol.append(toolsStepItem(s));
    out.append(ol);
  }
}

function initCalc() {
  $('#aIn').addEventListener('input', calc);
  $('#op').addEventListener('input', calc);
  $('#bIn').addEventListener('input', calc);
  calc();
  $('#xIn').addEventListener('input', toolsShowExpr);
  toolsShowExpr();
}
