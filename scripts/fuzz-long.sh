#!/usr/bin/env bash
# Runs every libFuzzer target for a while, keeps what it finds and says how much it ran.
#   scripts/fuzz-long.sh [BUILD_DIR]      (FUZZ_SECONDS per target, default 600; FUZZ_TARGETS, a
#                                          space-separated list of target names, runs only those)
# Each target starts from its seed corpus in fuzz/; the inputs it finds that reach new code are merged
# back into that corpus, minimised (-merge=1), so the next run and the replay tests start from them.
# An input that crashes or hangs a target is kept in BUILD_DIR/fuzz-artifacts and makes the run fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-600}
if ! [[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]]; then
  echo "FUZZ_SECONDS must be a whole number of seconds above 0" >&2
  exit 2
fi

# LeakSanitizer passes over the leaks inside libraries that fuzz/lsan.supp lists; it can match a library's
# frames only on a stack it unwinds in full.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# target name, then its seed corpus
targets=("kbr_reader_fuzz $root/fuzz/core/corpus/kbr")
for format in bmp tga pcx jpeg png tiff wmf heif webp; do
  targets+=("imagekit_${format}_fuzz $root/fuzz/imagekit/corpus/$format")
done
for container in jpeg png webp heif; do
  targets+=("imagekit_${container}_exif_fuzz $root/fuzz/imagekit/corpus/${container}_exif")
done

status=0
total=0
report=()
for entry in "${targets[@]}"; do
  read -r name corpus <<<"$entry"
  if [[ -n ${FUZZ_TARGETS:-} && " $FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  binary=$(find "$build/fuzz" -type f -name "$name" -perm -u+x | head -n 1)
  if [[ -z $binary ]]; then
    echo "$name: not built (make fuzz builds it)" >&2
    status=1
    continue
  fi
  found=$work/$name
  mkdir -p "$found"
  echo "== $name for ${seconds}s"
  log=$work/$name.log
  if ! "$binary" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$found" "$corpus" >"$log" 2>&1; then
    echo "$name: found a failing input (kept in $artifacts):" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -n 20 "$log" >&2
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  runs=${runs:-0}
  before=$(find "$corpus" -type f | wc -l)
  "$binary" -merge=1 "$corpus" "$found" >"$work/$name.merge.log" 2>&1 || true
  after=$(find "$corpus" -type f | wc -l)
  total=$((total + runs))
  report+=("$(printf '%-26s %12d runs  %+d corpus inputs' "$name" "$runs" "$((after - before))")")
done

echo
printf '%s\n' "${report[@]}"
printf '%-26s %12d runs\n' "all targets" "$total"
exit $status
