#!/bin/sh
# A resource pack made with the program's own commands for a site it has never seen (practice
# theme D: other art, other colours, other digit typefaces): the built-in pack locates nothing
# there; games played from the game's truth until the cut reports full coverage give a pack
# whose fonts say the site's inks, tolerance and joined pair, learned from the frames; with it
# every frame reads as the truth says; the same fonts without those lines read nothing right.
# The proof in full plays 50 games with the pack; the test plays 4.
#   pack_theme_d.sh CORVANE [GAMES_WITH_PACK]
set -eu
corvane=$1
pack_games=${2:-4}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The built-in pack: nothing located, exit status 1, and the report says so.
status=0
"$corvane" simulate --theme D --games 1 --seed 2 > "$dir/builtin.txt" || status=$?
cat "$dir/builtin.txt"
[ "$status" -eq 1 ] || fail "theme D with the built-in pack exited $status"
grep -q "located nothing" "$dir/builtin.txt" || fail "the report does not say that nothing was located"

# Play 4 games more from the truth, cut a pack from every frame so far, until the cut reports
# full coverage; at most 32 games.
games=0
while :; do
    games=$((games + 4))
    "$corvane" simulate --theme D --player truth --games 4 --seed $((30 + games / 4)) \
        --frames "$dir/frames/$games" > /dev/null || fail "the truth player's games $games"
    rm -rf "$dir/pack"
    status=0
    "$corvane" pack cut --require-complete --out "$dir/pack" "$dir"/frames/*/*.png > "$dir/cut.txt" ||
        status=$?
    ! grep -q "^conflict" "$dir/cut.txt" || { cat "$dir/cut.txt"; fail "conflicts in the cut"; }
    echo "after $games games: $(tail -n 1 "$dir/cut.txt")"
    [ "$status" -eq 0 ] && break
    [ "$games" -lt 32 ] || { cat "$dir/cut.txt"; fail "no full coverage after $games games"; }
done
cat "$dir/cut.txt"

# The fonts say how the site draws its numbers, as the frames showed it: crimson card values
# that join 0 and 0, seven-segment totals in amber, mint and coral, indigo targets.
for f in 2010 2011 2012; do head -n 9 "$dir/pack/fonts/$f.txt"; done
grep -qx "ink #961428" "$dir/pack/fonts/2010.txt" || fail "card values: not the site's ink"
grep -qx "joined J 00" "$dir/pack/fonts/2010.txt" || fail "card values: not the site's joined pair"
grep -qx "ink #FFBE3C" "$dir/pack/fonts/2011.txt" || fail "totals: not the site's ink"
[ "$(grep -c "^other-ink #\(5AE6AA\|FF6E64\)$" "$dir/pack/fonts/2011.txt")" -eq 2 ] ||
    fail "totals: not the site's colours on and past the target"
grep -qx "joined none" "$dir/pack/fonts/2011.txt" || fail "totals: a joined pair the site does not draw"
grep -qx "ink #2E286E" "$dir/pack/fonts/2012.txt" || fail "targets: not the site's ink"

# With the pack, theme D plays and every read equals the truth.
"$corvane" simulate --theme D --games "$pack_games" --seed 101 --resources "$dir/pack" > "$dir/pack.txt" ||
    { cat "$dir/pack.txt"; fail "theme D with its pack"; }
cat "$dir/pack.txt"
grep -q "reads .* 0 differed" "$dir/pack.txt" || fail "reads differed"

# The same fonts without the lines that say how the numbers are drawn: the reader looks for
# its own inks, reads no number right, and the run says so.
cp -r "$dir/pack" "$dir/unstyled"
for f in "$dir"/unstyled/fonts/*.txt; do
    grep -v "^\(ink\|other-ink\|tolerance\|joined\) " "$f" > "$f.new"
    mv "$f.new" "$f"
done
status=0
"$corvane" simulate --theme D --games 1 --seed 101 --resources "$dir/unstyled" > "$dir/unstyled.txt" || status=$?
grep "^reads" "$dir/unstyled.txt"
[ "$status" -eq 1 ] || fail "fonts without their style lines exited $status"
grep -q "lanes.* != " "$dir/unstyled.txt" || fail "no lane read differed without the style lines"
echo "pack for theme D: ok"
