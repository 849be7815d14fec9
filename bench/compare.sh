#!/usr/bin/env bash
# Times tallix-cli (on all processors and with --jobs 1) against the floors, the raw read
# (bench/rawread.cpp, one thread) and the parallel read (bench/parallelread.cpp, as many threads
# as tallix-cli counts on), the latter both in the process's one file table and with a table of
# its own on every thread (--own-table, Linux), and against cloc and sloccount, on each tree, with
# a warm cache, in one hyperfine run per tree; then the peak memory of tallix-cli and of the floors.
#
#   bench/compare.sh [--runs N] [--jobs N] [--no-slow] [--before CLI] [--files N] [TREE...]
#
# Without TREE a tree of N small files (--files, 100,000 by default) is generated
# (bench/make-tree.py) under ${TMPDIR:-/tmp} and kept for the next time; a million files show
# what a file costs beside the walk (--files 1000000). For a kernel-sized tree:
#   apt-get install linux-source
#   mkdir -p ~/bench && tar -C ~/bench -xf /usr/src/linux-source-*.tar.xz
#   bench/compare.sh ~/bench/linux-source-*
# tallix-cli runs with --pattern '*' so that it reads every file the raw read reads, and with
# --format txt so that it writes the whole text report, as a build from before the table by type
# does by default.
# --no-slow leaves out cloc and sloccount (minutes on a kernel tree). --before CLI times another
# tallix-cli too (a build of an earlier version, say), the same two ways, in the same run. Needs
# hyperfine, cloc, sloccount and /usr/bin/time; builds tallix-cli, rawread and parallelread in
# Release (build-release) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
jobs=
slow=1
before=
files=100000
trees=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-slow) slow=; shift ;;
    --before) before=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    *) trees+=("$1"); shift ;;
  esac
done

for tool in hyperfine /usr/bin/time ${slow:+cloc sloccount}; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (apt-get install ${tool##*/})" >&2; exit 2; }
done

. "$root/bench/common.sh"
build_release tallix-cli rawread parallelread
cli="$build/cli/tallix-cli"
rawread="$build/bench/rawread"
parallelread="$build/bench/parallelread"
[ ${#trees[@]} -gt 0 ] || trees=("")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

compare_tree() {
  tree=$1
  use_tree compare.sh "$files"
  log="$scratch/log.txt"
  jobs_arg=${jobs:+--jobs $jobs}
  # --no-history: a timed run adds nothing to the history of runs, nor its time to the figures.
  tallix="$cli --pattern '*' --log $log $jobs_arg --format txt --no-history '$tree'"
  tallix_single="$cli --pattern '*' --log $log --jobs 1 --format txt --no-history '$tree'"

  echo "Tree: $tree"
  echo "Processors: $(nproc)"
  echo "Raw read:   $("$rawread" "$tree")"
  echo "Parallel read: $("$parallelread" $jobs_arg "$tree" 2>/dev/null)"
  echo "Parallel read, own tables: $("$parallelread" $jobs_arg --own-table "$tree" 2>/dev/null)"
  eval "$tallix" | tail -6 | head -2 | tr -d '\r' | sed 's/^/tallix-cli: /'

  # The single worker runs beside the parallel one, so both are measured under the same load.
  commands=("$rawread '$tree'" "$parallelread $jobs_arg '$tree'"
            "$parallelread $jobs_arg --own-table '$tree'" "$tallix_single" "$tallix")
  names=("raw read" "parallel read${jobs:+ --jobs $jobs}" "parallel read, own tables${jobs:+ --jobs $jobs}"
         "tallix-cli --jobs 1" "tallix-cli${jobs:+ --jobs $jobs}")
  if [ -n "$before" ]; then
    # The same arguments: a build from before the history takes no --no-history, and is given
    # none where its help does not tell of it.
    before_args="--format txt"
    "$before" --help 2>&1 | grep -q -- --no-history && before_args+=" --no-history"
    commands+=("$before --pattern '*' --log $log --jobs 1 $before_args '$tree'"
               "$before --pattern '*' --log $log $jobs_arg $before_args '$tree'")
    names+=("before: tallix-cli --jobs 1" "before: tallix-cli${jobs:+ --jobs $jobs}")
  fi
  measured=${#commands[@]}
  if [ -n "$slow" ]; then
    mkdir -p "$scratch/sloc"
    commands+=("cloc --quiet '$tree'" "sloccount --datadir $scratch/sloc '$tree'")
    names+=("cloc" "sloccount")
  fi
  args=()
  for i in "${!commands[@]}"; do
    args+=(--command-name "${names[$i]}" "${commands[$i]} > /dev/null")
  done
  hyperfine --warmup 1 --runs "$runs" --export-markdown "$scratch/times.md" "${args[@]}"
  cat "$scratch/times.md"

  echo
  echo "Peak memory (Maximum resident set size):"
  for ((i = 0; i < measured; i++)); do
    rss=$( { /usr/bin/time -v sh -c "${commands[$i]} > /dev/null"; } 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): //p')
    echo "  ${names[$i]}: $rss KB"
  done
}

for tree in "${trees[@]}"; do
  compare_tree "$tree"
done
