#!/usr/bin/env bash
# The window's run leaves Ctrl+C (SIGINT) and SIGTERM to the game, not to SDL: the game quits as it
# quits itself, saves and exits 0. Drawn offscreen, silent.
#
# Usage: WindowQuitsOnSignal.sh GROVE WORK_DIR
set -u
grove=$1
work=$2

fail() {
    echo "FAIL: $*"
    [ -f "$work/output.txt" ] && cat "$work/output.txt"
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
for signal in INT TERM; do
    data="$work/$signal"
    rm -f "$work/console" "$work/output.txt"
    mkfifo "$work/console"
    # Far more frames than the test needs: the game is still running when the signal comes.
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$grove" --frames 100000000 --seed 5 \
        --local-time 2026-12-23T10:00:00 --data-dir "$data" --verbose >"$work/console" 2>&1 &
    pid=$!
    exec {console}<"$work/console"
    # The line that says the window is open comes once the quit signals are the game's.
    opened=""
    while IFS= read -r line <&"$console"; do
        echo "$line" >>"$work/output.txt"
        case $line in
        *"The window is open"*)
            opened=yes
            break
            ;;
        esac
    done
    [ -n "$opened" ] || fail "SIG$signal: no line said that the window is open"
    kill -"$signal" "$pid"
    cat <&"$console" >>"$work/output.txt"
    exec {console}<&-
    wait "$pid"
    code=$?
    [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code, expected 0"
    grep -q "Quitting on" "$work/output.txt" || fail "SIG$signal: the quit was not on the signal"
    grep -aq '"TotalGold"' "$data/prefs.sqlite3" || fail "SIG$signal: no saved record"
done
rm -rf "$work"
echo "saved on SIGINT and SIGTERM"
