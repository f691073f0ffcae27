#!/usr/bin/env bash
# Starts the desktop program when it is built and a display is there; otherwise shows the
# command-line tool's comparison of the sample document. With no arguments after the build folder,
# the program opens the sample facade over its photograph, with two buildings registered, so that
# 結果 can be pressed at once.
set -euo pipefail
build=${1:-build/default}
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -x $build/src/gui/quorvel && ( -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ) ]]; then
  if (($# > 1)); then
    exec "$build/src/gui/quorvel" "${@:2}"
  fi
  exec "$build/src/gui/quorvel" --photo "$root/samples/facade.png" "$root/samples/facade-buildings.kbr"
fi
cli=$build/src/cli/quorvel-cli
sample=$root/samples/two-buildings.kbr
echo "== quorvel-cli evaluate $sample"
"$cli" evaluate "$sample"
echo
echo "== quorvel-cli compare $sample --left 1 --right 2 --price 10000000"
"$cli" compare "$sample" --left 1 --right 2 --price 10000000
