# Shared steps of scripts/demo and scripts/test: install what is missing, configure and build.

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$repo/build"
sanitized="$repo/build-sanitize"

# Debian packages the project builds and runs with.
packages=(g++ make cmake qt6-base-dev qt6-base-private-dev fis-gtm procps poppler-utils fonts-dejavu-core qt6-translations-l10n clang libclang-rt-14-dev)
# What scripts/screenshots needs besides: a screen without a display, a window manager, xprop.
screen_packages=(xvfb openbox x11-utils)

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the project's packages and the ones given that are not installed yet; does nothing when
# all are there.
ensure_deps() {
    local missing=()
    local p
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q "${missing[@]}"
}

# Configures (once) and builds the given targets (default: all).
build_project() {
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --parallel "$(nproc)" "$@"
}

# Configures (once) and builds the sanitizer build: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer over the program and every test, and the fuzz targets.
build_sanitized() {
    CC=clang CXX=clang++ cmake -S "$repo" -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELTAR_SANITIZE=ON -DVELTAR_FUZZ=ON >/dev/null
    cmake --build "$sanitized" --parallel "$(nproc)" "$@"
}
