# Sourced by scripts/test and .ci/run, with $here the checkout: the test
# suites, and `suite`, which runs one to its end and notes how it went.
#
# Each suite's whole output goes to a file of its own, build/logs/NAME.log;
# the console gets one line as a suite begins, its steps ("say") and its
# result. `report` then prints one line per suite (passed or FAILED, its time
# and its log), the total, and for each suite that failed the tests that
# failed in it (scripts/failed_tests.awk): their names, where they failed
# and the first lines of their messages. Its status is 1 when any failed.

logs=$here/build/logs
summary=""
failures=""
suites=0
failed=0
began=$(date +%s)
mkdir -p "$logs"
# The console, for what the suites say while their output goes to the log.
exec 3>&1

say() { echo "   $*" >&3; }

# The failing tests a log names, as failed_tests.awk prints them.
failed_tests() {
  awk -v root="$here/" -f "$here/scripts/failed_tests.awk" "$1"
}

# run_logged LOG COMMAND...: the command, stopped at its first failing step,
# with all its output in LOG.
run_logged() {
  log=$1
  shift
  set +e
  (set -e; "$@") >"$log" 2>&1
  status=$?
  set -e
  return "$status"
}

# suite NAME COMMAND...: runs the command as one suite.
suite() {
  name=$1
  shift
  log=$logs/$name.log
  echo "== $name (its log: ${log#"$here"/})"
  start=$(date +%s)
  result=passed
  run_logged "$log" "$@" || { result=FAILED; failed=$((failed + 1)); failures="$failures $name"; }
  suites=$((suites + 1))
  seconds=$(($(date +%s) - start))
  echo "   $result in $seconds s"
  summary="$summary$(printf '%-8s %-7s %5d s  %s' "$name" "$result" "$seconds" "${log#"$here"/}")
"
}

report() {
  echo
  echo "== summary"
  printf '%s' "$summary"
  printf '%-8s %-7s %5d s\n' total "$((suites - failed))/$suites" $(($(date +%s) - began))
  for name in $failures; do
    echo
    echo "== $name failed (its whole log: build/logs/$name.log)"
    if grep -q '^== summary$' "$logs/$name.log"; then
      # A whole run of scripts/test: its own summary and failing tests.
      sed -n '/^== summary$/,$p' "$logs/$name.log" | sed 1d
    else
      failed_tests "$logs/$name.log"
    fi
  done
  [ "$failed" -eq 0 ]
}

# What every suite needs.
"$here/scripts/deps.sh" g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libvterm-dev tmux \
  dpkg-dev file mandoc man-db lintian desktop-file-utils appstream python3 >&3

# A build by its preset, tested (default, asan).
preset_suite() {
  say "configure, build and test: preset $1"
  cmake --workflow --preset "$1"
}

# A packager's build: no preset, Release, warnings not errors.
plain_suite() {
  say "configure and build: build-plain, Release"
  cmake -S . -B build-plain -DCMAKE_BUILD_TYPE=Release
  cmake --build build-plain --parallel "$(nproc)"
  say "test"
  ctest --test-dir build-plain --output-on-failure --parallel 4
}

# check_links TOOLCHAIN DIR: the libraries of another system's build keep to
# the layers (the native ones are a ctest of their own).
check_links() {
  cmake -DSOURCE_DIR="$here" -DWORK_DIR="$here/$2" -DTOOLCHAIN="$1" -DGENERATOR=Ninja \
    -DLAYERS="$here/src/layers.txt" -P "$here/tests/layers/check_links.cmake"
}

page_suite() {
  "$here/scripts/deps.sh" chromium firefox-esr webkit2gtk-driver xvfb xauth
  say "build the page"
  "$here/scripts/web" build
  check_links "$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake" build-web/link_graph
  say "play it in Chromium, Firefox and WebKit"
  node --test --test-reporter=tap tests/web/
}

wine_suite() {
  say "build zarvell.exe and check its package"
  "$here/scripts/windows"
  check_links "$here/cmake/mingw-w64.cmake" build-windows/link_graph
  "$here/tests/windows/package_test.sh" "$here/build-windows"
  # locales: the German locale the console tests build for a system in
  # another language.
  "$here/scripts/deps.sh" wine64 locales
  say "run it under Wine"
  "$here/tests/windows/wine_tests.sh" "$here/build" "$here/build-windows"
}

# The Debian architectures the cross suites know: name, triplet.
cross_triplet() {
  case "$1" in
    i386) echo i686-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
    arm64) echo aarch64-linux-gnu ;;
    ppc64el) echo powerpc64le-linux-gnu ;;
    s390x) echo s390x-linux-gnu ;;
    *) echo "unknown target $1 (i386, armhf, arm64, ppc64el, s390x)" >&2; return 1 ;;
  esac
}

# The native build's test programs that run the game, run against the game
# of build-cross/TARGET under qemu-user.
native_against_cross() {
  dir=$1
  [ -f build/build.ninja ] || cmake --preset default >/dev/null
  cmake --build build --target e2e_tests e2e_posix_tests screen_tests random_tests zarvell_qemu_launcher
  set -a
  . "$dir/cross_artifacts.env"
  set +a
  export ZARVELL_TEST_LAUNCHER="$here/build/tests/zarvell_qemu_launcher"
  build/tests/e2e_tests --gtest_brief=1
  build/tests/e2e_posix_tests --gtest_brief=1
  build/tests/screen_tests --gtest_brief=1
  build/tests/random_tests --gtest_brief=1 --gtest_filter='ClockShim.*'
}

cross_suite() {
  triplet=$(cross_triplet "$1")
  "$here/scripts/deps.sh" "g++-$triplet" qemu-user googletest
  dir=build-cross/$1
  say "configure and build: $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/debian-$1.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVELL_WERROR=ON
  cmake --build "$dir"
  say "its tests under qemu-user"
  ctest --test-dir "$dir" --output-on-failure --parallel 4
  say "the native end-to-end and screen tests against its game"
  native_against_cross "$dir"
}
