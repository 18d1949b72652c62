#!/usr/bin/env bash
# Installs the library into a temporary prefix, builds a host against the
# installed package alone, and runs it.
set -euo pipefail
build_dir="$1"
source_dir="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
flags=()
# A sanitized library needs a sanitized host.
if grep -q '^KAVRA_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    flags=(-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
fi
cmake -S "$source_dir/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" "${flags[@]}" >/dev/null
cmake --build "$work/build" >/dev/null
# The installed headers carry no Qt include.
if grep -l '#include <Q' "$work/prefix/include/kavra/"*.h; then
    echo "installed headers include Qt" >&2
    exit 1
fi
LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/build/consumer" | grep -q "consumer ran"
echo "installed package works"
