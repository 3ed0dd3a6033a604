// The staff register's SQL and rules: the active list, one record, saving, deleting and the photo.
#include "staff/staffmasterdata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/schema.h"
#include "core/textformat.h"
#include "payroll/payrollnames.h"

#include <QBuffer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace StaffMasterData {

// The staff_master creation statement, read from the schema text as Latin-1; the register screen
// passes it to the database setup when it opens.
QString createTableStatement()
{
    return QString::fromLatin1(Schema::StaffMaster);
}

// Sits at index 0 of the designation combo, where the form's chosenText treats it as no choice, so
// the placeholder text is never saved as a designation.
QString designationPlaceholder()
{
    return QStringLiteral("--- Select Designation ---");
}

// The combo lists these after the placeholder and in this order.
QStringList designations()
{
    return {QStringLiteral("Principal"),     QStringLiteral("Vice Principal"), QStringLiteral("PGT Teacher"),
            QStringLiteral("TGT Teacher"),   QStringLiteral("PRT Teacher"),    QStringLiteral("Accountant"),
            QStringLiteral("Clerk"),         QStringLiteral("Lab Assistant"),  QStringLiteral("Hostel Warden"),
            QStringLiteral("Security Guard"), QStringLiteral("Bus Driver"),    QStringLiteral("Peon / Attendant"),
            QStringLiteral("Sweeper")};
}

QString qualificationPlaceholder()
{
    return QStringLiteral("--- Select Qualification ---");
}

QStringList qualifications()
{
    return {QStringLiteral("High School / 10+2"), QStringLiteral("D.Ed / Diploma"), QStringLiteral("B.A"),
            QStringLiteral("B.Sc"),  QStringLiteral("B.Com"), QStringLiteral("B.Ed"), QStringLiteral("B.Tech"),
            QStringLiteral("M.A"),   QStringLiteral("M.Sc"),  QStringLiteral("M.Com"), QStringLiteral("M.Ed"),
            QStringLiteral("M.Tech"), QStringLiteral("Ph.D"), QStringLiteral("Other")};
}

// Only name, mobile and designation are required; a value of spaces alone counts as missing, so a
// name of "   " fails.
bool requiredPresent(const StaffRecord &record)
{
    return !record.name.trimmed().isEmpty() && !record.mobile.trimmed().isEmpty()
        && !record.designation.trimmed().isEmpty();
}

namespace {

// Each typed text with the label a refusal names and the kind of text it must be, trimmed just as
// recordBindings trims it for the write. Dates, salary and photo are not among them.
QList<FieldText::Field> typedTexts(const StaffRecord &record)
{
    using FieldText::Kind;
    return {{QStringLiteral("staff name"), record.name.trimmed(), Kind::PersonName},
            {QStringLiteral("designation"), record.designation.trimmed(), Kind::Line},
            {QStringLiteral("mobile"), record.mobile.trimmed(), Kind::Phone},
            {QStringLiteral("email"), record.email.trimmed(), Kind::Email},
            {QStringLiteral("gender"), record.gender.trimmed(), Kind::Line},
            {QStringLiteral("qualification"), record.qualification.trimmed(), Kind::Line},
            {QStringLiteral("current address"), record.currentAddress.trimmed(), Kind::Lines},
            {QStringLiteral("permanent address"), record.permanentAddress.trimmed(), Kind::Lines}};
}

} // namespace

// The form passes this to showTextRefusal and stops the save before any question when that reports
// a refusal; the writes check the same texts again through refusedTexts.
QString textRefusal(const StaffRecord &record)
{
    return FieldText::refusal(typedTexts(record));
}

// An empty field is a salary of 0, not a failure, so a blank salary saves as 0. Any other text
// must read as an amount no larger than kLargestSalaryPaise; otherwise nullopt, which the form
// refuses. The amount is read in paise and returned as rupees.
std::optional<double> salaryFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    const MoneyText read = readFieldAmount(text, kLargestSalaryPaise);
    if (!read.isAmount())
        return std::nullopt;
    return fromPaise(read.paise);
}

