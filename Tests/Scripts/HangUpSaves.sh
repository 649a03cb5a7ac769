#!/usr/bin/env bash
# Closing the terminal of a running game (SIGHUP) quits it as the game quits: it saves and exits 0.
# The run is headless without --data-dir, so it also shows that such a run saves into a fresh
# folder of its own, says which, and never touches the player's save.
#
# With "vanished", the data folder is removed before the hang-up: the quit cannot save, says so
# and why, and exits 1.
#
# Usage: HangUpSaves.sh GROVE WORK_DIR [vanished]
set -u
grove=$1
work=$2
mode=${3:-saves}

fail() {
    echo "FAIL: $*"
    [ -f "$work/output.txt" ] && cat "$work/output.txt"
    exit 1
}

rm -rf "$work"
mkdir -p "$work/home" "$work/xdg"
mkfifo "$work/console"
# The hang-up is read from the log on the console; a lost save must be said there without it.
verbose=(--verbose)
[ "$mode" = vanished ] && verbose=()

# Far more frames than the test needs: the game is still running when the signal comes.
HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$grove" --headless --frames 100000000 --seed 5 \
    --local-time 2026-12-23T10:00:00 "${verbose[@]}" >"$work/console" 2>&1 &
pid=$!
exec {console}<"$work/console"

# The line that names the fresh folder comes once the signal handlers are in place and the store
# is open in it.
folder=""
while IFS= read -r line <&"$console"; do
    echo "$line" >>"$work/output.txt"
    case $line in
    *"fresh folder "*)
        folder=${line#*fresh folder }
        folder=${folder%%, not the player*}
        break
        ;;
    esac
done
[ -n "$folder" ] || fail "no line named the fresh data folder"

[ "$mode" = vanished ] && rm -rf "$folder"
kill -HUP "$pid"
cat <&"$console" >>"$work/output.txt"
wait "$pid"
code=$?
trap 'rm -rf "$folder"' EXIT

if [ "$mode" = vanished ]; then
    [ "$code" -eq 1 ] || fail "exit code $code after losing the save, expected 1"
    # The reason itself, since the log that would say it went with the folder.
    grep -qxF "grove: The progress of this session was NOT saved to $folder/prefs.sqlite3: its folder $folder is gone" \
        "$work/output.txt" || fail "the console did not say that the progress was not saved, and why"
    echo "lost, said so"
    exit 0
fi

[ "$code" -eq 0 ] || fail "exit code $code after SIGHUP, expected 0"
grep -q "Quitting on Hangup" "$work/output.txt" || fail "the quit was not on the hang-up"
grep -q "NOT saved" "$work/output.txt" && fail "the session was not saved"
[ -f "$folder/prefs.sqlite3" ] || fail "no store in $folder"
grep -aq '"TotalGold"' "$folder/prefs.sqlite3" || fail "no saved record in $folder/prefs.sqlite3"
[ -z "$(find "$work/xdg" "$work/home" -mindepth 1)" ] || fail "the player's data folder was written"
echo "saved into $folder"
