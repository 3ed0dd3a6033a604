// A save or delete that the database refused by a UNIQUE or FOREIGN KEY rule, told in the office's words.
#include "core/refusalwords.h"

#include "core/database.h"
#include "core/fieldtext.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

namespace RefusalWords {

namespace {

// Both markers are matched as substrings anywhere in the error text, so text the driver puts
// before or after the database's own message does not stop isUniqueRefusal or isReferenceRefusal
// from matching.
const QLatin1String kUniqueText("UNIQUE constraint failed");
const QLatin1String kReferenceText("FOREIGN KEY constraint failed");

// Singular and plural of each table's record.
const QHash<QString, QPair<QString, QString>> &recordNames()
{
    // Built once, on first call. Lookup is by exact table name; a table missing here is named by
    // plainName, so a table room_bookings would read "room bookings" and be counted as "room
    // bookings rows".
    static const QHash<QString, QPair<QString, QString>> names = {
        {QStringLiteral("staff_master"), {QStringLiteral("staff member"), QStringLiteral("staff members")}},
        {QStringLiteral("staff_advance"), {QStringLiteral("staff advance"), QStringLiteral("staff advances")}},
        {QStringLiteral("staff_attendance"), {QStringLiteral("attendance record"), QStringLiteral("attendance records")}},
        {QStringLiteral("classes"), {QStringLiteral("class"), QStringLiteral("classes")}},
        {QStringLiteral("subjects"), {QStringLiteral("subject"), QStringLiteral("subjects")}},
        {QStringLiteral("student_admissions"), {QStringLiteral("student"), QStringLiteral("students")}},
        {QStringLiteral("issued_tcs"), {QStringLiteral("transfer certificate"), QStringLiteral("transfer certificates")}},
        {QStringLiteral("class_teacher_assignments"),
         {QStringLiteral("class teacher assignment"), QStringLiteral("class teacher assignments")}},
        {QStringLiteral("exam_schedules"), {QStringLiteral("exam schedule entry"), QStringLiteral("exam schedule entries")}},
        {QStringLiteral("marks_entry"), {QStringLiteral("marks entry"), QStringLiteral("marks entries")}},
        {QStringLiteral("fee_master"), {QStringLiteral("fee head"), QStringLiteral("fee heads")}},
        {QStringLiteral("fee_structure_master"),
         {QStringLiteral("fee structure entry"), QStringLiteral("fee structure entries")}},
        {QStringLiteral("fee_receipts"), {QStringLiteral("fee receipt"), QStringLiteral("fee receipts")}},
        {QStringLiteral("fee_receipt_items"), {QStringLiteral("fee receipt line"), QStringLiteral("fee receipt lines")}},
        {QStringLiteral("salary_setup"), {QStringLiteral("salary profile"), QStringLiteral("salary profiles")}},
        {QStringLiteral("monthly_salary_generation"), {QStringLiteral("salary record"), QStringLiteral("salary records")}},
        {QStringLiteral("accounts"), {QStringLiteral("ledger"), QStringLiteral("ledgers")}},
        {QStringLiteral("account_heads"), {QStringLiteral("ledger head"), QStringLiteral("ledger heads")}},
        {QStringLiteral("voucher_headers"), {QStringLiteral("voucher"), QStringLiteral("vouchers")}},
        {QStringLiteral("voucher_entries"), {QStringLiteral("voucher"), QStringLiteral("vouchers")}},
        {QStringLiteral("canteen_transactions"), {QStringLiteral("canteen sale"), QStringLiteral("canteen sales")}},
        {QStringLiteral("canteen_items"), {QStringLiteral("canteen sale line"), QStringLiteral("canteen sale lines")}},
    };
    return names;
}

// Column words: "table.column" first, then the column alone.
const QHash<QString, QString> &columnNames()
{
    // fieldWords tries the "table.column" key before the bare column, so marks_entry.student_id
    // reads "admission number" while a student_id column in any other table falls through to
    // plainName as "student id".
    static const QHash<QString, QString> names = {
        {QStringLiteral("staff_master.mobile"), QStringLiteral("mobile number")},
        {QStringLiteral("classes.class_code"), QStringLiteral("class code")},
        {QStringLiteral("subjects.subject_code"), QStringLiteral("subject code")},
        {QStringLiteral("student_admissions.admission_no"), QStringLiteral("admission number")},
        {QStringLiteral("marks_entry.student_id"), QStringLiteral("admission number")},
        {QStringLiteral("staff_attendance.staff_id"), QStringLiteral("staff ID")},
        {QStringLiteral("issued_tcs.tc_no"), QStringLiteral("certificate number")},
        {QStringLiteral("fee_receipts.ref_no"), QStringLiteral("transaction number")},
        {QStringLiteral("accounts.account_name"), QStringLiteral("ledger name")},
        {QStringLiteral("account_heads.head_name"), QStringLiteral("head name")},
        {QStringLiteral("class_name"), QStringLiteral("class")},
        {QStringLiteral("section_name"), QStringLiteral("section")},
        {QStringLiteral("subject_name"), QStringLiteral("subject")},
        {QStringLiteral("exam_type"), QStringLiteral("exam type")},
        {QStringLiteral("academic_year"), QStringLiteral("academic year")},
        {QStringLiteral("academic_session"), QStringLiteral("session")},
        {QStringLiteral("particular_name"), QStringLiteral("fee particular")},
        {QStringLiteral("pay_month"), QStringLiteral("month")},
        {QStringLiteral("pay_year"), QStringLiteral("year")},
        {QStringLiteral("staff_name"), QStringLiteral("staff name")},
        {QStringLiteral("attendance_date"), QStringLiteral("date")},
        {QStringLiteral("voucher_no"), QStringLiteral("voucher number")},
        {QStringLiteral("fee_name"), QStringLiteral("fee name")},
    };
    return names;
}

// Only underscores become spaces; letter case is left as it is. The copy is needed because replace
// changes the string in place and the argument is const.
QString plainName(const QString &name)
{
    QString words = name;
    return words.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// "a", "a and b", "a, b and c".
QString spokenList(const QStringList &items)
{
    // An empty list gives an empty string (the default of value(0)), and one item gives that item
    // alone; {"class", "section", "session"} gives "class, section and session".
    if (items.size() < 2)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + items.last();
}

struct Reference
{
    QString childTable;
    QString childColumn;
    QString parentTable;
    QString parentColumn; // empty: the parent's primary key
};

// Every foreign key of the database's tables (the schema's own, never
// outside text, names the tables read here).
QList<Reference> references(const QSqlDatabase &db)
{
    QList<Reference> found;
    QSqlQuery tables(db);
    // SQLite's internal tables, whose names start with sqlite_, are left out.
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        return found;
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    tables.finish();
    for (const QString &table : names) {
        QSqlQuery keys(db);
        if (!keys.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quotedIdentifier(table))))
            continue;
        while (keys.next())
            found.append({table, keys.value(3).toString(), keys.value(2).toString(),
                          keys.value(4).isNull() ? QString() : keys.value(4).toString()});
    }
    return found;
}

// The table named in the error replaces subject.table, so the wording follows the table the
// database reports. With several columns the last one's table is used. Values come only from
// subject.values, looked up by bare column name.
QString uniqueInWords(const QString &errorText, const Subject &subject)
{
    // "UNIQUE constraint failed: t.a, t.b" (a unique index on an
    // expression is named as "index 'name'" instead).
    static const QRegularExpression columnsPattern(
        QStringLiteral("UNIQUE constraint failed: (\\w+\\.\\w+(?:, \\w+\\.\\w+)*)"));
    // With no match (the "index 'name'" form, or any other text), fields stays empty and the
    // generic "same details" sentence is returned.
    const QRegularExpressionMatch match = columnsPattern.match(errorText);
    QString table = subject.table;
    QStringList fields;
    QStringList values;
    if (match.hasMatch()) {
        for (const QString &qualified : match.captured(1).split(QStringLiteral(", "))) {
            table = qualified.section(QLatin1Char('.'), 0, 0);
            const QString column = qualified.section(QLatin1Char('.'), 1);
            fields << fieldWords(table, column);
            const QVariant value = subject.values.value(column);
            // A column that was not written, or was written as NULL, adds its field but no value,
            // so values can be shorter than fields.
            if (value.isValid() && !value.isNull())
                values << FieldText::quoted(value.toString().trimmed());
        }
    }
    const QString record = recordWords(table);
    if (fields.isEmpty())
        return QStringLiteral("Another %1 already holds the same details.").arg(record);
    // One field reads, for example, "Another class already has this class code.", or names its
    // value when that one value is known.
    if (fields.size() == 1) {
        if (values.size() == 1)
            return QStringLiteral("Another %1 already has the %2 \"%3\".").arg(record, fields.first(), values.first());
        return QStringLiteral("Another %1 already has this %2.").arg(record, fields.first());
    }
    QString text = QStringLiteral("Another %1 already has the same %2").arg(record, spokenList(fields));
    // The values are shown only when every field has one. For classes.class_name and
    // classes.section_name with one value missing, the text is just "Another class already has the
    // same class and section."
    if (values.size() == fields.size())
        text += QStringLiteral(" (%1)").arg(values.join(QStringLiteral(", ")));
    return text + QLatin1Char('.');
}

// Used for a delete. It counts, for each foreign key pointing at subject.table through its primary
// key or through subject.keyColumn, the child rows that hold subject.key. Two keys from the same
// child table give two counts.
QString referringRecords(const QSqlDatabase &db, const Subject &subject)
{
    QStringList counted;
    for (const Reference &reference : references(db)) {
        if (reference.parentTable.compare(subject.table, Qt::CaseInsensitive) != 0)
            continue;
        if (!reference.parentColumn.isEmpty()
            && reference.parentColumn.compare(subject.keyColumn, Qt::CaseInsensitive) != 0)
            continue;
        QSqlQuery count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(quotedIdentifier(reference.childTable), quotedIdentifier(reference.childColumn)));
        count.addBindValue(subject.key);
        // A failed count or a count of zero adds nothing. When nothing is counted, the generic
        // "Other records" sentence is returned.
        if (count.exec() && count.next() && count.value(0).toLongLong() > 0)
            counted << countedRecords(reference.childTable, count.value(0).toLongLong());
    }
    const QString record = recordWords(subject.table);
    if (counted.isEmpty())
        return QStringLiteral("Other records still refer to this %1.").arg(record);
    // The verb is singular only when there is one entry and it starts with "1 ". So "1 fee receipt
    // still refers to this student." but "3 fee receipts and 1 marks entry still refer to this
    // student."
    const bool one = counted.size() == 1 && counted.first().startsWith(QLatin1String("1 "));
    return QStringLiteral("%1 still %2 to this %3.")
        .arg(spokenList(counted), one ? QStringLiteral("refers") : QStringLiteral("refer"), record);
}

