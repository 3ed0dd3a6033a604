// The benchmark school: the same rows every time, the counts it promises, the figures it implies.
#include "bench/benchdata.h"
#include "core/dashboard.h"
#include "core/startuppreparation.h"
#include "receiptfigures.h"
#include "support/keptfigures.h"
#include "support/testdatabase.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TestBenchData : public QObject
{
    Q_OBJECT

private slots:
    void sameDayGivesTheSameSchool();
    void tinyScaleHoldsThePromisedCounts();
    void dashboardShowsTheFiguresWritten();
    void runningFiguresEqualAFreshSum();
    void repeatersSitTheirClassAgain();
};

namespace {

const QDate kDay(2026, 3, 15);

BenchData::SchoolCounts fill(const TestDatabase &fixture, double scale, const QDate &today)
{
    BenchData::SchoolCounts counts;
    QString error;
    if (!BenchData::fillSchool(fixture.db(), BenchData::shapeForScale(scale, today), &counts, &error))
        qWarning().noquote() << "filling failed:" << error;
    return counts;
}

// Every row of every table, in table and id order, as one digest.
QByteArray contentDigest(const TestDatabase &fixture)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QList<QStringList> tables = fixture.rows(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QStringList &table : tables) {
        QSqlQuery query(fixture.db());
        const bool keyed = table.first() != QLatin1String("app_settings");
        query.exec(QStringLiteral("SELECT * FROM %1%2").arg(table.first(), keyed ? QStringLiteral(" ORDER BY id") : QString()));
        hash.addData(table.first().toUtf8());
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                hash.addData(query.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\x1e");
        }
    }
    return hash.result();
}

} // namespace

void TestBenchData::sameDayGivesTheSameSchool()
{
    QByteArray first;
    {
        TestDatabase fixture;
        fill(fixture, 0.01, kDay);
        first = contentDigest(fixture);
        QVERIFY(fixture.count(QStringLiteral("fee_receipt_items")) > 0);
    }
    TestDatabase fixture;
    fill(fixture, 0.01, kDay);
    QCOMPARE(contentDigest(fixture), first);
}

void TestBenchData::tinyScaleHoldsThePromisedCounts()
{
    TestDatabase fixture;
    const BenchData::SchoolCounts counts = fill(fixture, 0.01, kDay);

    // Two students a class: 30 on the roll, a receipt a month for ten years
    // (12 a year each, less the few months that found their session settled
    // already), 5 lines each; the first year's 30 and nine intakes of 2.
    QCOMPARE(fixture.count(QStringLiteral("classes")), 15);
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 60);
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 48);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 3596);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipt_items")), 17980);
    QCOMPARE(counts.receipts, qint64(3596));
    QCOMPARE(counts.receiptLines, qint64(17980));
    QCOMPARE(counts.students, 48);

    // One student in twenty on the roll pays on the last day.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_receipts WHERE date = ?"),
                            {kDay.toString(Qt::ISODate)}).toInt(), 2);
    // Ten years of dates, all written yyyy-MM-dd, none after the last day,
    // and entered in date order.
    const QString firstDate = fixture.scalar(QStringLiteral("SELECT MIN(date) FROM fee_receipts")).toString();
    QVERIFY2(firstDate >= kDay.addDays(-3649).toString(Qt::ISODate), qPrintable(firstDate));
    QVERIFY2(firstDate < kDay.addDays(-3649 + 31).toString(Qt::ISODate), qPrintable(firstDate));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT MAX(date) FROM fee_receipts")).toString(),
             kDay.toString(Qt::ISODate));
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts WHERE date(date) IS NOT date OR length(date) <> 10")).toInt(), 0);
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts a JOIN fee_receipts b ON b.id = a.id + 1 WHERE b.date < a.date")).toInt(), 0);
    // Every receipt has its five lines of the structure, and they add up to
    // its total.
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts r LEFT JOIN (SELECT receipt_id, COUNT(*) AS n, SUM(amount) AS s, "
                 "SUM(line_kind IS NOT 'structure') AS other FROM fee_receipt_items GROUP BY receipt_id) i "
                 "ON i.receipt_id = r.id WHERE i.n IS NOT 5 OR i.s <> r.grand_total OR i.other <> 0")).toInt(), 0);
    // Each session's receipts as the counter writes them: one cart for the
    // session, what the earlier receipts settled counting against it, the
    // balance what remains (never below nothing), and something paid or
    // given off on each.
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT grand_total, discount, paid_amount, balance, "
                 "IFNULL(SUM(paid_amount + discount) OVER (PARTITION BY admission_no, academic_session ORDER BY id "
                 "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS settled, "
                 "MIN(grand_total) OVER (PARTITION BY admission_no, academic_session) AS least, "
                 "MAX(grand_total) OVER (PARTITION BY admission_no, academic_session) AS most FROM fee_receipts) "
                 "WHERE balance <> max(0, grand_total - settled) - discount - paid_amount OR balance < 0 "
                 "OR least <> most OR (paid_amount <= 0 AND discount <= 0)")).toInt(), 0);
    // A recorded session is charged its recorded class's structure.
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts r JOIN student_sessions s ON s.admission_no = r.admission_no "
                 "AND s.academic_session = r.academic_session WHERE r.grand_total <> (SELECT SUM(amount) FROM "
                 "fee_structure_master m WHERE m.class_name = s.class_name AND m.academic_session = s.academic_session)"))
                 .toInt(), 0);
    QVERIFY(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_receipts r JOIN student_sessions s "
                                          "ON s.admission_no = r.admission_no AND s.academic_session = "
                                          "r.academic_session")).toInt() > 0);
    // Every receipt as the counter stores it now, with what it was issued
    // with: the student's name, and the class, section and roll number of
    // the session's record where the session is recorded; a session's
    // receipts all name one class.
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts WHERE receipt_class IS NULL OR receipt_section IS NULL "
                 "OR receipt_roll_no IS NULL OR receipt_student_name IS NULL")).toInt(), 0);
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts r JOIN student_admissions s ON s.admission_no = r.admission_no "
                 "WHERE r.receipt_student_name IS NOT s.student_name")).toInt(), 0);
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM fee_receipts r JOIN student_sessions h ON h.admission_no = r.admission_no "
                 "AND h.academic_session = r.academic_session WHERE r.receipt_class IS NOT h.class_name "
                 "OR r.receipt_section IS NOT h.section_name OR r.receipt_roll_no IS NOT h.roll_no")).toInt(), 0);
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT 1 FROM fee_receipts GROUP BY admission_no, academic_session "
                 "HAVING COUNT(DISTINCT receipt_class || '/' || receipt_section) > 1)")).toInt(), 0);
    // Genders come in several spellings, as typed in an office.
    QVERIFY(fixture.scalar(QStringLiteral("SELECT COUNT(DISTINCT gender) FROM student_admissions")).toInt() >= 5);
}

