#!/usr/bin/env bash
# Installs what the build needs (on Debian), builds the host launcher, the page
# and the Windows program, then starts the host launcher, which writes the page
# and opens it with the desktop's opener.
set -euo pipefail
cd "$(dirname "$0")"

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in cmake g++ make g++-mingw-w64-x86-64-win32; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi

cmake --preset default -DBUILD_TESTING=OFF
cmake --build --preset default

./build/launcher/vql-launcher
echo "The page:            $PWD/build/page/VQL_Constants_Units_SigFigs.html"
echo "The Windows program: $PWD/build/windows/VQL_Constants_Units_SigFigs.exe"
