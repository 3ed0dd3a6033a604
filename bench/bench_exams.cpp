// Benchmark cases of the exams: one section's marks sheet loaded and saved through the screen, the class master marksheet, the merit list of one class and of every class, and report cards one and a section's worth.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/rowsinview.h"
#include "exams/marksentry.h"
#include "exams/mastermarksheet.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

const char kClass[] = "Class 10";
const char kSection[] = "A";
const char kSubject[] = "Mathematics";
const char kExam[] = "Half Yearly Exam";

// The session every exam screen proposes: the institution's. Read once: a
// screen's click takes it from its session box, so no timed run reads it.
QString session()
{
    static const QString proposed = AcademicSession::institution(takeConnection(), Clock::today());
    return proposed;
}

// The marks of the whole session.
qint64 sessionRows(sqlite3 *db)
{
    return BareSql::scalar(
        db, QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE academic_session = '%1'").arg(session()));
}

// Binds texts and numbers by position.
void bindValues(sqlite3_stmt *statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// Steps a bound read to its end, touching every column of every row as the
// screen's query does; returns the rows as text (or -1 rows with *error).
int stepRows(sqlite3 *db, sqlite3_stmt *statement, QString *error, QList<QStringList> *rows)
{
    int count = 0;
    int step = SQLITE_ROW;
    const int columns = sqlite3_column_count(statement);
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < columns; ++column) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            if (rows)
                row << QString::fromUtf8(text);
        }
        if (rows)
            *rows << row;
        ++count;
    }
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return -1;
    }
    return count;
}

// Runs a read prepared for this run alone (as the screen's statement that is
// not kept).
int readRows(sqlite3 *db, const char *sql, const QVariantList &values, QString *error,
             QList<QStringList> *rows = nullptr)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return -1;
    }
    bindValues(statement, values);
    const int count = stepRows(db, statement, error, rows);
    sqlite3_finalize(statement);
    return count;
}

// Runs a read kept prepared in the cache, as the screen keeps its statement
// prepared on the connection: the floor pays no compiling either.
int readRows(BareSql::StatementCache &cache, const char *sql, const QVariantList &values, QString *error,
             QList<QStringList> *rows = nullptr)
{
    sqlite3_stmt *statement = cache.statement(QByteArray(sql));
    if (!statement) {
        *error = QString::fromUtf8(sqlite3_errmsg(cache.db()));
        return -1;
    }
    bindValues(statement, values);
    const int count = stepRows(cache.db(), statement, error, rows);
    sqlite3_reset(statement);
    return count;
}

// The sheet's read: the students recorded in the class and section that
// session, each with the row the key finds of the paper.
const char kSheetSql[] =
    "SELECT CAST(r.admission_no AS BLOB), CAST(r.section_name AS BLOB), CAST(r.roll_no AS BLOB), "
    "CAST(s.student_name AS BLOB), m.id, m.obtained_marks, m.max_marks, "
    "m.pass_marks FROM student_sessions r LEFT JOIN student_admissions s ON s.admission_no = r.admission_no "
    "LEFT JOIN marks_entry m ON m.academic_session = r.academic_session AND m.class_name = r.class_name "
    "AND m.student_id = r.admission_no AND m.exam_type = ?3 AND m.subject_name = ?4 "
    "WHERE r.academic_session = ?1 AND r.class_name = ?2 AND r.section_name = ?5 "
    "ORDER BY CAST(r.roll_no AS INTEGER) ASC";
// The save's reads: the subject as it stands, the class's students of the
// session with their sections, and what the paper's keys hold.
const char kSubjectSql[] = "SELECT class_name, subject_code, subject_name FROM subjects WHERE id = ?1";
const char kRollSql[] = "SELECT CAST(admission_no AS BLOB), CAST(section_name AS BLOB) FROM student_sessions "
                        "WHERE academic_session = ?1 AND class_name = ?2";
const char kMarksSql[] = "SELECT CAST(student_id AS BLOB), obtained_marks, max_marks, pass_marks FROM marks_entry "
                         "WHERE academic_session = ?1 AND class_name = ?2 AND exam_type = ?3 AND subject_name = ?4";

