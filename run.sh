#!/usr/bin/env bash
# Installs what the build needs (on Debian), builds the host launcher, the page
# and the Windows program, then starts the host launcher, which writes the page
# and opens it with the desktop's opener.
set -euo pipefail
cd "$(dirname "$0")"

. scripts/ensure-packages.sh
ensure_packages cmake g++ make esbuild g++-mingw-w64-x86-64-win32 xdg-open:xdg-utils

cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default

./build/launcher/vql-launcher
echo "The page:            $PWD/build/page/VQL_Constants_Units_SigFigs.html"
echo "The Windows program: $PWD/build/windows/VQL_Constants_Units_SigFigs.exe"
