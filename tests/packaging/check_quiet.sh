#!/bin/sh
# Runs a validator and passes only when it succeeds and reports nothing: a hint or a note fails
# as an error does. With --allow REGEX, lines matching REGEX (a success line) are no report.
# Exits 77, which CTest counts as skipped, when the validator is not installed.
allow='^$'
if [ "$1" = --allow ]; then
    allow=$2
    shift 2
fi
if ! command -v "$1" >/dev/null 2>&1; then
    echo "$1 is not installed (scripts/setup installs it): skipped"
    exit 77
fi
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 0 ]; then
    echo "FAIL: $1 exited with $status"
    exit 1
fi
if printf '%s\n' "$out" | grep -Evq -- "$allow"; then
    echo "FAIL: $1 reported the lines above"
    exit 1
fi
