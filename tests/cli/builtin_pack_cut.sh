#!/bin/sh
# `corvane pack cut` on the practice game's labelled frames (tools/scene_frames) makes the
# built-in pack: every template byte for byte from the scenes, and every font, but for its
# comment lines, from the numbers.
# Usage: builtin_pack_cut.sh SCENE_FRAMES CORVANE RESOURCES
set -u
frames_tool=$1
corvane=$2
resources=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$frames_tool" "$dir/frames" >/dev/null || fail "scene_frames exited $?"
scenes=$(ls "$dir"/frames/*.png | grep -v '/numbers_')
# shellcheck disable=SC2086
"$corvane" pack cut --out "$dir/scenes" $scenes >"$dir/scenes.txt" || fail "pack cut (scenes): $(cat "$dir/scenes.txt")"
"$corvane" pack cut --out "$dir/numbers" "$dir"/frames/numbers_*.png >"$dir/numbers.txt" ||
    fail "pack cut (numbers): $(cat "$dir/numbers.txt")"

count=0
for t in "$resources"/templates/*.png; do
    cmp -s "$t" "$dir/scenes/templates/$(basename "$t")" || fail "template $(basename "$t") differs"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no built-in templates in $resources"
[ "$(ls "$dir/scenes/templates" | wc -l)" -eq "$count" ] || fail "pack cut made other templates"
for id in 2010 2011 2012; do
    grep -v '^;' "$resources/fonts/$id.txt" >"$dir/built-in.txt"
    grep -v '^;' "$dir/numbers/fonts/$id.txt" >"$dir/cut.txt" 2>/dev/null || fail "no font $id cut"
    cmp -s "$dir/built-in.txt" "$dir/cut.txt" || fail "font $id differs"
done
echo ok
