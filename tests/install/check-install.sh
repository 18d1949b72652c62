#!/usr/bin/env bash
# Installs both libraries into a temporary prefix, builds a host of each
# against the installed package alone, and runs them.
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
# The installed headers carry no Qt include, and each contract has its own
# folder with every header a host includes.
if grep -l '#include <Q' "$work/prefix/include/kavra/"*.h "$work/prefix/include/kavra0/"*.h; then
    echo "installed headers include Qt" >&2
    exit 1
fi
for folder in kavra kavra0; do
    for header in Kavra.h BrowserManager.h IKavraBrowser.h IKavraBrowserListener.h ITimer.h \
        KavraExport.h; do
        [ -f "$work/prefix/include/$folder/$header" ] || { echo "missing $folder/$header" >&2; exit 1; }
    done
done
export LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib64:${LD_LIBRARY_PATH:-}"
"$work/build/consumer" | grep -q "^consumer ran$"
"$work/build/consumer0" | grep -q "^legacy consumer ran$"
# Each host loads its own library alone.
ldd "$work/build/consumer0" | grep -q "libKavraBrowser0.so.0 => $work/prefix"
if ldd "$work/build/consumer0" | grep -q kavrabrowser-win320; then
    echo "the legacy host loads the current library" >&2
    exit 1
fi
echo "installed package works"
