#!/usr/bin/env bash
# Builds the API reference (HTML) of the exported headers with Doxygen and
# fails on any warning, an undocumented exported member among them.
# Usage: scripts/docs.sh [OUTPUT_DIR [INCLUDE_DIR...]]
#   defaults: build/docs, and the current deliverable's headers
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(realpath -m "${1:-$root/build/docs}")"
shift || true
inputs=("$@")
[ "${#inputs[@]}" -gt 0 ] || inputs=("$root/src/current/include" "$root/src/common/include")
version="$(sed -n 's/^#define KAVRA_VERSION_STRING "\(.*\)"$/\1/p' "${inputs[@]/%//KavraVersion.h}" 2>/dev/null || true)"
mkdir -p "$output"
warnings="$(
    {
        cat "$root/docs/Doxyfile"
        echo "INPUT = ${inputs[*]}"
        echo "OUTPUT_DIRECTORY = $output"
        echo "PROJECT_NUMBER = $version"
    } | doxygen - 2>&1 >/dev/null
)"
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
fi
echo "API reference: $output/html/index.html"
