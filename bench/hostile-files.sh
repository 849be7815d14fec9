#!/usr/bin/env bash
# Peak memory and time of tallix-cli on the files that used to cost their whole length in
# memory: one line of 3 GB (and a comment line after it), and three files of 2 GiB of NUL bytes,
# the three counted with --jobs 1 and with --jobs 8. The files are made in a folder under
# ${TMPDIR:-/tmp} (9.4 GB of disk) and removed at the end.
#
#   bench/hostile-files.sh
#
# Needs /usr/bin/time; builds tallix-cli in Release (build-release) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "hostile-files.sh: takes no arguments" >&2; exit 2 ;;
esac
command -v /usr/bin/time >/dev/null || { echo "hostile-files.sh: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

. "$root/bench/common.sh"
build_release tallix-cli
cli="$build/cli/tallix-cli"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tallix-hostile.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/line" "$scratch/nul"
{ head -c 3000000000 /dev/zero | tr '\0' 'x'; printf '\r\n// end\n'; } > "$scratch/line/one.c"
for i in 1 2 3; do head -c 2147483648 /dev/zero > "$scratch/nul/zero$i.c"; done

echo "Processors: $(nproc)"
measure() {
  local name=$1 jobs=$2 folder=$3
  /usr/bin/time -f "$name, --jobs $jobs: %e s, peak memory %M KB, exit status %x" \
    "$cli" --log "$scratch/log.txt" --jobs "$jobs" "$folder" 2>&1 >"$scratch/report.txt" | tail -1
  grep -E '^(Total Lines|Code Lines|Comment Lines)' "$scratch/report.txt" | tr -d '\r' | sed 's/^/    /'
}
measure "one line of 3 GB" 1 "$scratch/line"
measure "three files of 2 GiB of NUL bytes" 1 "$scratch/nul"
measure "three files of 2 GiB of NUL bytes" 8 "$scratch/nul"
