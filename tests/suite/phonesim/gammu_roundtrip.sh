#!/bin/bash
# shellcheck disable=SC2154 # work, phone_src and failed are set by gammu_common.sh
# A client nobody here wrote changes the phone simulator: gammu's backup of the phonebooks
# restored over a phone that lost some of them gives the phone back as it was, and a
# message saved and one sent through gammu are taken.
#   gammu_roundtrip.sh <source folder> <phone file> <port number>
set -euo pipefail
# shellcheck source=tests/suite/phonesim/gammu_common.sh
source "$(dirname "$0")/gammu_common.sh" "$@"
# The simulator writes the file with CR LF.
contacts() { tr -d '\r' < "$work/phone" | awk -F'|' '$1=="contact" {print $2 "|" $3 "|" $5 "|" $6}' | sort; }
want=$(contacts)

run_gammu backup "$work/phone.backup" -yes > "$work/backup.log" || { cat "$work/backup.log"; failed=1; }
# gammu writes its backup in UTF-16.
expect "backup holds every entry" "$(echo "$want" | wc -l)" \
  "$(iconv -f UTF-16 -t UTF-8 "$work/phone.backup" | grep -c '^\[\(Phone\|SIM\)PBK' || true)"
run_gammu deletememory ME 1 > /dev/null
run_gammu deleteallmemory SM > /dev/null
expect "entries deleted" "$(echo "$want" | grep -cv '^ME|1|\|^SM|')" "$(contacts | wc -l)"
# The restore also sets the phone's clock, which the simulator does not keep: gammu says
# so and ends with a failure; what counts here is what the phonebooks hold.
run_gammu restore "$work/phone.backup" -yes > "$work/restore.log" || true
expect "restore gives the phonebooks back" "$want" "$(contacts)"

sms() { tr -d '\r' < "$work/phone" | awk -F'|' '$1=="sms" {print $2 "|" $4 "|" $6 "|" $8}' | sort; }
before=$(sms)
run_gammu savesms TEXT -folder 4 -unsent -sender +49301234567 -text "Saved by gammu" > "$work/savesms.log" ||
  { cat "$work/savesms.log"; failed=1; }
expect savesms "outbox|+49301234567|Saved by gammu" "$(sms | grep -F 'Saved by gammu' | cut -d'|' -f2-)"
saved=$(sms)
run_gammu sendsms TEXT +49301234567 -text "Sent by gammu" > "$work/sendsms.log" || { cat "$work/sendsms.log"; failed=1; }
expect "sendsms, which stores nothing" "$saved" "$(sms)"
expect "the messages before stay" "$before" "$(echo "$saved" | grep -vF 'Saved by gammu')"
exit $failed
