#!/usr/bin/env bash
# Builds tools/kitart/kit_check.cpp against a configured build directory's runtime libraries,
# runs it, and leaves the pictures in OUT_DIR (default /tmp/kitart).
#   tools/kitart/check.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/kitart}"
build="${2:-$root/build-kitart}"
# The layer libraries, in one group: the linker finds each symbol whatever their order.
libs() { echo -Wl,--start-group "$build"/libsnip_*.a -Wl,--end-group; }
ninja -C "$build" snip_shell >/dev/null 2>&1
mkdir -p "$out"
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -DSNIP_SOURCE_DIR="\"$root\"" -I"$root/src" -I"$build/generated" \
  $(pkg-config --cflags pangocairo) "$here/kit_check.cpp" -o "$out/kit_check" \
  $(libs) $(pkg-config --libs pangocairo) -lSDL2_mixer -lSDL2 -lpugixml -lturbojpeg -lcups
"$out/kit_check" "$out"
# The kit's own components with this artwork (needs the game library).
ninja -C "$build" snip_game >/dev/null 2>&1
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -DSNIP_SOURCE_DIR="\"$root\"" -I"$root/src" -I"$build/generated" \
  $(pkg-config --cflags pangocairo) "$here/kit_scene.cpp" -o "$out/kit_scene" \
  $(libs) $(pkg-config --libs pangocairo) \
  -lSDL2_mixer -lSDL2 -lpugixml -lturbojpeg -lcurl -lcups
SNIP_ASSETS_DIR="$root/assets" "$out/kit_scene" "$out"
