#!/usr/bin/env bash
# Runs a test beside Wine kept to itself: the tests' own prefix and home, no display, no network,
# a time limit, and every Wine process of that prefix stopped at the end, whatever happened.
# Usage: wine_sandbox.sh WINESERVER DIR SECONDS COMMAND [ARG...]
#        wine_sandbox.sh --make-prefix WINE64 WINESERVER DIR SECONDS
#        wine_sandbox.sh --new-prefix WINE64 WINESERVER DIR SECONDS
# DIR holds prefix/, home/ and run/. --make-prefix makes the prefix once; later calls keep it.
# --new-prefix makes it anew every time, for a test that needs a system nothing has touched.
# A prefix has "Liberation Sans", the metric twin of Arial, in Arial's place: Windows has Arial,
# and the game's clock and piece name ask for it.
set -euo pipefail

wine64=
anew=
case "${1:-}" in
  --make-prefix) wine64=$2; shift 2 ;;
  --new-prefix) wine64=$2; anew=1; shift 2 ;;
esac
[ $# -ge 3 ] || { echo "usage: $0 [--make-prefix|--new-prefix WINE64] WINESERVER DIR SECONDS [COMMAND...]" >&2; exit 2; }
wineserver=$1 dir=$2 seconds=$3
shift 3

mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all
# No offer to install .NET or the browser engine, and no menu entries or file types written
# into anyone's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine and the sound clients keep their settings under HOME and XDG_RUNTIME_DIR.
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run"
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# A network namespace with nothing but loopback; Unix sockets (the Wine and sound servers') still
# reach across. Without root it takes a user namespace too, and since Wine finds its server by
# user id, the stop below goes through the same kind of namespace.
if [ "$(id -u)" = 0 ]; then
  isolate=(unshare --net)
else
  isolate=(unshare --map-root-user --net)
fi
if ! "${isolate[@]}" true; then
  echo "wine_sandbox.sh: '${isolate[*]}' failed: no network namespace to run Wine in" >&2
  exit 1
fi

# The server's socket folder in /tmp, named in the prefix, goes too once the server has ended
# (-w waits for that); Wine makes it again at its next start.
stop_wine() {
  "${isolate[@]}" "$wineserver" -k 2>/dev/null || true
  "${isolate[@]}" "$wineserver" -w 2>/dev/null || true
  local socket_dir
  socket_dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
  case "$socket_dir" in
    wine-[A-Za-z0-9]*) rm -rf "/tmp/$socket_dir" ;;
  esac
}
trap stop_wine EXIT

if [ -n "$wine64" ]; then
  ready="$dir/prefix.ready"
  [ -f "$ready" ] && [ -z "$anew" ] && exit 0
  rm -f "$ready"
  rm -rf "$WINEPREFIX"
  started=$SECONDS
  # wineserver -w returns once the prefix's first start has written everything and ended.
  replacements='HKCU\Software\Wine\Fonts\Replacements'
  if ! timeout --kill-after=10 "$seconds" "${isolate[@]}" \
       sh -c '"$1" wineboot --init && "$1" reg add "$3" /v Arial /t REG_SZ /d "Liberation Sans" /f >/dev/null && "$2" -w' \
       sh "$wine64" "$wineserver" "$replacements"; then
    stop_wine
    rm -rf "$WINEPREFIX"
    echo "wine_sandbox.sh: making the Wine prefix failed or took over $seconds s" >&2
    exit 1
  fi
  touch "$ready"
  echo "wine_sandbox.sh: made the Wine prefix $WINEPREFIX in $((SECONDS - started)) s"
  exit 0
fi

timeout --kill-after=10 "$seconds" "${isolate[@]}" "$@"
