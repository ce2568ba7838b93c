#!/bin/sh
# Debian's build flags as ZARVELL_DEBIAN_FLAGS takes them from dpkg-buildflags:
# all of the hardening by default (fortify functions, stack protector, RELRO,
# BIND_NOW), which marks the build as fortified for the package's lintian
# override; and a builder's own DEB_BUILD_MAINT_OPTIONS taking a part of it
# back, after which the build is no longer marked so.
#
# Usage: build_flags_test.sh CMAKE SOURCE_DIR
set -eu
cmake=$1
source=$2

. "$(dirname "$0")/test_helpers.sh"
require_tools dpkg-buildflags:dpkg-dev

# configure NAME [VARIABLE=VALUE]: configures a tree without the tests, and
# leaves CMake's line on the flags in $work/NAME.flags.
configure() {
  name=$1
  shift
  env "$@" "$cmake" -S "$source" -B "$work/$name" -DZARVELL_TESTS=OFF -DZARVELL_DEBIAN_FLAGS=ON \
    >"$work/$name.log" 2>&1 || {
    cat "$work/$name.log" >&2
    fail "$name: configuring failed"
    return 0
  }
  grep "Debian's build flags:" "$work/$name.log" >"$work/$name.flags" || fail "$name: no line on the flags"
}
has() { grep -q -e "$2" "$work/$1.flags" || fail "$1: no $2 in $(cat "$work/$1.flags")"; }
lacks() { ! grep -q -e "$2" "$work/$1.flags" || fail "$1: $2 in $(cat "$work/$1.flags")"; }
# The project's marking of a fortified build, as CPack is given it.
fortified() { sed -n 's/^set(CPACK_ZARVELL_FORTIFIED "\(.*\)")$/\1/p' "$work/$1/CPackConfig.cmake"; }

configure all DEB_BUILD_MAINT_OPTIONS=
for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong -Wl,-z,relro -Wl,-z,now; do has all "$flag"; done
[ "$(fortified all)" = TRUE ] || fail "all: not marked fortified: '$(fortified all)'"

configure builder DEB_BUILD_MAINT_OPTIONS=hardening=-fortify,-bindnow
lacks builder -D_FORTIFY_SOURCE=
lacks builder -Wl,-z,now
has builder -fstack-protector-strong
[ "$(fortified builder)" = FALSE ] || fail "builder: marked fortified: '$(fortified builder)'"

[ "$failures" -eq 0 ] || exit 1
echo "Debian's build flags: all hardening, and a builder's own options honoured"
