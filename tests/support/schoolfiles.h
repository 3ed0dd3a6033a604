// The school files that released versions of the program wrote, kept in tests/schoolfiles, and what each stored.
#pragma once

#include <QString>
#include <QStringList>

namespace SchoolFiles {

// The released versions whose school files are kept (their commits), oldest
// first.
QStringList releasedVersions();

// The kept school file that a released version's own start wrote.
QString fileOf(const QString &version);

// A copy of that file in the folder (school-<version>.db), to be opened or
// restored: SQLite leaves side files beside a file in write-ahead-log mode
// even when it only reads it, and the kept file stays as it was written.
// Empty when it could not be copied.
QString copyOf(const QString &version, const QString &folder);

// The CREATE statements of the objects whose names match the GLOB pattern,
// word for word as that version stored them: tables first, then indexes,
// then triggers, each in name order.
QStringList storedStatements(const QString &version, const QString &namePattern);

} // namespace SchoolFiles
