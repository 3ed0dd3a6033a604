// Fee receipts: the counter's tables, the offered transaction number, and saving and reading one receipt.
#include "fees/feereceipts.h"

#include "core/database.h"
#include "core/documentnumber.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/schema.h"
#include "core/textformat.h"
#include "fees/feedues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace FeeReceipts {

QStringList schemaStatements()
{
    return {QString::fromLatin1(Schema::FeeReceipts), QString::fromLatin1(Schema::FeeReceiptItems),
            QString::fromLatin1(Schema::FeeMaster)};
}

void ensureIndexes(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.exec(FeeDues::receiptSessionIndexStatement());
    query.exec(FeeDues::studentIndexStatement());
    // The lines of a student's receipts, for the fees they charged.
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipt_items_receipt_id "
                              "ON fee_receipt_items (receipt_id)"));
}

namespace {

// The index of the transaction numbers. One index does both jobs:
// - the save's look-up of a number among every receipt whose reference has
//   that shape (typed ones and those of earlier versions included: a number
//   the program gives is held by no other receipt), by its first column,
//   with the GLOB repeated in the look-up's WHERE;
// - keeping the program's numbers distinct for any writer: only rows marked
//   ref_numbered = 1 can collide, since SQLite counts NULLs as distinct, and
//   typed references and older rows leave the mark NULL.
const char kNumberIndex[] = "idx_fee_receipts_ref_numbered";
const char kNumberIndexShared[] = "idx_fee_receipts_ref_numbered_shared";
const char kNumberIndexDefinition[] = " ON fee_receipts (ref_no, ref_numbered) WHERE ref_no GLOB 'TXN-*'";

void ensureNumberIndex(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // Earlier versions made the numbers unique by their shape alone, which
    // refused a typed reference seen before ("TXN-1" saved twice). Dropping
    // an index only frees its pages; both are gone after the first start.
    query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_fee_receipts_txn_no"));
    query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_fee_receipts_txn_no_shared"));

    // Once either index exists nothing more is tried, so a file whose marked
    // numbers repeat (written by another tool) is not sorted at every start.
    if (schemaObjectExists(db, QStringLiteral("index"), QLatin1String(kNumberIndex))
        || schemaObjectExists(db, QStringLiteral("index"), QLatin1String(kNumberIndexShared)))
        return;
    if (!query.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") + QLatin1String(kNumberIndex)
                    + QLatin1String(kNumberIndexDefinition)))
        query.exec(sharedNumberIndexStatement());
}

} // namespace

QString sharedNumberIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QLatin1String(kNumberIndexShared)
        + QLatin1String(kNumberIndexDefinition);
}

void ensureCounterSchema(const QSqlDatabase &db)
{
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("academic_session"), QStringLiteral("TEXT"));
    ensureColumn(db, QStringLiteral("student_admissions"), QStringLiteral("session"), QStringLiteral("TEXT"));
    // 1 on a receipt whose ref_no is a transaction number the program gave;
    // NULL on one whose reference was typed, and on every receipt an earlier
    // version wrote (which of those the program numbered cannot be told).
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("ref_numbered"), QStringLiteral("INTEGER"));
    // What each receipt line was when it was written (FeeLedger::LineKind);
    // NULL on the lines an earlier version wrote.
    ensureColumn(db, QStringLiteral("fee_receipt_items"), QStringLiteral("line_kind"), QStringLiteral("TEXT"));
    // What a receipt was issued with (receiptClass(), receiptStudentName()):
    // the class, section and roll number the student held in its session,
    // or the class whose cart it was, and the student's name. NULL on the
    // receipts an earlier version wrote (those of one version stored the
    // class alone, and only for a session without a recorded class).
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("receipt_class"), QStringLiteral("TEXT"));
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("receipt_section"), QStringLiteral("TEXT"));
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("receipt_roll_no"), QStringLiteral("TEXT"));
    ensureColumn(db, QStringLiteral("fee_receipts"), QStringLiteral("receipt_student_name"), QStringLiteral("TEXT"));
    ensureIndexes(db);
    ensureNumberIndex(db);
}

