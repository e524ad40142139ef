#!/bin/bash
# Both README commands on a fresh Debian 12: a minbase root made with debootstrap, with only
# this machine's resolver and CA certificates carried over, the committed state of a branch
# cloned into it, then ./tools/demo.sh and ./tools/test.sh run there as root under chroot.
# Usage (as root): tools/fresh-check.sh [branch] [--keep]   (default: the current branch)
# The root goes into /var/tmp and is removed at the end unless --keep is given.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

branch=""
keep=false
for arg in "$@"; do
  case "$arg" in
    --keep) keep=true ;;
    -*) echo "fresh-check: unknown option $arg" >&2; exit 2 ;;
    *) branch="$arg" ;;
  esac
done
branch="${branch:-$(git -C "$ROOT" rev-parse --abbrev-ref HEAD)}"
git -C "$ROOT" rev-parse --verify -q "refs/heads/$branch" >/dev/null ||
  { echo "fresh-check: no branch $branch" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "fresh-check: run as root (debootstrap and chroot need it)" >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

FRESH="$(mktemp -d /var/tmp/rovezo-fresh.XXXXXX)"
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  # The mounts live in the run's own mount namespace and end with it; this only removes the files.
  if $keep; then echo "fresh-check: the root stays in $FRESH"; else rm -rf --one-file-system "$FRESH"; fi
}
trap cleanup EXIT

started=$SECONDS
echo "fresh-check: debootstrap into $FRESH"
debootstrap --variant=minbase bookworm "$FRESH/root" >"$FRESH/debootstrap.log" 2>&1 ||
  { tail -n 20 "$FRESH/debootstrap.log"; exit 1; }
C="$FRESH/root"

cp -L /etc/resolv.conf "$C/etc/resolv.conf"
# The machine's own CA certificates, so that a registry reached through a local authority verifies.
mkdir -p "$C/usr/local/share/ca-certificates" "$C/etc/ssl/certs"
cp -L /etc/ssl/certs/ca-certificates.crt "$C/etc/ssl/certs/ca-certificates.crt"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -rL /usr/local/share/ca-certificates/. "$C/usr/local/share/ca-certificates/"
fi

commit="$(git -C "$ROOT" rev-parse "refs/heads/$branch")"
echo "fresh-check: cloning $branch ($commit)"
git clone -q --branch "$branch" --single-branch "file://$ROOT" "$C/root/ROVezo"

# A private mount namespace: whatever ends the run, the kernel drops its mounts with it.
LOG="$ROOT/build/fresh-check.log"
mkdir -p "$ROOT/build"
echo "fresh-check: running ./tools/demo.sh and ./tools/test.sh in the fresh root (output in $LOG)"
status=0
# shellcheck disable=SC2016 # the inner shell expands the variables
unshare --mount --propagation private bash -euo pipefail -c '
  C="$1"
  mount -t proc proc "$C/proc"
  mount -t sysfs sys "$C/sys"
  mount --bind /dev "$C/dev"
  mount --bind /dev/pts "$C/dev/pts"
  mount -t tmpfs shm "$C/dev/shm"
  trap "umount -l \"\$C/dev/shm\" \"\$C/dev/pts\" \"\$C/dev\" \"\$C/sys\" \"\$C/proc\"" EXIT
  chroot "$C" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -euo pipefail -c "cd /root/ROVezo && ./tools/demo.sh && ./tools/test.sh"
' fresh-check "$C" >"$LOG" 2>&1 || status=$?
tail -n 4 "$LOG"

minutes=$(( (SECONDS - started) / 60 ))
seconds=$(( (SECONDS - started) % 60 ))
if [ "$status" -eq 0 ]; then
  echo "fresh-check: passed for $branch ($commit) in ${minutes} min ${seconds} s"
else
  echo "fresh-check: FAILED for $branch ($commit) with status $status after ${minutes} min ${seconds} s" >&2
fi
exit "$status"
