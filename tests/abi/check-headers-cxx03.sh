#!/usr/bin/env bash
# Compiles each exported header on its own as C++03, as the contract's hosts
# (old code bases) do: every header must stand alone and use nothing newer.
# Usage: check-headers-cxx03.sh COMPILER INCLUDE_DIR...
set -euo pipefail
compiler="$1"
shift
include_flags=()
for dir in "$@"; do
    include_flags+=(-I "$dir")
done
status=0
count=0
for dir in "$@"; do
    for header in "$dir"/*.h; do
        count=$((count + 1))
        if ! printf '#include "%s"\n' "$(basename "$header")" \
            | "$compiler" -std=c++03 -pedantic-errors -Wall -Werror -fsyntax-only \
                "${include_flags[@]}" -x c++ -; then
            echo "not C++03: $header" >&2
            status=1
        fi
    done
done
[ "$count" -gt 0 ] || { echo "no headers found in $*" >&2; exit 1; }
[ "$status" -eq 0 ] && echo "$count headers compile as C++03"
exit $status
