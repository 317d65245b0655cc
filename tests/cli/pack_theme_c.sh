#!/bin/sh
# A resource pack made with the program's own commands for a style it has never seen
# (practice theme C), in a shortened form: the built-in pack locates nothing there; a pack
# cut from the labelled frames of games played from the game's truth reads every frame; a
# damaged pack file is named with its line and the built-in pack stays in use.
#   pack_theme_c.sh CORVANE
set -eu
corvane=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The built-in pack: nothing located, exit status 1, and the report says so.
status=0
"$corvane" simulate --theme C --games 1 --seed 2 > "$dir/builtin.txt" || status=$?
cat "$dir/builtin.txt"
[ "$status" -eq 1 ] || fail "theme C with the built-in pack exited $status"
grep -q "located nothing" "$dir/builtin.txt" || fail "the report does not say that nothing was located"

# Frames of 8 games played from the truth, and a pack cut from them. A game shows three lane
# targets (300 to 900 in steps of 25), so 3 games show 9 and seldom every target glyph: these
# 8 show all but the joined "70" of 700, which no game below has as a target.
"$corvane" simulate --theme C --player truth --games 8 --seed 31 --frames "$dir/frames"
"$corvane" pack cut --out "$dir/pack" "$dir"/frames/*.png | tee "$dir/cut.txt"
[ -f "$dir/pack/fonts/2011.txt" ] || fail "no font 2011 in the pack"
! grep -q "^conflict" "$dir/cut.txt" || fail "conflicts in the cut"

# With the pack, theme C plays and every read equals the truth.
"$corvane" simulate --theme C --games 4 --seed 101 --resources "$dir/pack" > "$dir/pack.txt" ||
    { cat "$dir/pack.txt"; fail "theme C with its pack"; }
cat "$dir/pack.txt"
board=$(grep -l '"kind":"Board"' "$dir"/frames/*.json | head -n 1)
"$corvane" pack check "$dir/pack" "${board%.json}.png" | tee "$dir/check.txt"
grep -q "located: Board" "$dir/check.txt" || fail "pack check did not locate the board"

# A damaged font file: its name and line, and the built-in pack in use.
mkdir -p "$dir/bad/fonts"
printf 'font 2010\nthreshold 75\nglyph 5\n.#.\n#..\n' > "$dir/bad/fonts/2010.txt"
"$corvane" read --resources "$dir/bad" "${board%.json}.png" > /dev/null 2> "$dir/bad.txt"
cat "$dir/bad.txt"
grep -q "bad/fonts/2010.txt:5: a row must start and end with paper" "$dir/bad.txt" || fail "no file and line"
grep -q "built-in pack" "$dir/bad.txt" || fail "not said that the built-in pack is used"
echo "pack for theme C: ok"
