#!/usr/bin/env bash
# What grove writes for the player or QA never hurts the save: a dump or a screenshot that names
# one of the data folder's own files is refused before anything runs (the store stays as it was);
# one that cannot be written (the disk takes no more) says why and leaves the file it would have
# replaced; a --script that is no regular file or is too large is refused at once; the data folder,
# the log and the lock are the player's alone, and a link in the lock's place is refused.
#
# Usage: OutputsCannotHurt.sh GROVE WORK_DIR
set -u
grove=$1
work=$2
failures=0
run=(--headless --frames 30 --seed 7 --local-time 2026-12-23T10:00:00)

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mode_of() { stat -c %a "$1"; }

# expect NAME CODE MESSAGE COMMAND...: the command ends with CODE (within 60 s: a FIFO must not
# hold it) and prints MESSAGE (a fixed string).
expect() {
    local name=$1 code=$2 message=$3
    shift 3
    local output status
    output=$(timeout 60 "$@" 2>&1)
    status=$?
    [ "$status" = "$code" ] || fail "$name: exit $status, expected $code: $output"
    case $output in
    *"$message"*) ;;
    *) fail "$name: expected \"$message\" in: $output" ;;
    esac
}

# A small disk that a killed run left mounted goes first.
umount "$work/small-disk" 2>/dev/null
rm -rf "$work"
mkdir -p "$work/out" "$work/xdg/grove"
data=$work/data
env HOME="$work" XDG_DATA_HOME="$work/xdg" "$grove" "${run[@]}" --data-dir "$data" || fail "the first run failed"
echo "the player's own save" >"$work/xdg/grove/prefs.sqlite3"

# ---- private by default ----
[ "$(mode_of "$data")" = 700 ] || fail "the data folder is $(mode_of "$data"), not 700"
for file in grove.log grove.lock; do
    [ "$(mode_of "$data/$file")" = 600 ] || fail "$file is $(mode_of "$data/$file"), not 600"
done
mkdir -m 755 "$work/shared"
"$grove" "${run[@]}" --data-dir "$work/shared" || fail "the run in an existing folder failed"
[ "$(mode_of "$work/shared")" = 755 ] || fail "an existing data folder was changed to $(mode_of "$work/shared")"
[ "$(mode_of "$work/shared/grove.log")" = 600 ] || fail "the log in an existing folder is not 600"

mkdir "$work/linked"
ln -s "$work/elsewhere.lock" "$work/linked/grove.lock"
expect "a link as the lock" 1 "grove.lock is a symbolic link" "$grove" "${run[@]}" --data-dir "$work/linked"
[ -e "$work/elsewhere.lock" ] && fail "the lock's link was followed"

# ---- refused outputs: a table of name, exit code, message, arguments ----
store_before=$(sha256sum "$data/prefs.sqlite3" "$data/grove.log" "$data/grove.lock" "$work/xdg/grove/prefs.sqlite3")
ln -s "$data" "$work/data-link"
ln -s "$data/prefs.sqlite3" "$work/out/store.png"
printf 'at 2 dump %s\nat 5 quit\n' "$data/prefs.sqlite3" >"$work/dump-over-store.script"
own="is one of the data folder's own files"
while IFS='|' read -r name code message arguments; do
    [ -n "$name" ] || continue
    eval "args=($arguments)"
    expect "$name" "$code" "$message" env HOME="$work" XDG_DATA_HOME="$work/xdg" "$grove" "${args[@]}"
done <<TABLE
dump over the store|105|--dump-state: $data/prefs.sqlite3 $own|"\${run[@]}" --data-dir "$data" --dump-state "$data/prefs.sqlite3"
dump over the write-ahead log|105|$own|"\${run[@]}" --data-dir "$data" --dump-state "$data/prefs.sqlite3-wal"
dump over the log by ..|105|$own|"\${run[@]}" --data-dir "$data" --dump-state "$work/out/../data/grove.log"
dump over a rotation in capitals|105|$own|"\${run[@]}" --data-dir "$data" --dump-state "$data/GROVE.1.LOG"
dump over the lock by a linked folder|105|$own|"\${run[@]}" --data-dir "$data" --dump-state "$work/data-link/grove.lock"
screenshot through a link to the store|105|--screenshot: $work/out/store.png, a link to $data/prefs.sqlite3,|"\${run[@]}" --data-dir "$data" --screenshot "$work/out/store.png"
dump over the player's save|105|$own|"\${run[@]}" --data-dir "$data" --dump-state "$work/xdg/grove/prefs.sqlite3"
dump over the player's save without --data-dir|105|$own|"\${run[@]}" --dump-state "$work/xdg/grove/prefs.sqlite3"
a script's dump over the store|2|grove: $work/dump-over-store.script:1: dump: $data/prefs.sqlite3 $own|--headless --data-dir "$data" --script "$work/dump-over-store.script"
TABLE
[ "$(sha256sum "$data/prefs.sqlite3" "$data/grove.log" "$data/grove.lock" "$work/xdg/grove/prefs.sqlite3")" = "$store_before" ] ||
    fail "a refused output changed the data folder"

