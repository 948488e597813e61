#!/usr/bin/env bash
# A real Xorg server on the dummy video driver, for tests that need what Xvfb lacks:
# display-mode switches through RandR (640x480, 800x600, 1024x768, 1600x1200; the
# desktop starts at 1024x768 on a 1600x1200 virtual screen).
#
#   display=$(tests/e2e/xorg-dummy.sh start)    # prints ":N", a display nobody used
#   DISPLAY=$display xrandr ...
#   tests/e2e/xorg-dummy.sh stop "$display"
#
# The server picks its own free display number (-displayfd), so several can run side
# by side. Its config, log and pid live in ${TMPDIR:-/tmp}/kegrush-xorg-N/ until stop;
# when start fails it prints the log's errors to stderr and exits non-zero.
#
# Runs as root as it stands. As another user Xorg goes through Xorg.wrap, which needs
# "allowed_users=anybody" and "needs_root_rights=no" in /etc/X11/Xwrapper.config, and
# accepts -config only as a path relative to /etc/X11 (put the file written below
# there, or run the server through sudo).
set -euo pipefail

usage() {
  echo "usage: $0 start | stop :N" >&2
  exit 2
}

write_config() {
  cat >"$1" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection

Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection

Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
  Modeline "800x600" 40.0 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "1024x768" 65.0 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "1600x1200" 162.0 1600 1664 1856 2160 1200 1201 1204 1250 +hsync +vsync
EndSection

Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 1600 1200
    Modes "1024x768" "800x600" "640x480" "1600x1200"
  EndSubSection
EndSection

Section "ServerLayout"
  Identifier "layout"
  Screen "screen"
EndSection
CONF
}

# Asks the server to end, then kills it if it has not within five seconds: a server
# still starting up can miss the request and would otherwise run on by itself.
end_server() {
  local pid=$1
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

start() {
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/kegrush-xorg-start.XXXXXX")
  write_config "$work/xorg.conf"
  : >"$work/display"
  Xorg -displayfd 3 -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/Xorg.log" \
    3>"$work/display" >"$work/stderr" 2>&1 </dev/null &
  local pid=$!

  # A busy machine can take many seconds to bring a server up.
  local number=""
  for _ in $(seq 600); do
    number=$(tr -dc '0-9' <"$work/display")
    if [ -n "$number" ] || ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$number" ] || ! DISPLAY=":$number" timeout 30 xdpyinfo >/dev/null 2>&1; then
    echo "xorg-dummy: the server did not start:" >&2
    grep -h '(EE)' "$work/Xorg.log" "$work/stderr" >&2 2>/dev/null || cat "$work/stderr" >&2
    end_server "$pid"
    rm -rf "$work"
    exit 1
  fi

  local state="${TMPDIR:-/tmp}/kegrush-xorg-$number"
  rm -rf "$state"
  mv "$work" "$state"
  echo "$pid" >"$state/pid"
  echo ":$number"
}

stop() {
  local number=${1#:}
  [[ "$number" =~ ^[0-9]+$ ]] || usage
  local state="${TMPDIR:-/tmp}/kegrush-xorg-$number"
  [ -f "$state/pid" ] || { echo "xorg-dummy: no server of ours on :$number" >&2; exit 1; }
  local pid
  pid=$(cat "$state/pid")
  end_server "$pid"
  rm -rf "$state"
}

case "${1:-}" in
  start) start ;;
  stop) [ $# -eq 2 ] || usage; stop "$2" ;;
  *) usage ;;
esac
