#!/bin/sh
# The web preset without Emscripten's toolchain: configuring stops at once,
# says how to configure it (emcmake), and looks for no compiler, so that the
# folder is still free for emcmake afterwards, instead of quietly building a
# native game and no site.
#
# Usage: web_preset_test.sh CMAKE SOURCE_DIR
set -eu
cmake=$1
source=$2

. "$(dirname "$0")/test_helpers.sh"

status=0
(cd "$source" && "$cmake" --preset web -B "$work/web") >"$work/configure.txt" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "cmake --preset web configured without Emscripten"
# CMake wraps its messages: the words are looked for across the lines.
tr -s ' \n' '  ' <"$work/configure.txt" | grep -q 'emcmake cmake --preset web' ||
  fail "the refusal does not say to configure with emcmake: $(cat "$work/configure.txt")"
if grep -q '^CMAKE_CXX_COMPILER:' "$work/web/CMakeCache.txt" 2>/dev/null; then
  fail "a compiler was looked for before the refusal: $(grep '^CMAKE_CXX_COMPILER:' "$work/web/CMakeCache.txt")"
fi
[ "$failures" -eq 0 ] || exit 1
echo "cmake --preset web without Emscripten: refused, with how to configure it"
