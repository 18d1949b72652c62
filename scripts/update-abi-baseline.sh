#!/usr/bin/env bash
# Rewrites the ABI baselines (abi/<deliverable>.abi) from a fresh build,
# after an intended addition to a contract; commit them with the change that
# made it. The tests fail on anything a baseline has that its library lost or
# changed, and, for the frozen legacy contract, on anything it gained.
# Usage: scripts/update-abi-baseline.sh [DELIVERABLE...]
#   default: every deliverable (kavrabrowser-win320 KavraBrowser0)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
targets=()
for deliverable in "$@"; do
    targets+=(--target "update-abi-baseline-$deliverable")
done
[ "${#targets[@]}" -gt 0 ] || targets=(--target update-abi-baseline)
cmake --build build -j"$(nproc)" "${targets[@]}"
git diff --stat -- abi/
