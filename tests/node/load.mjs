// Loads pieces of the page's scripts into Node without a browser.
//
// The UI script's pieces and their order are those the build joins: the
// "@@include ui/{name}.js@@" lines of page/ui.js. A test names the pieces it
// needs ('numbers', 'quiz'...), 'data' for the data script, or 'ui' for every
// piece; each named piece brings the pieces its first line declares
// ("// uses: shell, numbers"), and the whole set runs in the page's order (the
// data script first) inside one strict-mode function, as in the page. The named
// functions and tables are handed back.
//
// Options: `random`, a uniform random source the pieces see as Math.random (the
// page itself keeps the browser's); `globals`, further names the pieces see (such
// as a stand-in `document`); `source`, script text run after the pieces in the
// same scope (to read or set a piece's private state).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PAGE_DIR = path.join(ROOT, 'page');

const read = (file) => fs.readFileSync(path.join(PAGE_DIR, file), 'utf8');

// The UI script's pieces in the build's order.
export const UI_PIECES = [...read('ui.js').matchAll(/@@include ui\/([a-z]+)\.js@@/g)].map((m) => m[1]);

// The pieces a piece's first line declares that it uses.
export function usesOf(piece) {
  const m = /^\/\/ uses:((?: [a-z]+,)* [a-z]+)?\n/.exec(read(`ui/${piece}.js`));
  if (!m) throw new Error(`ui/${piece}.js does not start with a "// uses:" line`);
  return m[1] ? m[1].trim().split(', ') : [];
}

export function loadPieces(pieces, names, { random, globals = {}, source = '' } = {}) {
  const wanted = new Set();
  const add = (piece) => {
    if (wanted.has(piece)) return;
    if (!UI_PIECES.includes(piece)) throw new Error(`no piece named ${piece}`);
    wanted.add(piece);
    usesOf(piece).forEach(add);
  };
  for (const piece of pieces) {
    if (piece === 'ui') UI_PIECES.forEach(add);
    else if (piece !== 'data') add(piece);
  }
  const files = [...(pieces.includes('data') ? ['data.js'] : []),
    ...UI_PIECES.filter((p) => wanted.has(p)).map((p) => `ui/${p}.js`)];
  const src = files.map(read).join('\n');
  const math = random ? Object.assign(Object.create(Math), { random }) : Math;
  const params = ['Math', ...Object.keys(globals)];
  const fn = new Function(...params, `'use strict';\n${src}\n${source}\nreturn { ${names.join(', ')} };`);
  return fn(math, ...Object.values(globals));
}

// A small seeded generator (mulberry32) for repeatable property and fuzz tests.
// Self-contained, so that its source can also run inside a page.
export function seeded(seed) {
  let a = seed >>> 0;
  return function next() {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