// Asks only when the date of birth falls less than kYoungestStaffAge years before today, including
// today and later days; a birth exactly kYoungestStaffAge years before today, or an invalid date,
// gives an empty string and so no question.
QString birthDateQuestion(const QString &name, const QDate &birth, const QDate &today)
{
    if (!birth.isValid() || birth <= today.addYears(-kYoungestStaffAge))
        return {};
    QString when;
    // Today is tested before the future so that a birth on today's date is told as "today".
    if (birth == today)
        when = QStringLiteral("today");
    else if (birth > today)
        when = QStringLiteral("a day still to come");
    else
        when = QStringLiteral("less than %1 years before today").arg(kYoungestStaffAge);
    return QStringLiteral("The date of birth of %1 is %2, %3.\n\nSave the record with this date of birth?")
        .arg(name, displayDate(birth), when);
}

// The seven columns come in the order of the list's first seven columns; only Active rows, by
// ascending id.
RowsResult loadActiveStaff(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_name, designation, gender, mobile, email, current_address FROM staff_master "
        "WHERE status = 'Active' ORDER BY id ASC"));
}

// False both when the query fails (error filled, if asked for) and when no row has the id (error
// left empty), so a caller tells the two apart by the error. The record is written only once a row
// is found.
bool loadStaff(const QSqlDatabase &db, int id, StaffRecord *record, QString *error)
{
    if (error)
        error->clear();
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("SELECT * FROM staff_master WHERE id = :id"), {{QStringLiteral(":id"), id}})) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (!query.next())
        return false;

    const QSqlRecord row = query.record();
    // Columns are read by name because the query selects *, so their order in the table does not
    // matter here.
    const auto text = [&](const char *column) { return row.value(QLatin1String(column)).toString(); };
    record->id = row.value(QStringLiteral("id")).toInt();
    record->name = text("staff_name");
    record->designation = text("designation");
    record->mobile = text("mobile");
    record->email = text("email");
    record->gender = text("gender");
    record->dob = text("dob");
    record->doj = text("doj");
    record->qualification = text("qualification");
    record->currentAddress = text("current_address");
    record->permanentAddress = text("permanent_address");
    record->basicSalary = row.value(QStringLiteral("basic_salary")).toDouble();
    record->photo = row.value(QStringLiteral("photo")).toByteArray();
    record->status = text("status");
    return true;
}

namespace {

Bindings recordBindings(const StaffRecord &record)
{
    // An empty photo is stored as NULL, not as an empty blob.
    const QVariant photo = record.photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(record.photo);
    // Shared by insert and update, so both store the same trimmed texts; dates go in as the stored
    // strings the form made, empty when not recorded.
    return {{QStringLiteral(":name"), record.name.trimmed()},
            {QStringLiteral(":desig"), record.designation.trimmed()},
            {QStringLiteral(":mob"), record.mobile.trimmed()},
            {QStringLiteral(":email"), record.email.trimmed()},
            {QStringLiteral(":gen"), record.gender.trimmed()},
            {QStringLiteral(":dob"), record.dob},
            {QStringLiteral(":doj"), record.doj},
            {QStringLiteral(":qual"), record.qualification.trimmed()},
            {QStringLiteral(":cur"), record.currentAddress.trimmed()},
            {QStringLiteral(":perm"), record.permanentAddress.trimmed()},
            {QStringLiteral(":sal"), record.basicSalary},
            {QStringLiteral(":photo"), photo}};
}

// What a refused write stored, for the refusal's words.
RefusalWords::Subject writtenRecord(const StaffRecord &record)
{
    // The subject names the table and the two values another record may already hold.
    return RefusalWords::Subject::writing(QStringLiteral("staff_master"),
                                          {{QStringLiteral("staff_name"), record.name},
                                           {QStringLiteral("mobile"), record.mobile}});
}

// A refused write told in words; a value another record holds (a mobile
// number on file) is a refusal of what was typed.
WriteResult explained(const QSqlDatabase &db, WriteResult result, const StaffRecord &record)
{
    // The unique-refusal test must read the database's own error, so it runs before explain
    // replaces that text with words for the operator.
    result.refused = RefusalWords::isUniqueRefusal(result.error);
    result.error = RefusalWords::explain(db, result.error, writtenRecord(record));
    return result;
}

// The record's texts refused before anything is read or written.
std::optional<WriteResult> refusedTexts(const StaffRecord &record)
{
    WriteResult refused;
    // FieldText::refuse fills refused when a text is refused; nullopt means the texts may be
    // written.
    if (!FieldText::refuse(typedTexts(record), &refused))
        return std::nullopt;
    return refused;
}

} // namespace

