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
#include "fees/feedues.h"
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
#include <memory>

namespace {

constexpr double kTargetRatio = 1.5;
constexpr double kScreenTargetMs = 16.0;

// ---- The floor: the program's statements through the C API ---------------------------

using BareSql::Kept;
using BareSql::Statement;

bool fail(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// The session of a student by the dues rule: recorded (with the class), and
// the latest receipt's id. False when the read failed.
bool floorBasis(BareSql::StatementCache &cache, const QString &admissionNo, const QString &session,
                FeeDues::Basis *basis)
{
    const Kept read(cache, FeeDues::basisStatement());
    read.text(":adm", admissionNo);
    read.text(":sess", session);
    if (!read.step())
        return false;
    basis->recorded = sqlite3_column_int(read.handle, 0) != 0;
    basis->recordedClass = read.textAt(1);
    basis->latestReceiptId = sqlite3_column_int64(read.handle, 2);
    basis->recordedSection = read.textAt(3);
    return true;
}

// The structure lines that enter the cart of a class (the global default's
// when the class has none). False when the read failed.
bool floorCart(BareSql::StatementCache &cache, const QString &className, const QString &session,
               QList<FeeLedger::CartLine> *lines)
{
    const Kept read(cache, FeeDues::structureLinesStatement(true));
    read.text(":cls", className);
    read.text(":sess", session);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(read.handle)) == SQLITE_ROW)
        *lines << FeeLedger::CartLine{read.textAt(0), toPaise(sqlite3_column_double(read.handle, 1))};
    return step == SQLITE_DONE;
}

// The fees the session's receipts charged by hand, by the rule's statement,
// as carried lines. False when the read failed.
bool floorCharges(BareSql::StatementCache &cache, const QString &admissionNo, const QString &session,
                  const QString &className, QList<FeeLedger::CartLine> *charges)
{
    const Kept read(cache, FeeDues::chargedLinesStatement());
    read.text(":adm", admissionNo);
    read.text(":sess", session);
    read.text(":cls", className);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(read.handle)) == SQLITE_ROW) {
        const FeeLedger::CartLine line{read.textAt(0), sqlite3_column_int64(read.handle, 1),
                                       FeeLedger::LineKind::Carried};
        for (sqlite3_int64 n = sqlite3_column_int64(read.handle, 2); n > 0; --n)
            *charges << line;
    }
    return step == SQLITE_DONE;
}

// A stored receipt's lines as a cart (the structure's as such, the others
// carried). False when the read failed.
bool floorReceiptCart(BareSql::StatementCache &cache, sqlite3_int64 receiptId, QList<FeeLedger::CartLine> *lines)
{
    const Kept read(cache, "SELECT fee_name, amount, line_kind FROM fee_receipt_items WHERE receipt_id = :id ORDER BY id");
    sqlite3_bind_int64(read.handle, 1, receiptId);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(read.handle)) == SQLITE_ROW) {
        const bool structure = sqlite3_column_type(read.handle, 2) == SQLITE_TEXT
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(read.handle, 2)), "structure") == 0;
        *lines << FeeLedger::CartLine{read.textAt(0), toPaise(sqlite3_column_double(read.handle, 1)),
                                      structure ? FeeLedger::LineKind::Structure : FeeLedger::LineKind::Carried};
    }
    return step == SQLITE_DONE;
}

// What the student's receipts of the session settled. False when the read failed.
bool floorSettled(BareSql::StatementCache &cache, const QString &admissionNo, const QString &session, qint64 *settled)
{
    const Kept paid(cache, "SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM fee_receipts "
                           "WHERE UPPER(TRIM(admission_no)) = UPPER(TRIM(:admNo)) AND academic_session = :sess");
    paid.text(1, admissionNo);
    paid.text(2, session);
    if (!paid.step())
        return false;
    *settled = toPaise(sqlite3_column_double(paid.handle, 0));
    return true;
}

