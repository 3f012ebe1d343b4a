#!/usr/bin/env bash
# Shared set-up of ./run, ./test and ./bench: installs the Debian packages Quillnest needs when they are missing.
# Sourced, not run.

QUILLNEST_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libsqlite3-dev libglib2.0-dev
    libbenchmark-dev xvfb xauth iputils-ping qt6-translations-l10n fonts-wqy-microhei e2fsprogs xdotool
    dbus at-spi2-core python3-pyatspi)

quillnest_missing_packages() {
    local missing=() pkg
    for pkg in "${QUILLNEST_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    echo "${missing[@]}"
}

quillnest_install_packages() {
    local missing
    missing=$(quillnest_missing_packages)
    [ -z "$missing" ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Quillnest needs these packages: $missing" >&2
        echo "This is not a Debian system; install their equivalents and try again." >&2
        return 1
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Quillnest needs these packages, which are not installed:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
        echo "Run that line (or run this script as root), then try again." >&2
        return 1
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || return 1
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing || return 1
}

# Configures and builds one tree: quillnest_build DIR BUILD_TYPE [extra cmake args...]. With QUILLNEST_TARGET
# set, only that target and what it depends on are built.
quillnest_build() {
    local dir=$1 type=$2
    shift 2
    local target=()
    [ -n "${QUILLNEST_TARGET:-}" ] && target=(--target "$QUILLNEST_TARGET")
    cmake -S "$QUILLNEST_ROOT" -B "$QUILLNEST_ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || return 1
    cmake --build "$QUILLNEST_ROOT/$dir" -j "$(nproc)" "${target[@]}" || return 1
}
