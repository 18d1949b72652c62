#!/usr/bin/env bash
# kavra-viewer in a real X window, driven by real X events: Tab shows the
# page's focus ring, an emoji typed on the keyboard reaches the field whole,
# F1 shows and hides the key legend, a click on a select shows the list the
# viewer draws and the option chosen with the keyboard reaches the page, a
# list longer than the window stays inside it and scrolls to its highlighted
# row, a load shows its progress until it ends, and a failed load shows an
# error page with its reason until Esc. --help needs no display; malformed
# arguments get the usage.
# Usage: check-viewer.sh VIEWER GRAB PAGE (starts its own X server and a
# loopback HTTP server)
set -euo pipefail
viewer="$1"
grab="$2"
page="$3"
if [ -z "${KAVRA_VIEWER_DISPLAY:-}" ]; then
    help="$(env -u DISPLAY "$viewer" --help)"
    grep -q "^Usage: kavra-viewer" <<<"$help" || { echo "FAIL: --help: $help"; exit 1; }
    grep -q "F1 .*legend" <<<"$help" || { echo "FAIL: --help names no legend key"; exit 1; }
    exec env KAVRA_VIEWER_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
# The viewer needs the X server, not the headless platform tests use.
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A page whose image is answered only once the file "release" exists, so
# that its load stays under way for as long as the script looks at it; and a
# loopback port nothing listens on.
python3 - "$work" <<'EOF' &
import http.server, os, socket, sys, time
work = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == '/slow.html':
            body = b'<html><body style="background: #fff"><img src="/hang.png"></body></html>'
            self.send_response(200)
            self.send_header('Content-Type', 'text/html')
        else:
            deadline = time.time() + 60
            while not os.path.exists(os.path.join(work, 'release')) and time.time() < deadline:
                time.sleep(0.05)
            body = b'none'
            self.send_response(404)
            self.send_header('Content-Type', 'text/plain')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
closed = socket.socket()
closed.bind(('127.0.0.1', 0))
closed_port = closed.getsockname()[1]
closed.close()
with open(os.path.join(work, 'port.tmp'), 'w') as f:
    f.write('%d %d\n' % (server.server_address[1], closed_port))
os.rename(os.path.join(work, 'port.tmp'), os.path.join(work, 'port'))
server.serve_forever()
EOF
server_pid=$!

"$viewer" "file://$page" 640x360 >"$work/log" 2>&1 &
viewer_pid=$!
cleanup() {
    kill "$viewer_pid" "$server_pid" 2>/dev/null || true
    wait "$viewer_pid" "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $1"
    cat "$work/log"
    exit 1
}

for arguments in "about:blank 12x" "about:blank 640x360x" "about:blank 0x10" "about:blank 640x360 more" \
    "--unknown"; do
    status=0
    # shellcheck disable=SC2086 # each row is several arguments
    "$viewer" $arguments >/dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "arguments \"$arguments\" answered $status, not the usage (2)"
done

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
    fail "$what: page pixel ($x, $y) is $(colour "$x" "$y"), expected $expected"
}
click() { xdotool mousemove --window "$window" "$1" "$(($2 + bar))" click 1; }
# Types text into the URL bar and loads it.
open_url() {
    xdotool mousemove --window "$window" 300 15 click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

wait_for 450 140 0000ff "page shown"
# No window manager: the keyboard goes where the pointer is, so click first.
click 600 300
wait_for 30 60 ffffff "no focus ring before Tab"
xdotool key Tab
wait_for 30 60 ff0000 "focus ring around the field after Tab"
# A character outside the Basic Multilingual Plane: two UTF-16 units, one
# key (xdotool reads its argument in the locale's encoding).
LC_ALL=C.UTF-8 xdotool type "😀"
wait_for 450 275 00c800 "the emoji typed into the field, whole"

xdotool key F1
wait_for 20 20 202030 "the key legend after F1"
xdotool key F1
wait_for 20 20 ffffff "the legend gone after F1 again"

# The list the viewer draws under the select (rows of 24 pixels from y 180):
# the selected row highlighted, the others plain.
click 140 165
wait_for 230 190 ffa000 "first row of the drawn list, highlighted"
wait_for 230 215 ffff00 "second row of the drawn list"
xdotool key Down Down Return
wait_for 450 140 00ff00 "the third option reached the page"
wait_for 230 215 ffffff "the list gone after the answer"

# Forty options at the window's foot: 14 rows fit, from y 12 to 348, and the
# chosen 36th is the last row shown.
click 140 315
wait_for 140 336 ffa000 "the chosen option of the long list, in the window"
wait_for 140 312 ffff00 "the row above it"
xdotool key Up
wait_for 140 312 ffa000 "the highlight one row up"
wait_for 140 336 ffff00 "the row it left"
# Page Up moves 13 rows: option 21, scrolled to the top row.
xdotool key Page_Up
wait_for 140 24 ffa000 "the list scrolled to the highlight"
xdotool key Return
wait_for 450 140 690000 "option 21 of the long list reached the page"

for _ in $(seq 100); do
    [ -e "$work/port" ] && break
    sleep 0.1
done
read -r port closed_port <"$work/port"
open_url "http://127.0.0.1:$port/slow.html"
wait_for 630 1 282828 "the progress bar's track while the image is held back"
wait_for 2 1 00a0ff "the progress so far"
touch "$work/release"
wait_for 630 1 ffffff "the progress bar gone once the load is over"

open_url "http://127.0.0.1:$closed_port/"
wait_for 300 200 3c1414 "the error page of a refused connection"
grep -q "load failed: http://127.0.0.1:$closed_port/: .*refused" "$work/log" \
    || fail "the error page's reason"
xdotool key Escape
wait_for 300 200 ffffff "the error page gone after Esc"
echo "viewer checked"
