#!/usr/bin/env bash
# Starts the real program with damaged files in its folders, the way they are found after a crash or by a
# careless hand: each time the program either opens its window and closes cleanly, or says what is wrong
# and ends. Run under xvfb-run.
set -euo pipefail
binary=$1
# shellcheck source=tests/smoke/common.sh
. "$(dirname "$0")/common.sh"

# Opens the window with the data folder prepared by the case, then closes it through File, Exit and No. With
# "told" as the third argument the start first says what it found, in a box that is answered with Enter.
opens_and_closes() {
    local name=$1 program=$2 told=${3:-}
    APPDATA=$work/$name "$program" &
    pid=$!
    if [ -n "$told" ]; then
        local notice
        notice=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest$' | head -n 1) ||
            fail "$name: the start did not say what it found"
        xdotool windowfocus --sync "$notice"
        sleep 0.3
        xdotool key Return
    fi
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest Pro$' | head -n 1) ||
        fail "$name: the main window did not appear"
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key --clearmodifiers alt+f
    sleep 0.5
    xdotool key x
    local question
    question=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillnest$' | head -n 1) ||
        fail "$name: closing did not ask to save"
    xdotool windowfocus --sync "$question"
    sleep 0.3
    xdotool key n
    wait_for_end "$name" || fail "$name: the program ended with status $?"
    echo "smoke: $name: opened and closed"
}

data() {
    mkdir -p "$work/$1/QuillnestData"
    echo "$work/$1/QuillnestData"
}

# A settings file that is no text is said once and left as it is.
settings=$(data binary-settings)/Quillnest.dat
{ printf '[USER INFO]\nLanguage=English\n\0\0'; head -c 4096 /dev/urandom; } >"$settings"
before=$(sha256sum <"$settings")
opens_and_closes binary-settings "$binary" told
[ "$(sha256sum <"$settings")" = "$before" ] || fail "binary-settings: the settings file was written over"

: >"$(data empty-lock)/Quillnest.lock"
opens_and_closes empty-lock "$binary"

printf 'not a lock\x00\xff\xfe garbage\n\n\n' >"$(data garbage-lock)/Quillnest.lock"
opens_and_closes garbage-lock "$binary"

# A program folder whose template has a corrupt page: the user hears why, and no main window opens.
program=$work/program
mkdir -p "$program"
cp "$binary" "$program/"
cp -r "$(dirname "$binary")/Data" "$(dirname "$binary")/Lang" "$program/"
size=$(stat -c %s "$program/Data/Temp.dat")
[ "$size" -gt 4096 ] || fail "the template has a single page: cannot corrupt one of its pages"
printf 'damaged page %.0s' $(seq 1 300) | dd of="$program/Data/Temp.dat" bs=1 seek=$((size - 4096)) conv=notrunc status=none
mkdir -p "$work/corrupt-template"
APPDATA=$work/corrupt-template "$program/$(basename "$binary")" &
pid=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^ConnectDatabase Error$' | head -n 1) ||
    fail "corrupt-template: no \"ConnectDatabase Error\" box"
xdotool search --onlyvisible --name '^Quillnest Pro$' >/dev/null && fail "corrupt-template: the main window opened"
xdotool windowfocus --sync "$box"
sleep 0.3
xdotool key Return
wait_for_end corrupt-template || true
echo "smoke: corrupt-template: told and ended"
