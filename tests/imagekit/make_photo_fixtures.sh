#!/usr/bin/env bash
# Builds make_photo_fixtures.cpp against libheif and libwebp and runs it: the HEIF and WebP fixtures of
# the image kit's tests and the seeds of their fuzz corpora, written in place. Run from anywhere:
#   tests/imagekit/make_photo_fixtures.sh
# It needs the encoders Debian's libheif1 links (x265, aom) and libwebp-dev, libjpeg-dev, zlib1g-dev.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$root/fuzz/imagekit/corpus
mkdir -p "$corpus"/{heif,webp,jpeg_exif,png_exif,webp_exif,heif_exif}
g++ -std=c++20 -O1 -Wall -Wextra -I"$here" "$here/make_photo_fixtures.cpp" -o "$work/make_photo_fixtures" \
  $(pkg-config --cflags --libs libheif libwebp libwebpmux libjpeg zlib)
"$work/make_photo_fixtures" "$root/tests/data/images" "$corpus"