// The sheet's read in bare SQL: the section's students of the session with
// the subject's marks.
int floorLoad(BareSql::StatementCache &cache, QString *error, QList<QStringList> *students = nullptr)
{
    return readRows(cache, kSheetSql,
                    {session(), QString::fromLatin1(kClass), QString::fromLatin1(kExam), QString::fromLatin1(kSubject),
                     QString::fromLatin1(kSection)},
                    error, students);
}

// The sheet's save in bare SQL, as the program's: one transaction, the read
// of what the sheet's keys hold, and the upsert prepared once and run for
// every student.
bool floorSave(BareSql::StatementCache &cache, const QList<QStringList> &students, const QString &subjectCode,
               qint64 subjectId, QString *error)
{
    sqlite3 *db = cache.db();
    if (!BareSql::exec(db, QStringLiteral("BEGIN"), error))
        return false;
    const QString year = session();
    bool ok = readRows(cache, kSubjectSql, {QString::number(subjectId)}, error) == 1
        && readRows(cache, kRollSql, {year, QString::fromLatin1(kClass)}, error) >= 0
        && readRows(cache, kMarksSql,
                    {year, QString::fromLatin1(kClass), QString::fromLatin1(kExam), QString::fromLatin1(kSubject)},
                    error)
            >= 0;
    sqlite3_stmt *upsert = ok ? cache.statement(QByteArrayLiteral(
                                    "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, "
                                    "subject_name, max_marks, pass_marks, obtained_marks, academic_session) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
                                    "ON CONFLICT(academic_session, class_name, student_id, exam_type, subject_name) DO UPDATE SET "
                                    "section_name = excluded.section_name, subject_code = excluded.subject_code, "
                                    "max_marks = excluded.max_marks, pass_marks = excluded.pass_marks, "
                                    "obtained_marks = excluded.obtained_marks"))
                              : nullptr;
    ok = ok && upsert;
    for (int i = 0; ok && i < students.size(); ++i) {
        const QStringList &student = students.at(i);
        bindValues(upsert, {student.value(0), QString::fromLatin1(kClass), student.value(1), QString::fromLatin1(kExam),
                            subjectCode, QString::fromLatin1(kSubject), 100.0, 33.0, double(40 + i % 60), year});
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    if (!ok) {
        BareSql::exec(db, QStringLiteral("ROLLBACK"));
        return false;
    }
    return BareSql::exec(db, QStringLiteral("COMMIT"), error);
}

bool chooseSheet(marksentry *screen, QString *error)
{
    const auto choose = [&](const char *name, const QString &text, bool startsWith) {
        auto *combo = screen->findChild<QComboBox *>(QLatin1String(name));
        for (int i = 0; combo && i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            if (startsWith ? item.endsWith(QStringLiteral(" - ") + text) : item == text) {
                combo->setCurrentIndex(i);
                return true;
            }
        }
        *error = QStringLiteral("%1 offers no %2").arg(QLatin1String(name), text);
        return false;
    };
    return choose("cmbClass", QString::fromLatin1(kClass), false)
        && choose("cmbSection", QString::fromLatin1(kSection), false)
        && choose("cmbSubject", QString::fromLatin1(kSubject), true)
        && choose("cmbExamType", QString::fromLatin1(kExam), false);
}

bool marksSheet(Bench::Context &context)
{
    // The floor keeps its statements prepared as the screen keeps its own.
    BareSql::StatementCache floorCache(context.floorDb);
    Bench::QuietPrompts prompts;
    Prompts::setHandler(&prompts);
    const auto restore = qScopeGuard([] { Prompts::setHandler(nullptr); });

    // The screen as the main window keeps it: built once, refreshed, shown.
    auto screen = std::make_unique<marksentry>(nullptr);
    screen->loadFilterCombos();
    screen->show();
    QApplication::processEvents();
    QString error;
    if (!chooseSheet(screen.get(), &error)) {
        Bench::printLine(QStringLiteral("exams: ") + error);
        return false;
    }
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tableMarks"));
    auto *submit = screen->findChild<QPushButton *>(QStringLiteral("btnLoadStudents"));
    auto *save = screen->findChild<QPushButton *>(QStringLiteral("btnSaveMarks"));
    const QString subjectCode = screen->findChild<QComboBox *>(QStringLiteral("cmbSubject"))
                                    ->currentText()
                                    .section(QStringLiteral(" - "), 0, 0);
    const qint64 subjectId = BareSql::scalar(
        context.floorDb,
        QStringLiteral("SELECT id FROM subjects WHERE class_name = '%1' AND subject_code = '%2'")
            .arg(QLatin1String(kClass), subjectCode));

    QList<QStringList> students;
    const int sheetSize = floorLoad(floorCache, &error, &students);
    if (sheetSize <= 0) {
        Bench::printLine(QStringLiteral("exams: no students in %1 %2: %3")
                             .arg(QLatin1String(kClass), QLatin1String(kSection), error));
        return false;
    }
    const qint64 marks = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM marks_entry"));
    const qint64 sessionMarks = sessionRows(context.floorDb);

    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("exams: marks sheet of %1 %2, %3, %4, %5 loaded (%6 students)")
                .arg(QLatin1String(kClass), QLatin1String(kSection), QLatin1String(kSubject), QLatin1String(kExam),
                     session())
                .arg(sheetSize),
            [&](QString *failure) {
                submit->click();
                if (grid->rowCount() != sheetSize) {
                    *failure = QStringLiteral("the grid shows %1 students, the bare read %2")
                                   .arg(grid->rowCount())
                                   .arg(sheetSize);
                    return false;
                }
                return true;
            },
            [&](QString *failure) { return floorLoad(floorCache, failure) == sheetSize; },
            [] {
                // The screen's paint of the run before, untimed: the
                // comparison is of the click's own work.
                QApplication::processEvents();
            },
            1.5, 50.0,
            QStringLiteral("%1 marks stored, %2 of the session; Submit clicked, grid filled").arg(marks).arg(sessionMarks), true});

    // Saving: the loaded sheet with every mark typed anew.
    const qint64 synchronous = BareSql::scalar(context.floorDb, QStringLiteral("PRAGMA synchronous"));
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = NORMAL"));
    int round = 0;
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("exams: marks sheet of %1 %2 saved (the keys read, %3 upserts, one transaction)")
                     .arg(QLatin1String(kClass), QLatin1String(kSection))
                     .arg(sheetSize),
                 [&](QString *failure) {
                     prompts.lastTitle.clear();
                     save->click();
                     if (prompts.lastTitle != QLatin1String("Success")) {
                         *failure = QStringLiteral("the save ended with \"%1\"").arg(prompts.lastTitle);
                         return false;
                     }
                     return true;
                 },
                 [&](QString *failure) { return floorSave(floorCache, students, subjectCode, subjectId, failure); },
                 [&] {
                     // The bare save writes the same file as another desk
                     // would: the sheet is loaded again before the marks are
                     // typed, as an office does, or the program rightly
                     // leaves every row the floor changed.
                     submit->click();
                     QApplication::processEvents();
                     ++round;
                     for (int row = 0; row < grid->rowCount(); ++row)
                         grid->item(row, 6)->setText(QString::number(40 + (row + round) % 60));
                 },
                 1.5, 100.0, QStringLiteral("sheet loaded and typed untimed, Save clicked; stored marks updated in place"), true})
        && ok;
    BareSql::exec(context.floorDb, QStringLiteral("PRAGMA synchronous = %1").arg(synchronous));
    screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// The students a reader of a class's results of a session lists: those
