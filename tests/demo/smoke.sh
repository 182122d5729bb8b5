#!/usr/bin/env bash
# Smoke run of the real KLD_DEMO binary on an X server with a window manager:
# both windows appear with their titles and client sizes, a screenshot of each
# is taken, "Continue >>", "Exit" and Alt+F4 work, and every run exits with 0;
# the demo window is pictured once more under ja_JP and under ar_EG.
#
# usage: smoke.sh KLD_DEMO OUT_DIR [SCREENSHOT_COPY_DIR]
set -euo pipefail

demo=$1
out=$2
copy_to=${3:-}
mkdir -p "$out"

for tool in Xvfb openbox xdotool xwininfo import xprop; do
    command -v "$tool" >/dev/null || { echo "smoke: $tool is missing" >&2; exit 77; }
done

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the fd.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>"$out/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
export DISPLAY=:$(tr -d '\n' <"$display_file")
rm -f "$display_file"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

openbox --sm-disable >"$out/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }

# Prints the one visible window titled "Demo TKalendo" other than $1.
wait_window() {
    local not=${1:-none}
    for _ in $(seq 200); do
        local ids
        ids=$(xdotool search --onlyvisible --name '^Demo TKalendo$' 2>/dev/null || true)
        if [[ $(wc -w <<<"$ids") == 1 && $ids != "$not" ]]; then
            echo "$ids"
            return 0
        fi
        sleep 0.05
    done
    fail "no single window 'Demo TKalendo' appeared"
}

check_size() {
    local win=$1 width=$2 height=$3 info
    info=$(xwininfo -id "$win")
    local w h
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    [[ $w == "$width" && $h == "$height" ]] || fail "client $w x $h, want $width x $height"
    echo "smoke: window $win is $w x $h"
}

# The frame the program asks for: a title bar with a close box only, no
# minimise or maximise box (_MOTIF_WM_HINTS: functions, then decorations), and
# a fixed size (WM_NORMAL_HINTS minimum = maximum = the client size). What the
# window manager makes of it: no maximising and no resizing. Openbox keeps a
# minimise box, and with it the maximise box's place, on every normal and
# dialog window whatever the hints say, so its allowed minimise is not held
# against the program.
check_frame() {
    local win=$1 width=$2 height=$3 props motif functions decorations
    props=$(xprop -id "$win" _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS WM_NORMAL_HINTS)
    motif=$(sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p' <<<"$props")
    IFS=', ' read -r _ functions decorations _ <<<"$motif"
    [[ -n $functions && -n $decorations ]] || fail "no _MOTIF_WM_HINTS on window $win"
    # functions: 0x1 all, 0x8 minimise, 0x10 maximise, 0x20 close
    (( (functions & 0x19) == 0 && (functions & 0x20) != 0 )) \
        || fail "Motif functions $functions: want close, no minimise or maximise"
    # decorations: 0x1 all, 0x20 minimise box, 0x40 maximise box
    (( (decorations & 0x61) == 0 )) || fail "Motif decorations $decorations show more boxes"
    grep -q 'minimum size: '"$width by $height" <<<"$props" \
        && grep -q 'maximum size: '"$width by $height" <<<"$props" \
        || fail "WM_NORMAL_HINTS do not fix the size at $width x $height"
    if grep -qE '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)' <<<"$props"; then
        fail "the window manager lets window $win be maximised or resized"
    fi
    grep -q _NET_WM_ACTION_CLOSE <<<"$props" || fail "window $win cannot be closed"
    echo "smoke: window $win has a fixed frame with a close box (Motif $functions/$decorations)"
}

wait_exit() {
    local pid=$1
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "KLD_DEMO did not end"
    local rc=0
    wait "$pid" || rc=$?
    [[ $rc == 0 ]] || fail "KLD_DEMO exit code $rc"
    echo "smoke: exit code 0"
}

click() { # window x y (client coordinates)
    xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1
}

settle() { sleep 0.5; } # lets the window manager map and Qt paint

# Run 1: the intro window, "Continue >>", the demo window, its "Exit".
"$demo" &
pid=$!
intro=$(wait_window)
check_size "$intro" 427 273
settle
check_frame "$intro" 427 273
import -window "$intro" -frame "$out/intro-window.png"
click "$intro" 67 227 # "Continue >>" at 30,215 75 x 25
demo_win=$(wait_window "$intro")
check_size "$demo_win" 528 335
settle
check_frame "$demo_win" 528 335
import -window "$demo_win" -frame "$out/demo-window.png"
click "$demo_win" 263 277 # "Exit" at 226,265 75 x 25
wait_exit "$pid"

# Run 2: "Exit" on the intro window.
"$demo" &
pid=$!
intro=$(wait_window)
settle
click "$intro" 182 227 # "Exit" at 145,215
wait_exit "$pid"

# Run 3: Alt+F4 on the intro window, then Run 4 on the demo window.
"$demo" &
pid=$!
intro=$(wait_window)
settle
xdotool windowactivate --sync "$intro" key alt+F4
wait_exit "$pid"

"$demo" &
pid=$!
intro=$(wait_window)
settle
click "$intro" 67 227
demo_win=$(wait_window "$intro")
settle
xdotool windowactivate --sync "$demo_win" key alt+F4
wait_exit "$pid"

# Runs 5 and 6: the demo window in a CJK and in an Arabic session, with the
# list's numeric dates and the locale's weekday names (fonts-wqy-microhei and
# fonts-kacst-one give the glyphs).
for locale in ja_JP ar_EG; do
    LC_ALL=$locale.UTF-8 LANGUAGE= "$demo" &
    pid=$!
    intro=$(wait_window)
    settle
    click "$intro" 67 227
    demo_win=$(wait_window "$intro")
    check_size "$demo_win" 528 335
    settle
    import -window "$demo_win" -frame "$out/demo-window-$locale.png"
    xdotool windowactivate --sync "$demo_win" key alt+F4
    wait_exit "$pid"
done

if [[ -n $copy_to ]]; then
    mkdir -p "$copy_to"
    cp "$out/intro-window.png" "$out/demo-window.png" "$out/demo-window-ja_JP.png" \
        "$out/demo-window-ar_EG.png" "$copy_to/"
fi
echo "smoke: passed; screenshots in $out"
