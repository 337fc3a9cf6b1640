// The UI script's modules: their imports form layers with no way back (data, the
// exact core, calculations, the quiz, the views, start-up), no module imports
// itself through others, every export is imported by another module, and the
// whole script runs its start-up in the page's order.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { SRC_DIR } from './load.mjs';

const LAYERS = ['data', 'core', 'calc', 'quiz', 'view', 'main.js'];

// Every module under page/src, by its path relative to it.
function modules(dir = SRC_DIR) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) return modules(full);
    return e.name.endsWith('.js') ? [path.relative(SRC_DIR, full)] : [];
  });
}

// A module's imports: [{ from (relative to page/src), names }], and its exports.
function facts(mod) {
  const text = fs.readFileSync(path.join(SRC_DIR, mod), 'utf8');
  const imports = [...text.matchAll(/^import \{([^}]*)\} from '([^']+)';$/gm)].map((m) => ({
    from: path.relative(SRC_DIR, path.resolve(path.dirname(path.join(SRC_DIR, mod)), m[2])),
    names: m[1].split(',').map((s) => s.trim()).filter(Boolean),
  }));
  const exports = [...text.matchAll(/^export (?:function|const|let) ([\w$]+)/gm)].map((m) => m[1]);
  const other = text.match(/^(?:import|export)\b.*$/gm).filter((l) => !/^import \{[^}]*\} from '[^']+';$/.test(l)
    && !/^export (?:function|const|let) [\w$]+/.test(l));
  return { imports, exports, other };
}

const MODS = modules();
const FACTS = Object.fromEntries(MODS.map((m) => [m, facts(m)]));
const layer = (mod) => LAYERS.indexOf(mod.includes('/') ? mod.split('/')[0] : mod);

test('every module sits in a layer and imports only from its own layer or those below', () => {
  assert.ok(MODS.length > 10, MODS.join(' '));
  for (const mod of MODS) {
    assert.notEqual(layer(mod), -1, `${mod} is in no layer`);
    assert.deepEqual(FACTS[mod].other, [], `${mod}: only named imports of modules and named exports`);
    for (const { from } of FACTS[mod].imports) {
      assert.ok(MODS.includes(from), `${mod} imports ${from}, which is no module of the page`);
      assert.ok(layer(from) <= layer(mod), `${mod} imports ${from} from a higher layer`);
    }
  }
});

test('no import cycle', () => {
  const state = new Map(); // 1 on the path, 2 done
  const visit = (mod, trail) => {
    if (state.get(mod) === 2) return;
    assert.notEqual(state.get(mod), 1, `cycle: ${[...trail, mod].join(' → ')}`);
    state.set(mod, 1);
    for (const { from } of FACTS[mod].imports) visit(from, [...trail, mod]);
    state.set(mod, 2);
  };
  MODS.forEach((m) => visit(m, []));
  // The check itself: a planted edge back is found.
  const planted = { ...FACTS['core/digits.js'], imports: [{ from: 'view/dom.js', names: ['$'] }] };
  const saved = FACTS['core/digits.js'];
  FACTS['view/dom.js'].imports.push({ from: 'core/digits.js', names: ['numInc'] });
  FACTS['core/digits.js'] = planted;
  state.clear();
  assert.throws(() => MODS.forEach((m) => visit(m, [])), /cycle: .*core\/digits\.js.*view\/dom\.js|cycle: .*view\/dom\.js.*core\/digits\.js/);
  FACTS['core/digits.js'] = saved;
  FACTS['view/dom.js'].imports.pop();
});

// The number functions whose behaviour the page has always offered (their tests
// pin them) but which no view uses any more, now that the tools compute on the
// exact decimal core: kept, and nothing else may be exported unused.
const KEPT = ['core/doubles.js sciOf', 'core/doubles.js addRound'];

test('every export is imported by another module, and every import is exported', () => {
  const imported = new Set();
  for (const mod of MODS) {
    for (const { from, names } of FACTS[mod].imports) {
      for (const name of names) {
        assert.ok(FACTS[from].exports.includes(name), `${mod} imports ${name}, which ${from} does not export`);
        imported.add(`${from} ${name}`);
      }
    }
  }
  const unused = MODS.flatMap((mod) => FACTS[mod].exports.map((n) => `${mod} ${n}`)).filter((e) => !imported.has(e));
  assert.deepEqual(unused.sort(), [...KEPT].sort());
});

test('the whole script runs its start-up: every control wired, the hook published', async () => {
  const wired = [];
  const element = (sel) => ({
    value: '', innerHTML: '', textContent: '', hidden: false, dataset: {}, options: [],
    classList: { toggle() {} }, children: [], firstChild: null, replaceChildren() {}, append() {},
    setAttribute() {}, removeAttribute() {},
    addEventListener: (type) => wired.push(`${sel} ${type}`),
  });
  Object.assign(globalThis, {
    window: { addEventListener() {} },
    document: {
      querySelector: element, querySelectorAll: () => [], addEventListener() {},
      createElement: (tag) => Object.assign(element(tag), { append() {} }),
    },
    location: { hash: '' },
    requestAnimationFrame() {},
  });
  await import('../../page/src/main.js');
  assert.deepEqual(Object.keys(globalThis.window.CU._t), ['parseNum', 'sigfigs', 'roundSig', 'decimals', 'val', 'QG', 'tconv']);
  for (const w of ['#sfIn input', '#rN input', '#aIn input', '#op input', '#xIn input', '#uc change', '#uv input', '#quizNew click']) {
    assert.ok(wired.includes(w), w);
  }
  // Start-up order: the counter before the calculator, the converter, the quiz, the tabs.
  const at = (w) => wired.indexOf(w);
  assert.ok(at('#sfIn input') < at('#aIn input') && at('#aIn input') < at('#uc change')
    && at('#uc change') < at('#quizNew click'), wired.join(', '));
});
