#!/bin/sh
# Runs a program and passes when it exits with the given code and its output holds the given text:
# a crash or a plain failure must not pass for the expected one.
# Usage: ExpectExit.sh CODE TEXT PROGRAM [ARGS...]
expected_code=$1
expected_text=$2
shift 2
output=$("$@" 2>&1)
code=$?
if [ "$code" -ne "$expected_code" ]; then
    echo "expected exit code $expected_code, got $code; output:"
    echo "$output"
    exit 1
fi
case "$output" in
*"$expected_text"*) exit 0 ;;
esac
echo "the output does not hold: $expected_text"
echo "$output"
exit 1
