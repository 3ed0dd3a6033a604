// Benchmark cases of the fee reports: a month of the daily fee report and the whole defaulters list, beside one bare statement each.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/academicsession.h"
#include "core/database.h"
#include "core/textformat.h"
#include "fees/dailyfeereport.h"
#include "fees/dailyfeereportdata.h"
#include "fees/feedefaulters.h"
#include "fees/feedefaultersdata.h"
#include "fees/feereceipts.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr double kTargetRatio = 2.0;
// The defaulters read the sessions' dues the triggers keep: the list, on
// screen too, stays close to that read.
constexpr double kDefaultersTargetRatio = 1.5;
// The daily report's screen also lays out and paints a grid of thousands of
// rows, work the floor has no counterpart for: what counts there is that a
// keystroke in the search answers at once.
constexpr double kScreenTargetMs = 100.0;

using BareSql::Statement;

QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

// ---- The daily fee report ---------------------------------------------------------------

// The last whole calendar month before today.
QPair<QDate, QDate> lastWholeMonth(const QDate &today)
{
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

struct ReportFigures
{
    int rows = 0;
    qint64 gross = 0;
};

// The report's rows in one statement, each row made into the same texts and
// figures the program's rows hold (what any reader must do to list them).
// With a search, the statement the report once ran at every keystroke: the
// range's receipts whose student name or admission number holds the text.
bool floorDailyReport(sqlite3 *db, const QString &from, const QString &to, ReportFigures *figures, QString *error,
                      const QString &search = QString())
{
    // As the receipt was issued: the class and name it stored; for a
    // receipt saved without them, the class held in its session, else the
    // class now where no year tells otherwise (FeeReceipts::receiptClass),
    // and the name on file; the student and the year's record found by the
    // number in capitals, blanks off both ends (FeeReceipts::admissionKey).
    // The search's statement is the one the report once ran.
    const QByteArray nameShown = search.isEmpty()
        ? QByteArrayLiteral("COALESCE(NULLIF(r.receipt_student_name, ''), s.student_name, 'Unknown / Deleted'), ")
        : QByteArrayLiteral("COALESCE(s.student_name, 'Unknown / Deleted'), ");
    const QByteArray classShown = search.isEmpty()
        ? QByteArrayLiteral(
              "CASE WHEN r.receipt_class IS NOT NULL OR r.receipt_section IS NOT NULL THEN COALESCE(r.receipt_class, "
              "'N/A') || ' - ' || COALESCE(r.receipt_section, '') WHEN h.id IS NOT NULL THEN COALESCE(h.class_name, "
              "'N/A') || ' - ' || COALESCE(h.section_name, '') WHEN s.id IS NOT NULL AND (TRIM(IFNULL("
              "r.academic_session, '')) = '' OR TRIM(IFNULL(s.session, '')) = '' OR r.academic_session = s.session) "
              "THEN COALESCE(s.class, 'N/A') || ' - ' || COALESCE(s.section, '') ELSE 'Not recorded' END, "
              "r.academic_session")
        : QByteArrayLiteral("COALESCE(s.class, 'N/A') || ' - ' || COALESCE(s.section, ''), NULL");
    // (The student for every receipt, whose name now the search finds it
    // by; the year's record only for a receipt that stored no class.)
    const QByteArray studentJoin = search.isEmpty()
        ? (QStringLiteral("LEFT JOIN student_admissions s ON s.id = %1 "
                          "LEFT JOIN student_sessions h ON h.id = CASE WHEN r.receipt_class IS NULL AND "
                          "r.receipt_section IS NULL THEN %2 END ")
               .arg(FeeReceipts::studentIdOfNumber(QStringLiteral("r.admission_no")),
                    FeeReceipts::sessionRecordIdOfNumber(QStringLiteral("r.admission_no"),
                                                         QStringLiteral("r.academic_session")))
               .toUtf8())
        : QByteArrayLiteral("LEFT JOIN student_admissions s ON r.admission_no = s.admission_no ");
    const QByteArray sql = QByteArrayLiteral("SELECT r.id, r.date, r.admission_no, ") + nameShown + classShown
        + QByteArrayLiteral(", r.payment_mode, r.paid_amount FROM fee_receipts r ") + studentJoin
        + QByteArrayLiteral("WHERE r.date BETWEEN ?1 AND ?2 ")
        + (search.isEmpty() ? QByteArray()
                            : QByteArrayLiteral("AND (s.student_name LIKE ?3 ESCAPE '\\' "
                                                "OR r.admission_no LIKE ?3 ESCAPE '\\') "))
        + QByteArrayLiteral("ORDER BY r.id DESC");
    Statement query(db, sql.constData());
    if (query.prepared != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    query.text(1, from);
    query.text(2, to);
    if (!search.isEmpty())
        query.text(3, containsPattern(search));
    *figures = ReportFigures();
    QList<DailyFeeReportData::ReceiptRow> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.handle)) == SQLITE_ROW) {
        DailyFeeReportData::ReceiptRow row;
        row.id = sqlite3_column_int64(query.handle, 0);
        row.storedDate = columnText(query.handle, 1);
        row.admissionNo = columnText(query.handle, 2);
        row.studentName = columnText(query.handle, 3);
        row.classSection = columnText(query.handle, 4);
        row.session = columnText(query.handle, 5);
        row.paymentMode = columnText(query.handle, 6);
        row.paidAmount = sqlite3_column_double(query.handle, 7);
        figures->gross += toPaise(row.paidAmount);
        rows << row;
    }
    figures->rows = int(rows.size());
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool dailyReportCase(Bench::Context &context)
{
    // The receipts' date index that serves the range is made by start-up.
    const QSqlDatabase db = takeConnection();
    const QPair<QDate, QDate> month = lastWholeMonth(context.today);
    const QString from = toStoredDate(month.first);
    const QString to = toStoredDate(month.second);

    ReportFigures floorFigures;
    QString error;
    if (!floorDailyReport(context.floorDb, from, to, &floorFigures, &error)) {
        Bench::printLine(QStringLiteral("daily fee report: FAILED: %1").arg(error));
        return false;
    }

    Bench::Comparison functions;
    functions.label = QStringLiteral("daily fee report, one month (data functions: rows and totals)");
    functions.program = [&](QString *failure) {
        const DailyFeeReportData::ReceiptsResult result = DailyFeeReportData::loadReceipts(db, from, to, QString());
        if (!result.ok) {
            *failure = result.error;
            return false;
        }
        DailyFeeReportData::Totals totals;
        for (const DailyFeeReportData::ReceiptRow &row : result.rows)
            totals.add(row.paymentMode, toPaise(row.paidAmount));
        if (result.rows.size() != floorFigures.rows || totals.gross != floorFigures.gross) {
            *failure = QStringLiteral("%1 rows, %2 gross; the bare statement %3 rows, %4 gross")
                           .arg(result.rows.size()).arg(formatMoney(fromPaise(totals.gross)))
                           .arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.gross)));
            return false;
        }
        return true;
    };
    functions.floor = [&](QString *failure) {
        ReportFigures figures;
        return floorDailyReport(context.floorDb, from, to, &figures, failure);
    };
    functions.targetRatio = kTargetRatio;
    functions.note = QStringLiteral("%1 to %2: %3 receipts, gross %4")
                         .arg(from, to).arg(floorFigures.rows).arg(formatMoney(fromPaise(floorFigures.gross)));
    bool ok = Bench::compare(context, functions);

    // The screen as the operator sees it: the same month chosen in the filter,
    // the grid filled with its row buttons.
    auto screen = std::make_unique<dailyfeereport>(nullptr);
    auto *fromEdit = screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"));
    auto *toEdit = screen->findChild<QDateEdit *>(QStringLiteral("dateTo"));
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableReport"));
    screen->show();
    QApplication::processEvents();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("daily fee report, one month (screen: grid with row buttons, totals)");
    onScreen.prepare = [&] {
        screen->resetFilters();
        toEdit->setDate(month.second);
        QApplication::processEvents();
    };
    onScreen.program = [&](QString *failure) {
        fromEdit->setDate(month.first);   // the live filter reloads
        QApplication::processEvents();
        if (table->rowCount() != floorFigures.rows) {
            *failure = QStringLiteral("the grid shows %1 rows").arg(table->rowCount());
            return false;
        }
        return true;
    };
    onScreen.floor = functions.floor;
    onScreen.targetMs = kScreenTargetMs;
    onScreen.note = QStringLiteral("filled, laid out and painted; the floor is the SQL alone");
    ok = Bench::compare(context, onScreen) && ok;
    return ok;
}

