#!/bin/sh
# A released Debian package as lintian --pedantic sees it: no error, no
# warning but initial-upload-closes-no-bugs (which only the archive's first
# upload of a package can settle), and no hardening tag at any level. A tag
# the package overrides (cmake/debian/lintian-overrides) is named in the last
# line, with its reason in the overrides file.
#
# Usage: lintian_test.sh DEB...
set -eu
. "$(dirname "$0")/test_helpers.sh"
require_tools lintian:lintian

for deb in "$@"; do
  name=$(basename "$deb")
  failures_before=$failures
  if ! lintian --fail-on none --pedantic --display-info --show-overrides --no-tag-display-limit "$deb" \
    >"$work/lintian.txt" 2>&1; then
    fail "$name: lintian did not run: $(cat "$work/lintian.txt")"
    continue
  fi
  grep -v -e 'running with root privileges is not recommended' -e '^N: ' "$work/lintian.txt" >"$work/tags.txt" || true
  if grep '^E: ' "$work/tags.txt" >&2; then fail "$name: lintian errors"; fi
  if grep '^W: ' "$work/tags.txt" | grep -v ' initial-upload-closes-no-bugs ' >&2; then fail "$name: lintian warnings"; fi
  if grep '^[EWIPX]: .* hardening-' "$work/tags.txt" >&2; then fail "$name: a hardening tag"; fi
  overridden=$(sed -n 's/^O: [^ ]* \([^ ]*\).*/\1/p' "$work/tags.txt" | sort -u | tr '\n' ' ' | sed 's/ $//')
  [ "$failures" -ne "$failures_before" ] ||
    echo "$name: lintian --pedantic clean${overridden:+ (overridden: $overridden)}"
done
[ "$failures" -eq 0 ]
