#!/bin/bash
# The suite's installer in a fresh Wine prefix of its own.
#   installer_test.sh clean   <installer> <provider ids header> <scratch folder>
#     silent install; the installed demo plays its scenario from the install folder with
#     its databases in the installed Data; silent uninstall; nothing but the databases left.
#   installer_test.sh upgrade <installer> <provider ids header> <scratch folder> <older installer>
#     an older install with databases, the installer over it into the same chosen folder:
#     the databases are kept, the version is the new one; an uninstall asked to remove
#     the databases leaves nothing at all.
set -euo pipefail
mode=$1 installer=$2 ids=$3 scratch=$4 older=${5:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
export WINEPREFIX="$scratch/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# This prefix's own server ends by itself once its last process has; waiting for that is
# how the uninstaller's copy of itself is waited for.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w

drive_c="$WINEPREFIX/drive_c"
# A batch file hands a command line to Windows as written: /D= and _?= must stay unquoted.
run_line() {
  printf '%s\r\nexit %%ERRORLEVEL%%\r\n' "$1" >"$drive_c/step.bat"
  wine cmd /c 'C:\step.bat' >"$scratch/step.out" 2>&1 || { cat "$scratch/step.out"; return 1; }
  wineserver -w
  rm -f "$drive_c/step.bat"
}
reg_has() { wine reg query "$1" >/dev/null 2>&1; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

clsid=$(sed -n 's|^// \({[0-9A-Fa-f-]*}\)$|\1|p' "$ids")
progids=$(sed -n 's|.*ProgId = L"\([^"]*\)";|\1|p' "$ids")
if [ -z "$clsid" ] || [ -z "$progids" ]; then fail "no class id or ProgIDs in $ids"; fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ROVezo Suite'
suite_key='HKCU\Software\ROVezo Demo'
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ROVezo"

expect_installed() {  # <windows folder> <unix folder> <version>
  for f in Demo.exe Util/PBLoadObex.exe Util/ROVezo.dll; do [ -f "$2/$f" ] || fail "$f missing in $2"; done
  [ -d "$2/Data" ] || fail "no data folder in $2"
  [ -f "$start_menu/ROVezo Demo.lnk" ] || fail "no Start menu entry"
  reg_has "HKCR\\CLSID\\$clsid\\InprocServer32" || fail "provider $clsid not registered"
  for p in $progids; do reg_has "HKCR\\$p" || fail "ProgID $p not registered"; done
  [ "$(reg_value "$suite_key" CommonPath)" = "$1" ] || fail "CommonPath is not $1"
  [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$3" ] || fail "uninstall entry not of version $3"
  [ "$(reg_value "$uninstall_key" Publisher)" != "" ] || fail "uninstall entry without publisher"
  [ "$(reg_value "$uninstall_key" EstimatedSize)" != "" ] || fail "uninstall entry without size"
}

expect_removed() {  # <unix folder> <what may stay: "databases" or "nothing">
  if [ "$2" = databases ]; then
    left=$(cd "$1" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$left" = "./Data ./Data/Msg.db ./Data/Pim.db ./Data/Set.db " ] || fail "left in $1: $left"
  else
    [ ! -e "$1" ] || fail "left: $(find "$1" | head)"
  fi
  [ ! -e "$start_menu" ] || fail "Start menu entry left"
  ! reg_has "HKCR\\CLSID\\$clsid" || fail "provider class $clsid left"
  for p in $progids; do ! reg_has "HKCR\\$p" || fail "ProgID $p left"; done
  ! reg_has "$uninstall_key" || fail "uninstall entry left"
  [ -z "$(reg_value "$suite_key" CommonPath)" ] || fail "CommonPath left"
}

run_demo() {  # <windows folder>
  wine "$1\\Demo.exe" >"$scratch/demo.out" 2>&1 || { cat "$scratch/demo.out"; fail "the installed demo failed"; }
  grep -qF "common folder $1 (" "$scratch/demo.out" || fail "the demo did not use $1: $(head -3 "$scratch/demo.out")"
  grep -qF "rows of $1\Data\Pim.db" "$scratch/demo.out" || fail "the demo read no rows from $1\Data"
  grep -qF 'schedule "Flight to Vienna"' "$scratch/demo.out" || fail "the demo read no organiser rows back"
}

case $mode in
clean)
  win='C:\Program Files\ROVezo' unix="$drive_c/Program Files/ROVezo"
  run_line "$(winepath -w "$installer") /S" || fail "silent install failed"
  expect_installed "$win" "$unix" "$(basename "$installer" | sed 's/^ROVezo-Suite-\(.*\)-win32.exe$/\1/')"
  run_demo "$win"
  for db in Pim Msg Set; do [ -s "$unix/Data/$db.db" ] || fail "no $db.db in the installed Data"; done
  run_line "\"$win\\Uninstall.exe\" /S" || fail "silent uninstall failed"
  expect_removed "$unix" databases
  ;;
upgrade)
  win='C:\Suite Folder\ROVezo' unix="$drive_c/Suite Folder/ROVezo"
  old_version=$(basename "$older" | sed 's/^ROVezo-Suite-\(.*\)-win32.exe$/\1/')
  new_version=$(basename "$installer" | sed 's/^ROVezo-Suite-\(.*\)-win32.exe$/\1/')
  run_line "$(winepath -w "$older") /S /D=$win" || fail "silent install of the older version failed"
  expect_installed "$win" "$unix" "$old_version"
  run_demo "$win"
  sums=$(cd "$unix/Data" && md5sum ./*.db)
  run_line "$(winepath -w "$installer") /S" || fail "silent install over the older version failed"
  expect_installed "$win" "$unix" "$new_version"
  [ "$(cd "$unix/Data" && md5sum ./*.db)" = "$sums" ] || fail "the databases changed in the upgrade"
  run_demo "$win"
  run_line "\"$win\\Uninstall.exe\" /S /REMOVEDATA" || fail "silent uninstall failed"
  expect_removed "$unix" nothing
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "installer test $mode passed"
