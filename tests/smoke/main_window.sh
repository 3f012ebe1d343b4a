#!/usr/bin/env bash
# Starts the real program on an X server with a fresh data folder, waits for its main window, then closes it
# the way a person does: File, Exit, and No to the save question. Run under xvfb-run.
set -euo pipefail
binary=$1
# shellcheck source=tests/smoke/common.sh
. "$(dirname "$0")/common.sh"

export APPDATA=$work
"$binary" &
pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest Pro$' | head -n 1) ||
    fail "the main window did not appear"
settings=$work/QuillnestData/Quillnest.dat
[ -f "$settings" ] || fail "no settings file in the data folder"
[ -f "$work/QuillnestData/default.dat" ] || fail "no working catalog in the data folder"

# Opened in the middle of the 1280 x 800 screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
centre_x=$(((1280 - WIDTH) / 2))
centre_y=$(((800 - HEIGHT) / 2))
if [ $((X - centre_x)) -gt 2 ] || [ $((centre_x - X)) -gt 2 ] || [ $((Y - centre_y)) -gt 2 ] ||
    [ $((centre_y - Y)) -gt 2 ]; then
    fail "the window is at $X,$Y, not centred at $centre_x,$centre_y"
fi

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
question=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillnest$' | head -n 1) ||
    fail "closing did not ask to save"
xdotool windowfocus --sync "$question"
sleep 0.3
xdotool key n

wait_for_end "after the close" || fail "the program ended with status $?"
grep -q '^DefineName_Length= ' "$settings" || fail "closing did not write the column widths"
grep -q '^ShowItemInfo=False' "$settings" || fail "closing did not write the check marks"
echo "smoke: main window opened and closed"