// ---- The daily fee report's search over ten years ---------------------------------------

// The bytes the process's heap holds now (SQLite's and Qt's allocations
// included); -1 where the C library does not say.
qint64 heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

QString megabytes(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 MB").arg(bytes / 1048576.0, 0, 'f', 1);
}

// One bare read of the range: the time it takes, and the bytes of the texts
// and figures it hands over (what any reader holding them needs at least).
struct OneRead
{
    double ms = 0.0;
    qint64 bytes = 0;
    int rows = 0;
};

bool floorOneRead(sqlite3 *db, const QString &from, const QString &to, OneRead *read, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    Statement query(db, "SELECT r.id, r.date, r.admission_no, COALESCE(s.student_name, 'Unknown / Deleted'), "
                        "COALESCE(s.class, 'N/A') || ' - ' || COALESCE(s.section, ''), r.payment_mode, "
                        "r.paid_amount FROM fee_receipts r LEFT JOIN student_admissions s "
                        "ON r.admission_no = s.admission_no WHERE r.date BETWEEN ?1 AND ?2 ORDER BY r.id DESC");
    query.text(1, from);
    query.text(2, to);
    *read = OneRead();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.handle)) == SQLITE_ROW) {
        for (int column = 0; column < 7; ++column) {
            read->bytes += sqlite3_column_type(query.handle, column) == SQLITE_TEXT
                ? sqlite3_column_bytes(query.handle, column)
                : qint64(sizeof(double));
        }
        ++read->rows;
    }
    read->ms = Bench::ms(clock.nsecsElapsed());
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// The range's receipts in bare SQL, as any reader must read them to list
// them: the students on file once, their numbers read as the receipts' rule
// reads them (in capitals, blanks off both ends), and the class each held
// in each session once, then every receipt of the range in one pass newest
// first (read backwards in number order, which needs no sort), each
// receipt's number, date, admission number, payment mode, amount, session,
// the class and section it stored and the name it stored taken, by the
// report's statements.
bool floorRangeRead(sqlite3 *db, const QString &from, const QString &to, int *rows, QString *error)
{
    // Each text taken with its length, as any reader of it needs.
    const auto take = [](sqlite3_stmt *statement, int column) {
        sqlite3_column_blob(statement, column);
        sqlite3_column_bytes(statement, column);
    };
    {
        Statement students(db, "SELECT CAST(UPPER(TRIM(admission_no)) AS BLOB), student_name, class, section, "
                               "session FROM student_admissions ORDER BY id");
        while (sqlite3_step(students.handle) == SQLITE_ROW) {
            for (int column = 0; column < 5; ++column)
                take(students.handle, column);
        }
        Statement held(db, DailyFeeReportData::classesHeldStatement().toUtf8().constData());
        while (sqlite3_step(held.handle) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column)
                take(held.handle, column);
        }
    }
    Statement query(db, DailyFeeReportData::wideReceiptsStatement().toUtf8().constData());
    if (query.prepared != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    BareSql::bindNamed(query.handle, ":fromDate", from.toUtf8());
    BareSql::bindNamed(query.handle, ":toDate", to.toUtf8());
    int count = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.handle)) == SQLITE_ROW) {
        sqlite3_column_int64(query.handle, 0);
        for (int column = 1; column <= 3; ++column)
            take(query.handle, column);
        sqlite3_column_double(query.handle, 4);
        for (int column = 5; column <= 8; ++column)
            take(query.handle, column);
        ++count;
    }
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    *rows = count;
    return true;
}

