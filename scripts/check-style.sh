#!/usr/bin/env bash
# Fails when a source file is not laid out as .clang-format says, or a line is wider than 120 columns.
# Run by `make test`. To lay out the tree: clang-format -i $(git ls-files '*.h' '*.cpp')
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
mapfile -t files < <(git ls-files '*.h' '*.cpp' | grep -v '^tests/data/')
status=0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/clang-format-$$.log; then
  grep -E '^[^ ].*(warning|error):' /tmp/clang-format-$$.log | cut -d: -f1,2 | sort -u | head -20
  echo "not laid out as .clang-format says: run clang-format -i on the files above"
  status=1
fi
rm -f /tmp/clang-format-$$.log
python3 scripts/check-line-length.py "$root" || status=1
exit $status
