#!/bin/sh
# The manual page as it is installed: clean for both formatters, rendered by
# man(1) within 80 columns, found by whatis, with every section and editing
# key a player looks for, where to report a bug, and the game's version and
# its date in the footer.
#
# Usage: man_page_test.sh PAGE VERSION DATE
set -eu
page=$1
version=$2
date=$3

. "$(dirname "$0")/test_helpers.sh"
require_tools mandoc:mandoc groff:groff-base man:man-db lexgrog:man-db

# Any message at all, down to style, counts.
if ! mandoc -Tlint "$page" >"$work/lint.txt" 2>&1 || [ -s "$work/lint.txt" ]; then
  fail "mandoc -Tlint: $(cat "$work/lint.txt")"
fi
if ! groff -man -ww -z "$page" 2>"$work/groff.txt" || [ -s "$work/groff.txt" ]; then
  fail "groff -man -ww: $(cat "$work/groff.txt")"
fi

# In the C locale man renders plain ASCII, so bytes are columns.
if ! LC_ALL=C MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.txt" || [ -s "$work/man.txt" ]; then
  fail "man -l: $(cat "$work/man.txt")"
fi
awk 'length > 80 { print "line " NR " is wider than 80 columns: " $0; bad = 1 } END { exit bad }' \
  "$work/page.txt" >&2 || fail "the page does not fit 80 columns"

lexgrog "$page" | grep -q ': "zarvell - ' || fail "whatis cannot read the NAME line: $(lexgrog "$page" 2>&1)"

for heading in NAME SYNOPSIS DESCRIPTION KEYS FILES 'EXIT STATUS' ENVIRONMENT NOTES BUGS AUTHORS 'SEE ALSO'; do
  grep -qx "$heading" "$work/page.txt" || fail "no section $heading"
done
# The program takes no options: the synopsis is the name alone.
[ "$(sed -n '/^SYNOPSIS$/{n;p;}' "$work/page.txt")" = "       zarvell" ] || fail "the synopsis is not the name alone"

# The editing keys of the line editor, and the control keys that do the same.
sed -n '/^KEYS$/,/^FILES$/p' "$work/page.txt" >"$work/keys.txt"
for key in Enter Ctrl-M Left 'Ctrl-]' Right 'Ctrl-\' Home Ctrl-K End Ctrl-N Ctrl-Left Ctrl-B \
  Ctrl-Right Ctrl-F Ctrl-End Ctrl-E Esc Ctrl-U Backspace Ctrl-H Del Tab Ctrl-I Ins Ctrl-R \
  Ctrl-T Ctrl-C Ctrl-J F1 Up Down 'ESC [ 1 ; 5 D' 'ESC [ 3 ~' 'stty erase'; do
  grep -qF -- "$key" "$work/keys.txt" || fail "the KEYS section does not name $key"
done
for status in 0 255 '128 + n'; do
  sed -n '/^EXIT STATUS$/,/^ENVIRONMENT$/p' "$work/page.txt" | grep -q "^       $status\( \|$\)" ||
    fail "EXIT STATUS does not give $status"
done
grep -q 'zarvell\.dat' "$work/page.txt" || fail "the page does not name zarvell.dat"
sed -n '/^BUGS$/,/^AUTHORS$/p' "$work/page.txt" | grep -q '<[^@ ]*@[^> ]*>' || fail "BUGS gives no address to report to"
tail -n 1 "$work/page.txt" | grep -q "^zarvell $version  *$date  *ZARVELL(6)$" ||
  fail "the footer is not the version $version and its date $date: $(tail -n 1 "$work/page.txt")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "manual page $(basename "$page"): clean"
