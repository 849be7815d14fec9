# bash completion for tallix-cli: its options as its --help lists them, the three methods after
# --method, the formats after --format, the keys after --sort, files after --save, --log and
# --history-file, a depth or the folder after --by-folder, folders after --history and
# --forget, and folders for the folder to count.
# shellcheck disable=SC2207,SC2016  # bash-completion's idioms: compgen expands its word list
_tallix_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --method)
            COMPREPLY=($(compgen -W '0 1 2' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'txt csv json' -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W 'code comment blank lines files name' -- "$cur"))
            return
            ;;
        --save | -o | --log | --history-file)
            _filedir
            return
            ;;
        --history | --forget)
            _filedir -d
            return
            ;;
        --by-folder)
            # Its depth may be left out: the folder to count may follow at once.
            _filedir -d
            COMPREPLY+=($(compgen -W '1 2 3' -- "$cur"))
            return
            ;;
    esac
    $split && return

    # An option's line in --help is indented by two spaces, the lines that continue its text by
    # more: "  -j, --jobs N", "  --files".
    local help
    help=$(LC_ALL=C "$1" --help 2>/dev/null)

    # Any other option whose --help line names a value takes text that cannot be guessed.
    if [[ $prev == --* ]] && grep -qE -- "^  (-[[:alnum:]], )?$prev [^ ]" <<<"$help"; then
        return
    fi
    if [[ $prev == -[[:alnum:]] ]] && grep -qE -- "^  $prev, --[[:alnum:]-]+ [^ ]" <<<"$help"; then
        return
    fi

    # After "--" every word is the folder, even one that begins with a dash.
    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir -d
            return
        fi
    done

    if [[ $cur == -* ]]; then
        local options
        options=$(sed -nE 's/^  (-[[:alnum:]], )?(--[[:alnum:]-]+).*/\2/p' <<<"$help")
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir -d
} &&
    complete -F _tallix_cli tallix-cli
