#!/bin/bash
# Builds the consumer project against the installed package, runs it from the install's
# bin folder under Wine and checks what it printed.
set -euo pipefail
# Usage: check_installed_package.sh <install prefix> <toolchain file name> <source> <build>
prefix="$1" toolchain="$prefix/lib/cmake/ROVezo/$2" source="$3" build="$4"
[ -f "$toolchain" ] || { echo "no installed package in $prefix (run cmake --install first)"; exit 1; }
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build" >/dev/null
# The program runs beside the installed DLLs, as an application would be deployed.
cp "$build/consumer.exe" "$prefix/bin/package-consumer.exe"
trap 'rm -f "$prefix/bin/package-consumer.exe"' EXIT
output="$(cd /tmp && wine "$prefix/bin/package-consumer.exe" 2>&1 | tr -d '\r')"
echo "$output"
grep -qx "key: Software\\\\ROVezo Package Check" <<<"$output"
grep -qx "init: 1" <<<"$output"
grep -qx "class: COrvaneApp" <<<"$output"
# Built the package's way, the program's folder is a common folder with the agents in Util.
for agent in "$prefix"/bin/Util/*.exe; do
  [ -f "$build/Util/$(basename "$agent")" ] || { echo "rovezo_copy_runtime_dlls left out $(basename "$agent")"; exit 1; }
done
