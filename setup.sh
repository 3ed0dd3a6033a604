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
libsqlite3-dev sqlite3 psmisc fonts-open-sans fonts-noto-color-emoji fonts-noto-core poppler-utils openssl xvfb xauth"
# The tests also lay screens and documents out with Nimbus Sans standing in
# for Arial, as it does on many desktops.
if [ "$mode" = test ]; then
    PACKAGES="$PACKAGES fonts-urw-base35"
fi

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
repository=$(pwd)
data="${XDG_DATA_HOME:-$HOME/.local/share}/quillmere"
mkdir -p "$data"
school="$data/quillmere.db"
# An earlier set-up ran the program from build/, and build/quillmere still
# opens the file there when started by hand.
earlier="$repository/build/quillmere.db"
# The copy of that file on its way into the data folder, under a name the
# program never opens: it becomes the school's file in one rename once it is
# whole and checked.
unfinished="$data/quillmere.db.partial"

# A path written so that it can be pasted into a shell as one word.
quoted() {
    printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

readable_size() {
    wc -c < "$1" | LC_ALL=C awk '{
        if ($1 >= 1048576) printf "%.1f MB", $1 / 1048576
        else if ($1 >= 1024) printf "%.0f KB", $1 / 1024
        else printf "%d bytes", $1 }'
}

# One school file as a person choosing between two needs to see it. Its log
# counts: the newest entries may be there, not yet folded into the file.
describe_school_file() {
    newest=$1
    log_note=""
    if [ -s "$1-wal" ]; then
        if [ "$(stat -c %Y "$1-wal")" -gt "$(stat -c %Y "$1")" ]; then newest="$1-wal"; fi
        log_note=", and $(readable_size "$1-wal") of recent entries beside it in quillmere.db-wal"
    fi
    printf '  %s\n      %s, last changed %s%s\n' "$1" "$(readable_size "$1")" \
        "$(LC_ALL=C date -r "$newest" '+%d-%b-%Y %H:%M')" "$log_note"
}

# The command that moves a school file, with its log and its photos, into a
# new folder in the home folder, where no rebuild or set-up touches it.
set_aside_command() {
    folder="$HOME/$2-$(date '+%Y%m%d-%H%M%S')"
    items=""
    for name in quillmere.db quillmere.db-wal quillmere.db-shm student_photos; do
        if [ -e "$1/$name" ]; then items="$items $(quoted "$1/$name")"; fi
    done
    printf '      mkdir %s && mv%s %s/\n' "$(quoted "$folder")" "$items" "$(quoted "$folder")"
}

# The running programs that have the school file (or its log or shared
# memory) open, as "process-id (name)". fuser sees the processes of this
# machine that this user may look into: a program of another user (unless
# set-up runs as root) or on another machine sharing the folder is not seen.
programs_holding() {
    found=""
    for file in "$1" "$1-wal" "$1-shm"; do
        if [ -e "$file" ]; then found="$found $(fuser "$file" 2>/dev/null || true)"; fi
    done
    separator=""
    for pid in $found; do echo "${pid%%[!0-9]*}"; done | sort -un | while read -r pid; do
        printf '%s%s (%s)' "$separator" "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null || echo unknown)"
        separator=", "
    done
}

# Size and last change, to the nanosecond, of the file and of its log: a
# program that writes between two looks changes them. (An empty log holds no
# entry; reading the file through SQLite makes one.)
fingerprint() {
    stat -c '%s %.9Y' "$1"
    if [ -s "$1-wal" ]; then stat -c '%s %.9Y' "$1-wal"; fi
}

# SQLite's command-line tool, untouched by the user's own ~/.sqliterc.
run_sqlite() {
    sqlite3 -batch -init /dev/null "$@"
}

remove_unfinished_copy() {
    rm -f "$unfinished" "$unfinished-journal" "$unfinished-wal" "$unfinished-shm"
}

