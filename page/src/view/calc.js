// The calculator pane: the two-number calculator and the expression calculator,
// rebuilt whole from the fields on each event. The expression's texts stay text.
import { exprEval } from '../calc/expr.js';
import { opsHelp } from '../calc/ops.js';
import { pairCalc } from '../calc/pair.js';
import { readingsOf } from '../calc/readings.js';
import { uncPercentText } from '../calc/uncertainty.js';
import { decRaw } from '../core/decimal.js';
import { parseNum } from '../core/notation.js';
import { ruleText } from '../core/rules.js';
import { numPlace, sigfigs } from '../core/sigfigs.js';
import { $, shellSay, toolsEl, toolsEsc, toolsInvalid } from './dom.js';

const TOOLS_CALC_NOTE = 'In multi-step problems keep extra digits and round only the final answer. Exact numbers (counted items, defined conversions such as 1 in = 2.54 cm) have unlimited significant figures.';

const TOOLS_CALC_RANGE = 'Out of the range this calculator can show: the numbers and the result must lie between about 10<sup>-308</sup> and 10<sup>308</sup> in size.';

const TOOLS_CALC_DIGITS = 'Out of the range this calculator can show: the rounded answer would need more digits than it can write.';

function calc() {
  const out = $('#calcOut');
  const a = parseNum($('#aIn').value);
  const b = parseNum($('#bIn').value);
  if (!a || !b) {
    out.innerHTML = '';
    shellSay('#calcSay', null);
    return;
  }
  const c = pairCalc(a, $('#op').value, b);
  if (c.zeroDiv) {
    out.innerHTML = '<p class="err">Division by zero is undefined.</p>';
    shellSay('#calcSay', out.firstChild);
    return;
  }
  let h = '<p>' + ruleText(c.rule, 'pane');
  if (!c.inRange) h += '</p><p class="muted small">' + TOOLS_CALC_RANGE;
  else if (c.ans === '') h += '</p><p class="muted small">' + TOOLS_CALC_DIGITS;
  else h += '<br>Raw answer ' + decRaw(c.r) + ' \u2192 <b>' + c.ans + '</b>';
  out.innerHTML = h + '</p><p class="muted small">' + TOOLS_CALC_NOTE + '</p>';
  // The answer with its rule, or, out of range, why there is none.
  shellSay('#calcSay', out.children[c.inRange && c.ans !== '' ? 0 : 1]);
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
  li.append(...toolsStruck(s.text, s.cancelled).flatMap(toolsRaised), ' = ');
  if (m === null) li.append(v);
  else li.append(v.slice(0, m), toolsEl('u', '', v[m]), v.slice(m + 1));
  if (e) li.append(toolsEl('sup', '', e[1]));
  if (s.unit) li.append(' ' + s.unit);
  li.append(document.createElement('br'), toolsEl('span', 'muted small', s.rule));
  return li;
}

// A text with its powers of ten raised: "1.2 × 10^24" as 1.2 × 10 and a raised 24.
function toolsRaised(x) {
  if (typeof x !== 'string') return [x];
  const out = [];
  let at = 0;
  for (const m of x.matchAll(/ \u00d7 10\^(-?\d+)/g)) {
    out.push(x.slice(at, m.index) + ' \u00d7 10', toolsEl('sup', '', m[1]));
    at = m.index + m[0].length;
  }
  out.push(x.slice(at));
  return out;
}

