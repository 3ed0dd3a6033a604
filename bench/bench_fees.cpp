// Benchmark cases of the fee counter: saving a receipt, opening the counter and looking a student up, beside the bare-SQL floor.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/academicsession.h"
#include "core/database.h"
#include "app/mainwindow.h"
#include "core/documentnumber.h"
#include "core/schema.h"
#include "core/textformat.h"
#include "fees/feecollection.h"
#include "fees/feeledger.h"
#include "fees/feereceipts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QTableWidget>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr double kTargetRatio = 1.5;
constexpr double kScreenTargetMs = 16.0;

// ---- The floor: the program's statements through the C API ---------------------------

using BareSql::Statement;

bool fail(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// The fees a student's receipts of a session charged by hand, by the
// counter's own rule on the lines read here: each line stored as charged,
// and the lines of an earlier version's receipts (no kind stored) by the
// structure's names. False when the read failed.
bool floorCharges(sqlite3 *db, const QString &admissionNo, const QString &session, const QStringList &structureNames,
                  QList<FeeLedger::CartLine> *charges)
{
    Statement lines(db, "SELECT i.receipt_id, i.fee_name, i.amount, i.line_kind FROM fee_receipts r "
                        "JOIN fee_receipt_items i ON i.receipt_id = r.id WHERE UPPER(r.admission_no) = UPPER(?) "
                        "AND r.academic_session = ? ORDER BY r.id, i.id");
    lines.text(1, admissionNo);
    lines.text(2, session);
    QList<QList<FeeLedger::CartLine>> earlierVersions;
    QList<FeeLedger::CartLine> charged;
    sqlite3_int64 receiptId = -1;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(lines.handle)) == SQLITE_ROW) {
        const FeeLedger::CartLine line{
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lines.handle, 1))),
            toPaise(sqlite3_column_double(lines.handle, 2))};
        if (sqlite3_column_type(lines.handle, 3) == SQLITE_NULL) {
            if (earlierVersions.isEmpty() || sqlite3_column_int64(lines.handle, 0) != receiptId) {
                receiptId = sqlite3_column_int64(lines.handle, 0);
                earlierVersions.append(QList<FeeLedger::CartLine>());
            }
            earlierVersions.last() << line;
        } else if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(lines.handle, 3)), "charged") == 0) {
            charged << line;
        }
    }
    *charges = FeeLedger::chargesBeyondStructure(earlierVersions, structureNames) + charged;
    return step == SQLITE_DONE;
}