namespace {

// The counter of the next transaction number: the id the next receipt gets
// (nextRowId, so receipts a reset cleared do not give their numbers again).
qint64 nextReceiptCounter(const QSqlDatabase &db)
{
    return nextRowId(db, QStringLiteral("fee_receipts"));
}

} // namespace

QString transactionNumberOn(const QString &number, const QDate &day)
{
    if (!day.isValid())
        return number;
    return DocumentNumber::withPrefix(number, QStringLiteral("TXN-"),
                                      QStringLiteral("TXN-") + day.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-'));
}

QString transactionNumber(const QSqlDatabase &db, const QDate &day)
{
    if (!db.isOpen())
        return QString();
    const qint64 counter = nextReceiptCounter(db);
    return QStringLiteral("TXN-") + day.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-')
        + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

SaveResult saveReceipt(const QSqlDatabase &db, const Receipt &receipt)
{
    SaveResult result;
    if (receipt.paid == 0 && receipt.discount == 0
        && FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Charged).isEmpty()) {
        result.failure = SaveResult::NothingPaid;
        return result;
    }
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.failure = SaveResult::Receipt;
        result.error = transaction.errorText();
        return result;
    }

    // The transaction holds the write lock already: no other desk can store
    // this number, or another receipt of this student, between these reads
    // and the insert.
    QString refNo = receipt.refNo;
    const bool numbered = receipt.keepsOfferedNumber();
    if (numbered) {
        // The number carries the day of the date the receipt is stored with.
        refNo = transactionNumberOn(refNo, receipt.date);
        const DocumentNumber::Settled settled = DocumentNumber::settle(
            db, QStringLiteral("SELECT 1 FROM fee_receipts WHERE ref_no = ? AND ref_no GLOB 'TXN-*' LIMIT 1"), refNo,
            [&db] { return nextReceiptCounter(db); });
        if (!settled.ok) {
            result.failure = SaveResult::Receipt;
            result.error = settled.error;
            return result;
        }
        if (settled.number != refNo)
            result.takenNumber = refNo;
        refNo = settled.number;
    }

    // The student is read again under the lock: a student deleted at
    // another desk (or every record cleared there) since the counter picked
    // them gets no receipt.
    QString readError;
    const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(db, receipt.admissionNo, &readError);
    if (!student) {
        result.failure = readError.isEmpty() ? SaveResult::StudentGone : SaveResult::Receipt;
        result.error = readError;
        return result;
    }
    const auto readFailed = [&] {
        result.failure = SaveResult::Receipt;
        result.error = readError;
        return result;
    };

    const std::optional<qint64> previouslyPaid =
        FeeLedger::readPreviouslyPaid(db, receipt.admissionNo, receipt.session, &readError);
    if (!previouslyPaid)
        return readFailed();
    // The session as the rule takes it now, and the lines it owes.
    const std::optional<FeeDues::Basis> basis =
        FeeDues::readBasis(db, receipt.admissionNo, receipt.session, &readError);
    if (!basis)
        return readFailed();
    QList<FeeLedger::CartLine> owed;
    // What the receipt is issued with, stored with it for its documents
    // (receiptClass()): the class, section and roll number the student
    // holds in the session as recorded, else those of the class whose cart
    // it is (the student's own). For a session the cart of its latest
    // receipt stands for, that receipt's class, or none where it kept none:
    // the class of such a session is not known, and no guess is stored.
    std::optional<HeldClass> issued = basis->recorded
        ? HeldClass{basis->recordedClass, basis->recordedSection, basis->recordedRollNo}
        : HeldClass{student->className, student->section, student->rollNo};
    if (basis->fromLatestReceipt()) {
        const std::optional<QList<FeeLedger::CartLine>> latest =
            FeeLedger::readReceiptCart(db, basis->latestReceiptId, &readError);
        if (!latest)
            return readFailed();
        owed = *latest;
        QSqlQuery latestClass(db);
        if (!runBound(latestClass,
                      QStringLiteral("SELECT receipt_class IS NOT NULL OR receipt_section IS NOT NULL, receipt_class, "
                                     "receipt_section, receipt_roll_no FROM fee_receipts WHERE id = :id"),
                      {{QStringLiteral(":id"), basis->latestReceiptId}})) {
            readError = latestClass.lastError().text();
            return readFailed();
        }
        if (latestClass.next() && latestClass.value(0).toBool())
            issued = HeldClass{latestClass.value(1).toString(), latestClass.value(2).toString(),
                               latestClass.value(3).toString()};
        else
            issued.reset();
    } else {
        const QString className = basis->recorded ? basis->recordedClass : student->className;
        owed = FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Structure);
        if (receipt.fromLatestReceipt) {
            bool read = false;
            owed = FeeLedger::cartLines(db, className, receipt.session, &read, &readError);
            if (!read)
                return readFailed();
        }
        // The fees the session's receipts charged, as they stand now:
        // another desk may have charged one since the cart was filled. The
        // structure's line of such a fee gives way to it.
        const std::optional<QList<FeeLedger::CartLine>> charges =
            FeeLedger::readEarlierCharges(db, receipt.admissionNo, receipt.session, className, &readError);
        if (!charges)
            return readFailed();
        // A fee charged by hand here that the structure charges already (put
        // into it at another desk since the cart was filled) would be asked
        // twice by this receipt's balance and once by the dues.
        const QList<FeeLedger::CartLine> chargedHere =
            FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Charged);
        if (!chargedHere.isEmpty()) {
            bool read = false;
            const QList<FeeLedger::CartLine> structure = FeeLedger::structureBeside(
                FeeLedger::cartLines(db, className, receipt.session, &read, &readError), *charges);
            if (!read)
                return readFailed();
            for (const FeeLedger::CartLine &line : chargedHere) {
                if (FeeLedger::lineOfHead(structure, line.name)) {
                    result.failure = SaveResult::ChargedByStructure;
                    result.error = line.name;
                    return result;
                }
            }
        }
        owed = FeeLedger::structureBeside(owed, *charges) + *charges;
    }
    const QList<FeeLedger::CartLine> lines = owed + FeeLedger::linesOfKind(receipt.lines, FeeLedger::LineKind::Charged);
    const qint64 grandTotal = FeeLedger::cartTotal(lines);
    const FeeLedger::Totals totals =
        FeeLedger::computeTotals(grandTotal, *previouslyPaid, receipt.discount, receipt.paid);
    const qint64 balance = totals.balance;
    result.previouslyPaid = *previouslyPaid;
    result.netPayable = totals.netPayable;
    result.grandTotal = grandTotal;
    if (balance < 0) {
        result.failure = SaveResult::Overpaid;
        return result;
    }

    // A typed reference leaves the mark out (NULL), as earlier versions'
    // saves do. The two writes are kept prepared for the next receipt
    // (PreparedStatements): they fire the triggers of every running figure.
    const auto failed = [&](SaveResult::Failure failure, const QString &error) {
        result.failure = failure;
        result.error = error;
        // A statement that failed is prepared afresh next time.
        PreparedStatements::forget(db);
        return result;
    };
    QString prepareError;
    QSqlQuery *insert = PreparedStatements::query(
        db,
        QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                       "payment_mode, ref_no, date, academic_session, receipt_class, receipt_section, receipt_roll_no, "
                       "receipt_student_name%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
            .arg(numbered ? QStringLiteral(", ref_numbered") : QString(), numbered ? QStringLiteral(", 1") : QString()),
        &prepareError);
    if (!insert)
        return failed(SaveResult::Receipt, prepareError);
    insert->bindValue(0, receipt.admissionNo);
    insert->bindValue(1, fromPaise(grandTotal));
    insert->bindValue(2, fromPaise(receipt.discount));
    insert->bindValue(3, fromPaise(receipt.paid));
    insert->bindValue(4, fromPaise(balance));
    insert->bindValue(5, receipt.paymentMode);
    insert->bindValue(6, refNo);
    insert->bindValue(7, toStoredDate(receipt.date));
    insert->bindValue(8, receipt.session);
    // (A text the row holds as NULL is stored as NULL.)
    const auto storedText = [](const QString &text) { return text.isNull() ? QVariant() : QVariant(text); };
    insert->bindValue(9, issued ? storedText(issued->className) : QVariant());
    insert->bindValue(10, issued ? storedText(issued->section) : QVariant());
    insert->bindValue(11, issued ? storedText(issued->rollNo) : QVariant());
    insert->bindValue(12, storedText(student->name));
    if (!insert->exec())
        return failed(SaveResult::Receipt, insert->lastError().text());
    const qint64 receiptId = insert->lastInsertId().toLongLong();

    QSqlQuery *item = PreparedStatements::query(
        db,
        QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES (?, ?, ?, ?)"),
        &prepareError);
    if (!item)
        return failed(SaveResult::Item, prepareError);
    for (const FeeLedger::CartLine &line : std::as_const(lines)) {
        item->bindValue(0, receiptId);
        item->bindValue(1, line.name);
        item->bindValue(2, fromPaise(line.paise));
        item->bindValue(3, FeeLedger::storedLineKind(line.kind));
        if (!item->exec())
            return failed(SaveResult::Item, item->lastError().text());   // the transaction rolls the receipt back
    }

    if (!transaction.commit()) {
        result.failure = SaveResult::Receipt;
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.receiptId = receiptId;
    result.refNo = refNo;
    result.balance = balance;
    return result;
}

