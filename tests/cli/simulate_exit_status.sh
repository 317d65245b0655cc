#!/bin/sh
# `corvane simulate` ends with status 1 when a read differs from the game's truth: one of the
# program's templates is planted with another's picture through --resources.
# Usage: simulate_exit_status.sh CORVANE TEMPLATES_FOLDER
set -u
corvane=$1
templates=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$templates/182.png" "$dir/181.png"
"$corvane" simulate --games 2 --seed 3 --resources "$dir" --json >"$dir/report.json"
status=$?
grep -q '"reads_differing":0,' "$dir/report.json" && { echo "no read differed"; exit 1; }
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
# The same run with the program's own templates passes.
"$corvane" simulate --games 2 --seed 3 --resources "$templates" --json >"$dir/report.json" ||
    { echo "exit status $? with the real templates"; exit 1; }
echo "ok"
