#!/usr/bin/env bash
# A demo host (of either library) renders the bundled page and writes a
# 1280 x 720 PNG.
# Usage: check-snapshot.sh PROGRAM [events]   (events: a host that writes on
# OnLoadPainted, which the current library's events interface has)
set -euo pipefail
snapshot="$1"
events="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$snapshot" "" "$work/out.png" >/dev/null 2>&1 && { echo "an empty URL must be refused"; exit 1; } || true
(cd "$work" && "$snapshot" > "$work/log" 2>&1)
grep -q "^OnLoadFinished ok=1$" "$work/log"
# A host that named an engine in KAVRA_ENGINE runs on it: a refusal is a failure.
if [ -n "${KAVRA_ENGINE:-}" ] && grep -E "KAVRA: engine \"[^\"]*\" not " "$work/log"; then
    echo "the demo did not run on the engine KAVRA_ENGINE names"
    exit 1
fi
grep -q "^OnDirty$" "$work/log"
# Written when the surface shows the loaded page, which comes after the load.
if [ "$events" = events ]; then
    [ "$(grep -E -m2 "^(OnLoadFinished|OnLoadPainted) ok=1$" "$work/log" | tr '\n' ' ')" \
        = "OnLoadFinished ok=1 OnLoadPainted ok=1 " ] || { echo "no OnLoadPainted after the load"; exit 1; }
fi
# PNG signature, then IHDR with width 1280 and height 720.
header="$(head -c 24 "$work/kavra-snapshot.png" | od -An -tx1 | tr -d ' \n')"
[ "$header" = "89504e470d0a1a0a0000000d4948445200000500000002d0" ] || { echo "bad PNG header: $header"; exit 1; }
# Every chunk's CRC and the whole compressed image stream decode.
pngcheck -q "$work/kavra-snapshot.png" || { echo "the PNG does not decode"; exit 1; }
echo "snapshot written"
