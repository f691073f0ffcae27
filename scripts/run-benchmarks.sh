#!/usr/bin/env bash
# Runs every benchmark program of a build folder.
set -euo pipefail
build=${1:-build/bench}
status=0
while IFS= read -r -d '' exe; do
  echo "== $(basename "$exe")"
  "$exe" || status=1
done < <(find "$build/bench" -type f -perm -u+x -name '*_bench' -print0 | sort -z)
exit $status
