#!/bin/bash
# Tab completion of tallix-cli as bash offers it, on the words of a command line typed here.
#   check_completion.sh TALLIX_CLI COMPLETION_FILE
# Exits 77 (skipped) when bash-completion is not installed.
cli=$1
completion=$2
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "bash-completion is not installed (scripts/setup installs it): skipped"
    exit 77
fi
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$completion"
PATH="$(cd "$(dirname "$cli")" && pwd):$PATH"

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir src docs
touch report.csv notes.txt

# What Tab offers after LINE (words split at blanks; a final blank starts a new word), sorted,
# one a line.
offered() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _tallix_cli tallix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | sed '/^$/d'
}

failed=0
expect() {
    local line=$1 want=$2 got
    got=$(offered "$line")
    if [[ $got != "$want" ]]; then
        printf 'FAIL: "%s" offers:\n%s\nexpected:\n%s\n\n' "$line" "$got" "$want"
        failed=1
    fi
}

# Every long option of --help, and nothing else, once the word begins with a dash (as
# bash-completion does, the long name stands for an option that also has a short one).
options=$(tallix-cli --help | grep -oE -- '^  (-[[:alnum:]], )?--[[:alnum:]-]+' |
    grep -oE -- '--[[:alnum:]-]+' | sort)
if [[ -z $options ]]; then
    echo "FAIL: tallix-cli --help lists no options"
    exit 1
fi
expect 'tallix-cli -' "$options"
expect 'tallix-cli --p' '--pattern'
expect 'tallix-cli --no-s' '--no-subfolders'

expect 'tallix-cli --method ' $'0\n1\n2'
expect 'tallix-cli --method 1' '1'
expect 'tallix-cli --save ' $'docs\nnotes.txt\nreport.csv\nsrc'
expect 'tallix-cli --save rep' 'report.csv'
expect 'tallix-cli --log ' $'docs\nnotes.txt\nreport.csv\nsrc'
expect 'tallix-cli -o rep' 'report.csv'
expect 'tallix-cli --format ' $'csv\njson\ntxt'
expect 'tallix-cli --format=j' 'json'
expect 'tallix-cli --sort c' $'code\ncomment'
expect 'tallix-cli --f' $'--files\n--follow-links\n--forget\n--forget-run\n--format'
expect 'tallix-cli --history ' $'docs\nsrc'
expect 'tallix-cli --history-file rep' 'report.csv'

# The folder to count: folders only, also after other options and after "--".
expect 'tallix-cli ' $'docs\nsrc'
expect 'tallix-cli --method 0 --save r.csv s' 'src'
expect 'tallix-cli -- ' $'docs\nsrc'
expect 'tallix-cli --by-folder ' $'1\n2\n3\ndocs\nsrc'
expect 'tallix-cli --by-folder 2 ' $'docs\nsrc'

# Values that cannot be guessed get no offer at all, not file names.
expect 'tallix-cli --pattern ' ''
expect 'tallix-cli --jobs ' ''
expect 'tallix-cli -j ' ''

exit $failed
