// The fee counter's lists: the student box, the student search and the fee heads.
#include "fees/feecollectiondata.h"

#include "core/academicsession.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace FeeCollectionData {

QList<StudentChoice> studentChoices(const QSqlDatabase &db, bool *ok)
{
    QList<StudentChoice> choices;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ran = query.exec(QStringLiteral("SELECT admission_no, student_name FROM student_admissions "
                                               "ORDER BY student_name ASC"));
    if (ok)
        *ok = ran;
    if (!ran)
        return choices;
    while (query.next())
        choices << StudentChoice{query.value(0).toString(), query.value(1).toString()};
    return choices;
}

namespace {

// The order of two texts' UTF-8 bytes, which is their code points' order,
// read from their UTF-16: units below the surrogates and from U+E000 up
// compare as they are, a surrogate (a code point from U+10000 up) above all.
bool utf8Less(const QString &a, const QString &b)
{
    const auto rank = [](char16_t unit) {
        return unit >= 0xD800 ? (unit >= 0xE000 ? unit - 0x800 : unit + 0x2000) : int(unit);
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

} // namespace

QList<StudentChoice> inNameOrder(QList<StudentChoice> students)
{
    std::stable_sort(students.begin(), students.end(), [](const StudentChoice &a, const StudentChoice &b) {
        if (a.name.isNull() != b.name.isNull())
            return a.name.isNull();
        return utf8Less(a.name, b.name);
    });
    return students;
}

StudentChoiceModel::StudentChoiceModel(const QString &placeholder, QObject *parent)
    : QAbstractListModel(parent)
    , m_placeholder(placeholder)
{
}

void StudentChoiceModel::setStudents(QList<StudentChoice> students)
{
    beginResetModel();
    m_students = std::move(students);
    m_rows.clear();
    m_rows.reserve(m_students.size());
    // Admission numbers are unique as stored, so two students may differ in
    // letter case alone: the first of them in the box's order answers, as
    // the box's own look-up by number did. (insert() would keep the last.)
    for (int i = 0; i < m_students.size(); ++i) {
        const QString key = m_students.at(i).admissionNo.toUpper();
        if (!m_rows.contains(key))
            m_rows.insert(key, i + 1);
    }
    endResetModel();
}

int StudentChoiceModel::rowOf(const QString &admissionNo) const
{
    return m_rows.value(admissionNo.toUpper(), -1);
}

int StudentChoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_students.size()) + 1;
}

QVariant StudentChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() > m_students.size())
        return QVariant();
    if (index.row() == 0) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_placeholder;
        return role == Qt::UserRole ? QVariant(QString()) : QVariant();
    }
    const StudentChoice &student = m_students.at(index.row() - 1);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString(student.name + QStringLiteral(" (") + student.admissionNo + QLatin1Char(')'));
    return role == Qt::UserRole ? QVariant(student.admissionNo) : QVariant();
}

QSqlQuery studentSearch(const QSqlDatabase &db, const QString &text, bool *ok)
{
    QString sql = QStringLiteral("SELECT admission_no AS 'Adm No', student_name AS 'Student Name', class AS 'Class', "
                                 "section AS 'Section' FROM student_admissions");
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        sql += QStringLiteral(" WHERE UPPER(admission_no) LIKE UPPER(:search) ESCAPE '\\' "
                              "OR UPPER(student_name) LIKE UPPER(:search) ESCAPE '\\'");
    QSqlQuery query(db);
    bool ran = query.prepare(sql);
    if (ran) {
        if (!trimmed.isEmpty())
            query.bindValue(QStringLiteral(":search"), containsPattern(trimmed));
        ran = query.exec();
    }
    if (ok)
        *ok = ran;
    return query;
}

QString proposedSession(const QList<FeeDues::StudentSession> &held, const QString &running, const QString &fallback,
                        const QDate &today)
{
    QStringList begun;
    QStringList notBegun;
    for (const FeeDues::StudentSession &session : held) {
        // A receipt written without a session is no session to propose.
        if (session.session.trimmed().isEmpty())
            continue;
        if (session.session == running)
            return running;
        (AcademicSession::hasBegun(session.session, today) ? begun : notBegun) << session.session;
    }
    // Sessions are written "2026-2027": their text order is their order in time.
    if (!begun.isEmpty())
        return *std::max_element(begun.cbegin(), begun.cend());
    if (!notBegun.isEmpty())
        return *std::min_element(notBegun.cbegin(), notBegun.cend());
    return fallback;
}

QList<FeeHead> feeHeads(const QSqlDatabase &db, bool *ok)
{
    QList<FeeHead> heads;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ran = query.exec(QStringLiteral("SELECT fee_name, amount FROM fee_master ORDER BY fee_name ASC"));
    if (ok)
        *ok = ran;
    if (!ran)
        return heads;
    while (query.next())
        heads << FeeHead{query.value(0).toString(), query.value(1).toDouble()};
    return heads;
}

namespace {

// Whether a fee head of the name exists in any letter case; nothing when the
// read failed (the driver's text in *error).
std::optional<bool> feeHeadExists(const QSqlDatabase &db, const QString &name, QString *error)
{
    QSqlQuery find(db);
    if (!find.prepare(QStringLiteral("SELECT id FROM fee_master WHERE UPPER(fee_name) = UPPER(?)"))) {
        *error = saveFailureText(find.lastError());
        return std::nullopt;
    }
    find.addBindValue(name);
    if (!find.exec()) {
        *error = saveFailureText(find.lastError());
        return std::nullopt;
    }
    return find.next();
}

} // namespace

WriteResult saveCustomFeeHead(const QSqlDatabase &db, const QString &name, qint64 paise, bool *added)
{
    if (added)
        *added = false;
    WriteResult refused;
    if (FieldText::refuse({{QStringLiteral("fee name"), name, FieldText::Kind::Name}}, &refused))
        return refused;
    WriteResult result;
    // A head already known needs no write, and so no wait for the lock.
    std::optional<bool> exists = feeHeadExists(db, name, &result.error);
    if (!exists)
        return result;
    if (*exists) {
        result.ok = true;
        return result;
    }

    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    exists = feeHeadExists(db, name, &result.error);
    if (!exists)
        return result;
    if (!*exists) {
        const WriteResult insert =
            execWrite(db, QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES (:name, :amount)"),
                      {{QStringLiteral(":name"), name}, {QStringLiteral(":amount"), fromPaise(paise)}});
        if (!insert.ok)
            return insert;
    }
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    if (added)
        *added = !*exists;
    result.ok = true;
    return result;
}

} // namespace FeeCollectionData
