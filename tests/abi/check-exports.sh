#!/usr/bin/env bash
# The library's dynamic symbol table holds the exported classes of the public
# headers and nothing else, so no internal class or instantiated template
# becomes part of the contract by accident.
# Usage: check-exports.sh LIBRARY INCLUDE_DIR...
set -euo pipefail
library="$1"
shift

# What the linker itself may put into any shared object's dynamic table: the
# ELF initialisation and finalisation entry points and GNU ld's section
# boundary markers. They carry no code of ours and no host links against
# them. (Virtual tables and type information of KAVRA classes are KAVRA
# symbols themselves: "vtable for KAVRA::ITimer".)
allowed=" _init _fini __bss_start _edata _end "

# The classes a host sees: every class the public headers define.
headers=()
for dir in "$@"; do
    headers+=("$dir"/*.h)
done
classes="$(cat "${headers[@]}" | sed -n -E 's/^(class|struct)( KAVRA_EXPORT)? ([A-Za-z_][A-Za-z0-9_]*)$/\3/p' \
    | sort -u | paste -sd'|')"
[ -n "$classes" ] || { echo "no classes found in the headers of $*" >&2; exit 1; }
pattern="^((vtable|typeinfo|typeinfo name) for )?KAVRA::($classes)(::|$)"

symbols="$(nm -D --defined-only "$library" | awk '{ print $NF }')"
[ -n "$symbols" ] || { echo "$library exports nothing" >&2; exit 1; }
status=0
count=0
while IFS= read -r symbol; do
    count=$((count + 1))
    case "$allowed" in *" $symbol "*) continue ;; esac
    demangled="$(c++filt <<<"$symbol")"
    if ! grep -qE "$pattern" <<<"$demangled"; then
        echo "leaks: $demangled ($symbol)" >&2
        status=1
    fi
done <<<"$symbols"
[ "$status" -eq 0 ] && echo "$count exported symbols, all of classes $classes"
exit $status
