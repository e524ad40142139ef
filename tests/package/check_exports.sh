#!/bin/bash
# ROVezo.dll is a DLL of the build's processor (the pattern of what `file` says of it)
# whose export table holds the library's classes and functions by name (one name per
# line of the list file). Usage: check_exports.sh <dll> <file pattern> <objdump> <list>
set -euo pipefail
dll="$1" format="$2" objdump="$3" list="$4"
file "$dll" | grep -q "$format" || { file "$dll"; exit 1; }
exports="$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')"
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
