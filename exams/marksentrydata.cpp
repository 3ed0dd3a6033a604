// The marks sheet's SQL and rules: the students of a sheet with their stored marks, reading typed marks, and saving a sheet.
#include "exams/marksentrydata.h"

#include "core/database.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/refusalwords.h"
#include "core/textformat.h"
#include "exams/exammarks.h"
#include "exams/examroll.h"
#include "exams/examselection.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace MarksEntryData {

namespace {

// A mark on file with these values (NULL stays NULL).
StoredMark storedMark(const QVariant &obtained, const QVariant &maximum, const QVariant &pass)
{
    StoredMark mark;
    mark.stored = true;
    mark.obtained = obtained;
    mark.maximum = maximum;
    mark.pass = pass;
    return mark;
}

// The values a sheet's reads bind: the session, class, exam and subject,
// and the section unless the sheet covers all of them.
Bindings sheetBindings(const Selection &selection, bool *allSections)
{
    *allSections = ExamSelection::coversAllSections(selection.sectionText);
    Bindings values{{QStringLiteral(":ses"), selection.session},
                    {QStringLiteral(":cls"), selection.className},
                    {QStringLiteral(":exam"), selection.examType},
                    {QStringLiteral(":sub"), selection.subjectName}};
    if (!*allSections)
        values.append({QStringLiteral(":sec"), selection.sectionText});
    return values;
}

bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// "70.0 of 100", "AB of 100" for an absence, or "no mark" for a row no
// longer on file.
QString storedText(const StoredMark &mark)
{
    if (!mark.stored)
        return QStringLiteral("no mark");
    return QStringLiteral("%1 of %2").arg(shownMark(mark), shortNumber(mark.maximum.toDouble()));
}

// The sheet's subject as the subject list holds it now.
struct SubjectNow
{
    bool ok = false;
    QString error;        // the driver's text when the look failed
    bool exists = false;
    QString className;
    QString code;
    QString name;
};

SubjectNow subjectNow(const QSqlDatabase &db, const Selection &selection)
{
    SubjectNow now;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // By its row where the sheet knows it (a rename or a new code keeps the
    // row), else by the class and name.
    const bool byId = selection.subjectId > 0;
    const bool read = byId
        ? runBound(query, QStringLiteral("SELECT class_name, subject_code, subject_name FROM subjects WHERE id = :id"),
                   {{QStringLiteral(":id"), selection.subjectId}})
        : runBound(query,
                   QStringLiteral("SELECT class_name, subject_code, subject_name FROM subjects WHERE class_name = :cls "
                                  "AND TRIM(subject_name) = :name ORDER BY TRIM(subject_code) = :code DESC LIMIT 1"),
                   {{QStringLiteral(":cls"), selection.className},
                    {QStringLiteral(":name"), selection.subjectName},
                    {QStringLiteral(":code"), selection.subjectCode}});
    if (!read) {
        now.error = query.lastError().text();
        return now;
    }
    now.ok = true;
    if (query.next()) {
        now.exists = true;
        now.className = query.value(0).toString().trimmed();
        now.code = query.value(1).toString().trimmed();
        now.name = query.value(2).toString().trimmed();
    }
    return now;
}

// The students recorded in the class in the session, each with the section
// recorded, by admission number.
struct ClassRoll
{
    bool ok = false;
    QString error;
    QHash<QString, QString> sectionOf;
};

ClassRoll classRoll(const QSqlDatabase &db, const Selection &selection)
{
    ClassRoll roll;
    roll.error = KeptStatement(db, QStringLiteral("SELECT CAST(admission_no AS BLOB), CAST(section_name AS BLOB) "
                                                  "FROM student_sessions WHERE academic_session = :ses "
                                                  "AND class_name = :cls"))
                     .eachRow({{QStringLiteral(":ses"), selection.session},
                               {QStringLiteral(":cls"), selection.className}},
                              [&](const QSqlQuery &query) {
                                  roll.sectionOf.insert(storedText(query.value(0)).trimmed(),
                                                        storedText(query.value(1)).trimmed());
                              });
    roll.ok = roll.error.isEmpty();
    return roll;
}

// Where a student not recorded in a class of the session stands in it:
// "now in Class 7 - A" (the class and section the student's record of the
// session holds), "no longer recorded in any class of 2026-2027" (no record, or one
// without a class), or "no longer on the school's roll" for a student
// deleted.
QString placeWords(const QString &session, const QString &heldClass, const QString &heldSection, bool onSchoolRoll)
{
    const QString className = heldClass.trimmed();
    const QString section = heldSection.trimmed();
    if (className.isEmpty())
        return onSchoolRoll ? QStringLiteral("no longer recorded in any class of %1").arg(BoundedText::quoted(session))
                            : QStringLiteral("no longer on the school's roll");
    return section.isEmpty() ? QStringLiteral("now in %1").arg(BoundedText::quoted(className))
                             : QStringLiteral("now in %1 - %2")
                                   .arg(BoundedText::quoted(className), BoundedText::quoted(section));
}

// Where a student no longer recorded in the sheet's class stands in the
// session now (placeWords).
QString placeNow(const QSqlDatabase &db, const QString &session, const QString &admissionNo)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT r.class_name, r.section_name, (SELECT COUNT(*) FROM student_admissions s "
                                 "WHERE s.admission_no = :adm) FROM (SELECT 1) LEFT JOIN student_sessions r "
                                 "ON r.admission_no = :adm AND r.academic_session = :ses"),
                  {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":ses"), session}})
        || !query.next())
        return QStringLiteral("moved out of the class");
    return placeWords(session, query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() > 0);
}

} // namespace