// Used for a write. It names the parent tables of subject.table's foreign keys whose written value
// finds no parent row.
QString missingRecord(const QSqlDatabase &db, const Subject &subject)
{
    QStringList missing;
    for (const Reference &reference : references(db)) {
        if (reference.childTable.compare(subject.table, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant value = subject.values.value(reference.childColumn);
        // With no values given at all, value is invalid and absent stays true without a query.
        // Every parent table is then named.
        if (!subject.values.isEmpty() && (!value.isValid() || value.isNull()))
            continue; // not written, or NULL: no reference to check
        bool absent = true;
        if (value.isValid()) {
            QSqlQuery look(db);
            // A key with no parent column is compared against the parent's rowid.
            look.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                             .arg(quotedIdentifier(reference.parentTable),
                                  reference.parentColumn.isEmpty() ? QStringLiteral("rowid")
                                                                   : quotedIdentifier(reference.parentColumn)));
            look.addBindValue(value);
            // A lookup that fails to run leaves absent false, so that parent is not named.
            absent = look.exec() && !look.next();
        }
        // Parents are kept unique by their words, so two tables with the same record name appear
        // once.
        if (absent && !missing.contains(recordWords(reference.parentTable)))
            missing << recordWords(reference.parentTable);
    }
    if (missing.isEmpty())
        return QStringLiteral("A record this %1 refers to does not exist; it may have been deleted meanwhile.")
            .arg(recordWords(subject.table));
    return QStringLiteral("The %1 this %2 refers to does not exist; it may have been deleted meanwhile.")
        .arg(spokenList(missing), recordWords(subject.table));
}

} // namespace

