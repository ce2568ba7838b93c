#!/bin/sh
# The source package that cpack makes (CPackSourceConfig.cmake, the
# package_source target) holds what git keeps and nothing of a checkout's own:
# the checkout's sources, copied under a folder whose path has a
# "/build" folder above it (as sbuild's does) and characters that a pattern
# would read as its own, and given a build folder, a release's dist/, npm's
# node_modules/ and a ticket file; the package must list exactly the
# copied files.
#
# Usage: source_package_test.sh CMAKE CPACK SOURCE_DIR
# (skipped, with 77, where the sources are not a git checkout, as in the
# release's exported tree: nothing tells there what git keeps).
set -eu
cmake=$1
cpack=$2
source=$3

. "$(dirname "$0")/test_helpers.sh"
# (An exported tree inside a checkout's ignored build folder is no checkout
# of its own either.)
top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$source" && pwd -P)" ]; then
  echo "the sources are not a git checkout: nothing to compare the package with"
  exit 77
fi

tree="$work/build/area+1.0/zarvell"
mkdir -p "$tree"
# The files git keeps or would keep (tracked, and new ones it does not
# ignore), as they stand in the checkout.
(cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
  tar -xf - -C "$tree"
(cd "$tree" && find . -type f | sed 's|^\./||' | sort) >"$work/expected.txt"
for file in build-x/planted.txt dist/SHA256SUMS node_modules/xterm/package.json zarvell.dat; do
  mkdir -p "$tree/$(dirname "$file")"
  echo planted >"$tree/$file"
done

"$cmake" -S "$tree" -B "$tree/build-x" -DZARVELL_TESTS=OFF >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  fail "configuring the copied sources failed"
  exit 1
}
(cd "$tree/build-x" && "$cpack" --config CPackSourceConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack of the sources failed"
  exit 1
}
set -- "$work"/out/*.tar.gz
[ $# -eq 1 ] && [ -f "$1" ] || {
  echo "FAIL: cpack made no single source tarball: $*" >&2
  exit 1
}
tar -tzf "$1" | grep -v '/$' | sed 's|^[^/]*/||' | sort >"$work/packaged.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" >&2 || fail "the source package holds other files than git keeps"
[ "$failures" -eq 0 ] || exit 1
echo "source package $(basename "$1"): the $(wc -l <"$work/expected.txt") files git keeps, nothing else"