void TestBenchData::dashboardShowsTheFiguresWritten()
{
    // Today's sum also tests date(date) against SQLite's own clock, so the
    // school has to end on the real today here.
    TestDatabase fixture;
    const QDate today = QDate::currentDate();
    const BenchData::SchoolCounts counts = fill(fixture, 0.02, today);
    QVERIFY(counts.receiptsToday > 0);
    QVERIFY(counts.pendingDues > 0.0);

    const DashboardFigures figures = loadDashboardFigures(fixture.db(), today);
    QCOMPARE(figures.totalStudents, counts.students);
    QCOMPARE(figures.femaleStudents, counts.femaleStudents);
    QCOMPARE(figures.maleStudents, counts.maleStudents);
    QVERIFY(figures.femaleStudents + figures.maleStudents < figures.totalStudents);
    QCOMPARE(figures.todaysCollection, counts.paidToday);
    QCOMPARE(figures.totalCollection, counts.paidInTotal);
    QCOMPARE(figures.pendingDues, counts.pendingDues);
}

void TestBenchData::runningFiguresEqualAFreshSum()
{
    TestDatabase fixture;
    fill(fixture, 0.02, kDay);
    QVERIFY(fixture.count(QStringLiteral("fee_receipts")) > 0);
    // The kept figures are those a sum over every row gives, and the start
    // finds nothing to build: it takes the file as it is.
    ReceiptFigures::checkExact(fixture.db(), QStringLiteral("generated"));
    QVERIFY(StartupPreparation::pendingSteps(fixture.db()).isEmpty());
    // Prepared by the start's own work: the first start of the bench school
    // takes it as every later start does, with nothing to plan or write.
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
}

void TestBenchData::repeatersSitTheirClassAgain()
{
    TestDatabase fixture;
    const BenchData::SchoolCounts counts = fill(fixture, 0.1, kDay);

    // About one student in thirty sits a class in two sessions.
    const QList<QStringList> repeats = fixture.rows(QStringLiteral(
        "SELECT a.admission_no, a.class_name, a.academic_session, b.academic_session FROM student_sessions a "
        "JOIN student_sessions b ON b.admission_no = a.admission_no AND b.class_name = a.class_name "
        "AND b.academic_session > a.academic_session ORDER BY a.admission_no"));
    QVERIFY2(repeats.size() * 40 > counts.students && repeats.size() * 20 < counts.students,
             qPrintable(QString::number(repeats.size())));
    // Each of those years has its marks, the session's own rows.
    for (const QStringList &repeat : repeats) {
        for (const QString &session : {repeat.value(2), repeat.value(3)}) {
            QVERIFY2(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE student_id = ? AND "
                                                   "class_name = ? AND academic_session = ? AND exam_type = "
                                                   "'Annual Exam'"),
                                    {repeat.value(0), repeat.value(1), session})
                             .toInt()
                         >= 5,
                     qPrintable(repeat.join(QLatin1Char(' '))));
        }
    }
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE academic_session IS NULL")).toInt(),
             0);
    // The extra year is a year at school: its months are paid for as well
    // (300 on the roll would pay 36,000 receipts in ten years).
    QVERIFY2(counts.receipts > 36000, qPrintable(QString::number(counts.receipts)));
}

QTEST_MAIN(TestBenchData)
#include "tst_benchdata.moc"
