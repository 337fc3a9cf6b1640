// Loads pieces of the page's UI script into Node without a browser.
//
// The pieces are joined and run inside one strict-mode function, as they are in
// the page, and the named functions and tables are handed back. A test may give
// its own uniform random source: the pieces then see a `Math` whose `random` is
// that source, while the page itself keeps using the browser's Math.random.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PAGE_DIR = path.join(ROOT, 'page');

export function loadPieces(pieces, names, { random } = {}) {
  const src = pieces.map((p) => fs.readFileSync(path.join(PAGE_DIR, p), 'utf8')).join('\n');
  const math = random ? Object.assign(Object.create(Math), { random }) : Math;
  // eslint-disable-next-line no-new-func
  const fn = new Function('Math', `'use strict';\n${src}\nreturn { ${names.join(', ')} };`);
  return fn(math);
}

// A small seeded generator (mulberry32) for repeatable property and fuzz tests.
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