std::optional<Receipt> readReceipt(const QSqlDatabase &db, qint64 id)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT id, admission_no, grand_total, discount, paid_amount, balance, "
                                      "payment_mode, ref_no, date, academic_session FROM fee_receipts WHERE id = ?")))
        return std::nullopt;
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    Receipt receipt;
    receipt.id = query.value(0).toLongLong();
    receipt.admissionNo = query.value(1).toString();
    receipt.grandTotal = toPaise(query.value(2).toDouble());
    receipt.discount = toPaise(query.value(3).toDouble());
    receipt.paid = toPaise(query.value(4).toDouble());
    receipt.balance = toPaise(query.value(5).toDouble());
    receipt.paymentMode = query.value(6).toString();
    receipt.refNo = query.value(7).toString();
    receipt.date = parseStoredDate(query.value(8).toString());
    receipt.session = query.value(9).toString();

    QSqlQuery items(db);
    if (!items.prepare(QStringLiteral("SELECT fee_name, amount, line_kind FROM fee_receipt_items WHERE receipt_id = ? "
                                      "ORDER BY id")))
        return std::nullopt;
    items.addBindValue(id);
    if (!items.exec())
        return std::nullopt;
    while (items.next()) {
        // A line an earlier version wrote holds no kind; a copy of the
        // receipt shows names and amounts alone.
        receipt.lines << FeeLedger::CartLine{items.value(0).toString(), toPaise(items.value(1).toDouble()),
                                             FeeLedger::lineKindFromStored(items.value(2))
                                                 .value_or(FeeLedger::LineKind::Structure)};
    }
    return receipt;
}

