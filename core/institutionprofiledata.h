// The institution's one profile record (row 1 of institution_profile): schema, reading and saving.
#pragma once

#include "core/masterlists.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

struct InstitutionProfileRecord
{
    QString instName;
    QString tagline;
    QString affiliation;
    QString contactNo;
    QString email;
    QString website;
    QString address;
    QString currentSession;
    QString principalName;
    QString logoPath;
    QString bannerText;
    QString bannerPath;
    // The stored form of the access code (a hash made by AccessCode::hash,
    // a plain code left by an older file, or empty when no lock is set).
    // Never the code as typed.
    QString accessCode;
};

// The profile screen's own schema work, run after the shared table exists:
// the table itself, the columns older files lack and the seed row 1.
QStringList institutionProfileStatements();

// Row 1, or nothing when the connection is closed, the query fails or the
// row is missing. NULL columns read as empty text.
std::optional<InstitutionProfileRecord> loadInstitutionProfile(const QSqlDatabase &db);

// Every field as the save writes it: surrounding blanks removed from each
// text (inner line breaks of the address stay); the session is written as
// shown; the access code is left as given (it is already its stored form).
InstitutionProfileRecord trimmedForSaving(const InstitutionProfileRecord &record);

// What the save stores for the access code:
// - the lock switched off (removeCode): empty;
// - a code typed into the field (trimmed, not empty): its salted hash;
// - otherwise the code stays: the current stored value, hashed first when
//   an older file left it in plain text (blanks alone stay "no code").
QString accessCodeToStore(const QString &typed, bool removeCode, const QString &currentStored);

// Writes row 1 in one UPDATE (values bound, the record written as given).
// Not ok with the driver's text on failure (busyDeskMessage() when another
// desk held the file), and also when no row 1 exists (nothing would have
// been stored); refused, with nothing written, when a text holds what no
// stored text may (FieldText; the address may keep its line breaks).
WriteResult saveInstitutionProfile(const QSqlDatabase &db, const InstitutionProfileRecord &record);

// Writes the profile's current session alone (the year's turn moving it
// on); false with the driver's text, or when no row 1 exists.
bool saveProfileSession(const QSqlDatabase &db, const QString &session, QString *errorText);
