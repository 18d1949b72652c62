#!/usr/bin/env bash
# Rewrites abi/kavrabrowser-win320.abi from a fresh build, after an intended
# addition to the contract; commit it with the change that made it. The
# tests fail on anything the baseline has that the library lost or changed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)" --target update-abi-baseline
git diff --stat -- abi/