std::optional<HeldClass> receiptClass(const ReceiptClassFacts &facts)
{
    // What the receipt kept when it was saved stands over every record:
    // two copies of one receipt name one class, whatever became of the
    // student since.
    if (facts.stored)
        return facts.stored;
    if (facts.recorded)
        return facts.recorded;
    // A class without a year (the receipt's or the student's) is the class
    // of any year: the counter charges it for whichever session is chosen.
    if (facts.current
        && (facts.session.trimmed().isEmpty() || facts.currentSession.trimmed().isEmpty()
            || facts.session == facts.currentSession))
        return facts.current;
    return std::nullopt;
}

QString notRecordedText()
{
    return QStringLiteral("Not recorded");
}

QString classSectionText(const std::optional<HeldClass> &held)
{
    if (!held)
        return notRecordedText();
    return (held->className.isNull() ? QStringLiteral("N/A") : held->className) + QStringLiteral(" - ")
        + held->section;
}

QString receiptStudentName(const QString &storedName, const QString &nameOnFile)
{
    // An empty name stored is no payer named: such a receipt reads as an
    // earlier version's did.
    if (!storedName.isEmpty())
        return storedName;
    if (!nameOnFile.isNull())
        return nameOnFile;
    return QStringLiteral("Unknown / Deleted");
}