bool StoredMark::operator==(const StoredMark &other) const
{
    if (stored != other.stored)
        return false;
    return !stored
        || (sameStoredValue(obtained, other.obtained) && sameStoredValue(maximum, other.maximum)
            && sameStoredValue(pass, other.pass));
}

double StoredMark::maxMarks() const
{
    return stored && !maximum.isNull() ? maximum.toDouble() : kDefaultMaxMarks;
}

double StoredMark::passMarks() const
{
    return stored && !pass.isNull() ? pass.toDouble() : kDefaultPassMarks;
}

QString shownMark(const StoredMark &mark)
{
    if (!mark.stored)
        return QString();
    return mark.isAbsence() ? ExamMarks::kAbsentMark : obtainedText(mark.obtained.toDouble());
}

QVariant StoredMark::toVariant() const
{
    if (!stored)
        return QVariant();
    return QVariantList{obtained, maximum, pass};
}

StoredMark StoredMark::fromVariant(const QVariant &value)
{
    const QVariantList values = value.toList();
    if (values.size() != 3)
        return StoredMark();
    return storedMark(values.at(0), values.at(1), values.at(2));
}

QStringList schemaStatements()
{
    return {ExamMarks::createTableStatement(), ExamMarks::classIndexStatement()};
}

bool Selection::operator==(const Selection &other) const
{
    return session == other.session && className == other.className && sectionText == other.sectionText
        && subjectCode == other.subjectCode && subjectName == other.subjectName && examType == other.examType
        && subjectId == other.subjectId;
}

bool selectionComplete(const Selection &selection, int subjectIndex)
{
    return !selection.session.isEmpty() && ExamSelection::classChosen(selection.className)
        && !selection.subjectName.isEmpty()
        && !selection.examType.isEmpty() && subjectIndex >= 1 && ExamSelection::sectionChosen(selection.sectionText);
}

QString storedSection(const QString &rowSection, const QString &sectionText)
{
    const QString own = rowSection.trimmed();
    return own.isEmpty() ? sectionText.trimmed() : own;
}

StoredMarks loadStoredMarks(const QSqlDatabase &db, const Selection &selection)
{
    // The subject's stored marks of the class, read at once rather than one
    // statement per student. By the key alone: a student moved to another
    // section or class since still has the marks on file that a sheet
    // loaded before showed (read through the students' record, they would
    // stand as "no mark").
    StoredMarks result;
    KeptStatement statement(
        db, QStringLiteral("SELECT CAST(student_id AS BLOB), obtained_marks, max_marks, pass_marks FROM marks_entry "
                           "WHERE academic_session = :ses AND class_name = :cls AND exam_type = :exam "
                           "AND subject_name = :sub"));
    result.error = statement.eachRow({{QStringLiteral(":ses"), selection.session},
                                      {QStringLiteral(":cls"), selection.className},
                                      {QStringLiteral(":exam"), selection.examType},
                                      {QStringLiteral(":sub"), selection.subjectName}},
                                     [&](const QSqlQuery &query) {
                                         result.marks.insert(storedText(query.value(0)),
                                                             storedMark(query.value(1), query.value(2),
                                                                        query.value(3)));
                                     });
    // Marks that stopped part way would offer empty cells whose save
    // overwrites what could not be read.
    result.ok = result.error.isEmpty();
    if (!result.ok)
        result.marks.clear();
    return result;
}

