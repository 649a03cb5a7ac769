#!/usr/bin/env bash
# scripts/plots draws runs side by side into OUT or into each run's folder, pays time away as the
# game does (production when leaving times the time away, at most a week), and names the folder or
# file it cannot use without writing a picture. Skipped (77) without Debian's python3-matplotlib.
#
# Usage: PlotsDrawRuns.sh SOURCE_ROOT WORK_DIR
set -u
root=$1
work=$2
plots=$root/scripts/plots
fixtures=$root/Tests/Data/Plots
failures=0

if ! /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then
    echo "SKIP: /usr/bin/python3 has no matplotlib (scripts/setup plots installs python3-matplotlib)"
    exit 77
fi

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_pictures() {
    local folder=$1 picture
    for picture in gold levels offline-cap; do
        [ "$(head -c 8 "$folder/$picture.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            fail "$folder/$picture.png is no PNG"
    done
}

# expect_offline FOLDER RUN DAYS PAID UNCAPPED: one line of offline-cap.csv.
expect_offline() {
    local line
    line=$(grep -F "$2,$3," "$1/offline-cap.csv")
    [ "$line" = "$2,$3,$(echo "$line" | cut -d, -f3),$4,$5" ] ||
        fail "offline gold of $2 after $3 days: '$line', expected paid $4, uncapped $5"
}

rm -rf "$work"
mkdir -p "$work"

# Two runs into OUT: the cap binds from the eighth day on.
"$plots" --out "$work/out" "$fixtures/casual" "$fixtures/greedy" >"$work/out.log" 2>&1 ||
    fail "two runs: $(cat "$work/out.log")"
expect_pictures "$work/out"
expect_offline "$work/out" "casual nonstop (seed 7)" 1 345600.0 345600.0
expect_offline "$work/out" "casual nonstop (seed 7)" 7 2419200.0 2419200.0
expect_offline "$work/out" "casual nonstop (seed 7)" 8 2419200.0 2764800.0
expect_offline "$work/out" "greedy 3 × 10 min a day (seed 7)" 14 60480000.0 120960000.0

# Without OUT every run's folder gets the pictures; two runs of one bot and seed keep apart.
cp -r "$fixtures/casual" "$work/before"
cp -r "$fixtures/casual" "$work/after"
"$plots" "$work/before" "$work/after" >"$work/each.log" 2>&1 || fail "each folder: $(cat "$work/each.log")"
expect_pictures "$work/before"
expect_pictures "$work/after"
[ "$(cut -d, -f1 "$work/after/offline-cap.csv" | sort -u | wc -l)" = 3 ] ||
    fail "runs of one bot and seed share a label: $(cut -d, -f1 "$work/after/offline-cap.csv" | sort -u)"

# Broken runs, each beside a good one: exit 1, the reason, and no picture.
broken=$work/broken
mkdir -p "$broken"
cp -r "$fixtures/casual" "$broken/empty"
head -1 "$fixtures/casual/timeline.csv" >"$broken/empty/timeline.csv"
cp -r "$fixtures/casual" "$broken/word"
sed -i '3s/^60,30,/60,lots,/' "$broken/word/timeline.csv"
cp -r "$fixtures/casual" "$broken/infinite"
sed -i "4s/,230$/,inf/" "$broken/infinite/levels.csv"
cp -r "$fixtures/casual" "$broken/json"
echo '{"bot": ' >"$broken/json/summary.json"
cp -r "$fixtures/casual" "$broken/no-summary"
rm "$broken/no-summary/summary.json"
while IFS='|' read -r folder message; do
    rm -rf "$work/refused"
    output=$("$plots" --out "$work/refused" "$fixtures/greedy" "$folder" 2>&1)
    status=$?
    [ "$status" = 1 ] || fail "$folder: exit $status, expected 1: $output"
    [ "$output" = "plots: $message" ] || fail "$folder: said '$output', expected 'plots: $message'"
    [ ! -e "$work/refused" ] || fail "$folder: made $work/refused"
done <<LIST
$fixtures/nowhere|$fixtures/nowhere: no such folder
$fixtures/no-levels|$fixtures/no-levels/levels.csv: no such file
$fixtures/bad-header|$fixtures/bad-header/timeline.csv: the header lacks gold_per_s
$broken/empty|$broken/empty/timeline.csv: no rows under the header
$broken/word|$broken/word/timeline.csv:3: not a number in gold
$broken/infinite|$broken/infinite/levels.csv:4: not a number in first_reached_s
$broken/json|$broken/json/summary.json: not JSON (Expecting value: line 2 column 1 (char 9))
$broken/no-summary|$broken/no-summary/summary.json: no such file
LIST

[ "$failures" = 0 ] && echo "plots: every check passed"
[ "$failures" = 0 ]
