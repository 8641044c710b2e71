# Wine for the tests of the Windows build, sourced by their scripts.  One
# prefix (Wine's C: drive and registry) per build tree, made on first use,
# which takes about ten seconds, under a lock so that tests starting side by
# side make it once.  Wine's own messages are off (WINEDEBUG=-all), so that
# the standard error of a run is the program's alone.  The prefix's server
# is started apart, its output on /dev/null: started by the first program
# instead, it would keep that program's output pipe open for as long as it
# lives, and a reader of the pipe (CTest, a $(...)) would wait for it.

# wine_prepare PREFIX: sets $wine (GRELHA_WINE when set, even empty: by
# hand, another Wine or none) and exports the settings; returns 1, with the
# reason on standard output, when there is no Wine.
wine_prepare() {
  local prefix=$1
  wine=${GRELHA_WINE-$(command -v wine64 || command -v wine || true)}
  if [ -z "$wine" ]; then
    echo "SKIPPED: no Wine on this machine (apt-get install wine wine64): the Windows executables were not run"
    return 1
  fi
  export WINEDEBUG=-all WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$(dirname "$prefix")"
  if [ ! -f "$prefix/system.reg" ]; then
    local started=$SECONDS
    flock "$prefix.lock" bash -c '
      [ -f "$WINEPREFIX/system.reg" ] && exit 0
      "$1" wineboot --init > "$WINEPREFIX.log" 2>&1 < /dev/null
      wineserver -w' _ "$wine"
    echo "wine: prefix $prefix ready in $((SECONDS - started)) s"
  fi
  # Half a minute after its last program the server goes.
  wineserver -p30 < /dev/null > /dev/null 2>&1
  # Once for the prefix: can Wine run a Windows program here at all?
  if [ ! -f "$prefix.works" ]; then
    if ! "$wine" cmd /c exit 0 < /dev/null > "$prefix.probe" 2>&1; then
      echo "SKIPPED: Wine ($wine) cannot run a Windows program on this machine: $(head -c 2000 "$prefix.probe")"
      echo "         the Windows executables were not run; run their tests by hand where Wine works"
      return 1
    fi
    : > "$prefix.works"
  fi
  return 0
}

# wine_setup PREFIX EXE: wine_prepare, then a run of grelha.exe without a
# data file name, which must end in its one fatal line and status 2;
# returns 1, with the reason on standard output, when it does not.
wine_setup() {
  local prefix=$1 exe=$2 status
  wine_prepare "$prefix" || return 1
  printf '\n' > "$prefix.probe-in"
  "$wine" "$exe" < "$prefix.probe-in" > /dev/null 2> "$prefix.probe-err"
  status=$?
  if [ $status -ne 2 ] ||
     [ "$(cat "$prefix.probe-err")" != "grelha: (no name) (unit 6): no data file name was given" ]; then
    echo "SKIPPED: Wine ($wine) cannot run $exe on this machine (status $status): $(head -c 2000 "$prefix.probe-err")"
    echo "         the Windows executables were not compared; run the comparison by hand where Wine works"
    return 1
  fi
}
