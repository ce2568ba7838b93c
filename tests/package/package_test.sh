#!/bin/sh
# The game as a player gets it: the tree that `cmake --install` makes, and the
# Debian package that cpack makes, unpacked into a throwaway folder. Each must
# hold exactly the game, its manual page, the player's part of the README, the
# desktop entry, the icons and the metainfo (the package also its changelog,
# copyright file and, when built with _FORTIFY_SOURCE, its lintian override,
# in Debian's layout, and no error from lintian), and each installed game
# must play a round on its own, away from the build tree. Then the uninstall target removes exactly what the install
# placed, though cpack installed its own tree in between.
#
# Usage: package_test.sh CMAKE CPACK BUILD_DIR SOURCE_DIR FORTIFIED
# where FORTIFIED (TRUE or FALSE) says whether the build asked for the C
# library's checked functions, as Debian's flags do: only then does the
# package override lintian's tag for them.
set -eu
cmake=$1
cpack=$2
build=$3
source=$4
fortified=$5

. "$(dirname "$0")/test_helpers.sh"
require_tools dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file readelf:binutils lintian:lintian

# Plays one round of one ticket in a fresh folder, with an empty environment,
# standard input from a pipe and standard output to a file. The input ends at
# the next question, which the game reports as the end of its input (255).
play_round() {
  name=$1
  game=$2
  folder="$work/play-$name"
  failures_before=$failures
  mkdir "$folder"
  status=0
  (cd "$folder" && printf '1\r' | env -i "$game" >out.txt 2>err.txt) || status=$?
  [ "$status" -eq 255 ] || fail "$name: exit status $status, not 255"
  start=$(printf 'zarvell\r\nmoney: $ 5000 \r\nenter amount of tickets? 1\r\nwinning numbers!: ')
  [ "$(head -c ${#start} "$folder/out.txt")" = "$start" ] || fail "$name: the round did not start as it should"
  grep -q -e 'sorry you lose!!' -e 'YOU ARE A WINNER!!' "$folder/out.txt" || fail "$name: the round did not end"
  grep -q 'Input past end of file in module ZARVELL  at address ' "$folder/out.txt" ||
    fail "$name: no report of the end of the input"
  [ ! -s "$folder/err.txt" ] || fail "$name: wrote to standard error: $(cat "$folder/err.txt")"
  size=$(wc -c <"$folder/zarvell.dat" 2>/dev/null || echo none)
  [ "$size" = 23 ] || fail "$name: zarvell.dat is $size bytes, not 23"
  if [ "$failures" -ne "$failures_before" ]; then
    echo "--- output of $name:" >&2
    cat -v "$folder/out.txt" >&2
  fi
}

same_file() {
  cmp -s "$1" "$2" || fail "$1 differs from $2"
}

# The install tree.
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}
(cd "$prefix" && find . -mindepth 1 | sort) >"$work/installed.txt"
{
  printf '%s\n' ./bin ./bin/zarvell ./share ./share/applications ./share/applications/org.zarvell.zarvell.desktop \
    ./share/doc ./share/doc/zarvell ./share/doc/zarvell/README.md ./share/icons ./share/icons/hicolor \
    ./share/man ./share/man/man6 ./share/man/man6/zarvell.6 ./share/metainfo \
    ./share/metainfo/org.zarvell.zarvell.metainfo.xml
  for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
    icon=zarvell.png
    [ "$size" = scalable ] && icon=zarvell.svg
    printf '%s\n' "./share/icons/hicolor/$size" "./share/icons/hicolor/$size/apps" "./share/icons/hicolor/$size/apps/$icon"
  done
} | sort >"$work/expected-installed.txt"
diff -u "$work/expected-installed.txt" "$work/installed.txt" >&2 || fail "cmake --install put other files"
same_file "$prefix/share/man/man6/zarvell.6" "$build/installed/zarvell.6"
same_file "$prefix/share/doc/zarvell/README.md" "$build/installed/README.md"
play_round prefix "$prefix/bin/zarvell"
cp "$build/install_manifest.txt" "$work/manifest-before.txt"

# The Debian package.
(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack failed" >&2
  exit 1
}
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || {
  echo "FAIL: cpack made no single .deb: $*" >&2
  exit 1
}
deb=$1

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarvell ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Version)" ] || fail "no Version"
# A name and an address in angle brackets.
field Maintainer | grep -q '^[^<]*[^< ] <[^@>]*@[^>]*>$' || fail "Maintainer '$(field Maintainer)' is not a name and an address"
# Depends is computed from the binary: each library it links with, and a
# least version.
depends=$(field Depends)
for library in libc6 libstdc++6; do
  printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$library (>= [0-9][^)]*)$" ||
    fail "Depends '$depends' does not name $library with a version"
