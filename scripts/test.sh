#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the check of the
# tracked files, the unit and host tests, then the same tests built with
# AddressSanitizer and UBSan.
# Usage: scripts/test.sh [--no-sanitizer]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs="$(nproc)"

echo "== format check"
scripts/check-format.sh

echo "== tracked files check"
scripts/check-tracked.sh

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${1:-}" != "--no-sanitizer" ]; then
    echo "== sanitizer build and test"
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DKAVRA_SANITIZE=ON \
        -DKAVRA_BUILD_BENCH=OFF >/dev/null
    cmake --build build-asan -j"$jobs"
    # Qt and QtWebKit keep process-lifetime allocations that LeakSanitizer
    # would report on every test; leaks of our own are checked by the fuzz
    # targets and by the unit tests' ownership checks. A fault inside QtWebKit
    # trips ASan's default unwinder for fatal errors (it reports only "nested
    # bug"), so those reports unwind the fast way.
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:fast_unwind_on_fatal=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$jobs")
fi