StoredMark storedMarkOf(const StoredMarks &marks, const QString &admissionNo)
{
    return marks.marks.value(admissionNo);
}

SheetRead loadSheet(const QSqlDatabase &db, const Selection &selection)
{
    // The students recorded in the class (and section) that session, each
    // with the row the key finds of the paper; after them, the paper's rows
    // of the class whose students are not recorded in it that session (typed
    // before the student's class was corrected, or of a student recorded in
    // no class of it), with where each student stands: in one read.
    SheetRead result;
    bool allSections = false;
    const Bindings values = sheetBindings(selection, &allSections);
    KeptStatement statement(
        db,
        QStringLiteral(
            "SELECT CAST(admission_no AS BLOB), CAST(section AS BLOB), CAST(roll_no AS BLOB), "
            "CAST(student_name AS BLOB), mark_id, obtained, maximum, pass, filed, kind, held_class, held_section, "
            "on_school_roll, counted FROM ("
            "SELECT r.admission_no AS admission_no, r.section_name AS section, r.roll_no AS roll_no, "
            "s.student_name AS student_name, m.id AS mark_id, m.obtained_marks AS obtained, m.max_marks AS maximum, "
            "m.pass_marks AS pass, CASE WHEN m.id IS NULL THEN %3 END AS filed, 0 AS kind, NULL AS held_class, "
            "NULL AS held_section, 1 AS on_school_roll, 1 AS counted "
            "FROM student_sessions r "
            "LEFT JOIN student_admissions s ON s.admission_no = r.admission_no "
            "LEFT JOIN marks_entry m ON m.academic_session = r.academic_session "
            "AND m.class_name = r.class_name AND m.student_id = r.admission_no "
            "AND m.exam_type = :exam AND m.subject_name = :sub "
            "WHERE r.academic_session = :ses AND r.class_name = :cls%1 "
            "UNION ALL "
            "SELECT m.student_id, m.section_name, NULL, s.student_name, m.id, m.obtained_marks, m.max_marks, "
            "m.pass_marks, NULL, 1, h.class_name, h.section_name, s.admission_no IS NOT NULL, %4 "
            "FROM marks_entry m "
            "LEFT JOIN student_admissions s ON s.admission_no = m.student_id "
            "LEFT JOIN student_sessions h ON h.admission_no = m.student_id AND h.academic_session = m.academic_session "
            "WHERE m.academic_session = :ses AND m.class_name = :cls AND m.exam_type = :exam "
            "AND m.subject_name = :sub%5 AND h.class_name IS NOT m.class_name"
            ") ORDER BY %2kind ASC, CAST(roll_no AS INTEGER) ASC, student_name ASC")
            .arg(allSections ? QString() : QStringLiteral(" AND r.section_name = :sec"),
                 allSections ? QStringLiteral("section ASC, ") : QString(),
                 ExamMarks::filedElsewhereSql(QStringLiteral("r.admission_no"), QStringLiteral("r.academic_session"),
                                              QStringLiteral("r.class_name")),
                 ExamRoll::countsInClassSql(QStringLiteral("m.student_id"), QStringLiteral("m.academic_session"),
                                            QStringLiteral("m.class_name")),
                 allSections ? QString() : QStringLiteral(" AND m.section_name = :sec")));
    const QString error = statement.eachRow(values, [&](const QSqlQuery &query) {
        SheetRow row;
        // The texts come as their stored bytes (storedText).
        row.student = {storedText(query.value(0)).trimmed(), storedText(query.value(1)).trimmed(),
                       storedText(query.value(2)).trimmed(), storedText(query.value(3)).trimmed()};
        if (!query.value(4).isNull())
            row.stored = storedMark(query.value(5), query.value(6), query.value(7));
        else if (!query.value(8).isNull())
            row.filedElsewhere = query.value(8).toString().split(ExamMarks::kFiledSeparator);
        if (query.value(9).toInt() == 1) {
            row.filedOnly = true;
            row.standsElsewhere = placeWords(selection.session, query.value(10).toString(),
                                             query.value(11).toString(), query.value(12).toInt() != 0);
            row.countsInClass = query.value(13).toInt() != 0;
            // As the results name a student gone from the roll.
            if (row.student.name.isEmpty())
                row.student.name = ExamMarks::kUnknownStudent;
        }
        result.rows.append(std::move(row));
    });
    // Offering empty cells for marks that could not be read would let the
    // next save overwrite them: nothing is offered.
    result.ok = error.isEmpty();
    if (!result.ok)
        result.rows.clear();
    return result;
}

