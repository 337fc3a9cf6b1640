#!/usr/bin/env bash
# Installs what the build and the tests need (on Debian), builds everything and
# runs every test under CTest. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

. scripts/ensure-packages.sh
ensure_packages cmake g++ make esbuild libgtest-dev g++-mingw-w64-x86-64-win32 wine64 chromium clang-format clang-tidy \
  python3-scipy fonts-dejavu-core fonts-liberation node:nodejs npm:npm

npm ci --no-audit --no-fund

cmake --preset default -DBUILD_TESTING=ON
cmake --build --preset default
ctest --preset default "$@"
