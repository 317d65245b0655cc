#!/bin/sh
# `corvane pack use` keeps a pack in the settings file the desktop program reads: beside the
# program, or in the user's folder for an installed program; every other line of the file
# stays; a damaged pack is refused and changes nothing; --built-in returns to the built-in pack.
# Usage: pack_use.sh CORVANE
set -u
corvane=$1
dir=$(mktemp -d "$(dirname "$corvane")/pack-use.XXXXXX")
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$dir/pack/fonts" "$dir/damaged/fonts" "$dir/bin"
printf 'font 2011\nthreshold 75\nglyph 12\n' >"$dir/damaged/fonts/2011.txt"
# The program in a folder of its own (a link to the same file: the same program).
ln "$corvane" "$dir/bin/corvane" 2>/dev/null || cp "$corvane" "$dir/bin/corvane"
before='; mine
[SPEED]
PlaySpeed:=7
[SOUND]
SoundFile:=x.wav'
printf '%s\n' "$before" >"$dir/bin/Tavrin.ini"

(cd "$dir" && "$dir/bin/corvane" pack use pack >/dev/null) || fail "pack use exited $?"
expected="$before
[RESOURCES]
Pack:=$dir/pack"
[ "$(cat "$dir/bin/Tavrin.ini")" = "$expected" ] || fail "beside the program: $(cat "$dir/bin/Tavrin.ini")"

"$dir/bin/corvane" pack use "$dir/damaged" 2>"$dir/err"
[ $? -eq 1 ] || fail "a damaged pack is not refused"
grep -q "damaged/fonts/2011.txt:3" "$dir/err" || fail "no FILE:LINE: $(cat "$dir/err")"
[ "$(cat "$dir/bin/Tavrin.ini")" = "$expected" ] || fail "a refused pack changed the file"

"$dir/bin/corvane" pack use --built-in >/dev/null || fail "--built-in exited $?"
[ "$(tail -n 1 "$dir/bin/Tavrin.ini")" = "Pack:=" ] || fail "--built-in: $(tail -n 1 "$dir/bin/Tavrin.ini")"

# Installed (its data in ../share/corvane) with no file beside it: the user's file.
rm "$dir/bin/Tavrin.ini"
mkdir -p "$dir/share/corvane"
XDG_CONFIG_HOME="$dir/config" "$dir/bin/corvane" pack use "$dir/pack" >/dev/null || fail "installed: exited $?"
[ ! -e "$dir/bin/Tavrin.ini" ] || fail "installed: a file beside the program"
# (A new file has the format's CRLF line endings.)
tr -d '\r' <"$dir/config/corvane/Tavrin.ini" | grep -qx "Pack:=$dir/pack" || fail "installed: no user's file with the pack"
echo ok