// The operator picks the whole ten years and types a student's name into
// the search: each keystroke once read the range again (1.7, 1.0, 0.8 s per
// letter). The range is read once; a keystroke narrows what was read. Timed:
// the first letter typed over a search that found nothing, and the fourth
// letter of the name after the first three.
bool dailyReportSearchCase(Bench::Context &context)
{
    const QString from =
        BareSql::column(context.floorDb, QStringLiteral("SELECT MIN(date) FROM fee_receipts")).value(0);
    const QString to = toStoredDate(context.today);
    // A student in the middle of the register, by the first word of the name.
    const QString name = BareSql::column(context.floorDb,
                                         QStringLiteral("SELECT student_name FROM student_admissions WHERE "
                                                        "length(student_name) >= 4 ORDER BY id LIMIT 1 OFFSET "
                                                        "(SELECT COUNT(*) / 2 FROM student_admissions)"))
                             .value(0);
    if (from.isEmpty() || name.size() < 4) {
        Bench::printLine(QStringLiteral("daily fee report search: FAILED: no receipts or no student to search for"));
        return false;
    }

    OneRead oneRead;
    QString readError;
    if (!floorOneRead(context.floorDb, from, to, &oneRead, &readError)) {
        Bench::printLine(QStringLiteral("daily fee report search: FAILED: %1").arg(readError));
        return false;
    }
    // What the screen holds is measured against the heap before it was built.
    QApplication::processEvents();
    const qint64 heapBefore = heapInUse();

    auto screen = std::make_unique<dailyfeereport>(nullptr);
    auto *fromEdit = screen->findChild<QDateEdit *>(QStringLiteral("dateFrom"));
    auto *toEdit = screen->findChild<QDateEdit *>(QStringLiteral("dateTo"));
    auto *search = screen->findChild<QLineEdit *>(QStringLiteral("txtStudentSearch"));
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableReport"));
    screen->show();
    QApplication::processEvents();
    // A text no receipt holds: the range is read, and nothing is listed.
    const QString nothing = QStringLiteral("~");
    search->setText(nothing);
    toEdit->setDate(context.today);
    fromEdit->setDate(dateFromStoredText(from));   // the range is read here, once
    QApplication::processEvents();
    const qint64 heldRead = heapBefore < 0 ? -1 : heapInUse() - heapBefore;
    // Every receipt of the ten years listed.
    search->clear();
    QApplication::processEvents();
    const qint64 heldListed = heapBefore < 0 ? -1 : heapInUse() - heapBefore;
    const int listed = table->rowCount();
    Bench::printLine(QStringLiteral("daily fee report, ten years: memory held with the range read: %1, with every "
                                    "receipt listed (%2 rows): %3   floor of one read: %4 of texts and figures "
                                    "(%5 receipts) in %6 ms")
                         .arg(megabytes(heldRead))
                         .arg(listed)
                         .arg(megabytes(heldListed), megabytes(oneRead.bytes))
                         .arg(oneRead.rows)
                         .arg(oneRead.ms, 0, 'f', 2));
    // The read of the ten years itself: the range chosen with every receipt
    // listed, beside the one-pass read of the same receipts.
    bool ok = true;
    {
        int floorRows = 0;
        QString error;
        if (!floorRangeRead(context.floorDb, from, to, &floorRows, &error)) {
            Bench::printLine(QStringLiteral("daily fee report, ten years: FAILED in the bare SQL: %1").arg(error));
            return false;
        }
        Bench::Comparison read;
        read.label = QStringLiteral("daily fee report, ten years, the range read (screen: every receipt listed, "
                                    "totals)");
        read.prepare = [&] {
            screen->resetFilters();
            toEdit->setDate(context.today);
            QApplication::processEvents();
        };
        read.program = [&](QString *failure) {
            fromEdit->setDate(dateFromStoredText(from));
            QApplication::processEvents();
            if (table->rowCount() != floorRows) {
                *failure = QStringLiteral("the grid shows %1 rows, the bare read %2").arg(table->rowCount()).arg(floorRows);
                return false;
            }
            return true;
        };
        read.floor = [&](QString *failure) {
            int rows = 0;
            return floorRangeRead(context.floorDb, from, to, &rows, failure);
        };
        read.targetRatio = 1.5;
        // Ten years of receipts take long enough for a busy machine's other
        // work to sway the clock: the processor time is printed beside it.
        read.processorTime = true;
        read.note = QStringLiteral("%1 to %2: %3 receipts listed; the floor reads them in one pass newest first")
                        .arg(from, to)
                        .arg(floorRows);
        ok = Bench::compare(context, read) && ok;
        const double driverMs = Bench::driverReadMs(
            QString::fromLatin1(kMainConnection),
            {{DailyFeeReportData::studentsStatement(), {}},
             {DailyFeeReportData::classesHeldStatement(), {}},
             {DailyFeeReportData::wideReceiptsStatement(),
              {{QStringLiteral(":fromDate"), from}, {QStringLiteral(":toDate"), to}}}},
            context.runs);
        Bench::printLine(QStringLiteral("    the report's own reads through the program's connection, no row made: "
                                        "%1 ms")
                             .arg(driverMs, 0, 'f', 2));
        fromEdit->setDate(dateFromStoredText(from));
        QApplication::processEvents();
    }

    // The list is empty before each timed letter.
    search->setText(nothing);
    QApplication::processEvents();

    const QList<QPair<QString, QString>> letters{{nothing, name.left(1)}, {name.left(3), name.left(4)}};
    for (const auto &[before, typed] : letters) {
        ReportFigures floorFigures;
        QString error;
        if (!floorDailyReport(context.floorDb, from, to, &floorFigures, &error, typed)) {
            Bench::printLine(QStringLiteral("daily fee report search: FAILED: %1").arg(error));
            return false;
        }
        Bench::Comparison keystroke;
        keystroke.label = QStringLiteral("daily fee report, ten years, search \"%1\" after \"%2\" "
                                         "(screen: the grid narrowed, totals)")
                              .arg(typed, before);
        keystroke.prepare = [&, before = before] {
            search->setText(before);
            QApplication::processEvents();
        };
        keystroke.program = [&, typed = typed](QString *failure) {
            search->setText(typed);
            QApplication::processEvents();
            if (table->rowCount() != floorFigures.rows) {
                *failure = QStringLiteral("the grid shows %1 rows, the bare statement %2")
                               .arg(table->rowCount()).arg(floorFigures.rows);
                return false;
            }
            return true;
        };
        keystroke.floor = [&, typed = typed](QString *failure) {
            ReportFigures figures;
            return floorDailyReport(context.floorDb, from, to, &figures, failure, typed);
        };
        keystroke.targetMs = kScreenTargetMs;
        keystroke.note = QStringLiteral("%1 to %2: %3 receipts found; the floor is the search statement the "
                                        "keystroke once ran")
                             .arg(from, to).arg(floorFigures.rows);
        ok = Bench::compare(context, keystroke) && ok;
    }

    // Closed, the window is kept for the run, as the main window keeps it;
    // what it read is let go.
    screen->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 heldClosed = heapBefore < 0 ? -1 : heapInUse() - heapBefore;
    Bench::printLine(QStringLiteral("daily fee report, ten years, closed: memory still held: %1   floor of one read: "
                                    "%2 of texts and figures")
                         .arg(megabytes(heldClosed), megabytes(oneRead.bytes)));
    return ok;
}

