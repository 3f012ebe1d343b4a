#!/usr/bin/env bash
# The real window at every benchmark size: a data folder whose slot 1 holds a catalog of one category of
# that many items; the program started on an X server of its own (Xvfb), the slot loaded with Ctrl+L and
# the dialog's first button, then the category clicked in the tree. Prints how long the click took until
# the list area showed its first rows (polled with screenshots, so the figure is late by at most one poll,
# printed too), and the program's resident memory after it.
#   window_list.sh BUILD_DIR        (BUILD_DIR holds quillnest and bench/bench_list)
set -euo pipefail
build=$(cd "${1:?the release build folder}" && pwd)
# Always on a server of its own, never on the desktop of whoever runs it: the script clicks.
if [ -z "${QUILLNEST_ON_XVFB:-}" ]; then
    QUILLNEST_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi
binary=$build/quillnest
writer=$build/bench/bench_list
# The ImageMagick tools by their packaged paths, whatever else PATH holds.
import=/usr/bin/import
convert=/usr/bin/convert

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM

fail() {
    echo "window-list: $*" >&2
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
status_mb() { awk -v f="$2:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# The checksum of a part of the screen: WIDTHxHEIGHT+X+Y.
screen_sum() { "$import" -window root -crop "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

IFS=, read -r -a counts <<<"${QUILLNEST_BENCH_SIZES:-100000,1000000}"
for count in "${counts[@]}"; do
    case $count in
    *000000) size=$((count / 1000000))M ;;
    *000) size=$((count / 1000))k ;;
    *) size=$count ;;
    esac
    rm -rf "$work/data"
    mkdir -p "$work/data/QuillnestData"
    "$writer" --write-catalog "$work/data/QuillnestData/Data0.dat" "$count" || fail "could not write the slot"

    APPDATA=$work/data "$binary" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest Pro$' | head -n 1) ||
        fail "the main window did not appear"
    xdotool windowfocus --sync "$window"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    "$import" -window root "$work/empty.png"

    xdotool key --clearmodifiers ctrl+l
    dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Load$' | head -n 1) ||
        fail "Ctrl+L did not open the Load dialog"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    loading=$(now_ms)
    xdotool mousemove --window "$dialog" $((WIDTH / 2)) 33 click 1
    for _ in $(seq 1 600); do
        xdotool search --onlyvisible --name '^Load$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Load$' >/dev/null 2>&1 && fail "the load did not end in a minute"
    loaded=$(now_ms)
    sleep 1
    "$import" -window root "$work/loaded.png"

    # The category's row is what the load added at the top of the tree, the left part of the window.
    pane=$((win_w / 4))x${win_h}+${win_x}+${win_y}
    box=$("$convert" "$work/empty.png" "$work/loaded.png" -compose difference -composite -crop "$pane" +repage \
        -threshold 5% -format "%@" info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "the load showed no category ($box)"
    row_x=$((win_x + BASH_REMATCH[3] + 30))
    row_y=$((win_y + BASH_REMATCH[4] + 6))
    # The list's first rows, right of the tree and below its header, which starts level with the tree.
    list=$((win_w / 2))x100+$((win_x + win_w / 3))+$((row_y + 20))
    before=$(screen_sum "$list")
    resident_before=$(status_mb "$pid" VmRSS)

    clicked=$(now_ms)
    xdotool mousemove "$row_x" "$row_y" click 1
    polls=0
    shown=
    while [ $(($(now_ms) - clicked)) -lt 120000 ]; do
        polls=$((polls + 1))
        if [ "$(screen_sum "$list")" != "$before" ]; then
            shown=$(now_ms)
            break
        fi
    done
    [ -n "$shown" ] || fail "the list did not change within two minutes of the click"
    resident=$(status_mb "$pid" VmRSS)
    # QUILLNEST_WINDOW_SHOT=DIR keeps a picture of the window with the list shown, to look at.
    if [ -n "${QUILLNEST_WINDOW_SHOT:-}" ]; then
        sleep 1
        "$import" -window root "$QUILLNEST_WINDOW_SHOT/window-list-$size.png"
    fi
    peak=$(status_mb "$pid" VmHWM)
    echo "window-load-$size: $((loaded - loading)) ms"
    echo "window-list-show-$size: $((shown - clicked)) ms (polled every $(((shown - clicked) / polls)) ms)"
    echo "window-list-$size-resident: $resident MB (before the click $resident_before MB)"
    echo "window-list-$size-peak: $peak MB"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
done
