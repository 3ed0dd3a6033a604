// The institution's one profile record (row 1 of institution_profile): schema, reading and saving.
#include "core/institutionprofiledata.h"

#include "core/accesscode.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Runs an UPDATE of row 1. One that finds no row 1 runs without error but
// stores nothing; that must not be reported as saved.
bool runProfileUpdate(QSqlQuery &query, QString *errorText)
{
    if (!query.exec()) {
        // An errorText of nullptr is allowed: the failure is still reported by the false return,
        // only without its text.
        if (errorText)
            *errorText = saveFailureText(query.lastError());
        return false;
    }
    if (query.numRowsAffected() < 1) {
        if (errorText)
            *errorText = QStringLiteral("The profile record (id 1) does not exist.");
        return false;
    }
    return true;
}

} // namespace

// The CREATE comes before the ALTERs and the seed, which need the table; INSERT OR IGNORE adds row
// 1 with a default name only when no row with id 1 exists, so a row already there keeps its stored
// name and other columns.
QStringList institutionProfileStatements()
{
    // The two banner ALTERs fail on every table made by the CREATE (both
    // columns are part of it); they only matter for files made before the
    // banner existed. access_code is added here the first time.
    return {
        QString::fromLatin1(Schema::InstitutionProfile),
        QStringLiteral("ALTER TABLE institution_profile ADD COLUMN banner_text TEXT"),
        QStringLiteral("ALTER TABLE institution_profile ADD COLUMN banner_path TEXT"),
        QStringLiteral("ALTER TABLE institution_profile ADD COLUMN access_code TEXT"),
        QStringLiteral("INSERT OR IGNORE INTO institution_profile (id, inst_name) VALUES (1, 'My Institution')"),
    };
}

std::optional<InstitutionProfileRecord> loadInstitutionProfile(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return std::nullopt;
    QSqlQuery query(db);
    // A failed SELECT and an empty result both give nothing; the profile screen then returns early
    // and leaves its fields as they were.
    if (!query.exec(QStringLiteral("SELECT * FROM institution_profile WHERE id = 1")) || !query.next())
        return std::nullopt;

    const QSqlRecord row = query.record();
    // A column the file lacks reads as empty text.
    const auto text = [&](const char *column) {
        // Columns are found by name, not position, because SELECT * returns whatever columns this
        // file's table has; a NULL value's toString() is an empty text.
        const int index = row.indexOf(QLatin1String(column));
        return index < 0 ? QString() : query.value(index).toString();
    };

    InstitutionProfileRecord record;
    // The stored form is read as it is; the screen only uses it to tell whether a code is set, and
    // the save reads it again through AccessCode::readStored.
    record.accessCode = text("access_code");
    record.instName = text("inst_name");
    record.tagline = text("tagline");
    record.affiliation = text("affiliation");
    record.contactNo = text("contact_no");
    record.email = text("email");
    record.website = text("website");
    record.address = text("address");
    record.currentSession = text("current_session");
    record.principalName = text("principal_name");
    record.logoPath = text("logo_path");
    record.bannerText = text("banner_text");
    record.bannerPath = text("banner_path");
    return record;
}

InstitutionProfileRecord trimmedForSaving(const InstitutionProfileRecord &record)
{
    InstitutionProfileRecord out = record;
    out.instName = record.instName.trimmed();
    out.tagline = record.tagline.trimmed();
    out.affiliation = record.affiliation.trimmed();
    out.contactNo = record.contactNo.trimmed();
    out.email = record.email.trimmed();
    out.website = record.website.trimmed();
    // Each text is trimmed at both ends only: an address of "  12 Hill Road\nNorth Town \n" is
    // saved as "12 Hill Road\nNorth Town".
    out.address = record.address.trimmed();
    out.principalName = record.principalName.trimmed();
    out.logoPath = record.logoPath.trimmed();
    out.bannerText = record.bannerText.trimmed();
    out.bannerPath = record.bannerPath.trimmed();
    return out;
}