WriteResult refuseNamesake(const QSqlDatabase &db, const QString &name, int exceptId)
{
    // The name is trimmed and case-folded, so "Anita Rao" meets a stored "anita rao". exceptId
    // lets an update skip its own row. An empty name matches nothing.
    const QString key = name.trimmed().toCaseFolded();
    const RowsResult others = readTrimmedRows(
        db, QStringLiteral("SELECT id, staff_name, designation FROM staff_master WHERE id <> :id ORDER BY id"),
        {{QStringLiteral(":id"), exceptId}});
    // A failed read stops the write rather than let a namesake through unchecked.
    if (!others.ok)
        return WriteResult{false, others.error};
    for (const QStringList &other : others.rows) {
        if (key.isEmpty() || other.value(1).toCaseFolded() != key)
            continue;
        // Names the holder as, for example, "Staff ID 7, Clerk", or "Staff ID 7" when that row has
        // no designation.
        const QString who = other.value(2).isEmpty()
            ? QStringLiteral("Staff ID %1").arg(other.value(0))
            : QStringLiteral("Staff ID %1, %2").arg(other.value(0), other.value(2));
        return refusedWrite(QStringLiteral("Another staff member is already named \"%1\" (%2). Payroll, "
                                           "advances and attendance know staff by name, so please enter a name "
                                           "that tells the two apart, such as a middle name or an initial.")
                                .arg(other.value(1), who));
    }
    return WriteResult{true, QString()};
}

WriteResult insertStaff(const QSqlDatabase &db, const StaffRecord &record)
{
    // The texts are checked before the transaction opens, so a refused text never takes the write
    // lock.
    if (const std::optional<WriteResult> refused = refusedTexts(record))
        return *refused;
    // The namesake is looked for under the write lock, so that two desks
    // cannot each add the same name.
    ScopedTransaction transaction(db);
    if (!transaction.isActive())
        return WriteResult{false, transaction.errorText()};
    const WriteResult unique = refuseNamesake(db, record.name);
    if (!unique.ok)
        return unique;
    // Every new row is Active, so it shows in loadActiveStaff's list.
    WriteResult result = execWrite(db, QStringLiteral(
        "INSERT INTO staff_master (staff_name, designation, mobile, email, gender, dob, doj, qualification, "
        "current_address, permanent_address, basic_salary, photo, status) VALUES (:name, :desig, :mob, :email, "
        ":gen, :dob, :doj, :qual, :cur, :perm, :sal, :photo, 'Active')"),
                                   recordBindings(record));
    // A mobile number another row holds comes back marked refused, with words naming the clash.
    if (!result.ok)
        return explained(db, result, record);
    if (!transaction.commit())
        return WriteResult{false, transaction.errorText()};
    return result;
}

QString nameCorrectionQuestion(const QSqlDatabase &db, int id, const QString &name)
{
    const QStringList before = readTrimmedColumn(db, QStringLiteral("SELECT staff_name FROM staff_master WHERE id = :id"),
                                                 {{QStringLiteral(":id"), id}});
    // No question when the id has no row, the trimmed name is unchanged, or the new name belongs
    // to another staff member (updateStaff refuses that anyway); only then is payroll asked
    // whether the old name's records need splitting.
    if (before.isEmpty() || before.first() == name.trimmed() || !refuseNamesake(db, name, id).ok)
        return QString();
    const PayrollNames::Namesakes namesakes = PayrollNames::readNamesakes(db, id, before.first());
    return namesakes.ok && namesakes.needsConfirming() ? PayrollNames::splitQuestion(namesakes, before.first(), name)
                                                       : QString();
}

