#!/bin/sh
# What a desktop and a software centre read of the installed game: the desktop
# entry (valid, run in a terminal, in the games), the AppStream metainfo
# (valid even to the pedantic check, with this version and its date, and
# naming the entry and the icon), and the icons in the hicolor theme, each PNG
# of its folder's size; and the committed icons are what their script draws
# from the Windows icon's picture.
#
# Usage: desktop_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION DATE
set -eu
cmake=$1
build=$2
source=$3
version=$4
date=$5

. "$(dirname "$0")/test_helpers.sh"
require_tools desktop-file-validate:desktop-file-utils appstreamcli:appstream file:file python3:python3

# Only the game's component: its manifest is not the one of a user's install.
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" --component zarvell >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
}
share="$prefix/share"
entry="$share/applications/org.zarvell.zarvell.desktop"
metainfo="$share/metainfo/org.zarvell.zarvell.metainfo.xml"

if ! desktop-file-validate "$entry" >"$work/desktop.txt" 2>&1 || [ -s "$work/desktop.txt" ]; then
  fail "desktop-file-validate: $(cat "$work/desktop.txt")"
fi
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Terminal)" = true ] || fail "the entry does not run the game in a terminal"
[ "$(value Exec)" = zarvell ] || fail "the entry runs '$(value Exec)'"
[ "$(value Icon)" = zarvell ] || fail "the entry's icon is '$(value Icon)'"
case "$(value Categories)" in Game\;*) ;; *) fail "the entry is not in the games: $(value Categories)" ;; esac

# Pedantic: any remark at all counts.
if ! appstreamcli validate --pedantic --no-color "$metainfo" >"$work/metainfo.txt" 2>&1 ||
  grep -q '^[EWIP]: ' "$work/metainfo.txt"; then
  fail "appstreamcli validate --pedantic: $(cat "$work/metainfo.txt")"
fi
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" || fail "the metainfo's release is not $version of $date"
grep -q '<launchable type="desktop-id">org.zarvell.zarvell.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch the desktop entry"
grep -q '<binary>zarvell</binary>' "$metainfo" || fail "the metainfo does not provide the program"
if grep -q '@[A-Z_]*@' "$metainfo"; then
  fail "the metainfo holds an unset value: $(grep '@[A-Z_]*@' "$metainfo")"
fi

icons="$share/icons/hicolor"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x$size/apps/zarvell.png"
  file "$png" | grep -q ": PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "${size}x$size/apps/zarvell.png is not a $size x $size RGBA PNG: $(file "$png" 2>&1)"
done
svg="$icons/scalable/apps/zarvell.svg"
head -c 40 "$svg" | grep -q '^<svg xmlns="http://www.w3.org/2000/svg"' || fail "the scalable icon is no SVG"

python3 "$source/cmake/desktop/make_icons.py" "$source/cmake/windows/icon.txt" "$work/drawn"
diff -r "$work/drawn" "$source/cmake/desktop/icons" >&2 || fail "the committed icons are not what make_icons.py draws"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "desktop entry, metainfo and $(find "$icons" -type f | wc -l) icons: clean"
