# What the benchmark scripts share; sourced with $root set to the top of the source tree.

# Builds the named targets in Release, in build-release.
build_release() {
  build="$root/build-release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}

# Sets tree to the generated tree of small files under ${TMPDIR:-/tmp} when it is empty (100,000
# of them, or as many as the second argument says), making the tree the first time; then checks
# that tree is a folder.
use_tree() {
  local script=$1 files=${2:-100000}
  if [ -z "$tree" ]; then
    tree="${TMPDIR:-/tmp}/tallix-bench-tree-$files"
    if [ ! -d "$tree" ]; then
      echo "Generating $tree ..."
      /usr/bin/python3 "$root/bench/make-tree.py" "$tree.partial" "$files"
      mv -T "$tree.partial" "$tree"
    fi
  fi
  [ -d "$tree" ] || { echo "$script: no folder $tree" >&2; exit 2; }
}
