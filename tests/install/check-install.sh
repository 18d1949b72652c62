#!/usr/bin/env bash
# Installs both libraries into a temporary prefix, builds a host of each
# against the installed package alone (once through CMake's package, once
# with nothing but pkg-config's flags) and runs them, then runs
# the installed example program from the prefix, and checks the installed run
# paths.
# Usage: check-install.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build_dir="$1"
version="$2"
source_dir="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
flags=()
cmake_flags=()
# A sanitized library needs a sanitized host.
if grep -q '^KAVRA_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    flags=(-fsanitize=address,undefined)
    cmake_flags=(-DCMAKE_CXX_FLAGS="${flags[*]}" -DCMAKE_EXE_LINKER_FLAGS="${flags[*]}")
fi
cmake -S "$source_dir/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
    "${cmake_flags[@]}" >/dev/null
cmake --build "$work/build" >/dev/null
# The installed headers carry no Qt include.
# The installed headers carry no Qt include, and each contract has its own
# folder with every header a host includes.
if grep -l '#include <Q' "$prefix/include/kavra/"*.h "$prefix/include/kavra0/"*.h; then
    echo "installed headers include Qt" >&2
    exit 1
fi
for folder in kavra kavra0; do
    for header in Kavra.h BrowserManager.h IKavraBrowser.h IKavraBrowserListener.h ITimer.h \
        KavraExport.h; do
        [ -f "$prefix/include/$folder/$header" ] || { echo "missing $folder/$header" >&2; exit 1; }
    done
done
libdir="$(dirname "$(find "$prefix" -name 'libkavrabrowser-win320.so' | head -1)")"
LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" "$work/build/consumer" | grep -q "^consumer ran$"
LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" "$work/build/consumer0" | grep -q "^legacy consumer ran$"
# Each host loads its own library alone.
LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" ldd "$work/build/consumer0" \
    | grep -q "libKavraBrowser0.so.0 => $prefix"
if LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" ldd "$work/build/consumer0" \
    | grep -q kavrabrowser-win320; then
    echo "the legacy host loads the current library" >&2
    exit 1
fi
echo "installed CMake package works"

# pkg-config's flags are all the host needs to build, for either library.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
for entry in kavrabrowser-win320:main.cpp:"consumer ran" KavraBrowser0:legacy.cpp:"legacy consumer ran"; do
    IFS=: read -r package source expected <<<"$entry"
    pc="$(find "$prefix" -name "$package.pc")"
    [ -n "$pc" ] || { echo "no $package.pc installed" >&2; exit 1; }
    [ "$(dirname "$pc")" = "$libdir/pkgconfig" ] || { echo "$pc is not in the libdir" >&2; exit 1; }
    [ "$(pkg-config --modversion "$package")" = "$version" ] \
        || { echo "$package: pkg-config version differs from the project's" >&2; exit 1; }
    # shellcheck disable=SC2046 # the flags are meant to split
    c++ "${flags[@]}" "$source_dir/consumer/$source" -o "$work/pkg-$package" \
        $(pkg-config --cflags --libs "$package")
    LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" "$work/pkg-$package" | grep -qx "$expected"
done
echo "pkg-config hosts work"

# The installed example finds the installed library and its page by itself.
mkdir "$work/run"
(cd "$work/run" && env -u LD_LIBRARY_PATH "$prefix/bin/kavra-snapshot" >"$work/run/log" 2>&1) \
    || { cat "$work/run/log" >&2; exit 1; }
grep -qx "OnURLChanged file://$(realpath "$prefix")/share/kavra/examples/welcome.html" "$work/run/log" \
    || { echo "the installed example did not load the installed page" >&2; exit 1; }
grep -q "^OnLoadFinished ok=1$" "$work/run/log"
# A host that named an engine in KAVRA_ENGINE runs on it, the installed module
# found beside the installed library: a refusal is a failure.
if [ -n "${KAVRA_ENGINE:-}" ] \
    && grep -E "KAVRA: engine \"[^\"]*\" not " "$work/run/log" >&2; then
    echo "the installed example did not run on the engine KAVRA_ENGINE names" >&2
    exit 1
fi
[ -s "$work/run/kavra-snapshot.png" ]
echo "installed example runs from the prefix"

"$source_dir/check-runpath.sh" "$prefix"
echo "installed run paths are sound"
