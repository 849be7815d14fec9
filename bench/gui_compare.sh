#!/usr/bin/env bash
# The window's whole run (bench/gui_run, offscreen) against tallix-cli on the same tree and
# pattern, taken in turns in one run so that both meet the same load: the median wall time of
# each and their ratio, the window's longest pause of its event loop and its peak memory, the
# number of processors and the load average before and after.
#
#   bench/gui_compare.sh [--runs N] [TREE [PATTERN]]
#
# Without TREE a tree of 100,000 small files is generated (bench/make-tree.py) under
# ${TMPDIR:-/tmp} and kept for the next time, as bench/compare.sh does. PATTERN defaults to the
# window's first preset, "*.c;*.cpp;*.cxx;*.h;*.rc". Builds both programs in Release
# (build-release) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
tree=
pattern='*.c;*.cpp;*.cxx;*.h;*.rc'
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "gui_compare.sh: unknown option $1" >&2; exit 2 ;;
    *) if [ -z "$tree" ]; then tree=$1; else pattern=$1; fi; shift ;;
  esac
done

. "$root/bench/common.sh"
build_release tallix-cli gui_run
cli="$build/cli/tallix-cli"
gui="$build/bench/gui_run"
use_tree gui_compare.sh

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "Tree:       $tree"
echo "Pattern:    $pattern"
echo "Processors: $(nproc)"
echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# One warm-up of each, so that both read from the page cache.
"$cli" --pattern "$pattern" --log "$scratch/log.txt" "$tree" >/dev/null
"$gui" "$tree" "$pattern" >/dev/null 2>&1

: >"$scratch/cli.ms"
: >"$scratch/gui.ms"
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$cli" --pattern "$pattern" --log "$scratch/log.txt" "$tree" >/dev/null
  echo $((($(date +%s%N) - start) / 1000000)) >>"$scratch/cli.ms"
  "$gui" "$tree" "$pattern" 2>/dev/null >"$scratch/gui.out"
  sed -n 's/^wall time: *\([0-9]*\) ms$/\1/p' "$scratch/gui.out" >>"$scratch/gui.ms"
  sed -n 's/^longest gap: *\([0-9]*\) ms.*/\1/p' "$scratch/gui.out" >>"$scratch/gap.ms"
  sed -n 's/^peak memory: *\([0-9]*\) KB$/\1/p' "$scratch/gui.out" >>"$scratch/peak.kb"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { sort -n "$1" | tail -1; }
cli_ms=$(median "$scratch/cli.ms")
gui_ms=$(median "$scratch/gui.ms")
echo "Load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Rows:        $(sed -n 's/^rows: *//p' "$scratch/gui.out")"
echo "tallix-cli:  median ${cli_ms} ms of $runs runs ($(sort -n "$scratch/cli.ms" | tr '\n' ' '))"
echo "window:      median ${gui_ms} ms of $runs runs ($(sort -n "$scratch/gui.ms" | tr '\n' ' '))"
awk -v g="$gui_ms" -v c="$cli_ms" 'BEGIN { printf "ratio:       %.2f (window / tallix-cli)\n", g / c }'
echo "longest gap: $(largest "$scratch/gap.ms") ms without an event-loop turn (worst run)"
echo "peak memory: $(largest "$scratch/peak.kb") KB (worst run)"