# The file in build/ moves whole or not at all: SQLite's own backup copies it
# (its log folded in, as one consistent state) to the unfinished name beside
# the target, SQLite checks the copy, one rename puts it in place, and only
# then is the file in build/ removed. Cut short anywhere, the file in build/
# is still the school's, and the next run starts the move again. A program
# with the file open would go on saving into the file left behind, so the
# move waits until none has it open.
move_school_file_across() {
    echo "Moving the school's records from build/ to $data"
    if ! command -v fuser >/dev/null 2>&1; then
        echo "fuser (Debian package psmisc) is missing: set-up cannot tell whether a program has the school's file open, so nothing was moved." >&2
        exit 1
    fi
    holders=$(programs_holding "$earlier")
    if [ -n "$holders" ]; then
        cat >&2 <<EOF
$earlier is open in a running program: $holders
Set-up moves the school's file into the data folder only while no program has
it open, so that no entry made during the move is lost. Nothing was moved and
Quillmere was not started: close Quillmere (every window of it) and run
./setup.sh run again.
EOF
        exit 1
    fi
    before=$(fingerprint "$earlier")
    remove_unfinished_copy
    # Run from the data folder, so that the target's path is a plain name
    # whatever characters the folder's path holds.
    cd "$data"
    if ! run_sqlite -bail -readonly "$earlier" ".backup quillmere.db.partial"; then
        cd "$repository"
        remove_unfinished_copy
        cat >&2 <<EOF
The school's file could not be copied into $data
(SQLite's words are above). Nothing was moved and Quillmere was not started:
the school's file stays in build/ as it was, so do not delete build/. Make room
on the disk that holds the data folder, or let it be written to, and run
./setup.sh run again.
EOF
        exit 1
    fi
    cd "$repository"
    check=$(run_sqlite "$unfinished" 'PRAGMA quick_check;' 2>&1) || true
    if [ "$check" != ok ]; then
        remove_unfinished_copy
        cat >&2 <<EOF
The copy of the school's file made in $data did not pass
SQLite's check ($(printf '%s' "$check" | head -n 1)), and was thrown away. Nothing was
moved and Quillmere was not started: the school's file stays in build/ as it
was, so do not delete build/. Run ./setup.sh run again; should the check fail
again, the file in build/ may itself be damaged: keep a copy of it first.
EOF
        exit 1
    fi
    if [ -n "$(programs_holding "$earlier")" ] || [ "$(fingerprint "$earlier")" != "$before" ]; then
        remove_unfinished_copy
        cat >&2 <<EOF
$earlier changed while it was being copied: a program wrote to it.
The copy was thrown away; nothing was moved and Quillmere was not started.
Close Quillmere (every window of it) and run ./setup.sh run again.
EOF
        exit 1
    fi
    if [ -e "$school" ]; then
        remove_unfinished_copy
        echo "A program made $school while the school's file was being copied; nothing was moved. Run ./setup.sh run again." >&2
        exit 1
    fi
    # Side files of an earlier school file that is gone must not be read as
    # this one's log. A log with entries still belongs to that file (moved
    # away by hand without it): it is kept under a name of its own.
    if [ -s "$school-wal" ]; then
        left="$school-wal.left-$(date '+%Y%m%d-%H%M%S')"
        mv "$school-wal" "$left"
        echo "Note: $school-wal belonged to a quillmere.db that is no longer beside it; it is kept as $left." >&2
    fi
    rm -f "$school-wal" "$school-shm"
    mv "$unfinished" "$school"
    # The rename is on the disk before the only other copy goes.
    sync "$school" "$data" 2>/dev/null || sync
    rm -f "$earlier" "$earlier-wal" "$earlier-shm"
}

# The photos follow the school's file the same way: copied under an
# unfinished name, renamed into place, and only then removed from build/.
move_photos_across() {
    photos="$repository/build/student_photos"
    if [ -e "$data/student_photos.partial" ]; then
        if [ -d "$photos" ]; then
            rm -rf "$data/student_photos.partial"
        else
            echo "Note: $data/student_photos.partial holds photos from a move out of build/ that was cut short, and build/student_photos is gone: look through them before deleting the folder." >&2
            return 0
        fi
    fi
    if [ ! -d "$photos" ]; then return 0; fi
    if [ -e "$data/student_photos" ]; then
        echo "Note: $photos was left where it is, as $data/student_photos exists: copy across the photos the school needs before deleting build/." >&2
        return 0
    fi
    cp -Rp "$photos" "$data/student_photos.partial"
    mv "$data/student_photos.partial" "$data/student_photos"
    rm -rf "$photos"
}

if [ -e "$unfinished" ]; then
    if [ -e "$earlier" ]; then
        # Only a copy of the file still in build/: the move starts again.
        remove_unfinished_copy
    else
        set_aside="$HOME/quillmere-unfinished-move-$(date '+%Y%m%d-%H%M%S')"
        cat >&2 <<EOF
$unfinished
is an unfinished copy left by a move out of build/ that was cut short, and the
file it was copied from, $earlier, is no longer there.
Set-up does not take it as the school's file, as it may be incomplete, and did
not start Quillmere. If it may be the school's only copy, set it aside:
      mkdir $(quoted "$set_aside") && mv $(quoted "$unfinished") $(quoted "$set_aside/quillmere.db")
then run ./setup.sh run again: Utilities > Restore in Quillmere checks it and
puts it back if it is whole. Otherwise delete it and run ./setup.sh run again.
EOF
        exit 1
    fi
fi

if [ -e "$earlier" ]; then
    if [ -e "$school" ]; then
        {
            echo "The school's records are in two files, and set-up cannot tell which one the school works on:"
            describe_school_file "$school"
            echo "      the one Quillmere uses when set-up starts it"
            describe_school_file "$earlier"
            echo "      the one build/quillmere uses; deleting build/ deletes it"
            cat <<EOF
Quillmere was not started, so that neither file is lost. Close every Quillmere
window, then set aside the file the school does not work on:
- to go on with the data folder's file, set aside the one in build/:
$(set_aside_command "$repository/build" quillmere-from-build)
- to go on with the file in build/, set aside the data folder's file; set-up
  then moves the one in build/ into the data folder:
$(set_aside_command "$data" quillmere-from-data-folder)
Then run ./setup.sh run again. A file set aside stays whole in its folder, and
Utilities > Restore in Quillmere can put it back later (the records in use then
are kept beside the database as a copy of their own).
EOF
        } >&2
        exit 1
    fi
    move_school_file_across
fi
move_photos_across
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
