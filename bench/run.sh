#!/usr/bin/env bash
# Runs the page benchmarks and prints one table: page to PNG against cutycapt,
# wkhtmltoimage and headless Chromium (every PNG timed is checked), load to
# OnLoadPainted, cost of a small change, frames delivered, memory per browser,
# idle cost, the compatibility layer's cost per document start and the
# library on WPE against a bare WPE program, with the core count and the date.
# Usage: bench/run.sh [REPETITIONS]   (default 5; about 8 minutes in all)
#        KAVRA_BENCH_FIGURES="2 8" bench/run.sh   (only those figures)
# Not part of the test suite or CI: the machines are shared and noisy.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVRA_BENCH_BUILD:-$root/build-bench}"
repetitions="${1:-5}"

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
# The WPE figure needs the engine's module and the bare program, which the
# build makes only when it finds WPE; otherwise it says why.
wpe_status="$(cat "$build/bench/wpe/status" 2>/dev/null || echo "no bench/wpe in the build")"
targets=(kavra-snapshot kavra-bench-pages)
[ "$wpe_status" != built ] || targets+=(kavra_engine_wpe kavra-bench-wpe-bare)
cmake --build "$build" -j"${KAVRA_BENCH_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
figures="${KAVRA_BENCH_FIGURES:-1 2 3 4 5 6 7 8}"
wants() { [[ " $figures " == *" $1 "* ]]; }

# The peers need a platform; the library picks offscreen itself without a display.
export QT_QPA_PLATFORM=offscreen
# Debian's interpreter, which has python3-pil, whatever python3 is first on PATH.
python=/usr/bin/python3

work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$root/bench/data" "$work/site"
"$python" "$root/bench/pages/make-images.py" "$work/site/gallery"
"$python" "$root/bench/pages/serve.py" "$work/site" >"$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(head -n1 "$work/port")/"
results="$build/bench-results.txt"
: >"$results"
rm -f "$build/bench-wpe-skipped.txt"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

pages=(article cards gallery long)
tools=(kavra cutycapt wkhtmltoimage chromium)
# cutycapt renders the whole document; the style keeps it to the 1280 x 720
# viewport that kavra-snapshot renders, without changing the layout above it.
clamp="html{overflow:hidden;height:720px}body{overflow:hidden;max-height:720px;box-sizing:border-box}"
chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync)
# Chromium's sandbox refuses to run as root, and only then is it turned off.
[ "$(id -u)" -ne 0 ] || chromium_flags+=(--no-sandbox)

# capture_command TOOL PAGE OUT SETTLE_MS: sets `command` to the program line
# that writes PAGE as a 1280 x 720 PNG to OUT. SETTLE_MS > 0 makes the
# reference capture: the same program, waiting that long after the load.
capture_command() {
    local tool="$1" url="$base$2.html" out="$3" settle="$4"
    case "$tool" in
    kavra) command=("$build/bin/kavra-snapshot" "$url" "$out" 1280x720 "$settle") ;;
    cutycapt)
        command=(cutycapt "--url=$url" "--out=$out" --min-width=1280 --min-height=720
            "--user-style-string=$clamp" "--delay=$settle")
        ;;
    wkhtmltoimage)
        command=(wkhtmltoimage --quiet --javascript-delay "$settle" --width 1280 --height 720
            "$url" "$out")
        ;;
    chromium)
        # A fresh profile for every run.
        rm -rf "$work/chromium-profile"
        command=(chromium "${chromium_flags[@]}" "--user-data-dir=$work/chromium-profile"
            "--screenshot=$out" --window-size=1280,720)
        [ "$settle" -eq 0 ] || command+=("--virtual-time-budget=$settle")
        command+=("$url")
        ;;
    esac
}

# One whole-process run of `command`: wall time from date, CPU time (user +
# system, children included) from GNU time; the output goes to a file shown
# only when the run fails. Sets wall_ms and cpu_ms; non-zero when it failed.
run_timed() {
    local start end
    start=$(now_ms)
    if ! /usr/bin/time -f "%U %S" -o "$work/cpu" "${command[@]}" >"$work/out.log" 2>&1; then
        echo "bench: failed: ${command[*]}" >&2
        tail -n 3 "$work/out.log" >&2
        return 1
    fi
    end=$(now_ms)
    wall_ms=$((end - start))
    cpu_ms=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")
}

if wants 1; then
echo "1/8 page to PNG: reference captures" >&2
for page in "${pages[@]}"; do
    for tool in "${tools[@]}"; do
        reference="$work/reference-$tool-$page.png"
        capture_command "$tool" "$page" "$reference" 1000
        # A reference that cannot be made or is one flat colour leaves the
        # tool's figure for this page without a figure.
        if ! "${command[@]}" >"$work/out.log" 2>&1 \
            || ! "$python" "$root/bench/pages/check-png.py" "$reference"; then
            echo "bench: no reference capture: ${command[*]}" >&2
            echo "pixels.$page.$tool.no_reference 1" >>"$results"
        fi
    done