// recorded in the class, and those with marks of its exam recorded
// elsewhere (ExamRoll::classStudents, by roll).
const char kClassStudentsSql[] =
    "SELECT CAST(admission_no AS BLOB), CAST(section AS BLOB), CAST(roll_no AS BLOB), CAST(student_name AS BLOB) "
    "FROM ("
    "SELECT r.admission_no AS admission_no, r.section_name AS section, r.roll_no AS roll_no, "
    "s.student_name AS student_name, 0 AS kind FROM student_sessions r "
    "LEFT JOIN student_admissions s ON s.admission_no = r.admission_no "
    "WHERE r.academic_session = ?1 AND r.class_name = ?2 UNION ALL "
    "SELECT x.student_id AS admission_no, (SELECT y.section_name FROM marks_entry y WHERE y.academic_session = ?1 "
    "AND y.class_name = ?2 AND y.student_id = x.student_id ORDER BY y.id DESC LIMIT 1) AS section, "
    "NULL AS roll_no, s.student_name AS student_name, 1 AS kind "
    "FROM (SELECT DISTINCT m.student_id FROM marks_entry m WHERE m.academic_session = ?1 AND m.class_name = ?2 "
    "AND m.exam_type = ?3) x LEFT JOIN student_admissions s ON s.admission_no = x.student_id "
    "WHERE NOT EXISTS (SELECT 1 FROM student_sessions r WHERE r.admission_no = x.student_id "
    "AND r.academic_session = ?1 AND r.class_name = ?2)) "
    "ORDER BY section ASC, kind ASC, CAST(roll_no AS INTEGER) ASC, student_name ASC";

