# Shared by the smoke scripts, which source it: a scratch folder removed at the end, the program's process
# ended with the script, and the way a script fails. Not run on its own.
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM

fail() {
    echo "smoke: $*" >&2
    exit 1
}

# Waits up to ten seconds for the program to end by itself.
wait_for_end() {
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$1: the program still runs"
    local status=0
    wait "$pid" || status=$?
    pid=
    return "$status"
}