WriteResult updateStaff(const QSqlDatabase &db, int id, const StaffRecord &record, bool splitConfirmed)
{
    if (const std::optional<WriteResult> refused = refusedTexts(record))
        return *refused;
    // The record and, when its name changes, the payroll records that know
    // the staff member by that name are written together or not at all.
    ScopedTransaction transaction(db);
    if (!transaction.isActive())
        return WriteResult{false, transaction.errorText()};
    const QStringList before = readTrimmedColumn(db, QStringLiteral("SELECT staff_name FROM staff_master WHERE id = :id"),
                                                 {{QStringLiteral(":id"), id}});
    // The namesake check runs only when the name changes, so two rows that already share a name
    // can still have their other fields corrected.
    if (!before.isEmpty() && before.first() != record.name.trimmed()) {
        const WriteResult unique = refuseNamesake(db, record.name, id);
        if (!unique.ok)
            return unique;
    }

    Bindings values = recordBindings(record);
    values.append({QStringLiteral(":id"), id});
    int touched = 0;
    WriteResult result = execWrite(db, QStringLiteral(
        "UPDATE staff_master SET staff_name=:name, designation=:desig, mobile=:mob, email=:email, gender=:gen, "
        "dob=:dob, doj=:doj, qualification=:qual, current_address=:cur, permanent_address=:perm, "
        "basic_salary=:sal, photo=:photo WHERE id=:id"),
                                   values, &touched);
    if (!result.ok) {
        result = explained(db, result, record);
    } else if (touched == 0) {
        result.ok = false;
        result.error = QStringLiteral("No staff record with ID %1 exists; it may have been deleted.").arg(id);
    }
    if (!result.ok)
        return result;
    // A corrected name takes the salary set-up and the month records with
    // it; left behind, the advance would never meet its recoveries again.
    if (!before.isEmpty()) {
        // Runs whenever the row was found, with the old and new names and whether the operator
        // confirmed the split; its failure returns before the commit.
        result = PayrollNames::carryStaffName(db, id, before.first(), record.name, splitConfirmed);
        if (!result.ok)
            return result;
    }
    if (!transaction.commit())
        return WriteResult{false, transaction.errorText()};
    return result;
}

WriteResult deleteStaff(const QSqlDatabase &db, const QString &idText)
{
    // The id arrives as list text and is bound trimmed; no transaction is opened, the delete being
    // a single statement.
    int touched = 0;
    WriteResult result = execWrite(db, QStringLiteral("DELETE FROM staff_master WHERE id = :id"),
                                   {{QStringLiteral(":id"), idText.trimmed()}}, &touched);
    // A failing delete, such as one blocked by advances on file, is put in words naming the row by
    // its numeric id.
    if (!result.ok) {
        // Advances refer to the row by foreign key: say what is in the way.
        result.error = RefusalWords::explain(
            db, result.error, RefusalWords::Subject::deleting(QStringLiteral("staff_master"), idText.trimmed().toLongLong()));
    } else if (touched == 0) {
        result.ok = false;
        result.error = QStringLiteral("No staff record with ID %1 exists; it may have been deleted already.")
                           .arg(idText.trimmed());
    }
    return result;
}

QImage coverScaled(const QImage &picture, const QSize &frame)
{
    if (picture.isNull())
        return {};
    // Fills the frame with the aspect kept: a 400x300 picture in a 120x150 frame scales by 0.5 to
    // 200x150, covering the frame with the width overflowing; nothing is cropped here.
    return picture.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

QByteArray photoBytesForUpload(const QImage &picture)
{
    // The stored bytes are a PNG of the cover-scaled picture, not the chosen file, so their size
    // follows the frame rather than the original image.
    const QImage scaled = coverScaled(picture, kPhotoFrame);
    // A null picture gives empty bytes, which recordBindings stores as NULL.
    if (scaled.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "PNG");
    return bytes;
}

} // namespace StaffMasterData
