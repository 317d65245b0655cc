#!/bin/sh
# scripts/check-setup on the real package list, and on lists with a package planted missing:
# taken out (nsis, which gives makensis), and moved from the run stage to the test stage
# (ccache, which scripts/build calls). Each planted fault must fail the check, naming the
# command and where it is called.
# Usage: check_setup_test.sh REPOSITORY
set -u
repo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$repo/scripts/check-setup" >"$dir/out" 2>&1 || { cat "$dir/out"; fail "the check fails on scripts/packages"; }
cat "$dir/out"

grep -v '^nsis ' "$repo/scripts/packages" >"$dir/no-nsis"
if "$repo/scripts/check-setup" "$dir/no-nsis" >"$dir/out" 2>&1; then fail "a list without nsis passed"; fi
cat "$dir/out"
grep -q '^check-setup: makensis (scripts/[a-z-]*:[0-9]*)' "$dir/out" || fail "makensis and where it is called are not named"
if dpkg-query -W -f='${Status}' nsis 2>/dev/null | grep -q "ok installed"; then
    grep -q 'makensis .* comes from the Debian package nsis, which is not in' "$dir/out" || fail "the package nsis is not named"
fi

sed 's/^ccache\( *\)run/ccache\1test/' "$repo/scripts/packages" >"$dir/ccache-for-tests"
if "$repo/scripts/check-setup" "$dir/ccache-for-tests" >"$dir/out" 2>&1; then fail "ccache for tests only passed"; fi
cat "$dir/out"
grep -q 'ccache (scripts/build:[0-9]*) is needed by scripts/run, but .* installs ccache for tests only' "$dir/out" ||
    fail "the run stage's missing ccache is not named"
echo "PASS"
