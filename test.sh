#!/usr/bin/env bash
# Installs what the build and the tests need (on Debian), builds everything and
# runs every test under CTest. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in cmake g++ make libgtest-dev g++-mingw-w64-x86-64-win32 wine64 chromium nodejs npm; do
  case "$pkg" in
    nodejs) command -v node >/dev/null 2>&1 || need+=(nodejs) ;;
    npm) command -v npm >/dev/null 2>&1 || need+=(npm) ;;
    *) have_pkg "$pkg" || need+=("$pkg") ;;
  esac
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi

npm ci --no-audit --no-fund

cmake --preset default -DBUILD_TESTING=ON
cmake --build --preset default
ctest --preset default "$@"
