#!/usr/bin/env bash
# kavra-viewer in a real X window, driven by real X events: Tab shows the
# page's focus ring, a click on a select shows the list the viewer draws, and
# the option chosen with the keyboard reaches the page.
# Usage: check-viewer.sh VIEWER GRAB PAGE (starts its own X server)
set -euo pipefail
if [ -z "${KAVRA_VIEWER_DISPLAY:-}" ]; then
    exec env KAVRA_VIEWER_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
viewer="$1"
grab="$2"
page="$3"
# The viewer needs the X server, not the headless platform tests use.
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$viewer" "file://$page" 640x360 >"$work/log" 2>&1 &
viewer_pid=$!
cleanup() {
    kill "$viewer_pid" 2>/dev/null || true
    wait "$viewer_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

window="$(timeout 30 xdotool search --sync --onlyvisible --name KavraViewer | head -1)"
[ -n "$window" ] || { echo "no viewer window"; cat "$work/log"; exit 1; }

# The surface starts below the 30 pixel URL bar; coordinates below are the
# page's.
bar=30
colour() { "$grab" "$window" "$1" "$(($2 + bar))"; }
wait_for() {
    local x="$1" y="$2" expected="$3" what="$4"
    for _ in $(seq 100); do
        [ "$(colour "$x" "$y")" = "$expected" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $what: page pixel ($x, $y) is $(colour "$x" "$y"), expected $expected"
    cat "$work/log"
    exit 1
}
click() { xdotool mousemove --window "$window" "$1" "$(($2 + bar))" click 1; }

wait_for 450 140 0000ff "page shown"
# No window manager: the keyboard goes where the pointer is, so click first.
click 600 300
wait_for 30 60 ffffff "no focus ring before Tab"
xdotool key Tab
wait_for 30 60 ff0000 "focus ring around the field after Tab"

# The list the viewer draws under the select (rows of 24 pixels from y 180):
# the selected row highlighted, the others plain.
click 140 165
wait_for 230 190 ffa000 "first row of the drawn list, highlighted"
wait_for 230 215 ffff00 "second row of the drawn list"
xdotool key Down Down Return
wait_for 450 140 00ff00 "the third option reached the page"
wait_for 230 215 ffffff "the list gone after the answer"
echo "viewer checked"
