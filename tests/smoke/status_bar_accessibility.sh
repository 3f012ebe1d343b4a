#!/usr/bin/env bash
# Starts the real program on an X server with a session bus and the accessibility bus, and reads its window
# through AT-SPI as a screen reader does: the status bar's panels must be heard by their shown texts, every
# check box and the box focused at start by a name, and a find window as a window by its title.
# Run under xvfb-run.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "smoke: at-spi2-core is not installed" >&2; exit 1; }

exec dbus-run-session -- bash -s "$binary" "$here" "$launcher" <<'SESSION'
set -euo pipefail
binary=$1 here=$2 launcher=$3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
export APPDATA=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset QT_QPA_PLATFORM
"$binary" &
pids+=($!)

read_tree() { /usr/bin/python3 "$here/read_accessible_names.py" --roles quillnest; }
tree=$(read_tree) || { echo "smoke: $tree" >&2; exit 1; }
names=$(cut -f2- <<<"$tree")
status=0
for wanted in "Category :" "0 Objects"; do
    if ! grep -qxF "$wanted" <<<"$names"; then
        echo "smoke: a screen reader does not hear \"$wanted\"" >&2
        status=1
    fi
done
for role in "check box" "text"; do
    if grep -qxF "$role"$'\t' <<<"$tree"; then
        echo "smoke: a $role has no name" >&2
        status=1
    fi
done

# The tree takes the keyboard from the box focused at start, and Ctrl+F there opens the find window.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillnest Pro$' | head -n 1) ||
    { echo "smoke: no main window" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key Tab ctrl+f
found=
for _ in $(seq 1 50); do
    tree=$(read_tree) || break
    if grep -qxF $'frame\tFind in categories' <<<"$tree"; then
        found=1
        break
    fi
    sleep 0.2
done
if [ -z "$found" ]; then
    echo "smoke: the find window is not read as a window named \"Find in categories\"" >&2
    status=1
fi
[ "$status" -eq 0 ] || { echo "smoke: nodes heard:" >&2; sort -u <<<"$tree" >&2; }
exit "$status"
SESSION
