#!/bin/sh
# Writes tests/schoolfiles/school-<commit>.db: a school file written by the
# program of a released commit, as a school using that version would have it.
#
#   tests/schoolfiles/make-school-file.sh <commit> [worktree]
#
# 1. The commit is built in a detached worktree of its own (the one given, or
#    /tmp/quillmere-<commit>), the program alone; a worktree given is kept.
# 2. Its program starts once, headless, in a fresh folder: its own start makes
#    quillmere.db there, beside the program.
# 3. rows.sql adds a small school's rows with the sqlite3 shell (the columns
#    the screens write; the file's own triggers keep that version's figures),
#    then the marks of both years, with their sessions (marks.sql) or, for a
#    version whose marks have none, without (marks-without-sessions.sql); each
#    receipt is given the class it was issued with where the version's
#    receipts keep one.
# 4. The program starts once more, so that its start has prepared the file as
#    a school's file is when a backup of it is taken; the log is then folded
#    into the file, which stands alone.
# The folder, and a worktree the script added, are removed afterwards.
set -eu

commit=$1
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
tree=${2:-/tmp/quillmere-$commit}
folder=$(mktemp -d)
out=$here/school-$commit.db

added=
if [ ! -d "$tree" ]; then
    git -C "$repo" worktree add --detach "$tree" "$commit" >/dev/null
    added=yes
fi
test "$(git -C "$tree" rev-parse HEAD)" = "$(git -C "$repo" rev-parse "$commit^{commit}")"
cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$tree/build" -j 3 --target quillmere >/dev/null
cp "$tree/build/quillmere" "$folder/"

# Starts the program in the folder and ends it as a closed terminal would
# (the program closes the school file on SIGTERM).
start_once() {
    QT_QPA_PLATFORM=offscreen "$folder/quillmere" >/dev/null 2>&1 &
    pid=$!
    sleep 15
    kill -TERM "$pid"
    wait "$pid" || true
}

start_once
sqlite3 -bail "$folder/quillmere.db" < "$here/rows.sql"
if [ -n "$(sqlite3 "$folder/quillmere.db" "SELECT 1 FROM pragma_table_info('marks_entry') WHERE name = 'academic_session'")" ]; then
    sqlite3 -bail "$folder/quillmere.db" < "$here/marks.sql"
else
    sqlite3 -bail "$folder/quillmere.db" < "$here/marks-without-sessions.sql"
fi
if [ -n "$(sqlite3 "$folder/quillmere.db" "SELECT 1 FROM pragma_table_info('fee_receipts') WHERE name = 'receipt_class'")" ]; then
    sqlite3 "$folder/quillmere.db" "UPDATE fee_receipts SET receipt_class = CASE ref_no
        WHEN 'TXN-260701-0004' THEN 'Class 6' WHEN 'TXN-261201-0005' THEN 'Class 7' ELSE 'Class 5' END,
        receipt_section = 'A'"
fi
start_once
test "$(sqlite3 "$folder/quillmere.db" "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA integrity_check;" | tail -1)" = ok
test ! -s "$folder/quillmere.db-wal"
cp "$folder/quillmere.db" "$out"

rm -rf "$folder"
if [ -n "$added" ]; then
    git -C "$repo" worktree remove --force "$tree"
fi
echo "$out"