// A step's text as nodes, the unit symbols it cancels struck through wherever they
// stand as units ("2.0 mol × 18.02 g/mol", mol struck twice).
function toolsStruck(text, cancelled) {
  if (!cancelled.length) return [text];
  const syms = cancelled.map((c) => c.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|');
  const re = new RegExp('(^|[ \u00b7/(])(' + syms + ')(?=$|[ \u00b7/)\u207b\u00b9\u00b2\u00b3\u2070\u2074-\u2079])', 'g');
  const out = [];
  let at = 0;
  for (let m = re.exec(text); m; m = re.exec(text)) {
    const i = m.index + m[1].length;
    out.push(text.slice(at, i), toolsEl('s', '', m[2]));
    at = i + m[2].length;
  }
  out.push(text.slice(at));
  return out;
}

// Under the expression field, the typed text around an error with the character at
// its position marked; hidden when there is no error.
function toolsErrorAt(text, error) {
  const at = $('#xAt');
  at.hidden = !error;
  if (!error) return;
  const i = Math.min(error.at, text.length);
  const from = Math.max(0, i - 30);
  const c = Array.from(text.slice(i))[0] || ' ';
  const shown = /[\p{Cf}\p{Cc}\s]/u.test(c) ? '\u2423' : c;
  at.replaceChildren((from > 0 ? '\u2026' : '') + text.slice(from, i), toolsEl('mark', '', shown),
    text.slice(i + c.length, i + c.length + 30) + (i + c.length + 30 < text.length ? '\u2026' : ''));
}

// The answer, how it was rounded, and the steps with their rules; one error line
// instead when the expression cannot be worked out.
function toolsShowExpr() {
  const out = $('#xOut');
  const field = $('#xIn');
  const r = exprEval(field.value);
  toolsInvalid(field, out, r.error);
  toolsErrorAt(field.value, r.error);
  if (r.error || r.answer === '') {
    out.innerHTML = r.error ? '<p class="err">' + toolsEsc(r.error.message) + '</p>' : '';
    shellSay('#calcSay', out.firstChild);
    return;
  }
  const last = r.steps[r.steps.length - 1];
  // A lone exact number has no step to say so: it is in full below 15 figures.
  const full = last ? /in full\.$/.test(last.rule) : sigfigs(parseNum(r.answer.split(' ')[0])).n < 15;
  const figs = (n) => n + ' significant figure' + (n === 1 ? '' : 's');
  // A logarithm's figures are its decimals: say where they come from.
  const how = r.exact ? 'exact: shown ' + (full ? 'in full' : 'to 15 significant figures')
    : r.logOf ? numPlace(r.place) + ' (from ' + figs(r.logOf.figures) + ' of ' + r.logOf.of + ')'
      : figs(r.figures) + ' (' + numPlace(r.place) + ')';
  if (r.uncertainty) toolsShowUnc(out, r, how);
  else {
    out.innerHTML = '<div class="res">' + r.answer + (r.unit ? ' ' + toolsEsc(r.unit) : '') + '</div><p class="muted small">' + how + '</p>'
      + (r.note ? '<p class="muted small">' + toolsEsc(r.note) + '</p>' : '');
  }
  shellSay('#calcSay', out.firstChild);
  if (last) {
    const ol = document.createElement('ol');
    ol.className = 'steps';
    // A long list shows its first and last steps, numbered as they stand; the record
    // (CU.expr) keeps them all.
    const n = r.steps.length;
    const long = n > 2 * TOOLS_STEPS_SHOWN;
    r.steps.forEach((s, i) => {
      if (long && i >= TOOLS_STEPS_SHOWN && i < n - TOOLS_STEPS_SHOWN) return;
      const li = toolsStepItem(s);
      if (long && i === n - TOOLS_STEPS_SHOWN) {
        ol.append(toolsEl('li', 'muted small more', '\u2026 ' + (n - 2 * TOOLS_STEPS_SHOWN) + ' more steps, not shown \u2026'));
        li.value = i + 1;
      }
      ol.append(li);
    });
    out.append(ol);
  }
}

// An answer with an uncertainty: value ± u in its unit, the relative uncertainty and
// the significant-figure answer beside it, the budget of the sources (largest
// contribution first) and, where first-order propagation may mislead, a note.
function toolsShowUnc(out, r, how) {
  const x = r.uncertainty;
  const unit = r.unit ? ' ' + r.unit : '';
  const res = toolsEl('div', 'res');
  res.append(...toolsRaised(x.text));
  const line = toolsEl('p', 'muted small');
  const rel = x.relative === null ? '' : 'Relative uncertainty ' + uncPercentText(x.relative) + '. ';
  line.append(...toolsRaised(rel + 'By significant-figure rules: '), ...toolsSup(r.answer), unit + ' (' + how.replace(/<[^>]*>/g, '') + ').');
  out.replaceChildren(res, line);
  if (r.note) out.append(toolsEl('p', 'muted small', r.note));
  const table = toolsEl('table', 'budget');
  table.append(toolsEl('caption', '', 'Uncertainty budget: each source\u2019s sensitivity |\u2202y/\u2202x| (the answer\u2019s unit per the source\u2019s), its contribution |\u2202y/\u2202x|\u00b7u and its share of the variance'));
  const head = document.createElement('tr');
  for (const h of ['Source', 'Value \u00b1 u', '|\u2202y/\u2202x|', 'Contribution', 'Share']) head.append(toolsEl('th', '', h));
  table.append(head);
  for (const b of x.budget) {
    const tr = document.createElement('tr');
    const cell = (text) => {
      const td = document.createElement('td');
      td.append(...toolsRaised(text));
      return td;
    };
    tr.append(cell(b.source), cell(b.value + ' \u00b1 ' + b.u), cell(b.sensitivity), cell(b.contribution), cell(b.share + ' %'));
    table.append(tr);
  }
  const wrap = toolsEl('div', 'uscroll');
  wrap.append(table);
  out.append(wrap);
  if (x.note) out.append(toolsEl('p', 'muted small', x.note));
}

// An answer's text as nodes: "1.2 × 10<sup>3</sup>" (the form answers take) with its
// power raised, built as text and elements.
function toolsSup(text) {
  const m = /^(.*) \u00d7 10<sup>(-?\d+)<\/sup>$/.exec(text);
  return m ? [m[1] + ' \u00d7 10', toolsEl('sup', '', m[2])] : [text];
}

// The repeated-readings tool: n, mean, s, s/√n and mean ± u, or why not; its
// button puts "mean ± u unit" into the expression field.
function toolsReadings() {
  const out = $('#readOut');
  const field = $('#readIn');
  const r = readingsOf(field.value);
  $('#readUse').disabled = !!r.error || r.n === 0;
  toolsInvalid(field, out, r.error);
  if (r.error) {
    out.replaceChildren(toolsEl('p', 'err', r.error));
    return;
  }
  if (r.n === 0) {
    out.replaceChildren();
    return;
  }
  const unit = r.unit ? ' ' + r.unit : '';
  const p = toolsEl('p', '');
  p.append(...toolsRaised('n = ' + r.n + ', mean ' + r.mean + unit + ', sample standard deviation s = ' + r.s + unit
    + ', standard uncertainty of the mean s/\u221an = ' + r.u + unit + ': '), toolsEl('b', '', ''));
  p.lastChild.append(...toolsRaised(r.text));
  out.replaceChildren(p);
}

function toolsUseReadings() {
  const r = readingsOf($('#readIn').value);
  if (r.error || r.n === 0) return;
  const field = $('#xIn');
  field.value = r.expr;
  toolsShowExpr();
  field.focus();
}

// Steps shown at each end of a long list.
const TOOLS_STEPS_SHOWN = 30;

// The examples the help line offers, loaded into the field by a click.
const TOOLS_EXAMPLES = ['1.00 atm \u00d7 22.4 L / (R \u00d7 273 K)', '25.0 mL \u00d7 0.100 mol/L \u2192 mmol'];

// The expression calculator's help line: what an expression may hold (from the
// table of operations), how to write units, constants and a conversion, and two
// examples to load.
function toolsHelp(p) {
  p.textContent = 'Type the whole calculation: ' + opsHelp() + '; write 2# for an exact number. Only the final answer is rounded. '
    + 'A number may carry a unit (25.0 mL, 0.100 mol/L, 8.314 J/(mol\u00b7K), 9.81 m/s^2); constants go by their names in the '
    + 'Constants table (R, N_A, h, c, k_B); end with \u2192 unit (or -> unit) to convert the answer. Try ';
  TOOLS_EXAMPLES.forEach((x, i) => {
    const b = toolsEl('button', 'xex', x);
    b.type = 'button';
    b.addEventListener('click', () => {
      const field = $('#xIn');
      field.value = x;
      toolsShowExpr();
      field.focus();
    });
    p.append(b, i === 0 ? ' or ' : '.');
  });
}

// Puts a constant's typed name at the end of the expression field: after an
// operator it follows it, after a value it multiplies it.
export function calcPutName(name) {
  const field = $('#xIn');
  const text = field.value.trimEnd();
  const sep = text === '' || text.endsWith('(') ? '' : /[\u00d7\u00f7*/+\-\u2212^]$/.test(text) ? ' ' : ' \u00d7 ';
  field.value = text + sep + name;
  toolsShowExpr();
  field.focus();
}

export function initCalc() {
  toolsHelp($('#pane-calc h3 + p'));
  $('#aIn').addEventListener('input', calc);
  $('#op').addEventListener('input', calc);
  $('#bIn').addEventListener('input', calc);
  calc();
  $('#xIn').addEventListener('input', toolsShowExpr);
  toolsShowExpr();
  $('#readIn').addEventListener('input', toolsReadings);
  $('#readUse').addEventListener('click', toolsUseReadings);
  toolsReadings();
}