// key stays invalid, which makes explain treat a FOREIGN KEY refusal as a missing parent.
Subject Subject::writing(const QString &table, const QVariantMap &values)
{
    Subject subject;
    subject.table = table;
    subject.values = values;
    return subject;
}

// A valid key makes explain treat a FOREIGN KEY refusal as records still referring to this one. An
// invalid key passed here takes the write path instead.
Subject Subject::deleting(const QString &table, const QVariant &key, const QString &keyColumn)
{
    Subject subject;
    subject.table = table;
    subject.key = key;
    subject.keyColumn = keyColumn;
    return subject;
}

bool isUniqueRefusal(const QString &errorText)
{
    return errorText.contains(kUniqueText);
}

bool isReferenceRefusal(const QString &errorText)
{
    return errorText.contains(kReferenceText);
}

QString explain(const QSqlDatabase &db, const QString &errorText, const Subject &subject)
{
    if (isUniqueRefusal(errorText))
        return uniqueInWords(errorText, subject);
    if (isReferenceRefusal(errorText))
        return subject.key.isValid() ? referringRecords(db, subject) : missingRecord(db, subject);
    // A refusal of neither kind is returned in the database's own words, unchanged.
    return errorText;
}

QString explain(const QSqlDatabase &db, const QSqlError &error, const Subject &subject)
{
    // Errors that isBusyError accepts get busyDeskMessage before any constraint wording is tried.
    if (isBusyError(error))
        return busyDeskMessage();
    // The database's own words without the driver's "Unable to fetch row".
    return explain(db, error.databaseText().isEmpty() ? error.text() : error.databaseText(), subject);
}

QString recordWords(const QString &table)
{
    const auto found = recordNames().constFind(table);
    return found != recordNames().constEnd() ? found->first : plainName(table);
}

QString countedRecords(const QString &table, qint64 count)
{
    const auto found = recordNames().constFind(table);
    QString noun;
    if (found == recordNames().constEnd())
        noun = plainName(table) + (count == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
    else
        noun = count == 1 ? found->first : found->second;
    // The English locale groups digits, so a count of 1234 reads "1,234 fee receipts" whatever the
    // system locale is.
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::English).toString(count), noun);
}

QString fieldWords(const QString &table, const QString &column)
{
    const QHash<QString, QString> &names = columnNames();
    auto found = names.constFind(table + QLatin1Char('.') + column);
    if (found == names.constEnd())
        found = names.constFind(column);
    return found != names.constEnd() ? *found : plainName(column);
}

} // namespace RefusalWords
