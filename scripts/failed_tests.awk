# Reads the log of one suite and prints each test that failed in it, once,
# with where it failed and the first lines of its message: gtest's (run by
# ctest or on its own), node's test runner in TAP form, the Wine check
# programs' "FAILED:" lines, and compile errors. When none is found it prints
# the log's last lines, where a script or a tool said why it stopped.
#
#   awk -v root=/path/of/the/checkout/ -f scripts/failed_tests.awk LOG
function short(path) {
  sub(/^file:\/\//, "", path)
  if (root != "" && index(path, root) == 1) path = substr(path, length(root) + 1)
  return path
}
function show(name, where, message,    key) {
  key = name
  if (key in shown) return
  shown[key] = 1
  found += 1
  if (found > LIMIT) return
  print "  " name
  if (where != "") print "    at " where
  if (message != "") print message
}
function trimmed(s) {
  sub(/\r$/, "", s)
  return length(s) > 160 ? substr(s, 1, 157) "..." : s
}
# gtest: the lines since the last test began or ended.
function gtest_boundary() {
  nbuf = 0
}
BEGIN {
  LIMIT = 12
  MESSAGE_LINES = 4
  found = 0
  nbuf = 0
  in_ctest_list = 0
  tap_name = ""
  tail_count = 0
}
{
  line = trimmed($0)
  tail[tail_count % 12] = line
  tail_count += 1
}
# gtest
line ~ /^\[ RUN      \] / || line ~ /^\[       OK \] / || line ~ /^\[  SKIPPED \] / {
  gtest_boundary()
  next
}
line ~ /^\[  FAILED  \] .*\([0-9]+ ms\)$/ {
  name = line
  sub(/^\[  FAILED  \] /, "", name)
  sub(/ \([0-9]+ ms\)$/, "", name)
  sub(/, where GetParam\(\) = .*$/, "", name)
  where = ""
  message = ""
  for (i = 0; i < nbuf; i++) {
    if (where == "" && buf[i] ~ /:[0-9]+: Failure$/) {
      where = buf[i]
      sub(/: Failure$/, "", where)
      where = short(where)
      taken = 0
      for (j = i + 1; j < nbuf && taken < MESSAGE_LINES; j++) {
        if (buf[j] == "") continue
        message = message (message == "" ? "" : "\n") "    " buf[j]
        taken += 1
      }
    }
  }
  show(name, where, message)
  gtest_boundary()
  next
}
{
  if (nbuf < 400) buf[nbuf++] = line
}
# ctest's list of the tests that failed, for those gtest said nothing of
# (a time-out, a crash).
line ~ /^The following tests FAILED:/ { in_ctest_list = 1; next }
in_ctest_list && line ~ /^[ \t]+[0-9]+ - / {
  name = line
  sub(/^[ \t]+[0-9]+ - /, "", name)
  status = name
  sub(/ \([^()]*\)$/, "", name)
  sub(/^.* \(/, "(", status)
  if (!(name in shown)) show(name " " status, "", "")
  next
}
in_ctest_list { in_ctest_list = 0 }
# node's test runner, TAP: "not ok N - name", then a YAML block; a test's
# suites (the engine) are the subtests around it, four blanks a level.
line ~ /^ *# Subtest: / {
  level = match(line, /[^ ]/) - 1
  suite_name[int(level / 4)] = substr(line, level + 12)
  next
}
line ~ /^[ \t]*not ok [0-9]+ - / {
  tap_name = line
  sub(/^[ \t]*not ok [0-9]+ - /, "", tap_name)
  level = int((match(line, /[^ ]/) - 1) / 4)
  for (i = level - 1; i >= 0; i--) tap_name = suite_name[i] " > " tap_name
  sub(/ # (SKIP|TODO).*$/, "", tap_name)
  tap_where = ""
  tap_frame = ""
  tap_message = ""
  tap_taken = 0
  tap_nested = 0
  tap_in = ""
  next
}
tap_name != "" && line ~ /^[ \t]*\.\.\.$/ {
  if (!tap_nested) show(tap_name, tap_frame != "" ? tap_frame : tap_where, tap_message)
  tap_name = ""
  next
}
tap_name != "" {
  if (line ~ /failureType: 'subtestsFailed'/ || line ~ /^[ \t]*type: 'suite'/) tap_nested = 1
  if (line ~ /^[ \t]*location: /) {
    l = line
    sub(/^[ \t]*location: '?/, "", l)
    sub(/'$/, "", l)
    if (tap_where == "") tap_where = short(l)
  }
  if (line ~ /^[ \t]*error: /) {
    tap_in = "error"
    l = line
    sub(/^[ \t]*error: /, "", l)
    if (l != "|-" && l != "|" && l != ">-") {
      gsub(/^'|'$/, "", l)
      tap_message = "    " l
      tap_taken = 1
    }
    next
  }
  if (line ~ /^[ \t]*stack: /) { tap_in = "stack"; next }
  if (line ~ /^[ \t]*[a-zA-Z]+: / && line !~ /^[ \t]{6,}/) tap_in = ""
  if (tap_in == "error" && tap_taken < MESSAGE_LINES && line !~ /^[ \t]*$/) {
    l = line
    sub(/^[ \t]+/, "", l)
    tap_message = tap_message (tap_message == "" ? "" : "\n") "    " l
    tap_taken += 1
  }
  # The first frame in the project's tests is where the check failed.
  if (tap_in == "stack" && tap_frame == "" && line ~ /tests\/[^ ]*:[0-9]+:[0-9]+/) {
    l = line
    sub(/^[ \t]*at /, "", l)
    sub(/^.*\(/, "", l)
    sub(/\)$/, "", l)
    tap_frame = short(l)
  }
  next
}
# The Wine check programs.
line ~ /^FAILED: / {
  show("check: " substr(line, 9), "", "")
  next
}
# Compile and link errors.
line ~ /^[^ :]+:[0-9]+:[0-9]+: (fatal )?error: / {
  where = line
  sub(/: (fatal )?error: .*$/, "", where)
  message = line
  sub(/^[^ :]+:[0-9]+:[0-9]+: (fatal )?error: /, "", message)
  show("build error: " message, short(where), "")
  next
}
END {
  if (found > LIMIT) print "  ... and " (found - LIMIT) " more"
  if (found == 0) {
    print "  no failing test named; the log ends:"
    first = tail_count > 12 ? tail_count - 12 : 0
    for (i = first; i < tail_count; i++) print "    " tail[i % 12]
  }
}
