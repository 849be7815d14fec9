#!/bin/sh
# The manual pages render without a single warning, and tallix-cli(1) names every option that
# tallix-cli --help lists.   check_man_pages.sh TALLIX_CLI PAGE...
# Exits 77 (skipped) when man is not installed.
cli=$1
shift
if ! command -v man >/dev/null 2>&1; then
    echo "man is not installed (scripts/setup installs man-db): skipped"
    exit 77
fi
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
for page in "$@"; do
    name=$(basename "$page")
    if ! man --warnings -E UTF-8 -l "$page" >"$work/text" 2>"$work/warnings"; then
        echo "FAIL: man could not render $name"
        failed=1
    fi
    if [ -s "$work/warnings" ]; then
        echo "FAIL: $name renders with warnings:"
        cat "$work/warnings"
        failed=1
    fi
    for section in NAME SYNOPSIS DESCRIPTION; do
        grep -q "^$section\$" "$work/text" || { echo "FAIL: $name has no $section"; failed=1; }
    done
    if [ "$name" = tallix-cli.1 ]; then
        for option in $("$cli" --help | grep -oE -- '^ +(-[[:alnum:]], )?--[[:alnum:]-]+' |
            grep -oE -- '--[[:alnum:]-]+'); do
            grep -qE -- "^ +(-[[:alnum:]], )?$option( |\$)" "$work/text" ||
                { echo "FAIL: $name does not describe $option"; failed=1; }
        done
    fi
done
exit $failed