// The student's class and session stored, read as the program reads them:
// the schema's version (by which it knows the student table's columns),
// then the number, name, class, section and session. False when there is
// no such student.
bool floorStudent(BareSql::StatementCache &cache, const QString &admissionNo, QString *className, QString *session,
                  QString *section = nullptr)
{
    {
        const Kept version(cache, "SELECT schema_version FROM pragma_schema_version");
        if (!version.step())
            return false;
    }
    const Kept student(cache, "SELECT admission_no, student_name, class, section, session FROM student_admissions "
                              "WHERE UPPER(TRIM(admission_no)) = UPPER(TRIM(:admNo)) ORDER BY id");
    student.text(1, admissionNo);
    if (!student.step())
        return false;
    *className = student.textAt(2);
    *session = student.textAt(4);
    if (section)
        *section = student.textAt(3);
    return true;
}

// The lines a session owes by the rule, read as the counter and the save
// read them: the latest receipt's for an unrecorded session with receipts,
// else the cart of the class held (or stored) with the fees charged by hand.
bool floorOwed(BareSql::StatementCache &cache, const QString &admissionNo, const QString &session,
               const QString &storedClass, QList<FeeLedger::CartLine> *lines)
{
    FeeDues::Basis basis;
    if (!floorBasis(cache, admissionNo, session, &basis))
        return false;
    if (basis.fromLatestReceipt())
        return floorReceiptCart(cache, basis.latestReceiptId, lines);
    const QString className = basis.recorded ? basis.recordedClass : storedClass;
    return floorCart(cache, className, session, lines)
        && floorCharges(cache, admissionNo, session, className, lines);
}

