// A seeded storm of user events over the whole page: typing into every text field
// (expressions, readable and broken, into the expression field; the number forms
// the converter reads, and some it refuses, into its value), calls of CU.expr, the
// link to the metric prefixes, the operator and unit lists, the rounding count, tab
// clicks, fragment changes (hostile ones included) and quiz clicks. After every
// event the page must show no injected element, no script run from typed text, and
// no output holding "NaN", "Infinity" or "undefined", and no content-security-policy
// violation; the harness also fails the run on any console or page error and on any
// violation from load on.
//
// VQL_FUZZ_SEED and VQL_FUZZ_EVENTS repeat or lengthen a run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, SEEDED_SCRIPT } from '../browser/harness.mjs';

const SEED = Number(process.env.VQL_FUZZ_SEED || 20261216);
const EVENTS = Number(process.env.VQL_FUZZ_EVENTS || 12000);
const CHUNK = 1000;

const session = useBrowser();

// Runs inside the page, with the tests' seeded generator (SEEDED_SCRIPT). State
// (the generator, the event log) lives on window so a run can go on across
// several evaluate calls.
async function storm({ seed, count, first }) {
  if (first) {
    window.__fz = { log: [], rand: window.seeded(seed), violation: '' };
    window.__fuzzHit = 0;
    document.addEventListener('securitypolicyviolation', (e) => {
      window.__fz.violation ||= `${e.effectiveDirective} refused ${e.blockedURI}`;
    });
  }
  const fz = window.__fz;
  const rand = () => fz.rand();
  const pick = (list) => list[Math.floor(rand() * list.length)];
  const q = (sel) => document.querySelector(sel);
  const qa = (sel) => Array.from(document.querySelectorAll(sel));

  const HOSTILE = [
    '<img src=x onerror="window.__fuzzHit=1">',
    '"><svg onload="window.__fuzzHit=2">',
    '<script>window.__fuzzHit=3</script>',
    '&lt;b&gt;bold&lt;/b&gt;', '&amp;', '&#60;i&#62;', "'\"><b>x</b>",
    '<iframe src="javascript:window.__fuzzHit=4">', 'javascript:alert(1)',
    '1<sup>2</sup>', '${1+1}', '__proto__', 'constructor',
  ];
  const NUMBERS = [
    '0.004050', '1200', '1200.', '1.20e3', '20.05', '0.000340', '100.0', '6.022e23',
    '2.0 × 10⁻³', '−4.50', '–4.50', '1,234', '1,234,567', '6 020 000', '.5', '5.', '-.5',
    '1e400', '-1e400', '1e-400', '1e308', '-1e308', '1.7976931348623157e308', '5e-324',
    'Infinity', '-Infinity', 'NaN', '0', '-0', '0.00', '0e5', '9.995', '99.96', '-2.5',
    '1e-101', '1e-150', '9'.repeat(120), '0.' + '0'.repeat(110) + '1', '1'.repeat(400),
    '1.2×10^3×10^2', '10^3', '1e', '', ' ', '\u00a0', '1.2e3.5', '0x10', '1 000', '273.15',
    '-273.15', '-459.67', '-459.68', '-300', '999999.99996', '0.001', '1e6',
    '123456789012.34', '999999999999.4',
  ];
  const ALPHABET = '0123456789+-.,eExX×·^⁻⁰¹²³⁴⁵⁶⁷⁸⁹−– \u00a0\u202f\u3000abcI<>&"\'/=;%#';
  function randomText() {
    switch (Math.floor(rand() * 5)) {
      case 0: return pick(NUMBERS);
      case 1: return pick(HOSTILE);
      case 2: return pick(NUMBERS) + pick(HOSTILE);
      case 3: return pick(NUMBERS) + pick(['', ' ', 'e', '0', '5', ',']) + pick(NUMBERS);
      default: {
        let s = '';
        const n = Math.floor(rand() * 24);
        for (let i = 0; i < n; i++) s += pick(ALPHABET);
        return s;
      }
    }
  }
  // Expressions: pieces joined by operators, brackets and functions, some broken.
  const PARTS = ['12.11', '18.0', '1.013', '2#', '1000#', '3.0e-4', '2.0 × 10^-3', '-4.5', '0', '0.0', '1e400',
    '6.022e23', '100.', '1,200', '9.995', '2.0 mol', '18.02 g/mol', '25.0 mL', '0.100 mol/L', '8.314 J/(mol·K)',
    '25.0 °C', '273 K', 'R', 'N_A', 'h', 'c', '500. nm', '1.00 atm', '22.4 L', '2.0e-3 M', '9.81 m/s^2', '3.0 s',
    '1.5 fl oz', '2 min', '12,5', '1\u200b2', '-300 °C', '2.0 m → cm', '1.0 kg → mol', '12.11 ± 0.02', '5.0 g ± 2 %',
    '12.11(2)', 'x_1 = 2.0 ± 0.1; x_1 − x_1', '0 ± 1', '(2.0 ± 0.5) mL'];
  const JOINS = [' + ', ' − ', ' × ', ' ÷ ', '*', '/', '-', '^', '^2', ' ^ 0.5# ', ''];
  function randomExpr() {
    let s = '';
    const n = 1 + Math.floor(rand() * 8);
    for (let i = 0; i < n; i++) {
      const r = rand();
      const x = r < 0.6 ? pick(PARTS) : r < 0.75 ? pick(['log(', 'ln(', 'sqrt(', 'exp(', '10^(', '(']) + pick(PARTS) + ')'
        : r < 0.9 ? '(' + pick(PARTS) + pick(JOINS) + pick(PARTS) : randomText();
      s += (i ? pick(JOINS) : '') + x;
    }
    return rand() < 0.2 ? s.slice(0, Math.floor(rand() * s.length)) : s;
  }

  const FRAGMENTS = ['#const', '#units', '#sf', '#calc', '#sci', '#quiz', '#Quiz', '#pane-sf',
    '#nothing', '#', '#%73ci', '#%E0%A4%A', '#units%20select', '#[', '#%', '#"]', '#<img src=x onerror=window.__fuzzHit=5>',
    '#constructor', '#__proto__', '#quiz%00', '#%F0%9F%98%80'];
  const RN = ['', '0', '1', '2', '3', '7', '12', '13', '-1', '2.5', '1e1', '99', '1e400'];
  // Forms the converter reads, and some it refuses.
  const CONV_FORMS = ['1,500', '1 500', '3 × 10^8', '3x10^8', '3e8', '−40', '2.50', '1500', '1500.',
    '1..2', 'abc', '<b>1</b>', '1.23456789012345e-20', '-459.67', '−273.15', '1.66053906660', '0.000',
    '-1e-999999', '1e-99999999999999999', '1e99999'];

  function setText(id, text) {
    const el = q('#' + id);
    el.value = text;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  }
  function chooseOption(id, events) {
    const el = q('#' + id);
    if (!el.options.length) return 'empty list';
    el.selectedIndex = Math.floor(rand() * el.options.length);
    for (const type of events) el.dispatchEvent(new Event(type, { bubbles: true }));
    return el.value;
  }
  const scriptCount = qa('script').length;

  function check() {
    if (window.__fuzzHit) return `script from typed text ran (${window.__fuzzHit})`;
    if (fz.violation) return `policy violation: ${fz.violation}`;
    // The practice and worksheet topics are the page's own boxes without ids.
    const foreign = qa('img, svg, iframe, object, embed, a:not(#mpLink), form, input:not([id]):not(.topics input), link, style + style');
    if (foreign.length) return `injected element <${foreign[0].tagName.toLowerCase()}>`;
    if (qa('script').length !== scriptCount) return 'a script element was added';
    for (const el of qa('main *')) {
      for (const attr of el.attributes) {
        if (/^on/i.test(attr.name)) return `event attribute ${attr.name} on <${el.tagName.toLowerCase()}>`;
      }
    }
    for (const id of ['sfOut', 'rOut', 'calcOut', 'xOut', 'uOut', 'uTab', 'quizBody', 'cT', 'vT']) {
      const el = q('#' + id);
      if (!el) return `output ${id} is missing`;
      // The calculator's own message "Division by zero is undefined." is the one
      // place the word belongs.
      const text = el.textContent.replace('Division by zero is undefined.', '');
      const m = /NaN|Infinity|undefined/.exec(text);
      if (m) return `output ${id} shows "${m[0]}": ${el.textContent.slice(0, 200)}`;
    }
    return '';
  }

  for (let i = 0; i < count; i++) {
    const kind = Math.floor(rand() * 14);
    let what;
    switch (kind) {
      case 0: case 1: { const id = pick(['sfIn', 'rIn', 'aIn', 'bIn', 'uv']); const t = randomText(); setText(id, t); what = `type ${id} ${JSON.stringify(t.slice(0, 80))}`; break; }
      case 2: { const t = pick(RN); setText('rN', t); what = `type rN ${JSON.stringify(t)}`; break; }
      case 3: { what = `op ${chooseOption('op', ['input', 'change'])}`; break; }
      case 4: { what = `quantity ${chooseOption('uc', ['input', 'change'])}`; break; }
      case 5: { const id = pick(['uf', 'ut']); what = `${id} ${chooseOption(id, ['input', 'change'])}`; break; }
      case 6: { const b = pick(qa('.tab')); b.click(); what = `tab ${b.dataset.tab}`; break; }
      case 7: {
        const f = rand() < 0.7 ? pick(FRAGMENTS) : '#' + randomText();
        location.hash = f;
        await new Promise((r) => setTimeout(r, 0));
        what = `fragment ${JSON.stringify(f.slice(0, 80))}`;
        break;
      }
      case 8: case 9: {
        const buttons = qa('#quizBody button:not(:disabled)');
        if (buttons.length && rand() < 0.9) {
          const b = pick(buttons); b.click(); what = `quiz ${b.textContent.slice(0, 40)}`;
        } else {
          q('#quizNew').click(); what = 'new quiz';
        }
        break;
      }
      case 10: { const b = pick(qa('.ex button')); b.click(); what = `example ${b.dataset.n}`; break; }
      case 11: {
        if (rand() < 0.8) {
          const t = rand() < 0.6 ? pick(CONV_FORMS) : pick(CONV_FORMS) + pick(['', '0', '5', 'e', ',']) + pick(NUMBERS);
          setText('uv', t);
          what = `type uv ${JSON.stringify(t.slice(0, 80))}`;
        } else {
          const before = location.href;
          q('#mpLink').click();
          what = 'prefixes link';
          if (location.href !== before) return { ok: false, problem: `the prefixes link changed the address to ${location.href}`, last: fz.log.concat(what) };
        }
        break;
      }
      case 12: { const t = rand() < 0.8 ? randomExpr() : randomText(); setText('xIn', t); what = `type xIn ${JSON.stringify(t.slice(0, 80))}`; break; }
      case 13: {
        const t = rand() < 0.8 ? randomExpr() : pick([randomText(), undefined, 42]);
        what = `CU.expr ${JSON.stringify(typeof t === 'string' ? t.slice(0, 80) : t)}`;
        const r = window.CU.expr(t);
        const json = JSON.stringify(r);
        if (/NaN|Infinity|undefined/.test(json)) return { ok: false, problem: `CU.expr gave ${json.slice(0, 200)}`, last: fz.log.concat(what) };
        if (r.error ? r.answer !== '' || r.steps.length : typeof r.answer !== 'string') return { ok: false, problem: `CU.expr record ${json.slice(0, 200)}`, last: fz.log.concat(what) };
        break;
      }
      default: { const b = pick([q('#dlBtn'), q('main'), q('footer')]); b.click(); what = `click ${b.id || b.tagName}`; }
    }
    fz.log.push(what);
    if (fz.log.length > 12) fz.log.shift();
    const problem = check();
    if (problem) return { ok: false, problem, last: fz.log.slice() };
  }
  return { ok: true };
}

test('a seeded storm of events leaves the page sound', async () => {
  const { page, close } = await session.open({ scripts: [SEEDED_SCRIPT] });
  for (let done = 0; done < EVENTS; done += CHUNK) {
    const count = Math.min(CHUNK, EVENTS - done);
    const r = await page.evaluate(storm, { seed: SEED, count, first: done === 0 });
    assert.ok(r.ok, `seed ${SEED}, within events ${done}..${done + count}: ${r.problem}\nlast events:\n  ${(r.last || []).join('\n  ')}`);
  }
  // The quiz was reached and played.
  assert.ok(await page.evaluate(() => Array.isArray(window.CU._t.QG) && window.CU._t.QG.length === 3));
  await close();
});