// ---- The defaulters list ------------------------------------------------------------------

// The sessions of the kept dues not begun on the day, as the list leaves them out.
QStringList unbegunSessions(sqlite3 *db, const QDate &today)
{
    QStringList unbegun;
    for (const QString &session : BareSql::column(db, QStringLiteral("SELECT session_key FROM fee_dues_totals"))) {
        if (!AcademicSession::hasBegun(session, today))
            unbegun << session;
    }
    return unbegun;
}

// What each student owes on the day, in one grouped statement over the
// dues the triggers keep (a few rows per student, in the order of their
// key), joined to the students who owe more than 0.50: the list's own
// statement, for all classes or one. Returns admission number and
// outstanding amount of every listed student, in list order.
bool floorDefaulters(sqlite3 *db, const QDate &today, const QString &className, QStringList *listed, QString *error)
{
    const QStringList unbegun = unbegunSessions(db, today);
    const QByteArray sql = FeeDefaultersData::defaultersStatement(true, unbegun, !className.isEmpty()).toUtf8();
    Statement query(db, sql.constData());
    if (query.prepared != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const auto bind = [&](const QString &name, const QString &value) {
        const QByteArray key = name.toUtf8();
        const QByteArray bytes = value.toUtf8();
        sqlite3_bind_text(query.handle, sqlite3_bind_parameter_index(query.handle, key.constData()),
                          bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < unbegun.size(); ++i)
        bind(QStringLiteral(":unbegun%1").arg(i), unbegun.at(i));
    sqlite3_bind_int64(query.handle, sqlite3_bind_parameter_index(query.handle, ":listed"),
                       FeeDefaultersData::kListedAbovePaise);
    if (!className.isEmpty()) {
        bind(QStringLiteral(":cls"), className);
        bind(QStringLiteral(":cls2"), className);
    }
    listed->clear();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.handle)) == SQLITE_ROW) {
        for (int column = 1; column <= 4; ++column)
            sqlite3_column_text(query.handle, column);
        for (int column = 6; column <= 7; ++column)
            sqlite3_column_double(query.handle, column);
        *listed << columnText(query.handle, 0) + QLatin1Char(' ')
                       + formatMoney(fromPaise(sqlite3_column_int64(query.handle, 5)));
    }
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// The same students and amounts worked out from the rows themselves, by the
// one grouped statement of the dues rule (no running figures): the figures
// the kept dues must equal. Returns its time in ms, or -1.
double duesOverTheRows(sqlite3 *db, const QDate &today, QStringList *listed, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    QStringList unbegun;
    for (const QString &session : BareSql::column(db, QStringLiteral("SELECT academic_session FROM student_sessions "
                                                                     "UNION SELECT academic_session FROM "
                                                                     "fee_receipts"))) {
        if (!AcademicSession::hasBegun(session, today))
            unbegun << session;
    }
    const QByteArray sql = FeeDefaultersData::defaultersStatement(false, unbegun, false).toUtf8();
    Statement query(db, sql.constData());
    for (int i = 0; i < unbegun.size(); ++i) {
        const QByteArray key = QStringLiteral(":unbegun%1").arg(i).toUtf8();
        const QByteArray bytes = unbegun.at(i).toUtf8();
        sqlite3_bind_text(query.handle, sqlite3_bind_parameter_index(query.handle, key.constData()),
                          bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(query.handle, sqlite3_bind_parameter_index(query.handle, ":listed"),
                       FeeDefaultersData::kListedAbovePaise);
    listed->clear();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.handle)) == SQLITE_ROW)
        *listed << columnText(query.handle, 0) + QLatin1Char(' ')
                       + formatMoney(fromPaise(sqlite3_column_int64(query.handle, 5)));
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return -1.0;
    }
    return Bench::ms(clock.nsecsElapsed());
}