bool floorSaveReceipt(BareSql::StatementCache &cache, const FeeReceipts::Receipt &receipt, QString *error)
{
    sqlite3 *db = cache.db();
    const auto failed = [&](const QString &why) {
        *error = why.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : why;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    {
        // The transaction number's look-up under the write lock (free here).
        const Kept look(cache, "SELECT 1 FROM fee_receipts WHERE ref_no = ? AND ref_no GLOB 'TXN-*' LIMIT 1");
        look.text(1, receipt.refNo);
        const int rc = sqlite3_step(look.handle);
        if (rc != SQLITE_DONE)
            return failed(rc == SQLITE_ROW ? QStringLiteral("the bench receipt's number is taken") : QString());
    }
    // The student, read again under the lock.
    QString storedClass, storedSession, storedSection;
    if (!floorStudent(cache, receipt.admissionNo, &storedClass, &storedSession, &storedSection))
        return failed(QStringLiteral("the bench receipt's student is not on the register"));
    // What the session's receipts already settled, and the lines it owes,
    // read under the lock.
    qint64 previous = 0;
    QList<FeeLedger::CartLine> owed;
    FeeDues::Basis basis;
    if (!floorSettled(cache, receipt.admissionNo, receipt.session, &previous)
        || !floorBasis(cache, receipt.admissionNo, receipt.session, &basis))
        return failed(QString());
    if (basis.fromLatestReceipt()) {
        if (!floorReceiptCart(cache, basis.latestReceiptId, &owed))
            return failed(QString());
    } else {
        owed = FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Structure);
        if (!floorCharges(cache, receipt.admissionNo, receipt.session,
                          basis.recorded ? basis.recordedClass : storedClass, &owed))
            return failed(QString());
    }
    const QList<FeeLedger::CartLine> stored = owed + FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Charged);
    const qint64 grandTotal = FeeLedger::cartTotal(stored);
    const qint64 balance = std::max<qint64>(0, grandTotal - previous) - receipt.discount - receipt.paid;
    if (balance < 0)
        return failed(QStringLiteral("the bench receipt pays more than is due"));
    {
        const Kept insert(cache, "INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                                 "payment_mode, ref_no, date, academic_session, receipt_class, receipt_section, "
                                 "ref_numbered) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        insert.text(1, receipt.admissionNo);
        sqlite3_bind_double(insert.handle, 2, fromPaise(grandTotal));
        sqlite3_bind_double(insert.handle, 3, fromPaise(receipt.discount));
        sqlite3_bind_double(insert.handle, 4, fromPaise(receipt.paid));
        sqlite3_bind_double(insert.handle, 5, fromPaise(balance));
        insert.text(6, receipt.paymentMode);
        insert.text(7, receipt.refNo);
        insert.text(8, toStoredDate(receipt.date));
        insert.text(9, receipt.session);
        // The class whose cart it is, where the session records none.
        if (!basis.recorded) {
            insert.text(10, storedClass);
            insert.text(11, storedSection);
        }
        if (sqlite3_step(insert.handle) != SQLITE_DONE)
            return failed(QString());
    }
    const sqlite3_int64 receiptId = sqlite3_last_insert_rowid(db);
    for (const FeeLedger::CartLine &line : stored) {
        const Kept item(cache, "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) "
                               "VALUES (?, ?, ?, ?)");
        sqlite3_bind_int64(item.handle, 1, receiptId);
        item.text(2, line.name);
        sqlite3_bind_double(item.handle, 3, fromPaise(line.paise));
        item.text(4, FeeLedger::storedLineKind(line.kind));
        if (sqlite3_step(item.handle) != SQLITE_DONE)
            return failed(QString());
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    return true;
}

// The counter's look-up: the student row (every column), the session's
// basis, its cart and the fees its receipts charged by hand (or its latest
// receipt's lines), and what those receipts already settled. Returns the
// cart total and the previously-paid figure in paise.
bool floorLookUp(BareSql::StatementCache &cache, const QString &admissionNo, const QString &chosenSession,
                 qint64 *cart, qint64 *previous, QString *error)
{
    QString className, session;
    if (!floorStudent(cache, admissionNo, &className, &session))
        return fail(cache.db(), error);
    if (session.isEmpty())
        session = chosenSession;
    QList<FeeLedger::CartLine> lines;
    if (!floorOwed(cache, admissionNo, session, className, &lines)
        || !floorSettled(cache, admissionNo, session, previous))
        return fail(cache.db(), error);
    *cart = FeeLedger::cartTotal(lines);
    return true;
}

// The student's sessions by the dues rule, as the counter reads them for its
// session box and the other sessions owing: whether the kept dues are live,
// then the student's rows. Gives the sessions owing other than
// `cartSession`. False when a read failed.
bool floorStudentSessions(BareSql::StatementCache &cache, const QString &admissionNo, const QString &cartSession,
                          int *owing)
{
    bool live = false;
    {
        const Kept test(cache, FeeDues::liveStatement());
        if (!test.step())
            return false;
        live = sqlite3_column_int(test.handle, 0) != 0;
    }
    const Kept read(cache, FeeDues::studentSessionsStatement(live));
    read.text(":adm", admissionNo);
    *owing = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(read.handle)) == SQLITE_ROW) {
        if (read.textAt(0) != cartSession && sqlite3_column_int64(read.handle, 1) > 0)
            ++*owing;
    }
    return step == SQLITE_DONE;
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

// A student who owes at least `paise` in the current session by the dues
// rule, as the kept dues hold it: the newest such student (the office's
// likeliest at the counter).
QString studentOwing(const Bench::Context &context, qint64 paise)
{
    Statement find(context.floorDb, "SELECT s.admission_no FROM fee_student_dues d JOIN student_admissions s "
                                    "ON UPPER(TRIM(s.admission_no)) = d.admission_key WHERE d.academic_session = ? "
                                    "AND d.recorded AND d.due_paise >= ? ORDER BY s.id DESC LIMIT 1");
    find.text(1, AcademicSession::current(context.today));
    sqlite3_bind_int64(find.handle, 2, paise);
    return sqlite3_step(find.handle) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(find.handle, 0)))
        : QString();
}

