// The build's bundling step: esbuild joining the UI modules into one script, and
// the whole page assembly (the bundle, the includes, the policy's hashes, the C++
// array), each timed as a whole process over several runs.
// Usage: node bench/bundle.mjs [runs]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT } from '../tests/node/load.mjs';

const RUNS = Number(process.argv[2] || 11);
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'vql-bundle-'));

function timed(file, args) {
  const times = [];
  for (let k = 0; k < RUNS; k++) {
    const t0 = process.hrtime.bigint();
    execFileSync(file, args, { stdio: ['ignore', 'ignore', 'inherit'] });
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return `min ${times[0].toFixed(1)} ms, median ${times[Math.floor(RUNS / 2)].toFixed(1)} ms, max ${times[RUNS - 1].toFixed(1)} ms`;
}

try {
  console.log(`esbuild bundle of page/src (${RUNS} runs)`.padEnd(46), timed('esbuild',
    [path.join(ROOT, 'page/src/main.js'), '--bundle', '--format=esm', '--charset=utf8', '--log-level=warning', `--outfile=${path.join(out, 'ui.js')}`]));
  console.log(`page assembly with the bundle (${RUNS} runs)`.padEnd(46), timed('cmake', [`-DPAGE_DIR=${path.join(ROOT, 'page')}`,
    `-DOUT_HTML=${path.join(out, 'page.html')}`, `-DOUT_CPP=${path.join(out, 'page.cpp')}`, '-P', path.join(ROOT, 'cmake/assemble_page.cmake')]));
} finally {
  fs.rmSync(out, { recursive: true, force: true });
}