bool floorSaveReceipt(sqlite3 *db, const FeeReceipts::Receipt &receipt, QString *error)
{
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    {
        // The transaction number's look-up under the write lock (free here).
        Statement look(db, "SELECT 1 FROM fee_receipts WHERE ref_no = ? AND ref_no GLOB 'TXN-*' LIMIT 1");
        look.text(1, receipt.refNo);
        const int rc = sqlite3_step(look.handle);
        if (rc != SQLITE_DONE) {
            if (rc == SQLITE_ROW)
                *error = QStringLiteral("the bench receipt's number is taken");
            else
                fail(db, error);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    {
        // The student, read again under the lock.
        Statement student(db, "SELECT * FROM student_admissions WHERE UPPER(admission_no) = UPPER(?)");
        student.text(1, receipt.admissionNo);
        if (sqlite3_step(student.handle) != SQLITE_ROW) {
            *error = QStringLiteral("the bench receipt's student is not on the register");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    // The lines stored: the structure's and those charged by hand as given,
    // the session's charges read under the lock as carried.
    QList<FeeLedger::CartLine> charges;
    if (!floorCharges(db, receipt.admissionNo, receipt.session, receipt.structureNames, &charges)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(db, error);
    }
    for (FeeLedger::CartLine &charge : charges)
        charge.kind = FeeLedger::LineKind::Carried;
    const QList<FeeLedger::CartLine> stored =
        FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Structure) + charges
        + FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Charged);
    const qint64 grandTotal = FeeLedger::cartTotal(stored);
    qint64 balance = 0;
    {
        // What the session's receipts already settled, read under the lock.
        Statement paid(db, "SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM fee_receipts "
                           "WHERE UPPER(admission_no) = UPPER(?) AND academic_session = ?");
        paid.text(1, receipt.admissionNo);
        paid.text(2, receipt.session);
        if (sqlite3_step(paid.handle) != SQLITE_ROW) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(db, error);
        }
        const qint64 previous = toPaise(sqlite3_column_double(paid.handle, 0));
        balance = std::max<qint64>(0, grandTotal - previous) - receipt.discount - receipt.paid;
        if (balance < 0) {
            *error = QStringLiteral("the bench receipt pays more than is due");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    {
        Statement insert(db, "INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                             "payment_mode, ref_no, date, academic_session, ref_numbered) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        insert.text(1, receipt.admissionNo);
        sqlite3_bind_double(insert.handle, 2, fromPaise(grandTotal));
        sqlite3_bind_double(insert.handle, 3, fromPaise(receipt.discount));
        sqlite3_bind_double(insert.handle, 4, fromPaise(receipt.paid));
        sqlite3_bind_double(insert.handle, 5, fromPaise(balance));
        insert.text(6, receipt.paymentMode);
        insert.text(7, receipt.refNo);
        insert.text(8, toStoredDate(receipt.date));
        insert.text(9, receipt.session);
        if (sqlite3_step(insert.handle) != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(db, error);
        }
        const sqlite3_int64 receiptId = sqlite3_last_insert_rowid(db);
        Statement item(db, "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) "
                           "VALUES (?, ?, ?, ?)");
        for (const FeeLedger::CartLine &line : stored) {
            sqlite3_reset(item.handle);
            sqlite3_bind_int64(item.handle, 1, receiptId);
            item.text(2, line.name);
            sqlite3_bind_double(item.handle, 3, fromPaise(line.paise));
            item.text(4, FeeLedger::storedLineKind(line.kind));
            if (sqlite3_step(item.handle) != SQLITE_DONE) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(db, error);
            }
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    return true;
}

// The counter's look-up: the student row (every column), the class's cart
// lines (and the global default's when the class has none), the fees the
// session's receipts charged by hand, and what those receipts already
// settled. Returns the cart total and the previously-paid figure in paise.
bool floorLookUp(sqlite3 *db, const QString &admissionNo, const QString &chosenSession, qint64 *cart,
                 qint64 *previous, QString *error)
{
    QString className, session;
    {
        Statement student(db, "SELECT * FROM student_admissions WHERE UPPER(admission_no) = UPPER(?)");
        student.text(1, admissionNo);
        if (sqlite3_step(student.handle) != SQLITE_ROW)
            return fail(db, error);
        for (int column = 0; column < sqlite3_column_count(student.handle); ++column) {
            const QByteArray name = sqlite3_column_name(student.handle, column);
            const QString value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(student.handle, column)));
            if (name == "class")
                className = value;
            else if (name == "session")
                session = value;
        }
    }
    if (session.isEmpty())
        session = chosenSession;

    *cart = 0;
    QStringList structureNames;
    for (const QString &target : {className.trimmed(), QString::fromLatin1(FeeLedger::kGlobalClass)}) {
        Statement lines(db, "SELECT particular_name, amount FROM fee_structure_master WHERE class_name = ? AND "
                            "academic_session = ? AND amount > 0");
        lines.text(1, target);
        lines.text(2, session);
        bool added = false;
        while (sqlite3_step(lines.handle) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lines.handle, 0)));
            if (name.contains(QLatin1String("Admission"), Qt::CaseInsensitive))
                continue;
            *cart += toPaise(sqlite3_column_double(lines.handle, 1));
            structureNames << name;
            added = true;
        }
        if (added)
            break;
    }

    // The fees the session's receipts charged by hand, by the counter's own
    // rule on the lines read here.
    QList<FeeLedger::CartLine> charges;
    if (!floorCharges(db, admissionNo, session, structureNames, &charges))
        return fail(db, error);
    *cart += FeeLedger::cartTotal(charges);

    Statement paid(db, "SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM fee_receipts WHERE "
                       "UPPER(admission_no) = UPPER(?) AND academic_session = ?");
    paid.text(1, admissionNo);
    paid.text(2, session);
    if (sqlite3_step(paid.handle) != SQLITE_ROW)
        return fail(db, error);
    *previous = toPaise(sqlite3_column_double(paid.handle, 0));
    return true;
}

