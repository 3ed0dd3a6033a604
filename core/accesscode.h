// The institution's access code, kept as a salted slow hash.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace AccessCode {

// What is stored in institution_profile.access_code for a code:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>".
QString hash(const QString &code);

// True when the stored text is a hash made by hash() (false for the plain
// codes older files may hold, and for empty text).
bool isHashed(const QString &stored);

// Compares a typed code with the stored value: a hash is checked by
// recomputing it; a plain value left by an older file is compared exactly.
bool matches(const QString &typed, const QString &stored);

// Reads the stored value of row 1. Returns false when it cannot be read (no
// connection, no column, query error); *stored is empty for no row or NULL.
bool readStored(const QSqlDatabase &db, QString *stored);

// Whether start-up must ask for the code.
enum class LockState {
    Open,       // no code is set (empty, NULL, blanks, no row, or no code column yet)
    Locked,     // a code is set
    Unreadable, // the stored code cannot be read: the lock is asked, and stays shut
};

// Reads row 1's code on db. A profile table or code column that does not
// exist yet means no code; any other failure (connection closed, statement
// failing) is Unreadable, so the program never opens without the code just
// because it could not read it.
LockState lockState(const QSqlDatabase &db);

// Replaces a plain stored code by its hash. Returns true when written.
bool storeHashed(const QSqlDatabase &db, const QString &code);

} // namespace AccessCode
