#!/usr/bin/env bash
# The X server wrapper. Where no server starts, it says so and exits 77 (skipped) without running
# the command, so that a window-system check is never counted as passed without a server. With a
# server, the command runs on it with Qt's X11 platform, its status comes through, and the server
# is stopped afterwards.
#   run_under_xvfb_test.sh PATH/TO/run-under-xvfb.sh
set -uo pipefail
wrapper=$1
# The real server, whatever the caller chose.
unset QUORVEL_XVFB
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_skip CASE SERVER
expect_skip() {
  local out status
  out=$(QUORVEL_XVFB=$2 "$wrapper" sh -c 'echo COMMAND-RAN' 2>&1)
  status=$?
  [[ $status == 77 ]] || fail "$1: exit status $status, expected 77 (skipped)"
  [[ $out == *SKIPPED:* ]] || fail "$1: no message saying the checks did not run: $out"
  [[ $out != *COMMAND-RAN* ]] || fail "$1: the command ran without a server"
}
expect_skip "server not installed" /nonexistent/Xvfb
expect_skip "server that exits at once" false

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed, so the wrapper was checked only without a server"
  ((failures == 0)) && exit 77
  exit 1
fi

# The command reports its display, its platform and the server's process (the wrapper's other
# child), and fails with a status of its own. Expanded by the command's own shell.
# shellcheck disable=SC2016
report='
  server=none
  for stat in /proc/[0-9]*/stat; do
    # Processes come and go while this looks.
    read -r pid name _ parent _ 2>/dev/null <"$stat" || continue
    [[ $parent == "$PPID" && $name == "(Xvfb)" ]] && server=$pid
  done
  echo "$DISPLAY" "$QT_QPA_PLATFORM" "$server"
  exit 3'
out=$(QT_QPA_PLATFORM=offscreen "$wrapper" bash -c "$report")
status=$?
read -r display platform server <<<"$out"
[[ $status == 3 ]] || fail "the command's status 3 came out as $status ($out)"
[[ $display =~ ^:[0-9]+$ ]] || fail "the command saw DISPLAY '$display'"
[[ $platform == xcb ]] || fail "the command saw QT_QPA_PLATFORM '$platform', expected xcb"
if [[ $server =~ ^[0-9]+$ ]]; then
  ! kill -0 "$server" 2>/dev/null || fail "the server (process $server) still runs after the command"
else
  fail "no server held display $display"
fi

((failures == 0)) && echo "run-under-xvfb: skips without a server; runs, passes the status through and stops with one"
((failures == 0))
