#!/bin/sh
# zarvell.exe under Wine: the end-to-end table of the POSIX binary run again
# on it (the same cases, bytes and exit codes), the console in a
# pseudo-terminal, and standard input read against a pipe. Needs the native
# build (its test programs and the clock shim) and the Windows build. One
# Wine prefix per run, in the build tree, kept warm by one persistent
# wineserver that is ended on the way out.
#
#   tests/windows/wine_tests.sh <native build dir> <windows build dir>
set -eu
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A server left by a run that was cut short goes first, with its prefix.
[ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# The server starts without the clock shim, which only the game's runs get.
env -u LD_PRELOAD "$wineserver" -p
ended() {
  exec 9>&- 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
}
trap ended EXIT
trap 'exit 1' INT TERM
# The first start makes the prefix; it is the slow one. It also starts Wine's
# desktop process, off any terminal.
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
# A Windows process that waits on a pipe keeps the desktop alive for the whole
# run. Without it the desktop ends when idle, and the next console in a
# pseudo-terminal starts it again on that terminal, where it races the
# console for the keys and may hang it.
mkfifo "$WINEPREFIX/keep"
"$wine" cmd.exe <"$WINEPREFIX/keep" >/dev/null 2>&1 &
exec 9>"$WINEPREFIX/keep"

export ZARVELL_E2E_WINE="$wine"
export ZARVELL_E2E_WINE_EXE="$windows/src/zarvell.exe"
export ZARVELL_E2E_WINE_CLOCK_PROBE="$windows/tests/windows/zarvell_clock_probe.exe"
export ZARVELL_E2E_WINE_CONSOLE_CHECK="$windows/tests/windows/zarvell_console_check.exe"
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
