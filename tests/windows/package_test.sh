#!/bin/sh
# zarvell.exe as it is zipped, read with the mingw binutils: its resources
# (the icon drawn for it, the manifest, the version from the project's), and
# the zip's texts with CRLF line ends. Prints each failed check; fails when
# any did.
#
#   tests/windows/package_test.sh <windows build dir>
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/tests/package/test_helpers.sh"
require_tools x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 \
  x86_64-w64-mingw32-strings:binutils-mingw-w64-x86-64

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
zip="$build/zarvell-$version-win64.zip"
(cd "$work" && cmake -E tar xf "$zip")
exe="$work/zarvell-$version-win64/zarvell.exe"

# The resource types at the top of the resource directory: icon (3), icon
# group (0xe), version (0x10) and manifest (0x18).
types=$(x86_64-w64-mingw32-objdump -p "$exe" |
  sed -n '/The .rsrc Resource Directory/,/Resources start/s/^0[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' |
  tr '\n' ' ')
[ "$types" = "3 e 10 18 " ] || fail "resource types are: $types"

# The version strings, in UTF-16, are the project's version.
texts=$(x86_64-w64-mingw32-strings -el "$exe")
for name in FileVersion ProductVersion; do
  value=$(printf '%s\n' "$texts" | sed -n "/^$name\$/{n;p;q}")
  [ "$value" = "$version" ] || fail "$name is \"$value\", not $version"
done
printf '%s\n' "$texts" | grep -qx 'zarvell.exe' || fail "no OriginalFilename zarvell.exe"

# The manifest: Windows 7 to 11, long paths, and the console's code page left
# alone.
manifest=$(x86_64-w64-mingw32-strings "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
  1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  printf '%s' "$manifest" | grep -q "supportedOS Id=\"{$os}\"" || fail "the manifest does not name the OS $os"
done
printf '%s' "$manifest" | grep -q '<longPathAware[^>]*>true</longPathAware>' || fail "the manifest is not long-path aware"
printf '%s' "$manifest" | grep -q 'activeCodePage' && fail "the manifest sets a code page"
printf '%s' "$manifest" | grep -q "version=\"$version.0\"" || fail "the manifest's version is not $version.0"

# The icon: the group names the two images drawn, 32 and 16 pixels square,
# each a 32-bit image.
icon="$build/src/zarvell.ico"
header=$(od -An -tu1 -N38 "$icon" | tr -s ' \n' ' ')
[ "$header" = " 0 0 1 0 2 0 32 32 0 0 1 0 32 0 168 16 0 0 38 0 0 0 16 16 0 0 1 0 32 0 104 4 0 0 206 16 0 0 " ] ||
  fail "zarvell.ico starts: $header"

# The texts in the zip have CRLF line ends, each line.
for text in README.txt LICENSE.txt; do
  file="$work/zarvell-$version-win64/$text"
  lines=$(wc -l <"$file")
  crlf=$(grep -c "$(printf '\r')\$" "$file" || true)
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CRLF"
done
grep -q "Version $version\." "$work/zarvell-$version-win64/README.txt" || fail "README.txt does not name version $version"
# The read-me's table of exit codes has every code the game ends with.
codes=$(sed -n '/^Exit codes/,/^With /s/^  \([0-9][0-9]*\) .*/\1/p' "$work/zarvell-$version-win64/README.txt" | tr '\n' ' ')
[ "$codes" = "0 74 255 3221225786 " ] || fail "README.txt's exit codes are: $codes"

[ "$failures" -eq 0 ] || exit 1
echo "Windows package checks passed"
