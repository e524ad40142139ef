#!/bin/bash
# ROVezo.dll is a PE32 DLL for Intel 80386 whose export table holds the library's
# classes and functions by name (one name per line of the list file).
set -euo pipefail
dll="$1" list="$2"
file "$dll" | grep -q "PE32 executable (DLL).*Intel 80386" || { file "$dll"; exit 1; }
exports="$(i686-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')"
missing=0
while read -r name; do
  [ -z "$name" ] || [ "${name#\#}" != "$name" ] && continue
  # A mangled name carries the identifier behind its length, so a class (its members,
  # its virtual table) or a function matches exactly; a C name stands as it is.
  # A name in a namespace ("Ns::CName") is mangled as its nested parts in order.
  mangled=""
  IFS=':' read -ra parts <<<"${name//::/:}"
  for part in "${parts[@]}"; do mangled+="${#part}${part}"; done
  if ! grep -Eq "[A-Z]${mangled}|\] ${name}\$" <<<"$exports"; then
    echo "not exported: $name"
    missing=1
  fi
done <"$list"
exit $missing
