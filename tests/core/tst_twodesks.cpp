// Two desks on one school file: two processes save receipts, vouchers and advances at once; nothing is lost or numbered twice.
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "core/schema.h"
#include "fees/feereceipts.h"
#include "payroll/staffadvancedata.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

const QDate kToday(2026, 4, 14);
// Both desks number their advances from this one moment, so every advance
// voucher they post is proposed under a number the other desk may hold.
const QDateTime kAdvanceMoment(kToday, QTime(10, 30, 0));
const char kDeskMode[] = "--desk";

// ---- One desk (the child process) -------------------------------------------------

// Waits for the word to start (so that both desks save at once), then saves
// the given number of rounds, proposing each number as the screens do (read
// when the form is cleared, a moment before the save), and reports each
// committed write on one line: "R id ref paise", "V number paise",
// "A number paise"; "E text" for a failure (the process then exits with 1).
int runDesk(const QStringList &arguments)
{
    const QString file = arguments.value(2);
    const QString desk = arguments.value(3);
    const int rounds = arguments.value(4).toInt();
    const int staffId = arguments.value(5).toInt();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("desk"));
    db.setDatabaseName(file);
    QTextStream out(stdout);
    if (!db.open()) {
        out << "E open: " << db.lastError().text() << Qt::endl;
        return 1;
    }
    {
        QSqlQuery pragma(db);
        for (const QString &statement : Schema::startupPragmas())
            pragma.exec(statement);
    }

    QRandomGenerator random(desk == QLatin1String("A") ? 11u : 29u);
    const auto pause = [&random] { QThread::usleep(random.bounded(0, 3000)); };
    QTextStream in(stdin);
    in.readLine();
    int failures = 0;
    for (int round = 0; round < rounds && failures == 0; ++round) {
        const qint64 paise = 100 * (round + 1) + (desk == QLatin1String("A") ? 1 : 2);

        FeeReceipts::Receipt receipt;
        // Each round pays a student of its own in full: a second payment of
        // a settled due would be refused.
        receipt.admissionNo = QStringLiteral("ADM-%1-%2").arg(desk).arg(round);
        receipt.lines = {{QStringLiteral("Tuition Fee"), paise}, {QStringLiteral("Bus Fee"), 500}};
        receipt.grandTotal = paise + 500;
        receipt.paid = paise + 500;
        receipt.paymentMode = QStringLiteral("Cash");
        // The number offered, carried beside the reference as the counter does.
        receipt.refNo = receipt.offeredRefNo = FeeReceipts::transactionNumber(db, kToday);
        receipt.date = kToday;
        receipt.session = QStringLiteral("2026-2027");
        pause();
        const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(db, receipt);
        if (saved.ok)
            out << "R " << saved.receiptId << ' ' << saved.refNo << ' ' << receipt.paid << Qt::endl;
        else
            ++failures, out << "E receipt: " << saved.error << Qt::endl;

        const QString proposed = VoucherBook::nextVoucherNumber(db, kToday);
        pause();
        const VoucherBook::Outcome posted = VoucherBook::postVoucher(
            db,
            VoucherBook::entryVoucher(proposed, kToday.toString(Qt::ISODate), QStringLiteral("Payment"),
                                      QStringLiteral("Cash Account"), QStringLiteral("Desk %1").arg(desk),
                                      QStringLiteral("Stationery"), double(paise) / 100.0,
                                      QStringLiteral("2026-04-14 10:30:00")),
            VoucherBook::SameNumber::NextByHighestId);
        if (posted.ok)
            out << "V " << posted.number << ' ' << paise << Qt::endl;
        else
            ++failures, out << "E voucher: " << posted.error << Qt::endl;

        if (round % 4 == 0) {
            StaffAdvanceData::AdvanceEntry advance;
            advance.staffId = staffId;
            advance.source = QStringLiteral("Cash Account");
            advance.date = kToday.toString(Qt::ISODate);
            advance.amountPaise = paise;
            advance.reason = QStringLiteral("Desk %1").arg(desk);
            const StaffAdvanceData::SaveResult given = StaffAdvanceData::saveAdvance(db, advance, kAdvanceMoment);
            if (given.ok)
                out << "A " << given.voucherNo << ' ' << paise << Qt::endl;
            else
                ++failures, out << "E advance: " << given.error << Qt::endl;
        }
    }
    db.close();
    return failures == 0 ? 0 : 1;
}

struct Reported
{
    QMap<qint64, QPair<QString, qint64>> receipts;   // id -> (ref, paid paise)
    QMap<QString, qint64> vouchers;                   // number -> amount in paise
    QMap<QString, qint64> advances;                   // number -> amount in paise
    QStringList failures;
};

