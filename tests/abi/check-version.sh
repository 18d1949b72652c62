#!/usr/bin/env bash
# The version a host sees in the headers (through Kavra.h) is the project's
# version, and its major number is the one in the library's SONAME.
# Usage: check-version.sh COMPILER LIBRARY PROJECT_VERSION INCLUDE_DIR...
set -euo pipefail
compiler="$1"
library="$2"
project_version="$3"
shift 3
include_flags=()
for dir in "$@"; do
    include_flags+=(-I "$dir")
done
macros="$(printf '#include "Kavra.h"\n' | "$compiler" -dM -E "${include_flags[@]}" -x c++ -)"
macro() {
    awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' <<<"$macros"
}
major="$(macro KAVRA_VERSION_MAJOR)"
minor="$(macro KAVRA_VERSION_MINOR)"
patch="$(macro KAVRA_VERSION_PATCH)"
string="$(macro KAVRA_VERSION_STRING)"
status=0
fail() {
    echo "$*" >&2
    status=1
}
[ "$major.$minor.$patch" = "$project_version" ] \
    || fail "headers say $major.$minor.$patch, the project $project_version"
[ "$string" = "\"$project_version\"" ] \
    || fail "KAVRA_VERSION_STRING is $string, the project $project_version"
soname="$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')"
[ "$soname" = "$(basename "${library%%.so*}").so.$major" ] \
    || fail "SONAME $soname does not carry the major version $major"
[ "$(basename "$library")" = "$(basename "${library%%.so*}").so.$project_version" ] \
    || fail "library file $(basename "$library") does not carry the version $project_version"
[ "$status" -eq 0 ] && echo "version $project_version, SONAME $soname"
exit $status