QString accessCodeToStore(const QString &typed, bool removeCode, const QString &currentStored)
{
    // The remove box wins over a typed code: removeCode with typed "1234" still gives an empty
    // value.
    if (removeCode)
        return QString();
    // Trimmed here as well, so " 1234 " and "1234" are both hashed as the code 1234.
    const QString code = typed.trimmed();
    if (!code.isEmpty())
        return AccessCode::hash(code);
    // Blanks alone mean no lock; hashing them would set a lock nobody can pass.
    if (currentStored.trimmed().isEmpty())
        return QString();
    // A plain code left by an older file stays the same code, but is no
    // longer kept readable.
    if (!AccessCode::isHashed(currentStored))
        return AccessCode::hash(currentStored);
    // A value that is already hashed goes back unchanged, so a save with the field left blank
    // keeps the lock as stored.
    return currentStored;
}

WriteResult saveInstitutionProfile(const QSqlDatabase &db, const InstitutionProfileRecord &record)
{
    using FieldText::Kind;
    // The paths come from file dialogs; they are stored and shown as text too.
    WriteResult refused;
    // Every check runs before any statement is prepared, so a refused field writes nothing; the
    // access code is not among them, being already in its stored form.
    if (FieldText::refuse({{QStringLiteral("institution name"), record.instName, Kind::Name},
                           {QStringLiteral("tagline"), record.tagline, Kind::Line},
                           {QStringLiteral("affiliation"), record.affiliation, Kind::Line},
                           {QStringLiteral("contact number"), record.contactNo, Kind::Phone},
                           {QStringLiteral("email"), record.email, Kind::Email},
                           {QStringLiteral("website"), record.website, Kind::Line},
                           {QStringLiteral("address"), record.address, Kind::Lines},
                           {QStringLiteral("current session"), record.currentSession, Kind::Code},
                           {QStringLiteral("principal's name"), record.principalName, Kind::PersonName},
                           {QStringLiteral("logo path"), record.logoPath, Kind::Lines},
                           {QStringLiteral("banner text"), record.bannerText, Kind::Line},
                           {QStringLiteral("banner path"), record.bannerPath, Kind::Lines}},
                          &refused))
        return refused;
    QSqlQuery query(db);
    // One statement sets every column, access_code included: an empty accessCode here clears the
    // lock, which is why the screen refuses to save when it cannot read the code it means to keep.
    query.prepare(QStringLiteral(
        "UPDATE institution_profile SET inst_name = :name, tagline = :tagline, affiliation = :affil, "
        "contact_no = :contact, email = :email, website = :web, address = :addr, current_session = :sess, "
        "principal_name = :prin, logo_path = :logo, banner_text = :banner_txt, "
        "banner_path = :banner_path, access_code = :access_code WHERE id = 1"));
    query.bindValue(QStringLiteral(":name"), record.instName);
    query.bindValue(QStringLiteral(":tagline"), record.tagline);
    query.bindValue(QStringLiteral(":affil"), record.affiliation);
    query.bindValue(QStringLiteral(":contact"), record.contactNo);
    query.bindValue(QStringLiteral(":email"), record.email);
    query.bindValue(QStringLiteral(":web"), record.website);
    query.bindValue(QStringLiteral(":addr"), record.address);
    query.bindValue(QStringLiteral(":sess"), record.currentSession);
    query.bindValue(QStringLiteral(":prin"), record.principalName);
    query.bindValue(QStringLiteral(":logo"), record.logoPath);
    query.bindValue(QStringLiteral(":banner_txt"), record.bannerText);
    query.bindValue(QStringLiteral(":banner_path"), record.bannerPath);
    query.bindValue(QStringLiteral(":access_code"), record.accessCode);
    QString errorText;
    // runProfileUpdate also fails when no row was updated, so ok is true only when row 1 took the
    // values.
    if (!runProfileUpdate(query, &errorText))
        return WriteResult{false, errorText};
    return WriteResult{true, QString()};
}

bool saveProfileSession(const QSqlDatabase &db, const QString &session, QString *errorText)
{
    QSqlQuery query(db);
    // Only current_session changes; the other columns, the access code among them, keep what row 1
    // holds, and the session is not passed through FieldText.
    query.prepare(QStringLiteral("UPDATE institution_profile SET current_session = :sess WHERE id = 1"));
    query.bindValue(QStringLiteral(":sess"), session);
    return runProfileUpdate(query, errorText);
}
