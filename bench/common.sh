# What the benchmark scripts share; sourced with $root set to the top of the source tree.

# Builds the named targets in Release, in build-release.
build_release() {
  build="$root/build-release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}

# Sets tree to the generated tree of 100,000 small files under ${TMPDIR:-/tmp} when it is
# empty, making the tree the first time; then checks that tree is a folder.
use_tree() {
  local script=$1
  if [ -z "$tree" ]; then
    tree="${TMPDIR:-/tmp}/tallix-bench-tree-100000"
    if [ ! -d "$tree" ]; then
      echo "Generating $tree ..."
      /usr/bin/python3 "$root/bench/make-tree.py" "$tree.partial" 100000
      mv -T "$tree.partial" "$tree"
    fi
  fi
  [ -d "$tree" ] || { echo "$script: no folder $tree" >&2; exit 2; }
}