QStringList programListed(const FeeDefaultersData::DefaultersResult &result)
{
    QStringList listed;
    for (const FeeDefaultersData::Defaulter &row : result.rows)
        listed << row.admissionNo + QLatin1Char(' ') + formatMoney(fromPaise(row.outstanding));
    return listed;
}

bool defaultersCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    QStringList floorListed;
    QString error;
    if (!floorDefaulters(context.floorDb, context.today, QString(), &floorListed, &error)) {
        Bench::printLine(QStringLiteral("fee defaulters: FAILED: %1").arg(error));
        return false;
    }
    // The agreement checks first: the same students owing the same amounts,
    // and those the rule gives worked out over the rows themselves.
    const auto differ = [](const QStringList &listed, const QStringList &other, const QString &what) {
        if (listed == other)
            return false;
        int first = 0;
        while (first < listed.size() && first < other.size() && listed.at(first) == other.at(first))
            ++first;
        Bench::printLine(QStringLiteral("fee defaulters: the program lists %1 students, %2 %3; first difference: "
                                        "\"%4\" / \"%5\"")
                             .arg(listed.size()).arg(what).arg(other.size())
                             .arg(listed.value(first), other.value(first)));
        return true;
    };
    const QStringList listed = programListed(FeeDefaultersData::loadDefaulters(db, QString(), context.today));
    QStringList overTheRows;
    const double overTheRowsMs = duesOverTheRows(context.floorDb, context.today, &overTheRows, &error);
    if (overTheRowsMs < 0) {
        Bench::printLine(QStringLiteral("fee defaulters: FAILED over the rows: %1").arg(error));
        return false;
    }
    if (differ(listed, floorListed, QStringLiteral("the bare statement")) ||
        differ(listed, overTheRows, QStringLiteral("the rule over the rows")))
        return false;
    const qint64 students = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM student_admissions"));
    Bench::printLine(QStringLiteral("fee defaulters: what the kept dues list equals the one grouped statement of the "
                                    "rule over the rows (%1 of %2 students owe; that statement takes %3 ms)")
                         .arg(floorListed.size()).arg(students).arg(overTheRowsMs, 0, 'f', 1));

    Bench::Comparison functions;
    functions.label = QStringLiteral("fee defaulters of all classes (data functions)");
    functions.program = [&](QString *failure) {
        const FeeDefaultersData::DefaultersResult result = FeeDefaultersData::loadDefaulters(db, QString(), context.today);
        if (!result.ok || result.rows.size() != floorListed.size()) {
            *failure = QStringLiteral("%1 students listed").arg(result.rows.size());
            return false;
        }
        return true;
    };
    functions.floor = [&](QString *failure) {
        QStringList rows;
        return floorDefaulters(context.floorDb, context.today, QString(), &rows, failure);
    };
    functions.targetRatio = kDefaultersTargetRatio;
    functions.note = QStringLiteral("%1 of %2 students owe; the floor is the grouped statement over the kept dues")
                         .arg(floorListed.size()).arg(students);
    bool ok = Bench::compare(context, functions);

    // One class: the class with the most students.
    const QString className = BareSql::column(context.floorDb,
                                              QStringLiteral("SELECT class FROM student_admissions GROUP BY class "
                                                             "ORDER BY COUNT(*) DESC, class LIMIT 1"))
                                  .value(0);
    QStringList classListed;
    if (!floorDefaulters(context.floorDb, context.today, className, &classListed, &error)
        || programListed(FeeDefaultersData::loadDefaulters(db, className, context.today)) != classListed) {
        Bench::printLine(QStringLiteral("fee defaulters of one class: FAILED or differs: %1").arg(error));
        return false;
    }
    Bench::Comparison oneClass;
    oneClass.label = QStringLiteral("fee defaulters of one class (data functions)");
    oneClass.program = [&](QString *failure) {
        const FeeDefaultersData::DefaultersResult result = FeeDefaultersData::loadDefaulters(db, className, context.today);
        if (!result.ok || result.rows.size() != classListed.size()) {
            *failure = QStringLiteral("%1 students listed").arg(result.rows.size());
            return false;
        }
        return true;
    };
    oneClass.floor = [&](QString *failure) {
        QStringList rows;
        return floorDefaulters(context.floorDb, context.today, className, &rows, failure);
    };
    oneClass.targetRatio = kDefaultersTargetRatio;
    oneClass.note = QStringLiteral("%1: %2 owe").arg(className).arg(classListed.size());
    ok = Bench::compare(context, oneClass) && ok;

    // The screen's Submit: the list read again, the rows in view made with
    // their reminder buttons.
    auto screen = std::make_unique<feedefaulters>(nullptr);
    auto *table = screen->findChild<QTableWidget *>(QStringLiteral("tableDefaulters"));
    screen->show();
    QApplication::processEvents();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("fee defaulters of all classes (screen: Submit, the rows in view with buttons)");
    onScreen.program = [&](QString *failure) {
        if (!QMetaObject::invokeMethod(screen.get(), "on_btnFetchDefaulters_clicked")) {
            *failure = QStringLiteral("the search could not be called");
            return false;
        }
        QApplication::processEvents();
        if (table->rowCount() != floorListed.size()) {
            *failure = QStringLiteral("the table shows %1 rows").arg(table->rowCount());
            return false;
        }
        return true;
    };
    onScreen.floor = functions.floor;
    // Here the reads outweigh the grid, so the screen is held to the ratio too.
    onScreen.targetRatio = kDefaultersTargetRatio;
    onScreen.note = QStringLiteral("filled, laid out and painted; the floor is the SQL alone");
    ok = Bench::compare(context, onScreen) && ok;
    screen.reset();

    // The screen as the main window's first request opens it: built (which
    // lists the defaulters of all classes), its class filter filled, shown.
    std::unique_ptr<feedefaulters> opened;
    Bench::Comparison opening;
    opening.label = QStringLiteral("fee defaulters opened (screen: built, all classes listed, shown)");
    opening.prepare = [&] {
        opened.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    opening.program = [&](QString *failure) {
        opened = std::make_unique<feedefaulters>(nullptr);
        opened->loadClassFilter();
        opened->show();
        QApplication::processEvents();
        const int shown = opened->findChild<QTableWidget *>(QStringLiteral("tableDefaulters"))->rowCount();
        if (shown != floorListed.size()) {
            *failure = QStringLiteral("the table shows %1 rows").arg(shown);
            return false;
        }
        return true;
    };
    opening.floor = [&](QString *failure) {
        Statement classes(context.floorDb, "SELECT DISTINCT class_name FROM classes ORDER BY id ASC");
        while (sqlite3_step(classes.handle) == SQLITE_ROW)
            sqlite3_column_text(classes.handle, 0);
        QStringList rows;
        return floorDefaulters(context.floorDb, context.today, QString(), &rows, failure);
    };
    opening.targetRatio = kDefaultersTargetRatio;
    opening.note = QStringLiteral("built, filled, laid out and painted; the floor is the SQL alone");
    ok = Bench::compare(context, opening) && ok;
    opened.reset();
    return ok;
}

const Bench::CaseRegistrar dailyReportRegistrar(210, "fees: daily fee report", dailyReportCase);
const Bench::CaseRegistrar defaultersRegistrar(211, "fees: defaulters", defaultersCase);
const Bench::CaseRegistrar dailyReportSearchRegistrar(212, "fees: daily fee report search", dailyReportSearchCase);

} // namespace