// A handle for the floor's writes with the connection settings the program's
// start-up makes (synchronous NORMAL above all: a commit costs the same).
sqlite3 *floorWriter(const Bench::Context &context, QString *error)
{
    sqlite3 *db = BareSql::open(context.databaseFile, error);
    if (!db)
        return nullptr;
    for (const QString &pragma : Schema::startupPragmas())
        BareSql::exec(db, pragma);
    return db;
}

QString text(sqlite3 *db, const char *sql, const QString &value = QString())
{
    Statement statement(db, sql);
    if (!value.isNull())
        statement.text(1, value);
    if (sqlite3_step(statement.handle) != SQLITE_ROW)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, 0)));
}

// The student the office would most likely have at the counter: the newest
// one whose stored session is the current one, else the last one who paid.
QString busyStudent(const Bench::Context &context)
{
    const QString current = AcademicSession::current(context.today);
    QString admissionNo = text(context.floorDb, "SELECT admission_no FROM student_admissions WHERE session = ? "
                                                "ORDER BY id DESC LIMIT 1", current);
    if (admissionNo.isEmpty())
        admissionNo = text(context.floorDb, "SELECT admission_no FROM fee_receipts ORDER BY id DESC LIMIT 1");
    return admissionNo;
}


// ---- The cases ------------------------------------------------------------------------

bool saveReceiptCase(Bench::Context &context)
{
    QString error;
    sqlite3 *floorDb = floorWriter(context, &error);
    if (!floorDb) {
        Bench::printLine(QStringLiteral("fee receipt save: FAILED: %1").arg(error));
        return false;
    }
    const QSqlDatabase db = takeConnection();
    const QString admissionNo = busyStudent(context);
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, admissionNo);
    if (!student) {
        Bench::printLine(QStringLiteral("fee receipt save: FAILED: no student to pay for"));
        BareSql::close(floorDb);
        return false;
    }

    // Five lines, as the school's monthly receipts carry.
    FeeReceipts::Receipt receipt;
    receipt.admissionNo = student->admissionNo;
    receipt.session = AcademicSession::current(context.today);
    // As the counter passes it: the structure's lines on the earlier receipts
    // are no fees of their own.
    receipt.structureNames = FeeLedger::lineNames(FeeLedger::cartLines(db, student->className, receipt.session));
    const QStringList names{QStringLiteral("Tuition Fee"), QStringLiteral("Development Fee"),
                            QStringLiteral("Computer Fee"), QStringLiteral("Library Fee"), QStringLiteral("Activity Fee")};
    for (int i = 0; i < names.size(); ++i)
        receipt.lines << FeeLedger::CartLine{names.at(i), qint64(150000 + 2500 * i)};
    // It records the cart and takes nothing: the busy student's session may
    // be settled already, and a payment above the due is refused.
    const FeeLedger::Totals totals = FeeLedger::computeTotals(FeeLedger::cartTotal(receipt.lines), 0, 0, 0);
    receipt.discount = totals.discount;
    receipt.paid = totals.paid;
    receipt.paymentMode = QStringLiteral("Cash");
    receipt.date = context.today;
    // Each save, the program's or the floor's, carries a number of its own,
    // as the counter offers one per receipt: the look-up finds it free.
    const FeeReceipts::Receipt offered = receipt;
    const DocumentNumber::Parts firstNumber =
        DocumentNumber::split(FeeReceipts::transactionNumber(db, context.today));
    qint64 counter = firstNumber.counter + 100000;
    const auto nextReceipt = [&] {
        FeeReceipts::Receipt next = offered;
        next.refNo = DocumentNumber::withCounter(firstNumber, counter++);
        next.offeredRefNo = next.refNo;
        return next;
    };

    const qint64 receiptsBefore = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipts"));
    const qint64 highestIdBefore = BareSql::scalar(context.floorDb, QStringLiteral("SELECT MAX(id) FROM fee_receipts"));
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("fee receipt of five lines saved (one transaction)");
    comparison.program = [&](QString *failure) {
        const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(db, nextReceipt());
        if (!saved.ok)
            *failure = saved.error;
        return saved.ok;
    };
    comparison.floor = [&](QString *failure) { return floorSaveReceipt(floorDb, nextReceipt(), failure); };
    comparison.targetRatio = kTargetRatio;
    const bool ok = Bench::compare(context, comparison);

    // Both ways wrote whole receipts: one receipt row and five lines each run.
    const qint64 written = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")) - receiptsBefore;
    const qint64 lines = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipt_items WHERE "
                                                                         "receipt_id > %1").arg(highestIdBefore));
    BareSql::close(floorDb);
    if (ok && (written != 2 * (context.runs + 1) || lines != 5 * written)) {
        Bench::printLine(QStringLiteral("fee receipt save: the two ways wrote %1 receipts with %2 lines").arg(written).arg(lines));
        return false;
    }
    return ok;
}

