#!/usr/bin/env bash
# Fails when a program or library under the given folders has a run path
# entry that the loader resolves against the folder the program was started
# from: an empty entry (a leading, trailing or doubled ':') or a relative one.
# Usage: check-runpath.sh FOLDER...
set -euo pipefail
status=0
checked=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file")" = $'\x7f'ELF ] || continue
    checked=$((checked + 1))
    while IFS= read -r path; do
        rest="$path"
        while :; do
            case "${rest%%:*}" in
            /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
            *)
                echo "$file: run path [$path] has an empty or relative entry: the loader would search the current folder"
                status=1
                break
                ;;
            esac
            [[ $rest == *:* ]] || break
            rest="${rest#*:}"
        done
    done < <(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f \( -perm -u+x -o -name '*.so*' \) -not -path '*/CMakeFiles/*' -print0)
[ "$checked" -gt 0 ] || { echo "no program or library under $*" >&2; exit 1; }
exit $status
