#!/bin/sh
# Sets Quillmere up on Debian 12 and either starts it or runs the test suite.
#   ./setup.sh run    install what is missing, build, start the program
#   ./setup.sh test   install what is missing, build, run every test headless
# Safe to repeat: packages are installed only when missing and the build is
# incremental.
set -eu

mode=${1:-}
case "$mode" in
    run|test) ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

cd "$(dirname "$0")"

PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
libqt6network6 libqt6printsupport6 qt6-qpa-plugins libgl-dev libxlsxwriter-dev libzip-dev
libsqlite3-dev fonts-open-sans fonts-noto-color-emoji fonts-noto-core poppler-utils openssl xvfb xauth"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    as_root=""
    [ "$(id -u)" -eq 0 ] || as_root="sudo"
    $as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

if [ "$mode" = test ]; then
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs"
    exit $?
fi

# No display (a server or a container): run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" ./build/quillmere
fi
exec ./build/quillmere
