#!/bin/bash
# The SDK archive alone: unpacked into an empty folder, the sample builds with the
# commands of its getting-started page and runs, with nothing of the source or build tree
# on any path.
#   sdk_test.sh <archive> <source tree> <build tree>
set -euo pipefail
archive=$1 source_tree=$2 build_tree=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

# An empty folder outside both trees.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rovezo-sdk.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/sdk"
cd "$scratch/sdk"
unzip -q "$archive"
for f in include/ROVezo/ROVezo.h include/afx/afxwin.h include/VIRev.h lib/ROVezo.lib bin/ROVezo.dll \
         lib/cmake/ROVezo/ROVezoConfig.cmake lib/cmake/ROVezo/ROVezoConfigVersion.cmake \
         lib/cmake/ROVezo/mingw-i686-toolchain.cmake samples/SampleApp/CMakeLists.txt GettingStarted.md \
         samples/PhoneApp/CMakeLists.txt doc/reference/index.html doc/reference/rules_page.html; do
  [ -f "$f" ] || fail "$f is not in the archive"
done
version=$(basename "$archive" | sed 's/^ROVezo-SDK-\(.*\)-win32.zip$/\1/')
grep -q "PACKAGE_VERSION \"$version\"" lib/cmake/ROVezo/ROVezoConfigVersion.cmake || fail "package version is not $version"

# The three commands of the getting-started page, as written there.
commands=$(grep -E '^    (cmake|wine) ' GettingStarted.md | sed 's/^    //')
[ "$(wc -l <<<"$commands")" -eq 3 ] || fail "the getting-started page does not give three commands"
env -i HOME="$HOME" PATH=/usr/local/bin:/usr/bin:/bin WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all WINEARCH=win32 \
    WINEDLLOVERRIDES="mscoree,mshtml=" \
    bash -euo pipefail -c "$commands" >"$scratch/run.out" 2>&1 || { cat "$scratch/run.out"; fail "the commands failed"; }
if grep -rqF -e "$source_tree/" -e "$build_tree/" build/CMakeCache.txt; then
  fail "the sample's build names the source or build tree: $(grep -F -e "$source_tree/" build/CMakeCache.txt | head -3)"
fi
# The second sample builds the same way; running it needs a connected phone.
env -i HOME="$HOME" PATH=/usr/local/bin:/usr/bin:/bin \
    bash -euo pipefail -c "$(sed 's|samples/SampleApp|samples/PhoneApp|; s| build| build-phoneapp|' <<<"$commands" | head -2)" \
    >"$scratch/phoneapp.out" 2>&1 || { cat "$scratch/phoneapp.out"; fail "the second sample does not build"; }
[ -f build-phoneapp/PhoneApp.exe ] || fail "no PhoneApp.exe built"
output=$(tr -d '\r' <"$scratch/run.out")
grep -qx 'COrvaneApp::InitInstance: TRUE' <<<"$output" || fail "the sample did not start: $output"
grep -qx 'registry key: Software\\ROVezo Sample' <<<"$output" || fail "the sample did not report: $output"
echo "SDK test passed"