bool lookUpCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    const QString admissionNo = busyStudent(context);
    const QString chosenSession = AcademicSession::current(context.today);
    QString error;

    // The agreement check first: the floor must compute what the counter shows.
    qint64 floorCart = 0, floorPrevious = 0;
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, admissionNo);
    if (!student || !floorLookUp(context.floorDb, admissionNo, chosenSession, &floorCart, &floorPrevious, &error)) {
        Bench::printLine(QStringLiteral("fee counter look-up: FAILED for %1: %2").arg(admissionNo, error));
        return false;
    }
    const FeeLedger::Charge charge = FeeLedger::chargeFor(db, *student, FeeLedger::sessionForStudent(*student, chosenSession));
    if (charge.grandTotal != floorCart || charge.previouslyPaid != floorPrevious) {
        Bench::printLine(QStringLiteral("fee counter look-up: the program's figures differ from the bare statements'"));
        return false;
    }
    const QString figures = QStringLiteral("%1, session %2: cart %3, previously paid %4")
                                .arg(student->admissionNo, charge.session, formatMoney(fromPaise(charge.grandTotal)),
                                     formatMoney(fromPaise(charge.previouslyPaid)));

    Bench::Comparison functions;
    functions.label = QStringLiteral("student look-up at the fee counter (data functions)");
    functions.program = [&](QString *failure) {
        const std::optional<FeeLedger::Student> found = FeeLedger::findStudent(db, admissionNo);
        if (!found) {
            *failure = QStringLiteral("student not found");
            return false;
        }
        const FeeLedger::Charge result = FeeLedger::chargeFor(db, *found, FeeLedger::sessionForStudent(*found, chosenSession));
        return result.grandTotal == floorCart;
    };
    functions.floor = [&](QString *failure) {
        qint64 cart = 0, previous = 0;
        return floorLookUp(context.floorDb, admissionNo, chosenSession, &cart, &previous, failure);
    };
    functions.targetRatio = kTargetRatio;
    functions.note = figures;
    bool ok = Bench::compare(context, functions);

    // The counter as the main window builds it on its first request.
    feecollection *screen = context.mainWindow->feeCollectionScreen();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("student look-up at the fee counter (screen: student, cart, figures)");
    onScreen.program = [&](QString *failure) {
        if (!QMetaObject::invokeMethod(screen, "fetchStudentDetails", Q_ARG(QString, admissionNo))) {
            *failure = QStringLiteral("fetchStudentDetails could not be called");
            return false;
        }
        return true;
    };
    onScreen.floor = functions.floor;
    // The screen also rebuilds the cart's rows with their delete buttons and
    // fills its fields, work the floor has no counterpart for; what counts
    // there is that typing a number stays smooth: well within one frame.
    onScreen.targetMs = kScreenTargetMs;
    onScreen.note = QStringLiteral("the floor is the SQL alone");
    ok = Bench::compare(context, onScreen) && ok;
    return ok;
}

// Runs one statement and reads every column of every row as text, as the
// program's query objects do. Returns the row count, or -1 with *error.
int readRows(sqlite3 *db, const char *sql, QString *error)
{
    Statement statement(db, sql);
    if (statement.prepared != SQLITE_OK)
        return fail(db, error), -1;
    const int columns = sqlite3_column_count(statement.handle);
    int rows = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column)
            sqlite3_column_text(statement.handle, column);
        ++rows;
    }
    if (step != SQLITE_DONE)
        return fail(db, error), -1;
    return rows;
}

