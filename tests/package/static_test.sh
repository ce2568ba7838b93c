#!/bin/sh
# A static Linux binary of the game, as it is released: no program
# interpreter and no shared library, so that it runs on any distribution; and
# the end-to-end table of the native build (tests/e2e) run against it under
# qemu-user, on any processor. The clock shim cannot reach into a static
# program, so it is preloaded into qemu itself, whose own clock reading
# answers each one of the game; the game breaks the shim's instants down in
# UTC. qemu-user reads the clock twice before the game's first reading.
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
