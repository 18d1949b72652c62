#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format || command -v clang-format-14)"
status=0
while IFS= read -r file; do
    if ! diff -q <("$format" --style=file "$file") "$file" >/dev/null; then
        echo "needs formatting: $file"
        status=1
    fi
done < <(git ls-files '*.cpp' '*.h')
exit $status