// The student with the most receipts: ten years of them, over ten sessions.
QString tenYearStudent(const Bench::Context &context, int *receipts)
{
    Statement find(context.floorDb, "SELECT s.admission_no, (SELECT COUNT(*) FROM fee_receipts r "
                                    "WHERE UPPER(TRIM(r.admission_no)) = d.admission_key) AS n "
                                    "FROM (SELECT admission_key FROM fee_student_dues GROUP BY admission_key "
                                    "ORDER BY COUNT(*) DESC, admission_key LIMIT 1) d "
                                    "JOIN student_admissions s ON UPPER(TRIM(s.admission_no)) = d.admission_key");
    if (sqlite3_step(find.handle) != SQLITE_ROW)
        return QString();
    *receipts = sqlite3_column_int(find.handle, 1);
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(find.handle, 0)));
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
    // A rupee a save, both ways, each run: the student owes more than that.
    const QString admissionNo = studentOwing(context, 100 * 2 * (context.runs + 1));
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, admissionNo);
    if (!student) {
        Bench::printLine(QStringLiteral("fee receipt save: FAILED: no student to pay for"));
        BareSql::close(floorDb);
        return false;
    }

    // The student's cart of the session, as the counter passes it.
    FeeReceipts::Receipt receipt;
    receipt.admissionNo = student->admissionNo;
    receipt.session = AcademicSession::current(context.today);
    const FeeLedger::Charge charge = FeeLedger::chargeFor(db, *student, receipt.session);
    receipt.lines = FeeLedger::linesOfKind(charge.lines, FeeLedger::LineKind::Structure)
        + FeeLedger::linesOfKind(charge.lines, FeeLedger::LineKind::Carried);
    receipt.paid = 100;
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
    const qsizetype linesPerReceipt = charge.lines.size();

    const qint64 receiptsBefore = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipts"));
    const qint64 highestIdBefore = BareSql::scalar(context.floorDb, QStringLiteral("SELECT MAX(id) FROM fee_receipts"));
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("fee receipt of %1 lines saved (one transaction)").arg(linesPerReceipt);
    comparison.program = [&](QString *failure) {
        const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(db, nextReceipt());
        if (!saved.ok)
            *failure = saved.error;
        return saved.ok;
    };
    // The floor keeps its statements prepared, as the program does.
    auto floorCache = std::make_unique<BareSql::StatementCache>(floorDb);
    comparison.floor = [&](QString *failure) { return floorSaveReceipt(*floorCache, nextReceipt(), failure); };
    comparison.targetRatio = kTargetRatio;
    comparison.note = QStringLiteral("%1 pays 1.00 of %2 due in %3")
                          .arg(student->admissionNo, formatMoney(fromPaise(charge.netPayable)), receipt.session);
    const bool ok = Bench::compare(context, comparison);

    // Both ways wrote whole receipts: one receipt row and its lines each run.
    const qint64 written = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")) - receiptsBefore;
    const qint64 lines = BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM fee_receipt_items WHERE "
                                                                         "receipt_id > %1").arg(highestIdBefore));
    floorCache.reset();
    BareSql::close(floorDb);
    if (ok && (written != 2 * (context.runs + 1) || lines != linesPerReceipt * written)) {
        Bench::printLine(QStringLiteral("fee receipt save: the two ways wrote %1 receipts with %2 lines").arg(written).arg(lines));
        return false;
    }
    return ok;
}

bool lookUpCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    int receipts = 0;
    const QString admissionNo = tenYearStudent(context, &receipts);
    const QString chosenSession = AcademicSession::current(context.today);
    QString error;

    // The agreement check first: the floor must compute what the counter shows.
    qint64 floorCart = 0, floorPrevious = 0;
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, admissionNo);
    BareSql::StatementCache floorCache(context.floorDb);
    if (!student || !floorLookUp(floorCache, admissionNo, chosenSession, &floorCart, &floorPrevious, &error)) {
        Bench::printLine(QStringLiteral("fee counter look-up: FAILED for %1: %2").arg(admissionNo, error));
        return false;
    }
    const FeeLedger::Charge charge = FeeLedger::chargeFor(db, *student, FeeLedger::sessionForStudent(*student, chosenSession));
    if (charge.grandTotal != floorCart || charge.previouslyPaid != floorPrevious) {
        Bench::printLine(QStringLiteral("fee counter look-up: the program's figures differ from the bare statements'"));
        return false;
    }
    const QString figures = QStringLiteral("%1, %5 receipts in ten years; session %2: cart %3, previously paid %4")
                                .arg(student->admissionNo, charge.session, formatMoney(fromPaise(charge.grandTotal)),
                                     formatMoney(fromPaise(charge.previouslyPaid)))
                                .arg(receipts);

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
        return floorLookUp(floorCache, admissionNo, chosenSession, &cart, &previous, failure);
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

