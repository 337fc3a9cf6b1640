// The UI script's pieces as source: each declares on its first line the pieces
// whose names it calls, and its own private names carry its prefix. The uses lines
// are read by the test loader (and declare each piece's globals), so a missing or
// stale entry is a fault. Last, the loader itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PAGE_DIR, UI_PIECES, loadPieces, usesOf } from './load.mjs';

// The page's own names, which keep the names they have across the pieces.
const NAMED = new Set(['parseNum', 'val', 'sigfigs', 'decimals', 'dplace', 'pl', 'sciOf', 'roundSig',
  'addRound', 'showSF', 'showRound', 'calc', 'initSF', 'initCalc', 'initTables', 'initConv', 'fillU',
  'tconv', 'fmt', 'conv', 'NUMS', 'pairs', 'T', 'shuf', 'rnd', 'q1', 'q2', 'q3', 'QG', 'QZ', 'qi', 'sc',
  'newQuiz', 'showQ', 'initQuiz', '$', '$$', 'openTab', 'fromHash', 'saveOffline', 'initShell']);
const PREFIX = {
  shell: 'shell', numbers: 'num', decimal: 'dec', expr: 'expr', tools: 'tools', converter: 'conv', quiz: 'quiz', start: 'start',
};

const source = (piece) => fs.readFileSync(path.join(PAGE_DIR, 'ui', `${piece}.js`), 'utf8');

// The code without its comments, and its string and regular-expression literals
// emptied. A slash starts a regular expression after an operator, an opening or
// `return`.
const LEXEMES = new RegExp([
  String.raw`\/\/[^\n]*`,
  String.raw`'(?:\\.|[^'\\\n])*'`,
  String.raw`"(?:\\.|[^"\\\n])*"`,
  String.raw`\x60(?:\\.|[^\x60\\])*\x60`,
  String.raw`(?<=(?:[=(,:!&|?{};[]|\breturn)\s*)\/(?![/*])(?:\\.|\[(?:\\.|[^\]\\])*\]|[^/\\\n])+\/[a-z]*`,
].join('|'), 'g');
function code(text) {
  return text.replace(LEXEMES, (m) => (m.startsWith('//') ? '' : "''"));
}

// Names a piece declares at its top level.
function declared(piece) {
  return [...source(piece).matchAll(/^(?:function|const|let) ([\w$]+)/gm)].map((m) => m[1]);
}

// Whether the code uses the name as a variable (not as a property after a point).
function mentions(text, name) {
  const esc = name.replace(/\$/g, '\\$');
  return new RegExp(`(?<![\\w$.])${esc}(?![\\w$])`).test(text);
}

test('the build includes every piece in page/ui, start-up last', () => {
  const files = fs.readdirSync(path.join(PAGE_DIR, 'ui')).filter((f) => f.endsWith('.js'));
  assert.deepEqual([...UI_PIECES].sort(), files.map((f) => f.slice(0, -3)).sort());
  assert.equal(UI_PIECES.at(-1), 'start');
  assert.deepEqual(Object.keys(PREFIX).sort(), [...UI_PIECES].sort());
});

test('each uses line names exactly the pieces whose names the piece calls, in build order', () => {
  const names = Object.fromEntries(UI_PIECES.map((p) => [p, declared(p)]));
  for (const piece of UI_PIECES) {
    const body = code(source(piece));
    const calls = UI_PIECES.filter((other) => other !== piece
      && names[other].some((name) => mentions(body, name)));
    assert.deepEqual(usesOf(piece), calls, `ui/${piece}.js`);
  }
});

test('private names carry their piece\'s prefix; no name is declared twice', () => {
  const seen = new Map();
  for (const piece of UI_PIECES) {
    const prefix = PREFIX[piece];
    for (const name of declared(piece)) {
      assert.ok(!seen.has(name), `${name} in ${piece} and ${seen.get(name)}`);
      seen.set(name, piece);
      if (NAMED.has(name)) continue;
      assert.ok(name.startsWith(prefix) || name.startsWith(`${prefix.toUpperCase()}_`),
        `${name} in ui/${piece}.js lacks the prefix ${prefix}`);
    }
  }
  // The page's own names are where the pieces declare them, each once.
  assert.deepEqual([...NAMED].filter((n) => !seen.has(n)), []);
});

test('the loader brings the pieces a named piece uses, and the whole script runs its start-up', () => {
  // tools uses shell and numbers; numbers uses nothing, so it brings no $.
  const tools = loadPieces(['tools'], ['showRound', 'parseNum', '$']);
  assert.deepEqual(Object.values(tools).map((f) => typeof f), ['function', 'function', 'function']);
  assert.throws(() => loadPieces(['numbers'], ['$']), ReferenceError);
  assert.throws(() => loadPieces(['nothing'], []), /no piece named nothing/);
  // The whole script with a stand-in document: start-up wires every control and
  // publishes the hook.
  const wired = [];
  const element = (sel) => ({ value: '', innerHTML: '', hidden: false, dataset: {}, options: [],
    classList: { toggle() {} }, addEventListener: (type) => wired.push(`${sel} ${type}`) });
  const window = { addEventListener() {} };
  const document = { querySelector: element, querySelectorAll: () => [], addEventListener() {} };
  loadPieces(['data', 'ui'], [], { globals: { window, document, location: { hash: '' }, requestAnimationFrame() {} } });
  assert.deepEqual(Object.keys(window.CU._t), ['parseNum', 'sigfigs', 'roundSig', 'decimals', 'val', 'QG', 'tconv']);
  for (const w of ['#sfIn input', '#rN input', '#aIn input', '#op input', '#uc change', '#uv input', '#quizNew click']) {
    assert.ok(wired.includes(w), w);
  }
});
