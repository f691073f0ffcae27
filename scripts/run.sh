#!/usr/bin/env bash
# Starts the desktop program when it is built and a display is there; otherwise shows the
# command-line tool's comparison of the sample document.
set -euo pipefail
build=${1:-build/default}
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -x $build/src/gui/quorvel && ( -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ) ]]; then
  exec "$build/src/gui/quorvel" "${@:2}"
fi
cli=$build/src/cli/quorvel-cli
sample=$root/samples/two-buildings.kbr
echo "== quorvel-cli evaluate $sample"
"$cli" evaluate "$sample"
echo
echo "== quorvel-cli compare $sample --left 1 --right 2 --price 10000000"
"$cli" compare "$sample" --left 1 --right 2 --price 10000000