// A student of the current session who still owes in earlier sessions too,
// by the kept dues: of those, the one owing in the most sessions (the
// newest of them). Gives the count of earlier sessions owing.
QString studentWithArrears(const Bench::Context &context, int *earlierOwing)
{
    Statement find(context.floorDb,
                   "SELECT s.admission_no, (SELECT COUNT(*) FROM fee_student_dues e WHERE e.admission_key = "
                   "d.admission_key AND e.academic_session < d.academic_session AND IFNULL(e.due_paise, 1) > 0) AS n "
                   "FROM fee_student_dues d JOIN student_admissions s ON UPPER(TRIM(s.admission_no)) = d.admission_key "
                   "WHERE d.academic_session = ? AND s.session = d.academic_session AND d.recorded "
                   "ORDER BY n DESC, s.id DESC LIMIT 1");
    find.text(1, AcademicSession::current(context.today));
    if (sqlite3_step(find.handle) != SQLITE_ROW || sqlite3_column_int(find.handle, 1) == 0)
        return QString();
    *earlierOwing = sqlite3_column_int(find.handle, 1);
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(find.handle, 0)));
}

// The counter picking a student with arrears of earlier sessions: the
// student, every session of the student with what it owes (the session box
// and the sessions owing shown beside the student), the cart and figures of
// the student's session.
bool arrearsLookUpCase(Bench::Context &context)
{
    const QSqlDatabase db = takeConnection();
    int earlier = 0;
    const QString admissionNo = studentWithArrears(context, &earlier);
    if (admissionNo.isEmpty()) {
        Bench::printLine(QStringLiteral("fee counter arrears look-up: FAILED: no student owes an earlier session"));
        return false;
    }
    const QString chosenSession = AcademicSession::current(context.today);
    BareSql::StatementCache floorCache(context.floorDb);

    // The agreement check first: the floor must compute what the counter shows.
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, admissionNo);
    const std::optional<QList<FeeDues::StudentSession>> held =
        student ? FeeDues::readStudentSessions(db, student->admissionNo) : std::nullopt;
    QString error;
    qint64 floorCart = 0, floorPrevious = 0;
    int floorOwing = 0;
    if (!student || !held || !floorLookUp(floorCache, admissionNo, chosenSession, &floorCart, &floorPrevious, &error)
        || !floorStudentSessions(floorCache, admissionNo, chosenSession, &floorOwing)) {
        Bench::printLine(QStringLiteral("fee counter arrears look-up: FAILED for %1: %2").arg(admissionNo, error));
        return false;
    }
    const QString session = FeeLedger::sessionForStudent(*student, chosenSession);
    const FeeLedger::Charge charge = FeeLedger::chargeFor(db, *student, session);
    const QList<FeeDues::StudentSession> owing = FeeLedger::otherSessionsOwing(*held, session, context.today);
    if (charge.grandTotal != floorCart || charge.previouslyPaid != floorPrevious || owing.size() != floorOwing) {
        Bench::printLine(QStringLiteral("fee counter arrears look-up: the program's figures differ from the bare "
                                        "statements'"));
        return false;
    }
    qint64 arrears = 0;
    for (const FeeDues::StudentSession &other : owing)
        arrears += other.duePaise;
    const QString figures = QStringLiteral("%1 in %2: %3 sessions, %4 earlier owing %5; cart %6, previously paid %7")
                                .arg(student->admissionNo, session)
                                .arg(held->size())
                                .arg(owing.size())
                                .arg(formatMoney(fromPaise(arrears)), formatMoney(fromPaise(charge.grandTotal)),
                                     formatMoney(fromPaise(charge.previouslyPaid)));

    Bench::Comparison functions;
    functions.label = QStringLiteral("student with arrears of earlier sessions picked at the fee counter (data "
                                     "functions: student, sessions owing, cart, figures)");
    functions.program = [&](QString *failure) {
        const std::optional<FeeLedger::Student> found = FeeLedger::findStudent(db, admissionNo);
        if (!found) {
            *failure = QStringLiteral("student not found");
            return false;
        }
        const std::optional<QList<FeeDues::StudentSession>> sessions =
            FeeDues::readStudentSessions(db, found->admissionNo, failure);
        if (!sessions)
            return false;
        const QString cartSession = FeeLedger::sessionForStudent(*found, chosenSession);
        const FeeLedger::Charge result = FeeLedger::chargeFor(db, *found, cartSession);
        return result.grandTotal == floorCart
            && FeeLedger::otherSessionsOwing(*sessions, cartSession, context.today).size() == floorOwing;
    };
    functions.floor = [&](QString *failure) {
        qint64 cart = 0, previous = 0;
        int owed = 0;
        return floorLookUp(floorCache, admissionNo, chosenSession, &cart, &previous, failure)
            && floorStudentSessions(floorCache, admissionNo, chosenSession, &owed);
    };
    functions.targetRatio = kTargetRatio;
    functions.note = figures;
    bool ok = Bench::compare(context, functions);

    feecollection *screen = context.mainWindow->feeCollectionScreen();
    Bench::Comparison onScreen;
    onScreen.label = QStringLiteral("student with arrears of earlier sessions picked at the fee counter (screen: "
                                    "student, session box, sessions owing, cart, figures)");
    onScreen.program = [&](QString *failure) {
        if (!QMetaObject::invokeMethod(screen, "fetchStudentDetails", Q_ARG(QString, admissionNo))) {
            *failure = QStringLiteral("fetchStudentDetails could not be called");
            return false;
        }
        return true;
    };
    onScreen.prepare = [&] {
        // Each run picks the student anew, as from another student.
        QMetaObject::invokeMethod(screen, "fetchStudentDetails", Q_ARG(QString, QString()));
    };
    onScreen.floor = functions.floor;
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
int floorOpen(BareSql::StatementCache &cache, bool readStudents, const QString &admissionNo,
              const QString &chosenSession, QString *error)
{
    sqlite3 *db = cache.db();
    const int students = readStudents
        ? readRows(db, "SELECT admission_no, student_name, class, section FROM student_admissions", error)
        : 0;
    if (students < 0 || readRows(db, "SELECT fee_name, amount FROM fee_master ORDER BY fee_name ASC", error) < 0)
        return -1;
    qint64 cart = 0, previous = 0;
    if (!floorLookUp(cache, admissionNo, chosenSession, &cart, &previous, error))
        return -1;
    return students;
}

bool counterOpenCase(Bench::Context &context)
{
    int receipts = 0;
    const QString admissionNo = tenYearStudent(context, &receipts);
    const QString chosenSession = AcademicSession::current(context.today);
    QString error;
    BareSql::StatementCache floorCache(context.floorDb);
    const int students = floorOpen(floorCache, true, admissionNo, chosenSession, &error);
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
        return floorOpen(floorCache, true, admissionNo, chosenSession, failure) >= 0;
    };
    comparison.targetRatio = 3.0;
    comparison.note = QStringLiteral("%1 students; %2, %3 receipts in ten years; shown, laid out and painted; the floor "
                                     "is the SQL alone").arg(students).arg(admissionNo).arg(receipts);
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
        return floorOpen(floorCache, false, admissionNo, chosenSession, failure) >= 0;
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
const Bench::CaseRegistrar arrearsRegistrar(203, "fees: arrears look-up", arrearsLookUpCase);

} // namespace