// Every mark of a class, session and exam, as the master marksheet reads them.
const char kClassMarksSql[] =
    "SELECT id, CAST(student_id AS BLOB), CAST(subject_name AS BLOB), max_marks, obtained_marks, "
    "CAST(subject_code AS BLOB) FROM marks_entry WHERE academic_session = ?1 AND class_name = ?2 AND exam_type = ?3";

// The master marksheet's reads in bare SQL: the subjects, the students, the
// marks (with each paper's code, which places a paper no longer among the
// subjects).
bool floorMarksheet(BareSql::StatementCache &cache, QString *error)
{
    const QString cls = QString::fromLatin1(kClass);
    const QVariantList values{session(), cls, QString::fromLatin1(kExam)};
    return readRows(cache, "SELECT subject_code, subject_name FROM subjects WHERE class_name = ? "
                           "ORDER BY subject_code ASC",
                    {cls}, error)
            > 0
        && readRows(cache, kClassStudentsSql, values, error) > 0 && readRows(cache, kClassMarksSql, values, error) > 0;
}

// A file written as a safe save writes it, in bare POSIX calls: the bytes
// to a file beside it, synced to the disk, then renamed over it.
bool floorWriteFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray scratch = target + ".floor";
    const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())
        && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(scratch.constData(), target.constData()) == 0;
    if (!ok)
        *error = QStringLiteral("writing %1 failed").arg(path);
    return ok;
}

bool masterMarksheet(Bench::Context &context)
{
    // The floor keeps its statements prepared as the screen keeps its own.
    BareSql::StatementCache floorCache(context.floorDb);
    const QSqlDatabase db = takeConnection();
    const QString path = QDir(context.dataFolder).filePath(QStringLiteral("bench_master_marksheet.csv"));
    const auto build = [&](QString *failure) {
        const MasterMarksheet::Sheet sheet = MasterMarksheet::build(db, QString::fromLatin1(kClass), session(),
                                                                    QString::fromLatin1(kExam),
                                                                    QStringLiteral("All Sections"));
        if (sheet.students == 0 || !writeCsvFile(path, MasterMarksheet::fileRows(sheet), failure)) {
            if (failure->isEmpty())
                *failure = QStringLiteral("no students");
            return false;
        }
        return true;
    };
    // The file the floor writes: the program's own, byte for byte.
    QString error;
    QByteArray written;
    {
        QFile file(path);
        if (!build(&error) || !file.open(QIODevice::ReadOnly)) {
            Bench::printLine(QStringLiteral("exams: master marksheet: %1").arg(error));
            return false;
        }
        written = file.readAll();
    }
    const bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("exams: master marksheet by the session's papers of %1, %2, %3, whole class (%4 lines)")
                .arg(QLatin1String(kClass), QLatin1String(kExam), session())
                .arg(written.count('\n')),
            build,
            [&](QString *failure) {
                return floorMarksheet(floorCache, failure) && floorWriteFile(path, written, failure);
            },
            {}, 1.5, 100.0,
            QStringLiteral("built and written; the floor reads and writes the same file, synced as a safe save is"), true});
    QFile::remove(path);
    return ok;
}

