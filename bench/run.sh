#!/usr/bin/env bash
# Runs the page benchmarks and prints one table: rendering against cutycapt,
# load to first notification, cost of a small change, frames delivered,
# memory per browser and idle cost, with the core count and the date.
# Usage: bench/run.sh [REPETITIONS]   (default 5; about 3 minutes in all)
# Not part of the test suite or CI: the machines are shared and noisy.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVRA_BENCH_BUILD:-$root/build-bench}"
repetitions="${1:-5}"

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target kavra-snapshot kavra-bench-pages >/dev/null

# cutycapt needs a platform; the library picks offscreen itself without a display.
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$root/bench/data" "$work/site"
python3 "$root/bench/pages/make-images.py" "$work/site/gallery"
python3 "$root/bench/pages/serve.py" "$work/site" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(head -n1 "$work/port")/"
results="$build/bench-results.txt"
: >"$results"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One whole-process run: wall time from date, CPU time (user + system) from
# GNU time; the program's output goes to a file that is shown only when the
# run fails. A failed run records nothing and returns non-zero.
timed() {
    local key="$1"
    shift
    local start end
    start=$(now_ms)
    if ! /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >"$work/out.log" 2>&1; then
        echo "bench: failed: $*" >&2
        tail -n 3 "$work/out.log" >&2
        return 1
    fi
    end=$(now_ms)
    echo "$key $((end - start))" >>"$results"
    awk -v key="${key%_ms}_cpu_ms" '{ printf "%s %d\n", key, ($1 + $2) * 1000 }' "$work/cpu" \
        >>"$results"
}

# cutycapt renders the whole document; the style keeps it to the 1280 x 720
# viewport that kavra-snapshot renders, without changing the layout above it.
clamp="html{overflow:hidden;height:720px}body{overflow:hidden;max-height:720px;box-sizing:border-box}"
echo "1/6 page to pixels ($repetitions repetitions)" >&2
for _ in $(seq "$repetitions"); do
    for page in article cards gallery long; do
        # A failed demo-host run is counted and its pair left out.
        if ! timed "pixels.$page.kavra_ms" "$build/examples/kavra-snapshot" \
            "$base$page.html" "$work/kavra.png" 1280x720; then
            echo "pixels.$page.kavra_failures 1" >>"$results"
            continue
        fi
        timed "pixels.$page.cutycapt_ms" cutycapt "--url=$base$page.html" \
            "--out=$work/cutycapt.png" --min-width=1280 --min-height=720 \
            "--user-style-string=$clamp" || exit 1
    done
done

figure() {
    "$build/bench/pages/kavra-bench-pages" "$@" "$base" 2>"$work/figure.log" \
        | awk '$1 == "result" { print $2, $3 }' >>"$results" \
        || { echo "bench: failed: $*" >&2; tail -n 20 "$work/figure.log" >&2; exit 1; }
}
echo "2/6 load to first notification" >&2
figure load
echo "3/6 cost of a small change" >&2
figure change
echo "4/6 frames delivered" >&2
figure frames
echo "5/6 memory per browser ($repetitions repetitions)" >&2
for _ in $(seq "$repetitions"); do figure memory; done
echo "6/6 idle cost" >&2
figure idle

python3 "$root/bench/pages/table.py" "$results"
