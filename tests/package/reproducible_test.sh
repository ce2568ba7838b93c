#!/bin/sh
# That a release is the same bytes wherever its sources are: the commit's
# sources exported twice, at two paths of different lengths, and the Debian
# package of amd64 built in each as scripts/release builds it (Debian's
# flags, which map the sources' path to "."; cpack's archives with the
# commit's time); the two packages and the two source tarballs must be
# byte-identical. The cheapest of the release's artifacts that holds a
# compiled program and an archive of files; scripts/release's other
# archives are made the same way.
#
# Usage: reproducible_test.sh SOURCE_DIR
set -eu
source=$(cd "$1" && pwd)

. "$(dirname "$0")/test_helpers.sh"
require_tools git:git cmake:cmake ninja:ninja-build dpkg-shlibdeps:dpkg-dev file:file

cd "$source"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
umask 022
for place in a b/a/longer/path; do
  mkdir -p "$work/$place"
  git archive --format=tar --prefix=zarvell/ HEAD >"$work/$place/source.tar"
  gzip -9n <"$work/$place/source.tar" >"$work/$place/source.tar.gz"
  tar -xf "$work/$place/source.tar" -C "$work/$place"
  dir="$work/$place/zarvell/build-deb"
  {
    cmake -S "$work/$place/zarvell" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DZARVELL_TESTS=OFF \
      -DZARVELL_DEBIAN_FLAGS=ON &&
      cmake --build "$dir" &&
      cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$dir/package"
  } >"$work/$place/build.log" 2>&1 || {
    tail -n 30 "$work/$place/build.log" >&2
    echo "FAIL: the build in $place failed" >&2
    exit 1
  }
done
cmp "$work/a/source.tar.gz" "$work/b/a/longer/path/source.tar.gz" >&2 || fail "the source tarballs differ"
set -- "$work"/a/zarvell/build-deb/package/*.deb
deb=$(basename "$1")
cmp "$1" "$work/b/a/longer/path/zarvell/build-deb/package/$deb" >&2 ||
  fail "$deb differs between two paths of the same sources"
[ "$failures" -eq 0 ] || exit 1
echo "$deb and the source tarball: the same bytes from two paths"
