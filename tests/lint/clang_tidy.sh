#!/usr/bin/env bash
# clang-tidy (the tree's .clang-tidy files) over every source of the tree that a
# compile database names, each file once, JOBS files at a time. Generated sources
# (the build folder's) are left out. Any finding fails, printed with its file and
# line. Usage: tests/lint/clang_tidy.sh SOURCE_DIR BUILD_DIR [JOBS]
#
# The MinGW sub-build's database works too: clang-tidy, taking the compiler's name
# for its target, finds the Windows headers but not that compiler's C++ library,
# so the compiler is asked where its C++ headers are and they are handed over.
set -euo pipefail
src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
jobs="${3:-2}"
db="$build/compile_commands.json"

command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed" >&2; exit 1; }
[ -f "$db" ] || { echo "no compile database $db: configure the build first" >&2; exit 1; }

mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u |
  grep -F "$src/" | grep -vF -e "$src/build/" -e "$build/" || true)
[ ${#files[@]} -gt 0 ] || { echo "$db names no source of $src" >&2; exit 1; }

extra=()
compiler="$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$db" | head -n 1)"
if [[ "$compiler" == *mingw32* ]]; then
  extra+=(--extra-arg=-nostdinc++)
  while read -r dir; do
    extra+=("--extra-arg=-isystem$dir")
  done < <("$compiler" -x c++ -E -v /dev/null 2>&1 >/dev/null |
    sed -n '/^#include <...> search starts here:/,/^End of search list\./s/^ \(.*\/include\/c++.*\)$/\1/p')
fi

# One file: quiet when clean, else its findings (without clang's counts).
tidy_one() {
  local out
  out="$(clang-tidy -p "$build" --quiet "${@:2}" "$1" 2>&1)" && return 0
  printf '%s\n' "$out" | grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' >&2
  return 1
}
export -f tidy_one
export build

status=0
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -I{} bash -c 'tidy_one "$@"' _ {} "${extra[@]}" || status=1
if [ $status -eq 0 ]; then
  echo "clang-tidy: ${#files[@]} sources of $db, no findings"
else
  echo "clang-tidy: findings above (sources of $db)" >&2
fi
exit $status
