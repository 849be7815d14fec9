#!/usr/bin/env bash
# Times tallix-cli (on all processors and with --jobs 1) against the raw-read floor (bench/rawread.cpp), cloc and sloccount on one
# tree, with a warm cache, in one hyperfine run; then the peak memory of tallix-cli and of the
# raw read.
#
#   bench/compare.sh [--runs N] [--jobs N] [--no-slow] [TREE]
#
# Without TREE a tree of 100,000 small files is generated (bench/make-tree.py) under
# ${TMPDIR:-/tmp} and kept for the next time. For a kernel-sized tree:
#   apt-get install linux-source
#   mkdir -p ~/bench && tar -C ~/bench -xf /usr/src/linux-source-*.tar.xz
#   bench/compare.sh ~/bench/linux-source-*
# tallix-cli runs with --pattern '*' so that it reads every file the raw read reads.
# --no-slow leaves out cloc and sloccount (minutes on a kernel tree). Needs hyperfine, cloc,
# sloccount and /usr/bin/time; builds tallix-cli and rawread in Release (build-release) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
jobs=
slow=1
tree=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-slow) slow=; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    *) tree=$1; shift ;;
  esac
done

for tool in hyperfine cloc sloccount /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (apt-get install ${tool##*/})" >&2; exit 2; }
done

. "$root/bench/common.sh"
build_release tallix-cli rawread
cli="$build/cli/tallix-cli"
rawread="$build/bench/rawread"
use_tree compare.sh

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$scratch/log.txt"
jobs_arg=${jobs:+--jobs $jobs}
tallix="$cli --pattern '*' --log $log $jobs_arg '$tree'"
tallix_single="$cli --pattern '*' --log $log --jobs 1 '$tree'"

echo "Tree: $tree"
echo "Processors: $(nproc)"
echo "Raw read:   $("$rawread" "$tree")"
eval "$tallix" | tail -6 | head -2 | tr -d '\r' | sed 's/^/tallix-cli: /'

# The single worker runs beside the parallel one, so both are measured under the same load.
commands=("$rawread '$tree'" "$tallix_single" "$tallix")
names=("raw read" "tallix-cli --jobs 1" "tallix-cli${jobs:+ --jobs $jobs}")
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
for i in 0 1 2; do
  rss=$( { /usr/bin/time -v sh -c "${commands[$i]} > /dev/null"; } 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): //p')
  echo "  ${names[$i]}: $rss KB"
done
