#!/bin/sh
# A resource pack made with the program's own commands for a style it has never seen
# (practice theme C): the built-in pack locates nothing there; games played from the game's
# truth until the cut reports full coverage give a pack that reads every frame; a pack
# without the break page's button stops the run with a report of what was last recognised;
# a damaged pack file is named with its line and the built-in pack stays in use.
# The proof in full plays 50 games with the pack; the test plays 4.
#   pack_theme_c.sh CORVANE [GAMES_WITH_PACK]
set -eu
corvane=$1
pack_games=${2:-4}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The built-in pack: nothing located, exit status 1, and the report says so.
status=0
"$corvane" simulate --theme C --games 1 --seed 2 > "$dir/builtin.txt" || status=$?
cat "$dir/builtin.txt"
[ "$status" -eq 1 ] || fail "theme C with the built-in pack exited $status"
grep -q "located nothing" "$dir/builtin.txt" || fail "the report does not say that nothing was located"

# The pack maker's loop: play 4 more games from the truth (a run of 4 shows each of the break
# page's buttons), cut a pack from every frame so far, and stop once the cut reports that the
# frames cover every template region and every character the fonts are asked to read; at most
# 32 games. A game shows only three lane targets, so the target font takes the most games.
games=0
while :; do
    games=$((games + 4))
    "$corvane" simulate --theme C --player truth --games 4 --seed $((30 + games / 4)) \
        --frames "$dir/frames/$games" > /dev/null || fail "the truth player's games $games"
    rm -rf "$dir/pack"
    status=0
    "$corvane" pack cut --require-complete --out "$dir/pack" "$dir"/frames/*/*.png > "$dir/cut.txt" ||
        status=$?
    ! grep -q "^conflict" "$dir/cut.txt" || { cat "$dir/cut.txt"; fail "conflicts in the cut"; }
    echo "after $games games: $(tail -n 1 "$dir/cut.txt")"
    [ "$games" -gt 4 ] || first=$(tail -n 1 "$dir/cut.txt")
    [ "$status" -eq 0 ] && break
    [ "$games" -lt 32 ] || { cat "$dir/cut.txt"; fail "no full coverage after $games games"; }
done
cat "$dir/cut.txt"
[ "$(tail -n 1 "$dir/cut.txt")" = "coverage: complete" ] || fail "the cut did not report full coverage"
# Three targets a game: the first 4 games leave the target font short, and the cut says so.
case $first in "coverage: missing"*"font 2012"*) ;; *) fail "the first cut reported: $first" ;; esac
[ -f "$dir/pack/fonts/2012.txt" ] || fail "no font 2012 in the pack"

# With the pack, theme C plays and every read equals the truth.
"$corvane" simulate --theme C --games "$pack_games" --seed 101 --resources "$dir/pack" > "$dir/pack.txt" ||
    { cat "$dir/pack.txt"; fail "theme C with its pack"; }
cat "$dir/pack.txt"
board=$(grep -l '"kind":"Board"' "$dir"/frames/*/*.json | head -n 1)
"$corvane" pack check "$dir/pack" "${board%.json}.png" | tee "$dir/check.txt"
grep -q "located: Board" "$dir/check.txt" || fail "pack check did not locate the board"

# A pack without the break page's first button: the run stops at the first break and says
# what it recognised last and where to look, rather than waiting out the limit of a game.
cp -r "$dir/pack" "$dir/nobutton"
rm "$dir/nobutton/templates/987.png"
status=0
"$corvane" simulate --theme C --games 2 --seed 101 --resources "$dir/nobutton" > "$dir/nobutton.txt" || status=$?
cat "$dir/nobutton.txt"
[ "$status" -eq 1 ] || fail "a pack without the break button exited $status"
grep -q "^STALLED: nothing recognised for .* last recognised as Menu" "$dir/nobutton.txt" ||
    fail "the report does not say what was recognised last"
grep -q "the game shows the break page.*corvane pack check" "$dir/nobutton.txt" || fail "no hint to check the pack"

# A damaged font file: its name and line, and the built-in pack in use.
mkdir -p "$dir/bad/fonts"
printf 'font 2010\nthreshold 75\nglyph 5\n.#.\n#..\n' > "$dir/bad/fonts/2010.txt"
"$corvane" read --resources "$dir/bad" "${board%.json}.png" > /dev/null 2> "$dir/bad.txt"
cat "$dir/bad.txt"
grep -q "bad/fonts/2010.txt:5: a row must start and end with paper" "$dir/bad.txt" || fail "no file and line"
grep -q "built-in pack" "$dir/bad.txt" || fail "not said that the built-in pack is used"
echo "pack for theme C: ok"
