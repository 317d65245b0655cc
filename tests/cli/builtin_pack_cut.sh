#!/bin/sh
# The built-in pack is what `corvane pack cut` makes from the practice game's labelled frames
# (tools/scene_frames): every template and every font file byte for byte.
# Usage: builtin_pack_cut.sh SCENE_FRAMES CORVANE RESOURCES
set -u
frames_tool=$1
corvane=$2
resources=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$frames_tool" "$dir/frames" >/dev/null || fail "scene_frames exited $?"
"$corvane" pack cut --only templates --out "$dir/pack" "$dir"/frames/scenes/*.png >"$dir/out.txt" ||
    fail "pack cut (templates): $(cat "$dir/out.txt")"
"$corvane" pack cut --only fonts --out "$dir/pack" "$dir"/frames/numbers/*.png >"$dir/out.txt" ||
    fail "pack cut (fonts): $(cat "$dir/out.txt")"

for sub in templates fonts; do
    [ -n "$(ls "$resources/$sub")" ] || fail "no built-in $sub in $resources"
    for f in "$resources/$sub"/*; do
        cmp -s "$f" "$dir/pack/$sub/$(basename "$f")" || fail "$sub/$(basename "$f") differs"
    done
    [ "$(ls "$dir/pack/$sub" | wc -l)" -eq "$(ls "$resources/$sub" | wc -l)" ] || fail "pack cut made other $sub"
done
echo ok
