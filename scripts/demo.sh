#!/usr/bin/env bash
# The main job: builds the library and the demo host, then renders a page
# (the bundled one unless a URL is given) to out/kavra-snapshot.png.
# Usage: scripts/demo.sh [URL [OUT.png [WIDTHxHEIGHT]]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kavra-snapshot
mkdir -p out
url="${1:-}"
out="${2:-out/kavra-snapshot.png}"
if [ -n "$url" ]; then
    build/bin/kavra-snapshot "$url" "$out" ${3:+"$3"}
else
    build/bin/kavra-snapshot
    mv -f kavra-snapshot.png "$out"
fi
echo "snapshot: $out"