// What opening the counter must ask of the database: every student once
// (number, name, class, section; left out when nothing was written since the
// counter last read them), the fee heads, then one student looked up.
// Returns the number of students read, or -1.
int floorOpen(sqlite3 *db, bool readStudents, const QString &admissionNo, const QString &chosenSession,
              QString *error)
{
    const int students = readStudents
        ? readRows(db, "SELECT admission_no, student_name, class, section FROM student_admissions", error)
        : 0;
    if (students < 0 || readRows(db, "SELECT fee_name, amount FROM fee_master ORDER BY fee_name ASC", error) < 0)
        return -1;
    qint64 cart = 0, previous = 0;
    if (!floorLookUp(db, admissionNo, chosenSession, &cart, &previous, error))
        return -1;
    return students;
}

bool counterOpenCase(Bench::Context &context)
{
    const QString admissionNo = busyStudent(context);
    const QString chosenSession = AcademicSession::current(context.today);
    QString error;
    const int students = floorOpen(context.floorDb, true, admissionNo, chosenSession, &error);
    if (students < 0) {
        Bench::printLine(QStringLiteral("fee counter open: FAILED: %1").arg(error));
        return false;
    }

    // The counter as the main window keeps it between requests, closed.
    feecollection *screen = context.mainWindow->feeCollectionScreen();
    auto *admission = screen->findChild<QLineEdit *>(QStringLiteral("txtAdmissionNo"));
    const auto *cart = screen->findChild<QTableWidget *>(QStringLiteral("tableFees"));
    const auto *box = screen->findChild<QComboBox *>(QStringLiteral("cmbStudentName"));
    int otherDeskWrites = 0;

    // Each run opens it as the main window's request does: shown (the show
    // event reloads the lists), activated (which refills the student box),
    // laid out and painted; then the operator types a student's number and
    // the cart and figures appear. Before each run another desk has written
    // to the file, so the counter has to read its students again.
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("fee counter opened after another desk's write, one student looked up (screen)");
    comparison.prepare = [&] {
        admission->clear();
        screen->close();
        QApplication::processEvents();
        // (A write must change a page: rewriting a row as it was is no write.)
        BareSql::exec(context.floorDb, QStringLiteral("INSERT OR REPLACE INTO app_settings (setting_key, "
                                                      "setting_value) VALUES ('bench_other_desk', '%1')")
                                           .arg(++otherDeskWrites));
    };
    comparison.program = [&](QString *failure) {
        context.mainWindow->triggerFeeCollection();
        QApplication::processEvents();
        admission->setText(admissionNo);
        QApplication::processEvents();
        if (cart->rowCount() == 0 || box->count() != students + 1) {
            *failure = QStringLiteral("%1 cart lines, %2 students in the box").arg(cart->rowCount()).arg(box->count() - 1);
            return false;
        }
        return true;
    };
    comparison.floor = [&](QString *failure) {
        return floorOpen(context.floorDb, true, admissionNo, chosenSession, failure) >= 0;
    };
    comparison.targetRatio = 3.0;
    comparison.note = QStringLiteral("%1 students; shown, laid out and painted; the floor is the SQL alone").arg(students);
    bool ok = Bench::compare(context, comparison);
    context.mainWindow->triggerFeeCollection();
    admission->setText(admissionNo);
    QApplication::processEvents();
    Bench::printPaintLine(screen, context, QStringLiteral("the counter with the student's cart"));

    Bench::Comparison unchanged = comparison;
    unchanged.label = QStringLiteral("fee counter opened, nothing written since, one student looked up (screen)");
    unchanged.prepare = [&] {
        admission->clear();
        screen->close();
        QApplication::processEvents();
    };
    unchanged.floor = [&](QString *failure) {
        return floorOpen(context.floorDb, false, admissionNo, chosenSession, failure) >= 0;
    };
    unchanged.note = QStringLiteral("%1 students, not read again; shown, laid out and painted; the floor is the SQL "
                                    "alone").arg(students);
    ok = Bench::compare(context, unchanged) && ok;
    admission->clear();
    screen->close();
    QApplication::processEvents();
    return ok;
}

const Bench::CaseRegistrar saveRegistrar(200, "fees: receipt save", saveReceiptCase);
const Bench::CaseRegistrar lookUpRegistrar(201, "fees: student look-up", lookUpCase);
const Bench::CaseRegistrar openRegistrar(202, "fees: counter open", counterOpenCase);

} // namespace