void readReport(const QByteArray &output, Reported *reported)
{
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '));
        if (line.startsWith(QLatin1String("R ")) && parts.size() == 4)
            reported->receipts.insert(parts[1].toLongLong(), {parts[2], parts[3].toLongLong()});
        else if (line.startsWith(QLatin1String("V ")) && parts.size() == 3)
            reported->vouchers.insert(parts[1], parts[2].toLongLong());
        else if (line.startsWith(QLatin1String("A ")) && parts.size() == 3)
            reported->advances.insert(parts[1], parts[2].toLongLong());
        else if (!line.isEmpty())
            reported->failures << line;
    }
}

} // namespace

class TestTwoDesks : public QObject
{
    Q_OBJECT

private slots:
    void twoDesksSavingAtOnceLoseAndRepeatNothing();
};

void TestTwoDesks::twoDesksSavingAtOnceLoseAndRepeatNothing()
{
    TestDatabase fixture;
    FeeReceipts::ensureCounterSchema(fixture.db());
    VoucherBook::ensureVoucherSchema(fixture.db());
    LedgerStore::ensureLedgerSchema(fixture.db());   // "Cash Account", the head both desks pay from
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Asha Rao', 'Active')")));
    const QString staffId = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toString();
    // The students the desks pay for (a receipt is saved only for a student
    // on the register).
    constexpr int kRounds = 40;
    for (const QString &desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int round = 0; round < kRounds; ++round)
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) "
                                                "VALUES (?, 'Student')"),
                                 {QStringLiteral("ADM-%1-%2").arg(desk).arg(round)}));
    }

    // Each desk saves the same number of rounds, the two at once: both wait
    // until both have started, then hear the word to go together.
    QList<QProcess *> desks;
    for (const QString &desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        auto *process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(kDeskMode), fixture.filePath(), desk, QString::number(kRounds), staffId});
        desks << process;
    }
    for (QProcess *process : desks)
        QVERIFY(process->waitForStarted(-1));
    for (QProcess *process : desks) {
        process->write("go\n");
        process->closeWriteChannel();
    }
    Reported reported;
    for (QProcess *process : desks) {
        QVERIFY2(process->waitForFinished(-1), "a desk did not finish");
        readReport(process->readAllStandardOutput(), &reported);
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, qPrintable(reported.failures.join(QLatin1Char('\n'))));
    }
    // Not one write failed, "database is locked" included.
    QVERIFY2(reported.failures.isEmpty(), qPrintable(reported.failures.join(QLatin1Char('\n'))));
    // Every round of both desks stored its receipt and voucher, and every
    // fourth its advance.
    QCOMPARE(reported.receipts.size(), 2 * kRounds);
    QCOMPARE(reported.vouchers.size(), 2 * kRounds);
    QCOMPARE(reported.advances.size(), 2 * (kRounds / 4));

    // Every committed receipt is there, whole, under the number its desk
    // was told, and no two receipts share a number.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), reported.receipts.size());
    for (auto it = reported.receipts.cbegin(); it != reported.receipts.cend(); ++it) {
        const QList<QStringList> row = fixture.rows(
            QStringLiteral("SELECT ref_no, CAST(ROUND(paid_amount * 100) AS INTEGER), (SELECT COUNT(*) FROM "
                           "fee_receipt_items WHERE receipt_id = r.id) FROM fee_receipts r WHERE id = ?"),
            {it.key()});
        QCOMPARE(row, (QList<QStringList>{{it->first, QString::number(it->second), QStringLiteral("2")}}));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(DISTINCT ref_no) FROM fee_receipts")).toInt(),
             reported.receipts.size());

    // Every committed voucher and advance voucher is there with its own
    // lines, balanced, at the amount its desk posted.
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), reported.vouchers.size() + reported.advances.size());
    QCOMPARE(fixture.count(QStringLiteral("staff_advance")), reported.advances.size());
    QMap<QString, qint64> posted = reported.vouchers;
    posted.insert(reported.advances);
    QCOMPARE(posted.size(), reported.vouchers.size() + reported.advances.size());
    for (auto it = posted.cbegin(); it != posted.cend(); ++it) {
        const QList<QStringList> lines = fixture.rows(
            QStringLiteral("SELECT COUNT(*), CAST(ROUND(SUM(debit_amt) * 100) AS INTEGER), "
                           "CAST(ROUND(SUM(credit_amt) * 100) AS INTEGER) FROM voucher_details WHERE voucher_no = ?"),
            {it.key()});
        const QString amount = QString::number(it.value());
        QCOMPARE(lines, (QList<QStringList>{{QStringLiteral("2"), amount, amount}}));
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details")).toInt(), 2 * posted.size());
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kDeskMode) == 0) {
        QCoreApplication app(argc, argv);
        return runDesk(app.arguments());
    }
    QApplication app(argc, argv);
    TestTwoDesks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twodesks.moc"