done

dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3 >"$work/packaged.txt"
# The install tree's files under /usr in Debian's layout, and the package's
# own; every folder root's and 0755, every file 0644 but the game.
{
  (cd "$prefix" && find . -mindepth 1 -printf '%y %p\n')
  printf '%s\n' 'd ./' 'f ./share/doc/zarvell/changelog.Debian.gz' 'f ./share/doc/zarvell/copyright'
  [ "$fortified" = FALSE ] ||
    printf '%s\n' 'd ./share/lintian' 'd ./share/lintian/overrides' 'f ./share/lintian/overrides/zarvell'
} | sed -e 's|^\(. \)\./bin|\1./games|' -e 's|^\(. \)\./|\1./usr/|' -e 's|/$||' \
  -e 's|^\(f .*/README\.md\)$|\1.gz|' -e 's|^\(f .*/zarvell\.6\)$|\1.gz|' |
  while read -r type path; do
    case "$type $path" in
      'f ./usr/games/zarvell') echo "-rwxr-xr-x root/root $path" ;;
      f*) echo "-rw-r--r-- root/root $path" ;;
      *) echo "drwxr-xr-x root/root $path/" ;;
    esac
  done | sort -k3 >"$work/expected-packaged.txt"
diff -u "$work/expected-packaged.txt" "$work/packaged.txt" >&2 || fail "the package holds other files or modes"

root="$work/root"
dpkg -x "$deb" "$root"
game="$root/usr/games/zarvell"
doc="$root/usr/share/doc/zarvell"
gunzip -c "$root/usr/share/man/man6/zarvell.6.gz" >"$work/zarvell.6"
same_file "$work/zarvell.6" "$build/installed/zarvell.6"
gunzip -c "$doc/README.md.gz" >"$work/README.md"
same_file "$work/README.md" "$build/installed/README.md"
for file in applications/org.zarvell.zarvell.desktop metainfo/org.zarvell.zarvell.metainfo.xml \
  icons/hicolor/scalable/apps/zarvell.svg icons/hicolor/48x48/apps/zarvell.png; do
  same_file "$root/usr/share/$file" "$prefix/share/$file"
done
gunzip -c "$doc/changelog.Debian.gz" >"$work/changelog"
same_file "$work/changelog" "$source/cmake/debian/changelog"
# The licence's text is the copyright file's last paragraph, one blank in
# front of each line and a lone dot for an empty one (a line of blanks alone
# would end the paragraph).
sed -n '/^License: Expat$/h; /^License: Expat$/!H; ${x;p;}' "$doc/copyright" | tail -n +2 |
  sed -e 's/^ \.$//' -e t -e 's/^ \(..*\)$/\1/' >"$work/license"
same_file "$work/license" "$source/LICENSE"
file "$game" | grep -q ', stripped' || fail "the packaged game is not stripped: $(file "$game")"
if readelf -d "$game" | grep -q -e RPATH -e RUNPATH; then
  fail "the packaged game looks for libraries in: $(readelf -d "$game" | grep -e RPATH -e RUNPATH)"
fi
if grep -qF "$build" "$game"; then
  fail "the packaged game holds the path of the build tree"
fi
play_round deb "$game"

# Any error fails; the warnings are shown, and counted in the last line.
status=0
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges is not recommended' "$work/lintian.txt" >"$work/lintian-tags.txt" || true
cat "$work/lintian-tags.txt" >&2
[ "$status" -eq 0 ] || fail "lintian found errors (exit status $status)"
warnings=$(grep -c '^W: ' "$work/lintian-tags.txt" || true)

# cpack's install of its own tree left the manifest of the one above alone,
# and the uninstall target removes each file that install placed, and the
# game's doc folder, and nothing else.
same_file "$build/install_manifest.txt" "$work/manifest-before.txt"
touch "$prefix/share/man/man6/other.6" "$prefix/bin/other"
"$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || {
  cat "$work/uninstall.log" >&2
  fail "the uninstall target failed"
}
(cd "$prefix" && find . -mindepth 1 -type f | sort) >"$work/left.txt"
printf '%s\n' ./bin/other ./share/man/man6/other.6 >"$work/expected-left.txt"
diff -u "$work/expected-left.txt" "$work/left.txt" >&2 || fail "uninstall did not remove exactly the installed files"
[ ! -e "$prefix/share/doc/zarvell" ] || fail "uninstall left share/doc/zarvell"
[ -d "$prefix/share/man/man6" ] || fail "uninstall removed share/man/man6, which is not the game's own"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): Depends: $depends; lintian: no errors, $warnings warning(s)"
