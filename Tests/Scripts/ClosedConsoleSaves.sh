#!/usr/bin/env bash
# A console that is gone never ends the game: with its output into a pipe whose reader has left
# (SIGPIPE on every write unless ignored), and with its output closed altogether, a headless run
# plays all its frames, saves and exits 0.
#
# Usage: ClosedConsoleSaves.sh GROVE WORK_DIR
set -u
grove=$1
work=$2

rm -rf "$work"
mkdir -p "$work"
verbose=()
if "$grove" --help | grep -q -- '--verbose'; then
    verbose=(--verbose)
fi
run() {
    "$grove" --headless --frames 60 --seed 5 --local-time 2026-12-23T10:00:00 --data-dir "$work/$1" "${verbose[@]}"
}
check() {
    local code=$1 name=$2
    [ "$code" -eq 0 ] || { echo "FAIL: $name: exit code $code, expected 0"; exit 1; }
    grep -aq '"TotalGold"' "$work/$name/prefs.sqlite3" || { echo "FAIL: $name: no saved record"; exit 1; }
}

# A pipe whose only reader is closed before the game starts: every write fails with EPIPE.
mkfifo "$work/pipe"
exec {reader}<>"$work/pipe"
exec {writer}>"$work/pipe"
exec {reader}<&-
run broken-pipe >&"$writer" 2>&"$writer"
check $? broken-pipe
exec {writer}>&-

run closed >&- 2>&-
check $? closed
rm -rf "$work"
echo "saved both times"
