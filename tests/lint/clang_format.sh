#!/usr/bin/env bash
# clang-format (.clang-format) in check mode over the C and C++ sources of the
# tree that git knows or would add. Any line the formatter would change fails,
# printed with its file and line. Usage: tests/lint/clang_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.c' '*.h' '*.cpp' '*.hpp')
clang-format --dry-run -Werror "${files[@]}"
echo "clang-format: ${#files[@]} files, no changes needed"
