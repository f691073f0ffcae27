#!/usr/bin/env bash
# Makes docs/screenshot.png: the program run offscreen over a drawn photograph of a small building,
# with its facade traced in samples/facade.kbr (both made by scripts/screenshot_sample.cpp, which also
# writes samples/facade-buildings.kbr: that facade registered twice, for `make run`), and
# docs/attributes.png: the same window with its figures selected and the brightness dialog open, and
# docs/comparison.png: the facade registered twice (as it is, and with a darker wall), compared, and
# docs/guide.png: a step of the guide with its input example, docs/variants.png: the facade registered
# five times with other walls, in 比較一覧, and docs/zoom.png: a window of the facade selected, at 300 %.
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
out=${2:-$root/docs/screenshot.png}

cmake --build "$build" --target quorvel quorvel_core
work=$build/screenshot
mkdir -p "$work" "$(dirname "$out")"
# The generator needs only the core and Qt's painting; it is not part of the product.
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC -Wall -Wextra -I"$root/src" $(pkg-config --cflags Qt6Gui) \
  "$root/scripts/screenshot_sample.cpp" "$build/src/core/libquorvel_core.a" $(pkg-config --libs Qt6Gui) \
  -o "$work/screenshot_sample"

export QT_QPA_PLATFORM=offscreen
# A settings folder of its own, so the picture shows no one's recent files and changes none.
export XDG_CONFIG_HOME=$work/config
"$work/screenshot_sample" "$root/samples/facade.png" "$root/samples/facade.kbr" "$root/samples/facade-buildings.kbr"
"$build/src/gui/quorvel" --screenshot "$out" --photo "$root/samples/facade.png" "$root/samples/facade.kbr"
echo "wrote $out"
# Each picture NAME.png shows the scene of the same name, but attributes.png the brightness dialog.
for picture in attributes:brightness comparison:comparison guide:guide variants:variants zoom:zoom; do
  file=$(dirname "$out")/${picture%%:*}.png
  "$build/src/gui/quorvel" --screenshot "$file" --screenshot-dialog "${picture##*:}" \
    --photo "$root/samples/facade.png" "$root/samples/facade.kbr"
  echo "wrote $file"
done
