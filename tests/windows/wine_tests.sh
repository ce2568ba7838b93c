#!/bin/sh
# zarvell.exe under Wine: the end-to-end table of the POSIX binary run again
# on it (the same cases, bytes and exit codes), the console in a
# pseudo-terminal, standard input read against a pipe, and the file layer.
# Needs the native build (its test programs and the clock shim) and the
# Windows build. One Wine prefix per run, in the build tree
# (tests/windows/wine_prefix.sh).
#
#   tests/windows/wine_tests.sh <native build dir> <windows build dir>
set -eu
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
. "$(dirname "$0")/wine_prefix.sh"
start_wine_prefix "$build/wine-prefix"

export ZARVELL_E2E_WINE="$wine"
export ZARVELL_E2E_WINE_EXE="$windows/src/zarvell.exe"
export ZARVELL_E2E_WINE_CLOCK_PROBE="$windows/tests/windows/zarvell_clock_probe.exe"
export ZARVELL_E2E_WINE_CONSOLE_CHECK="$windows/tests/windows/zarvell_console_check.exe"
export ZARVELL_E2E_WINE_RESIZE_CHECK="$windows/tests/windows/zarvell_resize_check.exe"
# A German system for the console tests, whose system messages are not
# ASCII: the locale built from the locales package's sources, in the build
# tree (LOCPATH), so that the machine's own locales stay as they are.
# localedef's status counts its warnings too: the locale made is what counts.
mkdir -p "$build/wine-locales"
localedef -i de_DE -f UTF-8 "$build/wine-locales/de_DE.UTF-8" >/dev/null 2>&1 || true
if [ -f "$build/wine-locales/de_DE.UTF-8/LC_CTYPE" ]; then
  export ZARVELL_E2E_WINE_LOCALES="$build/wine-locales"
fi
# The end-to-end tests that are the game's own, all of them; those of
# tests/e2e/posix make their conditions with POSIX means (descriptor and file
# size limits, unix locks, read-only mounts, closed descriptors, the
# allocation shim), which reach a Windows program only as Wine translates
# them: that would test Wine, not the game.
"$build/tests/e2e_tests" --gtest_brief=1
# The screen cases and the console in a pseudo-terminal.
"$build/tests/screen_wine_tests" --gtest_brief=1
# Standard input read on its own thread, against a pipe.
timeout 60 "$wine" "$windows/tests/windows/zarvell_stdin_check.exe" </dev/null
# The file layer's positions and long paths, in a folder of its own.
files_dir=$(mktemp -d)
(cd "$files_dir" && timeout 60 "$wine" "$windows/tests/windows/zarvell_files_check.exe" </dev/null)
rm -rf "$files_dir"
