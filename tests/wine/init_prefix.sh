#!/bin/sh
# Creates the throwaway Wine prefix the Wine tests run in; a ready prefix is reused.
# Usage: init_prefix.sh WINE_LOADER WINESERVER PREFIX
set -eu
wine=$1
server=$2
prefix=$3
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows/system32" ]; then
  echo "Wine prefix ready: $prefix"
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$prefix"
# Wine's messages and its server stay off the test's output pipe.
"$wine" wineboot -i >"$prefix.log" 2>&1 </dev/null
"$server" -w >>"$prefix.log" 2>&1 </dev/null || true
if [ ! -f "$prefix/system.reg" ]; then
  echo "wineboot did not create the prefix; see $prefix.log" >&2
  exit 1
fi
echo "Wine prefix created: $prefix"
