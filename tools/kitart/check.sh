#!/usr/bin/env bash
# Builds tools/kitart/kit_check.cpp against a configured build directory's runtime library,
# runs it, and leaves the pictures in OUT_DIR (default /tmp/kitart).
#   tools/kitart/check.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/kitart}"
build="${2:-$root/build-kitart}"
ninja -C "$build" snip_runtime >/dev/null
mkdir -p "$out"
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -DSNIP_SOURCE_DIR="\"$root\"" -I"$root/src" -I"$build/generated" \
  $(pkg-config --cflags pangocairo) "$here/kit_check.cpp" -o "$out/kit_check" \
  "$build/libsnip_runtime.a" $(pkg-config --libs pangocairo) -lpugixml
"$out/kit_check" "$out"
