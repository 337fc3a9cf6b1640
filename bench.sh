#!/usr/bin/env bash
# Builds what the benchmarks need and prints their figures. Every figure is
# measured side by side in one run on this machine: absolute times drift between
# machines, the ratios hold. Not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"

[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

echo "== Build: bundling the UI modules =="
node bench/bundle.mjs
echo
echo "== Launcher =="
bash bench/launcher/run.sh build
echo
echo "== Page =="
node bench/page.mjs build/page/VQL_Constants_Units_SigFigs.html
echo
echo "== Tools (keystroke recompute per tool) =="
VQL_PAGE=build/page/VQL_Constants_Units_SigFigs.html node bench/tools.mjs
echo
echo "== Number engine (Node) =="
node bench/engine.mjs