QByteArray admissionKey(QByteArrayView number)
{
    qsizetype first = 0;
    qsizetype end = number.size();
    while (first < end && number.at(first) == ' ')
        ++first;
    while (end > first && number.at(end - 1) == ' ')
        --end;
    QByteArray key = number.sliced(first, end - first).toByteArray();
    for (char &byte : key) {
        if (byte >= 'a' && byte <= 'z')
            byte = char(byte - 'a' + 'A');
    }
    return key;
}

namespace {

// The lowest id of the rows of `table` whose `column` holds the receipt
// number `numberExpr` by the rule, and that meet `condition`; NULL for
// none. Through the table's index of the number's key (FeeDues::keyOfNumber).
QString lowestIdOfNumber(const QString &table, const QString &column, const QString &numberExpr,
                         const QString &condition)
{
    return QStringLiteral("(SELECT MIN(id) FROM %1 WHERE %2 = %3 AND %4)")
        .arg(table, FeeDues::keyOfNumber(column), FeeDues::keyOfNumber(numberExpr), condition);
}

} // namespace

QString studentIdOfNumber(const QString &numberExpr)
{
    return lowestIdOfNumber(QStringLiteral("student_admissions"), QStringLiteral("admission_no"), numberExpr,
                            QStringLiteral("1"));
}

QString sessionRecordIdOfNumber(const QString &numberExpr, const QString &sessionExpr)
{
    return lowestIdOfNumber(QStringLiteral("student_sessions"), QStringLiteral("admission_no"), numberExpr,
                            QStringLiteral("academic_session = %1").arg(sessionExpr));
}

std::optional<ReceiptClassFacts> readReceiptClassFacts(const QSqlDatabase &db, qint64 receiptId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT r.academic_session, r.receipt_class IS NOT NULL OR r.receipt_section IS NOT "
                                 "NULL, r.receipt_class, r.receipt_section, r.receipt_roll_no, h.id IS NOT NULL, "
                                 "h.class_name, h.section_name, h.roll_no, s.id IS NOT NULL, s.class, s.section, "
                                 "s.roll_no, s.session, s.student_name, r.receipt_student_name "
                                 "FROM fee_receipts r "
                                 "LEFT JOIN student_admissions s ON s.id = %1 "
                                 "LEFT JOIN student_sessions h ON h.id = %2 WHERE r.id = :id")
                      .arg(studentIdOfNumber(QStringLiteral("r.admission_no")),
                           sessionRecordIdOfNumber(QStringLiteral("r.admission_no"),
                                                   QStringLiteral("r.academic_session"))),
                  {{QStringLiteral(":id"), receiptId}})
        || !query.next())
        return std::nullopt;
    ReceiptClassFacts facts;
    facts.session = query.value(0).toString();
    // Each class after its flag: class, section, roll number.
    const auto held = [&query](int flag) -> std::optional<HeldClass> {
        if (!query.value(flag).toBool())
            return std::nullopt;
        return HeldClass{query.value(flag + 1).toString(), query.value(flag + 2).toString(),
                         query.value(flag + 3).toString()};
    };
    facts.stored = held(1);
    facts.recorded = held(5);
    facts.current = held(9);
    facts.currentSession = query.value(13).toString();
    facts.nameOnFile = query.value(14).toString();
    facts.storedName = query.value(15).toString();
    return facts;
}

} // namespace FeeReceipts
