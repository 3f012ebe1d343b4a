#!/usr/bin/env bash
# Starts the real program on an X server, opens the find-in-items window, puts it flush against the main
# window's right edge and moves the main window: the find window must follow at the same distance. Run under
# xvfb-run.
set -euo pipefail
binary=$1
# shellcheck source=tests/smoke/common.sh
. "$(dirname "$0")/common.sh"

export APPDATA=$work
"$binary" &
pid=$!

main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest Pro$' | head -n 1) ||
    fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y main_width=$WIDTH

# Ctrl+F in the item list opens the find window; the list fills the right part of the window.
xdotool mousemove --sync $((main_x + main_width - 60)) $((main_y + HEIGHT / 2)) click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+f
find=$(timeout 30 xdotool search --sync --onlyvisible --name '^Find in item' | head -n 1) ||
    fail "the find window did not open"

# Flush with the main window's right edge, as a user drops it there. Glue is settled once it rests.
xdotool windowmove --sync "$find" $((main_x + main_width)) $((main_y + 40))
sleep 1
eval "$(xdotool getwindowgeometry --shell "$find")"
[ "$X" -eq $((main_x + main_width)) ] || fail "the find window is at x $X, not flush at $((main_x + main_width))"

xdotool windowmove --sync "$main" $((main_x - 100)) $((main_y + 30))
want_x=$((main_x - 100 + main_width)) want_y=$((main_y + 30 + 40))
for _ in $(seq 1 100); do
    eval "$(xdotool getwindowgeometry --shell "$find")"
    [ "$X" -eq "$want_x" ] && [ "$Y" -eq "$want_y" ] && break
    sleep 0.1
done
[ "$X" -eq "$want_x" ] && [ "$Y" -eq "$want_y" ] ||
    fail "the find window is at $X,$Y after the main window moved, not at $want_x,$want_y"
echo "smoke: the find window followed the main window"
