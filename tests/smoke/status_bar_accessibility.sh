#!/usr/bin/env bash
# Starts the real program on an X server with a session bus and the accessibility bus, and reads its window
# through AT-SPI as a screen reader does: the status bar's panels must be heard by their shown texts.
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

names=$(/usr/bin/python3 "$here/read_accessible_names.py" quillnest) || { echo "smoke: $names" >&2; exit 1; }
status=0
for wanted in "Category :" "0 Objects"; do
    if ! grep -qxF "$wanted" <<<"$names"; then
        echo "smoke: a screen reader does not hear \"$wanted\"" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] || { echo "smoke: names heard:" >&2; sort -u <<<"$names" >&2; }
exit "$status"
SESSION
