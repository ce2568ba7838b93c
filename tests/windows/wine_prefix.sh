# Sourced by the scripts that run Windows programs under Wine:
# `start_wine_prefix <dir>` makes a fresh Wine prefix there, kept warm by one
# persistent wineserver that is ended on the way out (an EXIT trap), and sets
# $wine to the loader.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

start_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A server left by a run that was cut short goes first, with its prefix.
  [ -d "$WINEPREFIX" ] && "$wineserver" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The server starts without the clock shim, which only the game's runs get.
  env -u LD_PRELOAD "$wineserver" -p
  trap wine_prefix_ended EXIT
  trap 'exit 1' INT TERM
  # The first start makes the prefix; it is the slow one. It also starts
  # Wine's desktop process, off any terminal.
  "$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
  # A Windows process that waits on a pipe keeps the desktop alive for the
  # whole run. Without it the desktop ends when idle, and the next console in
  # a pseudo-terminal starts it again on that terminal, where it races the
  # console for the keys and may hang it.
  mkfifo "$WINEPREFIX/keep"
  "$wine" cmd.exe <"$WINEPREFIX/keep" >/dev/null 2>&1 &
  exec 9>"$WINEPREFIX/keep"
}

wine_prefix_ended() {
  exec 9>&- 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
}