const char kToppersExam[] = "Annual Exam";

// The marks of the class's Annual Exam of the session, which its merit list
// and its report cards are read from.
qint64 classExamMarks(sqlite3 *db)
{
    return BareSql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE academic_session = '%1' AND "
                                              "class_name = '%2' AND exam_type = '%3'")
                                   .arg(session(), QLatin1String(kClass), QLatin1String(kToppersExam)));
}

// The merit list's statement: an absence adds its maximum and nothing
// obtained; a student passes when no paper detains.
const char kRankingSql[] =
    "SELECT m.student_id, COALESCE(s.student_name, 'Unknown Student') as student_name, "
    "SUM(m.max_marks) as total_max_marks, SUM(COALESCE(m.obtained_marks, 0)) as total_obtained_marks, "
    "ROUND((SUM(COALESCE(m.obtained_marks, 0)) * 100.0) / NULLIF(SUM(m.max_marks), 0), 2) as percentage, "
    "MAX((CASE WHEN m.obtained_marks IS NULL OR m.obtained_marks < IFNULL(m.pass_marks, 0) THEN 1 ELSE 0 END)) "
    "as detained FROM marks_entry m LEFT JOIN student_admissions s ON m.student_id = s.admission_no "
    "WHERE m.academic_session = ?1 AND m.class_name = ?2 AND m.exam_type = ?3 "
    "GROUP BY m.student_id, s.student_name ORDER BY percentage DESC";

// The merit list of one exam for the classes given, in bare SQL: the
// ranking statement once per class. Returns the rows ranked over all of
// them; with `rows`, the rows themselves.
int floorToppers(sqlite3 *db, const QStringList &classes, QString *error, QList<QStringList> *rows = nullptr)
{
    int ranked = 0;
    const QString year = session();
    for (const QString &className : classes) {
        const int count = readRows(db, kRankingSql, {year, className, QString::fromLatin1(kToppersExam)}, error, rows);
        if (count < 0)
            return -1;
        ranked += count;
    }
    return ranked;
}

