#!/usr/bin/env bash
# Launcher benchmarks. Usage: bench/launcher/run.sh BUILD_DIR [ROUNDS]
#  1. Start to exit of the host launcher against a minimal C program linked only
#     against libc that writes the same bytes to the same place and starts the
#     same recording opener, side by side in one run. Target: median ratio at
#     most 1.05. Then the libraries the host launcher loads.
#  2. Size of the Windows program against the page it carries. Target: the
#     program adds at most 256 KB (262144 bytes) to the page.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
build="$(cd "${1:?usage: run.sh BUILD_DIR [ROUNDS]}" && pwd)"
rounds="${2:-2000}"

launcher="$build/launcher/vql-launcher"
page="$build/page/VQL_Constants_Units_SigFigs.html"
page_cpp="$build/page/page_bytes.cpp"
exe="$build/windows/VQL_Constants_Units_SigFigs.exe"
for f in "$launcher" "$page" "$page_cpp"; do
  [ -f "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done

work="$build/bench/launcher"
rm -rf "$work"
mkdir -p "$work/bin" "$work/data" "$work/tmp" "$work/rec"
CC="${CC:-cc}"
CXX="${CXX:-g++}"
"$CC" -std=c11 -O2 -DVQL_PAGE_FILE="\"$page\"" "$here/baseline.c" -o "$work/baseline"
"$CXX" -std=c++20 -O2 "$here/timer.cpp" -o "$work/timer"
"$CXX" -std=c++20 -O2 "$src/tests/host/recorder.cpp" -o "$work/bin/xdg-open"

echo "Start to exit, $rounds rounds each, side by side (opener: the tests' recorder):"
env -i PATH="$work/bin" LocalAppData="$work/data" TMPDIR="$work/tmp" HOME="$work" \
  VQL_RECORD="$work/rec" VQL_BENCH_OPENER="$work/bin/xdg-open" \
  "$work/timer" "$rounds" vql-launcher="$launcher" baseline="$work/baseline"
cmp -s "$work/data/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html" "$page" \
  || { echo "the written page differs from the artefact" >&2; exit 1; }
echo "  (target: vql-launcher's ratio at most 1.05)"
echo "Libraries the host launcher loads:"
ldd "$launcher" 2>&1 | sed 's/^\s*/  /'

echo
if [ -f "$exe" ]; then
  exe_size=$(stat -c %s "$exe")
  page_size=$(stat -c %s "$page")
  added=$((exe_size - page_size))
  echo "Windows program: $exe_size bytes; page: $page_size bytes; the program adds $added bytes ($((added / 1024)) KB)"
  echo "  (target: at most 262144 bytes, 256 KB)"
else
  echo "Windows program not built ($exe): size not measured"
fi

# 3. The Windows program under Wine against a minimal Windows program doing the
#    same (bench/launcher/baseline_win.cpp), side by side in one Wine session.
wine=""
for w in /usr/lib/wine/wine64 /usr/lib64/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  [ -n "$w" ] && [ -x "$w" ] && { wine="$w"; break; }
done
mingw="$(command -v x86_64-w64-mingw32-g++-win32 || command -v x86_64-w64-mingw32-g++ || true)"
echo
if [ -f "$exe" ] && [ -n "$wine" ] && [ -n "$mingw" ]; then
  wrounds=$(( rounds / 10 > 50 ? rounds / 10 : 50 ))
  wflags=(-std=c++20 -O2 -municode -static -I"$src/launcher/include")
  "$mingw" "${wflags[@]}" -mwindows "$here/baseline_win.cpp" "$page_cpp" -o "$work/baseline_win.exe"
  "$mingw" "${wflags[@]}" "$here/timer_win.cpp" -o "$work/timer_win.exe"
  mkdir -p "$work/winbin" "$work/windata" "$work/winrec"
  "$mingw" "${wflags[@]}" -mwindows "$src/tests/wine/tools/recorder.cpp" -o "$work/winbin/rundll32.exe"
  prefix="$work/wineprefix"
  sh "$src/tests/wine/init_prefix.sh" "$wine" "$(dirname "$wine")/wineserver" "$prefix" >/dev/null
  winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
  echo "Under Wine, start to exit, $wrounds rounds each, side by side:"
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    WINEPATH="$(winpath "$work/winbin")" DISPLAY= "$wine" "$work/timer_win.exe" "$wrounds" \
      --set "LocalAppData=$(winpath "$work/windata")" --set "VQL_RECORD=$(winpath "$work/winrec")" \
      --set "VQL_BENCH_OPENER=$(winpath "$work/winbin/rundll32.exe")" \
      "VQL_exe=$(winpath "$exe")" "baseline_exe=$(winpath "$work/baseline_win.exe")" </dev/null
  cmp -s "$work/windata/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html" "$page" \
    || { echo "the page written under Wine differs from the artefact" >&2; exit 1; }
  echo "DLLs the Windows program imports:"
  x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: /  /p'
else
  echo "Wine, MinGW-w64 or the Windows build missing: the Wine figures are not measured"
fi
