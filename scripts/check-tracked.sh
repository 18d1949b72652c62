#!/usr/bin/env bash
# Fails when a tracked file is a build, trace or profile output, or names a
# folder of the machine it was made on (a checkout of this repository, a home
# folder): such files describe one machine's run, not the project.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
flag() {
    echo "$1: $2"
    status=1
}

# Outputs known by name: build folders and files, object code, core dumps,
# perf, gprof, valgrind, heaptrack, strace and coverage outputs.
folders='(CMakeFiles|Testing|[^/]*_autogen)/'
files='CMakeCache\.txt|cmake_install\.cmake|CTestTestfile\.cmake|compile_commands\.json'
files+='|build\.ninja|\.ninja_(deps|log)|core(\.[0-9]+)?|vgcore\.[0-9]+|gmon\.out|perf\.data[^/]*'
files+='|(callgrind|cachegrind|massif|dhat)\.out[^/]*|heaptrack\.[^/]*'
files+='|[^/]*\.(o|obj|a|so|so\.[0-9.]+|moc|gcda|gcno|perf|strace|ltrace|profraw|profdata)'
while IFS= read -r file; do
    flag "$file" "a build, trace or profile output by its name"
done < <(git ls-files | grep -E "(^|/)($folders|($files)$)" || true)

# Outputs known by their content: ELF files (objects, libraries, programs,
# core dumps), static archives, perf and gprof data; then valgrind tools',
# CMake's and moc's outputs, and system call traces (three or more strace
# lines, "[pid] name(arguments) = result").
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case "$(head -c 8 "$file" | tr -d '\0')" in
    $'\x7f'ELF* | '!<arch>' | PERFILE2 | gmon*) flag "$file" "object code or profile data" ;;
    esac
done < <(git ls-files -z)
strace_line='^([0-9]+ +)?[a-z_][a-z0-9_]*\(.*\) += (-?[0-9]+|0x[0-9a-f]+|\?)( .*)?$'
while IFS= read -r file; do
    flag "$file" "a build, trace or profile output by its content"
done < <({
    git grep -l -E --all-match -e '^cmd: ' -e '^(events|time_unit): ' || true
    git grep -l -E '^# This is the CMakeCache file|^\*\* Meta object code from reading C\+\+ file' || true
    git grep -c -E "$strace_line" | awk -F: '$NF >= 3 { sub(/:[0-9]+$/, ""); print }'
} | sort -u)

# Absolute paths of this machine: its checkouts of the repository (every
# worktree) and home folders.
paths=()
while read -r key path; do
    [ "$key" = worktree ] && paths+=(-e "$path")
done < <(git worktree list --porcelain)
[ "${HOME:-/}" = / ] || paths+=(-e "$HOME/")
while IFS= read -r file; do
    flag "$file" "holds an absolute path of this machine"
done < <({
    git grep -l -I -F "${paths[@]}" || true
    git grep -l -I -E '(/home/[a-z_][a-z0-9_.-]*|/root)/' || true
} | sort -u)
exit $status
