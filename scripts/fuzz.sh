#!/usr/bin/env bash
# Builds the cookie fuzz targets with clang, libFuzzer and AddressSanitizer
# and runs one of them on a working copy of its seed corpus.
# Usage: scripts/fuzz.sh restore-cookies|set-cookies [libFuzzer options...]
# Example: scripts/fuzz.sh set-cookies -runs=1000000
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
    restore-cookies) target=fuzz_restore_cookies corpus=restore ;;
    set-cookies) target=fuzz_set_cookies corpus=set-cookie ;;
    *) echo "usage: $0 restore-cookies|set-cookies [libFuzzer options...]" >&2; exit 2 ;;
esac
shift
scripts/install-deps.sh fuzz
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRA_BUILD_FUZZ=ON \
    -DBUILD_TESTING=OFF -DKAVRA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "$target" -j"$(nproc)"
# New inputs go to the working copy; the seeds in fuzz/corpus stay as they are.
work="build-fuzz/corpus/$corpus"
mkdir -p "$work"
cp -n fuzz/corpus/"$corpus"/* "$work"/
exec "build-fuzz/fuzz/$target" "$work" "$@"
