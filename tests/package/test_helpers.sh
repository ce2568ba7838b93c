# Shared by the package tests: sourced, not run.
#
# require_tools NAME:PACKAGE ... stops when a command is missing, naming the
# package that brings it.
require_tools() {
  for tool in "$@"; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
      echo "missing ${tool%%:*}: install the package ${tool#*:} (scripts/test does)" >&2
      exit 1
    fi
  done
}

# A throwaway folder in $work, and fail(), which counts what went wrong so
# that every check runs and the test reports them all.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
