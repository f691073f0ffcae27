#!/usr/bin/env bash
# Runs a command under a private X server (Xvfb) on the first free display, with Qt on its X11
# platform and no session bus, and stops the server afterwards: for the checks of what only a real
# window system shows.
#   scripts/run-under-xvfb.sh COMMAND [ARG...]
# Exits with the command's status, or with 77 (ctest's "skipped" for these checks) after saying why
# when no X server can be started here. QUORVEL_XVFB names another server program (the wrapper's
# own test uses it).
set -uo pipefail
readonly skipped=77
xvfb=${QUORVEL_XVFB:-Xvfb}

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
if ! command -v "$xvfb" >/dev/null; then
  echo "SKIPPED: $xvfb is not installed (scripts/install-deps.sh installs it): the X11 checks did not run" >&2
  exit $skipped
fi

log=$(mktemp)
# The server picks a free display itself and writes its number on our pipe once it accepts clients.
exec {from_server}< <(exec "$xvfb" -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$log")
server_pid=$!
stop() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  exec {from_server}<&-
  rm -f "$log"
}
trap stop EXIT
trap 'exit 143' TERM INT

display=
# A server that neither starts nor fails within this time is taken as failed.
read -r -t 30 -u "$from_server" display
if [[ ! $display =~ ^[0-9]+$ ]]; then
  echo "SKIPPED: the X server ($xvfb) could not start here: the X11 checks did not run. It said:" >&2
  if [[ -s $log ]]; then sed 's/^/  /' "$log" >&2; else echo "  (nothing)" >&2; fi
  exit $skipped
fi

# No session bus either: the desktop's, if there is one, belongs to another display, and without an
# address libdbus tries to launch one for this server (and leaks memory when it cannot).
DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: "$@" {from_server}<&-