bool toppersList(Bench::Context &context)
{
    Bench::QuietPrompts prompts;
    Prompts::setHandler(&prompts);
    const auto restore = qScopeGuard([] { Prompts::setHandler(nullptr); });

    auto screen = std::make_unique<topperslist>(nullptr);
    screen->loadFilterCombos();
    screen->show();
    QApplication::processEvents();
    auto *classBox = screen->findChild<QComboBox *>(QStringLiteral("cmbClass"));
    auto *examBox = screen->findChild<QComboBox *>(QStringLiteral("cmbExamType"));
    auto *generate = screen->findChild<QPushButton *>(QStringLiteral("btnGenerateToppers"));
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tableToppers"));
    examBox->setCurrentText(QString::fromLatin1(kToppersExam));
    QStringList classes;
    for (int i = 1; i < classBox->count(); ++i)
        classes << classBox->itemText(i);
    const qint64 marks = sessionRows(context.floorDb);

    // One class: the list shown is the marks', rank for rank.
    const QString oneClass = QString::fromLatin1(kClass);
    QString error;
    QList<QStringList> floorRows;
    const int classSize = floorToppers(context.floorDb, {oneClass}, &error, &floorRows);
    const qint64 classMarks = classExamMarks(context.floorDb);
    if (classSize <= 0) {
        Bench::printLine(QStringLiteral("exams: no merit list of %1: %2").arg(oneClass, error));
        return false;
    }
    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("exams: merit list of %1, %2, %3 (%4 students ranked)")
                .arg(oneClass, QLatin1String(kToppersExam), session())
                .arg(classSize),
            [&](QString *failure) {
                classBox->setCurrentText(oneClass);
                generate->click();
                if (grid->rowCount() != classSize) {
                    *failure = QStringLiteral("the list shows %1 students, the bare read %2")
                                   .arg(grid->rowCount())
                                   .arg(classSize);
                    return false;
                }
                // The figures are the statement's: maximum and percentage of
                // each rank made (the first ones; the others as they come
                // into view).
                for (int row = 0; row < std::min(classSize, int(RowsInView::kFirstRows)); ++row) {
                    const QStringList &bare = floorRows.at(row);
                    if (!grid->item(row, 5) || !grid->item(row, 3)) {
                        *failure = QStringLiteral("rank %1 is not shown").arg(row + 1);
                        return false;
                    }
                    const QString shown = grid->item(row, 5)->text();
                    if (shown != QStringLiteral("%1%").arg(QString::number(bare.value(4).toDouble(), 'f', 2))
                        || grid->item(row, 3)->text() != QString::number(bare.value(2).toDouble(), 'f', 0)) {
                        *failure = QStringLiteral("rank %1 shows %2 of %3, the bare read %4 of %5")
                                       .arg(row + 1)
                                       .arg(shown, grid->item(row, 3)->text(), bare.value(4), bare.value(2));
                        return false;
                    }
                }
                return true;
            },
            [&](QString *failure) { return floorToppers(context.floorDb, {oneClass}, failure) == classSize; },
            [] {
                // The screen's paint of the run before, untimed: the
                // comparison is of the click's own work.
                QApplication::processEvents();
            },
            1.5, 0.0,
            QStringLiteral("%1 marks of the class and exam in the session; GENERATE MERIT RANKS clicked")
                .arg(classMarks), true});
    Bench::printPaintLine(screen.get(), context, QStringLiteral("The merit list"), false);

    const int expected = floorToppers(context.floorDb, classes, &error);
    if (expected <= 0) {
        Bench::printLine(QStringLiteral("exams: no toppers for %1: %2").arg(QLatin1String(kToppersExam), error));
        return false;
    }
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("exams: toppers list of %1, %2, over all %3 classes (%4 students ranked)")
                     .arg(QLatin1String(kToppersExam), session())
                     .arg(classes.size())
                     .arg(expected),
                 [&](QString *failure) {
                     int shown = 0;
                     for (int i = 1; i < classBox->count(); ++i) {
                         classBox->setCurrentIndex(i);
                         generate->click();
                         shown += grid->rowCount();
                     }
                     if (shown != expected) {
                         *failure =
                             QStringLiteral("the lists show %1 students, the bare reads %2").arg(shown).arg(expected);
                         return false;
                     }
                     return true;
                 },
                 [&](QString *failure) { return floorToppers(context.floorDb, classes, failure) == expected; },
                 [] { QApplication::processEvents(); }, 1.5, 0.0,
                 QStringLiteral("%1 marks of the session; each class chosen and GENERATE MERIT RANKS clicked")
                     .arg(marks), true})
        && ok;
    screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// One student's marks of the class, session and exam, as the report card
// reads them.
const char kCardSql[] =
    "SELECT CAST(m.subject_code AS BLOB), CAST(m.subject_name AS BLOB), m.max_marks, m.pass_marks, m.obtained_marks, "
    "(CASE WHEN m.obtained_marks IS NULL OR m.obtained_marks < IFNULL(m.pass_marks, 0) THEN 1 ELSE 0 END) "
    "FROM marks_entry m WHERE m.academic_session = ?1 AND m.class_name = ?2 AND m.student_id = ?3 "
    "AND m.exam_type = ?4 ORDER BY m.subject_code ASC";

// The report cards of the given students in bare SQL: the one read each.
int floorCards(BareSql::StatementCache &cache, const QStringList &students, QString *error)
{
    int rows = 0;
    const QString year = session();
    for (const QString &student : students) {
        const int count = readRows(
            cache, kCardSql, {year, QString::fromLatin1(kClass), student, QString::fromLatin1(kToppersExam)}, error);
        if (count < 0)
            return -1;
        rows += count;
    }
    return rows;
}