# ---- scripts that are no regular file of at most 16 MiB ----
mkfifo "$work/fifo.script"
# Sparse: refused by its size before a byte is read.
truncate -s 17M "$work/17MiB.script"
expect "/dev/zero as the script" 2 "grove: /dev/zero: is a device, not a regular file" "$grove" --headless --script /dev/zero
expect "a FIFO as the script" 2 "grove: $work/fifo.script: is a FIFO, not a regular file" \
    "$grove" --headless --script "$work/fifo.script"
expect "a folder as the script" 2 "grove: $work: is a folder, not a regular file" "$grove" --headless --script "$work"
expect "a 17 MiB script" 2 "grove: $work/17MiB.script: is larger than 16 MiB (17825792 bytes)" \
    "$grove" --headless --script "$work/17MiB.script"

# ---- writes that fail: files may not grow past 40 KiB, which the store and the log stay under but
# a dump (about 60 KB) and the headless screenshot (about 80 KB) do not, as on a full disk ----
echo "the last good dump" >"$work/out/state.json"
printf 'at 3 dump %s\nat 9 quit\n' "$work/out/mid.json" >"$work/mid.script"
full=(bash -c 'ulimit -f 40 && trap "" XFSZ && exec "$0" "$@"' "$grove")
expect "a final dump on a full disk" 1 \
    "grove: The state dump could not be written to $work/out/state.json: cannot write: File too large" \
    "${full[@]}" "${run[@]}" --data-dir "$work/full" --dump-state "$work/out/state.json"
expect "a screenshot on a full disk" 1 \
    "grove: The screenshot could not be written to $work/out/shot.png: cannot write: File too large" \
    "${full[@]}" "${run[@]}" --data-dir "$work/full" --screenshot "$work/out/shot.png"
expect "a script's dump on a full disk" 2 \
    "grove: $work/mid.script:1: The state dump could not be written to $work/out/mid.json: cannot write: File too large at frame 3" \
    "${full[@]}" --headless --data-dir "$work/full" --script "$work/mid.script"
[ "$(cat "$work/out/state.json")" = "the last good dump" ] || fail "a failed dump changed the file it would replace"
leftovers=$(find "$work/out" -mindepth 1 ! -name state.json ! -name store.png)
[ -z "$leftovers" ] || fail "failed writes left files behind: $leftovers"
# The save was written all the same.
"$grove" "${run[@]}" --data-dir "$work/full" --dump-state "$work/out/state.json" ||
    fail "a run after the failed writes failed"
grep -q '"NumTimesPlayed": 4' "$work/out/state.json" || fail "the runs with failed outputs did not save"

# A real full disk where this machine lets the test mount one (as root): a 64 KiB tmpfs.
mkdir -p "$work/small-disk"
if mount -t tmpfs -o size=64k grove-test "$work/small-disk" 2>/dev/null; then
    trap 'umount "$work/small-disk"' EXIT
    echo "the last good dump" >"$work/small-disk/state.json"
    expect "a final dump on a full tmpfs" 1 \
        "grove: The state dump could not be written to $work/small-disk/state.json: cannot write: No space left on device" \
        "$grove" "${run[@]}" --data-dir "$work/full" --dump-state "$work/small-disk/state.json"
    [ "$(cat "$work/small-disk/state.json")" = "the last good dump" ] || fail "a dump on a full disk changed the old one"
    [ "$(ls -A "$work/small-disk")" = state.json ] || fail "a dump on a full disk left files: $(ls -A "$work/small-disk")"
else
    echo "no tmpfs could be mounted: the full disk is the file size limit's alone"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS"
