#!/bin/sh
# A static Linux binary of the game, as it is released: no program
# interpreter and no shared library, so that it runs on any distribution; and
# the end-to-end table of the native build (tests/e2e) run against it under
# qemu-user, on any processor. The clock shim cannot reach into a static
# program, so it is preloaded into qemu itself, whose own clock reading
# answers each one of the game; the game breaks the shim's instants down in
# UTC. qemu-user reads the clock twice before the game's first reading.
# A game of this machine's processor also plays a round in an empty root
# folder (chroot, or a user namespace where that is not allowed): no library,
# no time zone, no file of any distribution.
#
# Usage: static_test.sh BINARY QEMU NATIVE_BUILD_DIR      QEMU: qemu-x86_64, qemu-aarch64, ...
set -eu
binary=$(realpath "$1")
qemu=$2
native=$(realpath "$3")

. "$(dirname "$0")/test_helpers.sh"
require_tools readelf:binutils "$qemu":qemu-user

if readelf -l "$binary" | grep -q 'INTERP'; then
  fail "$binary asks for a program interpreter: $(readelf -l "$binary" | grep -A1 INTERP)"
fi
if readelf -d "$binary" 2>/dev/null | grep -q 'NEEDED'; then
  fail "$binary needs shared libraries: $(readelf -d "$binary" | grep NEEDED)"
fi

if [ "$(uname -m)" = x86_64 ] && readelf -h "$binary" | grep -q 'Machine: *Advanced Micro Devices X86-64'; then
  root="$work/root"
  mkdir "$root"
  cp "$binary" "$root/zarvell"
  status=0
  if [ "$(id -u)" -eq 0 ]; then
    printf '1\r' | env -i "$(command -v chroot)" "$root" /zarvell >"$work/alone.txt" 2>&1 || status=$?
  else
    printf '1\r' | env -i "$(command -v unshare)" --map-root-user --root="$root" /zarvell >"$work/alone.txt" 2>&1 || status=$?
  fi
  [ "$status" -eq 255 ] && grep -q 'Input past end of file in module ZARVELL  at address ' "$work/alone.txt" &&
    [ "$(wc -c <"$root/zarvell.dat")" -eq 23 ] ||
    fail "in an empty root folder the game did not play its round (status $status): $(cat -v "$work/alone.txt")"
fi

# The game as the tests start it: qemu, with the preloaded shim, running it.
cat >"$work/game" <<WRAPPER
#!/bin/sh
exec $qemu -E TZ=UTC0 "$binary" "\$@"
WRAPPER
chmod +x "$work/game"
ZARVELL_TEST_CLOCK_CALLS=2:1 ZARVELL_TEST_BINARY="$work/game" "$native/tests/e2e_tests" --gtest_brief=1 >"$work/e2e.txt" 2>&1 ||
  { grep -e '^\[  FAILED' -e '^\[  PASSED' "$work/e2e.txt" >&2; fail "the end-to-end table failed on $binary"; }

[ "$failures" -eq 0 ] || exit 1
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests*\.$/\1/p' "$work/e2e.txt")
echo "$binary ($qemu): static; the end-to-end table's $passed cases pass"