QString shownName(const SheetRow &row, const QString &session, const QString &className)
{
    if (row.filedOnly)
        return QStringLiteral("%1 (%2; %3)")
            .arg(row.student.name, row.standsElsewhere,
                 row.countsInClass ? QStringLiteral("counted on the results of %1").arg(className)
                                   : QStringLiteral("counted on no result of %1").arg(className));
    if (!row.filedElsewhere.isEmpty())
        return QStringLiteral("%1 (%2)").arg(row.student.name, ExamMarks::filedElsewhereNote(session, row.filedElsewhere));
    return row.student.name;
}

bool parseMarks(const QString &text, double *value)
{
    // Marks are bounded as every figure the program reads ("inf", "nan" and
    // 1e30 refused) but kept as typed: they are not rounded to the paisa.
    const std::optional<double> read = readTypedNumber(text);
    if (!read || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return false;
    *value = *read;
    return true;
}

CellMark readCellMark(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return CellMark::Empty;
    if (ExamMarks::isAbsentText(trimmed))
        return CellMark::Absent;
    return parseMarks(trimmed, value) ? CellMark::Number : CellMark::Invalid;
}

QString shortNumber(double value)
{
    return shortestNumber(value);
}

QString obtainedText(double value)
{
    return fixedNumber(value, 1);
}

RowChange changeOf(const EntryRow &row)
{
    const StoredMark &loaded = row.loaded;
    const QString text = row.obtainedText.trimmed();
    // Erasing a mark or an "AB" removes the row; an empty cell that was
    // empty when loaded stays no mark.
    if (text.isEmpty())
        return loaded.stored && text != row.loadedText.trimmed() ? RowChange::Clear : RowChange::None;

    // Only an import can bring other maximum or pass marks; compared in the
    // form the grid shows them, as the loaded row's cells were written.
    // (Equal numbers of one sign are shown alike; only others need their
    // texts.)
    const auto shownDiffers = [](double a, double b) {
        return (a != b || std::signbit(a) != std::signbit(b)) && shortNumber(a) != shortNumber(b);
    };
    if (shownDiffers(row.maxMarks, loaded.maxMarks()) || shownDiffers(row.passMarks, loaded.passMarks()))
        return RowChange::Store;
    // The text as shown: a stored 33.33 shows as "33.3", which is no mark
    // typed and must not replace the stored one.
    if (text == row.loadedText.trimmed())
        return RowChange::None;
    // The same mark in other words ("70" for "70.0", "ab" for "AB", or an
    // imported line repeating what is on file) changes nothing either.
    double value = 0.0;
    switch (readCellMark(text, &value)) {
    case CellMark::Absent:
        return loaded.isAbsence() ? RowChange::None : RowChange::Store;
    case CellMark::Number:
        return loaded.stored && !loaded.isAbsence() && value == loaded.obtained.toDouble() ? RowChange::None
                                                                                             : RowChange::Store;
    case CellMark::Empty:
    case CellMark::Invalid:
        break;
    }
    return RowChange::Store;
}

int unsavedRows(const QList<EntryRow> &rows)
{
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const EntryRow &row) { return changeOf(row) != RowChange::None; }));
}

