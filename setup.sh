#!/bin/sh
# Sets Quillmere up on Debian 12 and either starts it or runs the test suite.
#   ./setup.sh run    install what is missing, build the program, install it into
#                     its data folder and start it there
#   ./setup.sh test   install what is missing, build with the tests, run every test headless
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
    # Another installation (apt-get, unattended upgrades) holds the package
    # manager's locks while it runs: wait for it instead of failing. apt-get
    # waits for the dpkg lock by itself when given a timeout, but not for the
    # lock on the package lists that a running update holds, so a command
    # refused for a lock is tried again until the other one has finished.
    # (env passes the settings through sudo, which would drop them.)
    lock_wait=600
    apt_get() {
        errors=$(mktemp)
        waited=0
        while ! $as_root env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
                apt-get -o DPkg::Lock::Timeout=$lock_wait "$@" 2>"$errors"; do
            cat "$errors" >&2
            if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge "$lock_wait" ]; then
                rm -f "$errors"
                return 1
            fi
            echo "Another package installation is running; waiting for it to finish..."
            sleep 5
            waited=$((waited + 5))
        done
        cat "$errors" >&2
        rm -f "$errors"
    }
    apt_get update -q
    apt_get install -y -q --no-install-recommends $missing
fi

jobs=$(nproc 2>/dev/null || echo 2)
# The test programs (over a hundred of them) are built only to be run: the
# program alone builds in a fraction of the time.
if [ "$mode" = test ]; then testing=ON; else testing=OFF; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$testing
cmake --build build --parallel "$jobs"

if [ "$mode" = test ]; then
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs"
    exit $?
fi

# The program keeps the school's records, quillmere.db, and its student_photos
# folder beside itself. Run from build/, they would go with the next clean
# rebuild ("rm -rf build"): the program is installed into a data folder of its
# own and runs from there, and a rebuild replaces the program only.
data="${XDG_DATA_HOME:-$HOME/.local/share}/quillmere"
mkdir -p "$data"
# An earlier set-up ran the program from build/: its records move across once
# (the write-ahead log with the file, as it may hold the latest entries).
if [ ! -e "$data/quillmere.db" ] && [ -e build/quillmere.db ]; then
    echo "Moving the school's records from build/ to $data"
    for file in quillmere.db quillmere.db-wal quillmere.db-shm; do
        if [ -e "build/$file" ]; then mv "build/$file" "$data/$file"; fi
    done
    if [ -d build/student_photos ] && [ ! -e "$data/student_photos" ]; then
        mv build/student_photos "$data/student_photos"
    fi
fi
install -m 755 build/quillmere "$data/quillmere.new"
mv -f "$data/quillmere.new" "$data/quillmere"
echo "The school's records are kept in $data/quillmere.db (student photos in $data/student_photos)."

# No display (a server or a container): run on a virtual one, and say so,
# since nothing will appear on this screen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: Quillmere runs on a virtual display (Xvfb, 1600x1000), so its"
    echo "window cannot be seen here; run ./setup.sh run in a desktop session to use it."
    # The program's own process id: ending it also ends the virtual display.
    exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c \
        'echo "Quillmere is running. Stop it with Ctrl+C, or from another terminal with: kill $$"; exec "$1"' \
        sh "$data/quillmere"
fi
exec "$data/quillmere"
