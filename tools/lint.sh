#!/bin/bash
# The formatting and lint step: clang-format with the committed .clang-format over the C and C++
# sources, shellcheck over the shell scripts. Usage: tools/lint.sh [--fix]
# Checks by default and fails listing what is off; --fix formats the sources in place first.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

fix=false
case "${1:-}" in
  "") ;;
  --fix) fix=true ;;
  *) echo "usage: tools/lint.sh [--fix]" >&2; exit 2 ;;
esac
for tool in clang-format shellcheck; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing; tools/setup.sh installs it" >&2; exit 2; }
done

# The style is set for Debian 12's clang-format; another version may lay some lines out differently.
clang-format --version | grep -q 'version 14\.' ||
  echo "lint: $(clang-format --version) is not Debian 12's version 14; its layout may differ" >&2

mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
# Shell scripts by name or by their first line (.ci/run has no extension).
scripts=()
while IFS= read -r file; do
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
  esac
done < <(git ls-files)

status=0
if $fix; then
  clang-format -i --style=file "${sources[@]}"
fi
unformatted=()
for file in "${sources[@]}"; do
  clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if ((${#unformatted[@]})); then
  printf 'lint: not formatted: %s\n' "${unformatted[@]}" >&2
  echo "lint: ${#unformatted[@]} of ${#sources[@]} sources need tools/lint.sh --fix" >&2
  status=1
fi

shellcheck "${scripts[@]}" || status=1

((status == 0)) && echo "lint: ${#sources[@]} sources formatted, ${#scripts[@]} shell scripts clean"
exit "$status"