SaveResult saveSheet(const QSqlDatabase &db, const Selection &selection, const QList<EntryRow> &rows)
{
    SaveResult result;

    // Every typed mark is checked before anything is written.
    // An absence is stored as the row without obtained marks (NULL).
    QList<RowChange> changes;
    QList<QVariant> obtained;
    changes.reserve(rows.size());
    obtained.reserve(rows.size());
    for (const EntryRow &row : rows) {
        const RowChange change = changeOf(row);
        QVariant stored;
        if (change == RowChange::Store) {
            double value = 0.0;
            const CellMark typed = readCellMark(row.obtainedText, &value);
            if (typed == CellMark::Absent) {
                stored = QVariant(QMetaType::fromType<double>());
            } else if (typed != CellMark::Number || value < 0.0 || value > row.maxMarks) {
                result.outcome = SaveResult::Outcome::InvalidMarks;
                result.invalidRow = row.gridRow;
                result.invalidMaximum = row.maxMarks;
                result.invalidNotNumber = typed != CellMark::Number;
                return result;
            } else {
                stored = value;
            }
        }
        changes << change;
        obtained << stored;
    }

    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.outcome = SaveResult::Outcome::CommitFailed;
        result.error = transaction.errorText();
        return result;
    }
    // Everything below is read inside the transaction, which holds the write
    // lock from its start: no other desk can change the subject, a student's
    // class or a mark between these looks and the write.
    const auto readFailed = [&](const QString &what, const QString &why) {
        qDebug() << "Save Error at row" << 0 << ":" << why;
        result.failedRows.add(QStringLiteral("Every row: %1 could not be read: %2").arg(what, why));
        result.outcome = SaveResult::Outcome::WriteFailed;
        return result;
    };
    // The subject as it stands now: a mark is stored only under a subject of
    // the class, by its name now.
    const SubjectNow subject = subjectNow(db, selection);
    if (!subject.ok)
        return readFailed(QStringLiteral("the subject list"), subject.error);
    if (!subject.exists || subject.className != selection.className) {
        result.outcome = SaveResult::Outcome::SubjectChanged;
        result.subjectClassNow = subject.exists ? subject.className : QString();
        return result;
    }
    Selection sheet = selection;
    sheet.subjectCode = subject.code;
    sheet.subjectName = subject.name;
    result.subjectCode = subject.code;
    result.subjectName = subject.name;
    result.subjectRenamed = subject.code != selection.subjectCode || subject.name != selection.subjectName;
    // The class's students that session, with their sections now.
    const ClassRoll roll = classRoll(db, sheet);
    if (!roll.ok)
        return readFailed(QStringLiteral("the students of the class"), roll.error);
    // What each row's key holds now.
    const StoredMarks current = loadStoredMarks(db, sheet);
    if (!current.ok)
        return readFailed(QStringLiteral("the marks on file"), current.error);
    // Both statements are kept prepared for the next save; the removal is
    // prepared only for a sheet that clears a row. (The update takes the
    // row's values as proposed, so that each value is bound once: a name
    // that stands twice makes the driver look every value up by name.)
    KeptStatement upsertStatement(
        db, QStringLiteral(
                "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
                "max_marks, pass_marks, obtained_marks, academic_session) "
                "VALUES (:sid, :cls, :sec, :exam, :scode, :sname, :max, :pass, :obt, :ses) "
                "ON CONFLICT(academic_session, class_name, student_id, exam_type, subject_name) DO UPDATE SET "
                "section_name = excluded.section_name, subject_code = excluded.subject_code, "
                "max_marks = excluded.max_marks, pass_marks = excluded.pass_marks, "
                "obtained_marks = excluded.obtained_marks"));
    // The key: a student's paper of the session, whatever section it was
    // typed under.
    KeptStatement removeStatement(db, QStringLiteral("DELETE FROM marks_entry WHERE academic_session = :ses AND "
                                                     "class_name = :cls AND student_id = :sid AND exam_type = :exam "
                                                     "AND subject_name = :sname"));
    QSqlQuery &upsert = upsertStatement.query();
    QSqlQuery &remove = removeStatement.query();
    const bool upsertReady = upsertStatement.prepare();
    if (!upsertReady || (changes.contains(RowChange::Clear) && !removeStatement.prepare())) {
        const QString why = (upsertReady ? remove : upsert).lastError().text();
        qDebug() << "Save Error at row" << 0 << ":" << why;
        result.failedRows.add(QStringLiteral("Every row: %1").arg(why));
        result.outcome = SaveResult::Outcome::WriteFailed;
        return result;
    }
    bool failed = false;
    int saved = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const EntryRow &row = rows.at(i);
        const RowChange change = changes.at(i);
        if (change == RowChange::None)
            continue;
        const QString admissionNo = row.admissionNo.trimmed();
        // Only a row that is left or fails is named.
        const auto named = [&] {
            return QStringLiteral("Row %1 (%2)").arg(row.gridRow + 1).arg(BoundedText::quoted(admissionNo));
        };
        // The row's key, as every statement names it.
        const auto bindKey = [&](QSqlQuery &query) {
            query.bindValue(QStringLiteral(":ses"), selection.session);
            query.bindValue(QStringLiteral(":sid"), admissionNo);
            query.bindValue(QStringLiteral(":cls"), selection.className);
            query.bindValue(QStringLiteral(":exam"), selection.examType);
            query.bindValue(QStringLiteral(":sname"), sheet.subjectName);
        };

        // Moved out of the class since the sheet was loaded: the mark typed
        // is not stored, and the row says where the student is now. A row
        // the sheet showed as a mark filed under the class for a student not
        // recorded in it is saved as any other: that mark is corrected or
        // cleared where it stands.
        const auto recorded = roll.sectionOf.constFind(admissionNo);
        const bool inClass = recorded != roll.sectionOf.constEnd();
        if (!inClass && !row.filedOnly) {
            result.movedStudents.add(
                QStringLiteral("%1: %2").arg(named(), placeNow(db, selection.session, admissionNo)));
            continue;
        }
        // Under the section the student holds now (moved within the class
        // meanwhile), else as the row had it.
        const QString section =
            storedSection(!inClass || recorded->isEmpty() ? row.section : *recorded, selection.sectionText);

        const StoredMark now = storedMarkOf(current, admissionNo);
        // Another desk saved this student's mark after the sheet was loaded:
        // this desk's grid never showed it, so writing or clearing the
        // grid's value would silently replace it.
        if (now != row.loaded) {
            result.changedElsewhere.add(QStringLiteral("%1: now %2").arg(named(), storedText(now)));
            continue;
        }

        QSqlQuery &write = change == RowChange::Store ? upsert : remove;
        bindKey(write);
        if (change == RowChange::Store) {
            upsert.bindValue(QStringLiteral(":sec"), section);
            upsert.bindValue(QStringLiteral(":scode"), sheet.subjectCode);
            upsert.bindValue(QStringLiteral(":max"), row.maxMarks);
            upsert.bindValue(QStringLiteral(":pass"), row.passMarks);
            upsert.bindValue(QStringLiteral(":obt"), obtained.at(i));
        }
        if (write.exec()) {
            ++saved;
            result.written.insert(row.gridRow, change == RowChange::Store
                                                   ? storedMark(obtained.at(i), row.maxMarks, row.passMarks)
                                                   : StoredMark());
        } else {
            qDebug() << "Save Error at row" << row.gridRow << ":" << write.lastError().text();
            QString why;
            if (change == RowChange::Store) {
                const auto subject = RefusalWords::Subject::writing(
                    QStringLiteral("marks_entry"), {{QStringLiteral("academic_session"), selection.session},
                                                    {QStringLiteral("class_name"), selection.className},
                                                    {QStringLiteral("student_id"), admissionNo},
                                                    {QStringLiteral("exam_type"), selection.examType},
                                                    {QStringLiteral("subject_name"), sheet.subjectName}});
                why = RefusalWords::explain(db, write.lastError(), subject);
            } else {
                why = saveFailureText(write.lastError());
            }
            result.failedRows.add(QStringLiteral("%1: %2").arg(named(), why));
            failed = true;
        }
    }
    upsert.finish();
    remove.finish();
    if (failed) {
        result.outcome = SaveResult::Outcome::WriteFailed;
        result.written.clear();
        return result; // rolled back as the transaction goes out of scope
    }
    if (!transaction.commit()) {
        result.outcome = SaveResult::Outcome::CommitFailed;
        result.error = transaction.errorText();
        result.written.clear();
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    result.saved = saved;
    return result;
}

} // namespace MarksEntryData
