// The institution's access code, kept as a salted slow hash.
#include "core/accesscode.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The scheme name begins every stored hash; isHashed compares the first '$' field against it
// exactly.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 60000;
constexpr int kKeyLength = 32;

QByteArray derive(const QString &code, const QByteArray &salt, int iterations)
{
    // PBKDF2 with SHA-256 over the code's UTF-8 bytes, giving a 32-byte key.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt,
                                              iterations, kKeyLength);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is XOR-compared and the differences ORed, so the loop's length depends only on
    // the size, not on where the first difference lies.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

namespace AccessCode {

QString hash(const QString &code)
{
    // A fresh 16-byte salt on each call, so storing the same code twice gives two different texts.
    QByteArray salt(16, Qt::Uninitialized);
    for (char &byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray key = derive(code, salt, kIterations);
    // The base64 alphabet has no '$', so splitting the result on '$' always yields four fields.
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool isHashed(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // toInt gives 0 for a non-number, so a field such as "x" or "0" is not taken as a hash.
    return parts.size() == 4 && parts.at(0) == kScheme && parts.at(1).toInt() > 0;
}

bool matches(const QString &typed, const QString &stored)
{
    // Plain stored values match only exactly, and an empty stored value never matches.
    if (!isHashed(stored))
        return !stored.isEmpty() && typed == stored;
    const QStringList parts = stored.split(QLatin1Char('$'));
    // The iteration count is read from the stored text, so a hash made with another count still
    // verifies.
    const int iterations = parts.at(1).toInt();
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    return sameBytes(derive(typed, salt, iterations), expected);
}

bool readStored(const QSqlDatabase &db, QString *stored)
{
    // Cleared first, so on a false return the caller sees empty text.
    stored->clear();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT access_code FROM institution_profile WHERE id = 1")))
        return false;
    // No row leaves the text empty and still counts as read.
    if (query.next())
        *stored = query.value(0).toString();
    return true;
}

LockState lockState(const QSqlDatabase &db)
{
    QString stored;
    if (readStored(db, &stored))
        return stored.trimmed().isEmpty() ? LockState::Open : LockState::Locked;
    if (!db.isOpen())
        return LockState::Unreadable;
    // The code column is added the first time the profile screen is built;
    // until then no code can have been set. Only a table info that reads
    // and lacks the column counts as that.
    QSqlQuery columns(db);
    if (!columns.exec(QStringLiteral("PRAGMA table_info(institution_profile)")))
        return LockState::Unreadable;
    while (columns.next()) {
        // The second table_info column is the column name; when access_code exists the earlier
        // select failed for another reason, so the lock stays shut.
        if (columns.value(1).toString().compare(QLatin1String("access_code"), Qt::CaseInsensitive) == 0)
            return LockState::Unreadable;
    }
    // A missing table gives no rows at all, and so counts as Open as well.
    return columns.lastError().isValid() ? LockState::Unreadable : LockState::Open;
}

bool storeHashed(const QSqlDatabase &db, const QString &code)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE institution_profile SET access_code = :code WHERE id = 1"));
    query.bindValue(QStringLiteral(":code"), hash(code));
    // Succeeds only when row 1 exists, so a file without a profile row reports false.
    return query.exec() && query.numRowsAffected() == 1;
}

} // namespace AccessCode