done

echo "1/8 page to PNG ($repetitions repetitions)" >&2
for _ in $(seq "$repetitions"); do
    for page in "${pages[@]}"; do
        for tool in "${tools[@]}"; do
            out="$work/$tool.png"
            rm -f "$out"
            capture_command "$tool" "$page" "$out" 0
            # A run counts only when its PNG shows the page: not one flat
            # colour, and the reference capture within a small tolerance.
            if run_timed && "$python" "$root/bench/pages/check-png.py" \
                "$work/reference-$tool-$page.png" "$out"; then
                echo "pixels.$page.$tool.wall_ms $wall_ms" >>"$results"
                echo "pixels.$page.$tool.cpu_ms $cpu_ms" >>"$results"
            else
                echo "pixels.$page.$tool.failed 1" >>"$results"
                cp "$out" "$build/failed-$tool-$page.png" 2>/dev/null || true
            fi
        done
    done
done
echo "pixels.repetitions $repetitions" >>"$results"
fi

figure() {
    "$build/bench/pages/kavra-bench-pages" "$@" "$base" 2>"$work/figure.log" \
        | awk '$1 == "result" { print $2, $3 }' >>"$results" \
        || { echo "bench: failed: $*" >&2; tail -n 20 "$work/figure.log" >&2; exit 1; }
}
if wants 2; then
    echo "2/8 load to OnLoadPainted" >&2
    figure load
fi
if wants 3; then
    echo "3/8 cost of a small change" >&2
    figure change
fi
if wants 4; then
    echo "4/8 frames delivered" >&2
    figure frames
fi
if wants 5; then
    echo "5/8 memory per browser ($repetitions repetitions)" >&2
    for _ in $(seq "$repetitions"); do figure memory; done
fi
if wants 6; then
    echo "6/8 idle cost" >&2
    figure idle
fi
if wants 7; then
    echo "7/8 compatibility layer per document start ($repetitions repetitions)" >&2
    for _ in $(seq "$repetitions"); do figure compat; done
fi

# wpe_run WHO FIGURE: one run of the bare WPE program (WHO bare) or of the
# library on WPE (WHO library), a whole process started here with the moment
# before its start in KAVRA_BENCH_SPAWNED_AT. Its results are kept as
# wpe.WHO.KEY; a run that failed, or whose surface did not show its page
# (status 4), is counted as wpe.WHO.FIGURE.failed.
wpe_run() {
    local who="$1" figure="$2" status=0
    if [ "$who" = bare ]; then
        command=("$build/bench/wpe/kavra-bench-wpe-bare" "$figure" "$base")
    else
        command=("$build/bench/pages/kavra-bench-pages" "tree-$figure" "$base")
    fi
    KAVRA_ENGINE=wpe KAVRA_BENCH_SPAWNED_AT=$EPOCHREALTIME "${command[@]}" >"$work/wpe.out" \
        2>"$work/wpe.log" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "bench: failed ($status): ${command[*]}" >&2
        grep '^bench:' "$work/wpe.log" | tail -n 3 >&2 || true
        echo "wpe.$who.$figure.failed 1" >>"$results"
    fi
    # The values of a run whose pixels were wrong are kept for the table's
    # notes; its figure is no figure.
    if [ "$status" -eq 0 ] || [ "$status" -eq 4 ]; then
        awk -v who="$who" '$1 == "result" { print "wpe." who "." $2, $3 }' "$work/wpe.out" \
            >>"$results"
    fi
}
if wants 8; then
    if [ "$wpe_status" = built ]; then
        echo "8/8 the library on WPE against a bare WPE program ($repetitions rounds)" >&2
        # One start of each first, so that neither pays for the disk cache.
        for who in bare library; do
            wpe_run "$who" start
            sed -i "/^wpe\.$who\./d" "$results"
        done
        # Interleaved: each round runs every figure of both, in turns that
        # swap from round to round.
        for round in $(seq "$repetitions"); do
            order=(bare library)
            [ $((round % 2)) -eq 1 ] || order=(library bare)
            for figure in start frames idle memory; do
                for who in "${order[@]}"; do wpe_run "$who" "$figure"; done
            done
        done
        echo "wpe.rounds $repetitions" >>"$results"
    else
        echo "8/8 the library on WPE: skipped: $wpe_status" >&2
        echo "$wpe_status" >"$build/bench-wpe-skipped.txt"
    fi
fi

KAVRA_BENCH_FIGURES="$figures" "$python" "$root/bench/pages/table.py" "$results" \
    "$build/bench-wpe-skipped.txt"