bool reportCards(Bench::Context &context)
{
    // The floor keeps its statements prepared as the screen keeps its own.
    BareSql::StatementCache floorCache(context.floorDb);
    Bench::QuietPrompts prompts;
    Prompts::setHandler(&prompts);
    const auto restore = qScopeGuard([] { Prompts::setHandler(nullptr); });

    // The console as the main window keeps it: shown (which starts it
    // afresh), then the class, section and exam chosen.
    auto screen = std::make_unique<reportcards>(nullptr);
    screen->show();
    QApplication::processEvents();
    auto *classBox = screen->findChild<QComboBox *>(QStringLiteral("cmbClass"));
    auto *sectionBox = screen->findChild<QComboBox *>(QStringLiteral("cmbSection"));
    auto *examBox = screen->findChild<QComboBox *>(QStringLiteral("cmbExamType"));
    auto *studentBox = screen->findChild<QComboBox *>(QStringLiteral("cmbStudent"));
    auto *generate = screen->findChild<QPushButton *>(QStringLiteral("btnGenerateReportCard"));
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tableMarks"));
    classBox->setCurrentText(QString::fromLatin1(kClass));
    sectionBox->setCurrentText(QString::fromLatin1(kSection));
    examBox->setCurrentText(QString::fromLatin1(kToppersExam));
    QStringList students;
    for (int i = 1; i < studentBox->count(); ++i)
        students << studentBox->itemData(i).toString();
    if (students.isEmpty() || examBox->currentText() != QLatin1String(kToppersExam)) {
        Bench::printLine(QStringLiteral("exams: the report card console offers no student of %1 %2")
                             .arg(QLatin1String(kClass), QLatin1String(kSection)));
        return false;
    }
    const qint64 classMarks = classExamMarks(context.floorDb);

    QString error;
    const int cardRows = floorCards(floorCache, {students.first()}, &error);
    if (cardRows <= 0) {
        Bench::printLine(QStringLiteral("exams: no marks of %1: %2").arg(students.first(), error));
        return false;
    }
    studentBox->setCurrentIndex(1);
    bool ok = Bench::compare(
        context,
        Bench::Comparison{
            QStringLiteral("exams: report card of %1 (%2), %3, %4 (%5 papers)")
                .arg(students.first(), QLatin1String(kClass), QLatin1String(kToppersExam), session())
                .arg(cardRows),
            [&](QString *failure) {
                generate->click();
                if (grid->rowCount() != cardRows) {
                    *failure = QStringLiteral("the card shows %1 papers, the bare read %2")
                                   .arg(grid->rowCount())
                                   .arg(cardRows);
                    return false;
                }
                return true;
            },
            [&](QString *failure) { return floorCards(floorCache, {students.first()}, failure) == cardRows; },
            [] {
                // The screen's paint of the run before, untimed: the
                // comparison is of the click's own work.
                QApplication::processEvents();
            },
            1.5, 0.0,
            QStringLiteral("%1 marks of the class and exam in the session; GENERATE TRANSCRIPT clicked")
                .arg(classMarks), true});
    Bench::printPaintLine(screen.get(), context, QStringLiteral("The report card console"), false);

    const int sectionRows = floorCards(floorCache, students, &error);
    ok = Bench::compare(
             context,
             Bench::Comparison{
                 QStringLiteral("exams: report cards of %1 %2, %3, one by one (%4 students, %5 papers)")
                     .arg(QLatin1String(kClass), QLatin1String(kSection), session())
                     .arg(students.size())
                     .arg(sectionRows),
                 [&](QString *failure) {
                     int shown = 0;
                     for (int i = 1; i < studentBox->count(); ++i) {
                         studentBox->setCurrentIndex(i);
                         generate->click();
                         shown += grid->rowCount();
                     }
                     if (shown != sectionRows) {
                         *failure =
                             QStringLiteral("the cards show %1 papers, the bare reads %2").arg(shown).arg(sectionRows);
                         return false;
                     }
                     return true;
                 },
                 [&](QString *failure) { return floorCards(floorCache, students, failure) == sectionRows; },
                 [] { QApplication::processEvents(); }, 1.5, 0.0,
                 QStringLiteral("each student chosen and GENERATE TRANSCRIPT clicked"), true})
        && ok;
    screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

const Bench::CaseRegistrar registerSheet(500, "exams: marks sheet", marksSheet);
const Bench::CaseRegistrar registerMarksheet(510, "exams: master marksheet", masterMarksheet);
const Bench::CaseRegistrar registerToppers(520, "exams: toppers list", toppersList);
const Bench::CaseRegistrar registerCards(530, "exams: report cards", reportCards);

} // namespace
