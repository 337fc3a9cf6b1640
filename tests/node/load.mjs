// Where the page's sources are, the data script run as the page runs it, and a
// seeded random source for repeatable property and fuzz tests.
//
// The page's UI code is ES modules under page/src, which tests import directly.
// Some of them read the data script's tables (CONST, CONV, UNITS, UNC) as global
// names, as in the page, where the data script runs first: importing this file
// runs page/data.js once in this realm, so those names exist before any page
// module is evaluated (import this file before the modules).
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PAGE_DIR = path.join(ROOT, 'page');
export const SRC_DIR = path.join(PAGE_DIR, 'src');

vm.runInThisContext(fs.readFileSync(path.join(PAGE_DIR, 'data.js'), 'utf8'), { filename: 'page/data.js' });

// The data script's tables, as the page's modules see them.
export const DATA = vm.runInThisContext('({ CONST, CONV, UNITS, UNC })');

// The seeded generator (mulberry32) of the page's practice, for repeatable property
// and fuzz tests. Self-contained, so that its source can also run inside a page.
export { seededRandom as seeded } from '../../page/src/quiz/seeded.js';
