// Admission, certificate and roll number proposals and the admission-number safety check, without widgets.
#include "studenttestutil.h"
#include "students/studentnumbering.h"

using namespace StudentTest;
using namespace StudentNumbering;

class TestStudentNumbering : public QObject
{
    Q_OBJECT

private slots:
    void serialAfterStoredNumber_data();
    void serialAfterStoredNumber();
    void admissionNumberFollowsNewestOfTheYear_data();
    void admissionNumberFollowsNewestOfTheYear();
    void certificateNumberFollowsNewestOfTheYear_data();
    void certificateNumberFollowsNewestOfTheYear();
    void failedReadStartsAtOne();
    void rollNumberFollowsHighestNumericRoll_data();
    void rollNumberFollowsHighestNumericRoll();
    void rollNumberNeedsClassAndSection_data();
    void rollNumberNeedsClassAndSection();
    void admissionNumberSafety_data();
    void admissionNumberSafety();
};

void TestStudentNumbering::serialAfterStoredNumber_data()
{
    // Each row gives a stored number and the serial that follows it, read once as an admission
    // number and once as a certificate number.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("admission");
    QTest::addColumn<qint64>("certificate");
    // Dash form: the last of three pieces, 7, gives 8; the string has no slash pieces, so the
    // certificate reader starts at 1. The slash form works the other way: 041 gives 42.
    QTest::newRow("plain") << QStringLiteral("X-2026-7") << qint64(8) << qint64(1);
    QTest::newRow("certificate form") << QStringLiteral("TC/2026/041") << qint64(1) << qint64(42);
    QTest::newRow("four digits") << QStringLiteral("ADM-2026-999") << qint64(1000) << qint64(1);
    // Two pieces are too few for a serial, yet four pieces are read by their last one: "B-15"
    // gives 16.
    QTest::newRow("two pieces only") << QStringLiteral("ADM-7") << qint64(1) << qint64(1);
    // A last piece with letters, or an empty one, is no serial, so counting starts again at 1.
    QTest::newRow("letters at the end") << QStringLiteral("ADM-2026-12A") << qint64(1) << qint64(1);
    QTest::newRow("empty last piece") << QStringLiteral("ADM-2026-") << qint64(1) << qint64(1);
    QTest::newRow("more pieces") << QStringLiteral("ADM-2026-B-15") << qint64(16) << qint64(1);
    // The largest 32-bit serial is followed by its real successor, not by an overflow.
    QTest::newRow("largest serial") << QStringLiteral("ADM-2026-2147483647") << qint64(2147483648LL) << qint64(1);
    // A tail one past the largest 32-bit value is not read as a serial, so the result falls back
    // to 1.
    QTest::newRow("beyond 32 bits") << QStringLiteral("ADM-2026-2147483648") << qint64(1) << qint64(1);
    // A negative tail is no serial: it would give "TC/2026/0-4".
    QTest::newRow("negative certificate tail") << QStringLiteral("TC/2026/-5") << qint64(1) << qint64(1);
}

void TestStudentNumbering::serialAfterStoredNumber()
{
    QFETCH(QString, stored);
    QFETCH(qint64, admission);
    QFETCH(qint64, certificate);
    // Each reader only reads its own form, dashes for admission and slashes for certificates, so
    // one string tests both.
    QCOMPARE(admissionSerialAfter(stored), admission);
    QCOMPARE(certificateSerialAfter(stored), certificate);
}

void TestStudentNumbering::admissionNumberFollowsNewestOfTheYear_data()
{
    QTest::addColumn<QStringList>("stored"); // in order of entry
    QTest::addColumn<QString>("expected");
    // The proposal takes the year from the date and pads the serial to three digits, or uses more
    // digits once the serial has them: 999 is followed by 1000.
    QTest::newRow("empty table") << QStringList() << QStringLiteral("ADM-2026-001");
    QTest::newRow("after 7") << QStringList{QStringLiteral("ADM-2026-7")} << QStringLiteral("ADM-2026-008");
    QTest::newRow("after 999") << QStringList{QStringLiteral("ADM-2026-999")} << QStringLiteral("ADM-2026-1000");
    QTest::newRow("other years only") << QStringList{QStringLiteral("ADM-2025-044"), QStringLiteral("ADM-2027-003")}
                                      << QStringLiteral("ADM-2026-001");
    // The number entered last for the year decides, even when an earlier one is higher: after 050
    // and then 010, the next is 011. The other year's 300 is ignored.
    QTest::newRow("newest decides, not the highest")
        << QStringList{QStringLiteral("ADM-2026-050"), QStringLiteral("ADM-2026-010"), QStringLiteral("ADM-2025-300")}
        << QStringLiteral("ADM-2026-011");
    // The newest number of the year has a non-numeric tail, so the proposal restarts at 001
    // instead of going back to the older 005.
    QTest::newRow("non-numeric tail") << QStringList{QStringLiteral("ADM-2026-005"), QStringLiteral("ADM-2026-12A")}
                                      << QStringLiteral("ADM-2026-001");
    // A lower-case stored prefix still matches, and the proposal is written in upper case.
    QTest::newRow("letter case ignored") << QStringList{QStringLiteral("adm-2026-041")} << QStringLiteral("ADM-2026-042");
    // Numbers with another prefix do not count, even when they were entered later.
    QTest::newRow("other prefixes ignored") << QStringList{QStringLiteral("ADM-2026-004"), QStringLiteral("S-2026-090")}
                                            << QStringLiteral("ADM-2026-005");
}

void TestStudentNumbering::admissionNumberFollowsNewestOfTheYear()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    StudentDatabase fixture;
    for (const QString &number : stored)
        addStudent(fixture, number, QStringLiteral("Student"));
    // The date fixes the year part; "newest" follows the order in which rows were entered.
    QCOMPARE(nextAdmissionNumber(fixture.db(), QDate(2026, 6, 15)), expected);
}

void TestStudentNumbering::certificateNumberFollowsNewestOfTheYear_data()
{
    QTest::addColumn<QStringList>("stored"); // tc_number in order of entry; empty = NULL
    QTest::addColumn<QString>("expected");
    QTest::newRow("none stored") << QStringList{QString(), QString()} << QStringLiteral("TC/2026/001");
    // The NULL is entered after the 7 but is skipped, so the 7 still decides.
    QTest::newRow("after 7") << QStringList{QStringLiteral("TC/2026/7"), QString()} << QStringLiteral("TC/2026/008");
    QTest::newRow("after 999") << QStringList{QStringLiteral("TC/2026/999")} << QStringLiteral("TC/2026/1000");
    QTest::newRow("other years only") << QStringList{QStringLiteral("TC/2025/020")} << QStringLiteral("TC/2026/001");
    QTest::newRow("newest decides") << QStringList{QStringLiteral("TC/2026/030"), QStringLiteral("TC/2026/004")}
                                    << QStringLiteral("TC/2026/005");
    // The newest certificate of the year has no numeric tail, so counting restarts at 001.
    QTest::newRow("non-numeric tail") << QStringList{QStringLiteral("TC/2026/30"), QStringLiteral("TC/2026/x")}
                                      << QStringLiteral("TC/2026/001");
    QTest::newRow("letter case ignored") << QStringList{QStringLiteral("tc/2026/002")} << QStringLiteral("TC/2026/003");
}

void TestStudentNumbering::certificateNumberFollowsNewestOfTheYear()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    StudentDatabase fixture;
    // Each student gets its own admission number, and only tc_number varies; an empty entry is
    // stored as NULL.
    for (int i = 0; i < stored.size(); ++i)
        addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-%1").arg(i + 1)},
                             {QStringLiteral("tc_number"), stored.at(i).isEmpty() ? QVariant() : stored.at(i)}});
    QCOMPARE(nextCertificateNumber(fixture.db(), QDate(2026, 6, 15)), expected);
}

void TestStudentNumbering::failedReadStartsAtOne()
{
    StudentDatabase fixture;
    // With this student readable, the proposals would be ADM-2026-010, TC/2026/010 and roll 5.
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-009")},
                         {QStringLiteral("class"), QStringLiteral("Class 1")},
                         {QStringLiteral("section"), QStringLiteral("A")},
                         {QStringLiteral("session"), QStringLiteral("2026-2027")},
                         {QStringLiteral("roll_no"), QStringLiteral("4")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/009")}});
    // After the rename every read fails, and each of the three proposals falls back to its first
    // number.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO student_admissions_old")));

    const QSqlDatabase db = fixture.db();
    QCOMPARE(nextAdmissionNumber(db, QDate(2026, 6, 15)), QStringLiteral("ADM-2026-001"));
    QCOMPARE(nextCertificateNumber(db, QDate(2026, 6, 15)), QStringLiteral("TC/2026/001"));
    QCOMPARE(nextRollNumber(db, QStringLiteral("Class 1"), QStringLiteral("A"), QStringLiteral("2026-2027")), qint64(1));
}

void TestStudentNumbering::rollNumberFollowsHighestNumericRoll_data()
{
    QTest::addColumn<QStringList>("rolls"); // of Class 5 / B / 2026-2027; "<null>" = NULL
    QTest::addColumn<qint64>("expected");
    QTest::newRow("none") << QStringList() << qint64(1);
    // A roll is read by its leading digits: "12A" counts as 12, so with 3 and 12 the highest is 12
    // and the next is 13.
    QTest::newRow("3, 12 and 12A") << QStringList{QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("12A")}
                                   << qint64(13);
    QTest::newRow("12A alone counts as 12") << QStringList{QStringLiteral("12A")} << qint64(13);
    // "A1" has no leading digits and the empty roll has none at all, so neither counts.
    QTest::newRow("A1 and empty do not count") << QStringList{QStringLiteral("A1"), QString()} << qint64(1);
    QTest::newRow("NULL does not count") << QStringList{QStringLiteral("<null>"), QStringLiteral("2")} << qint64(3);
    // Rolls are compared as numbers: as text "9" would sort above "10".
    QTest::newRow("numeric, not text order") << QStringList{QStringLiteral("9"), QStringLiteral("10")} << qint64(11);
    // Leading zeros are dropped: "007" is 7, so 8 follows.
    QTest::newRow("leading zeros") << QStringList{QStringLiteral("007")} << qint64(8);
}

void TestStudentNumbering::rollNumberFollowsHighestNumericRoll()
{
    QFETCH(QStringList, rolls);
    QFETCH(qint64, expected);
    StudentDatabase fixture;
    int serial = 0;
    // Every added student gets a distinct admission number, N1, N2 and so on, from the shared
    // counter.
    auto add = [&](const QString &cls, const QString &section, const QString &session, const QVariant &roll) {
        addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("N%1").arg(++serial)},
                             {QStringLiteral("class"), cls},
                             {QStringLiteral("section"), section},
                             {QStringLiteral("session"), session},
                             {QStringLiteral("roll_no"), roll}});
    };
    for (const QString &roll : rolls)
        add(QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("2026-2027"),
            roll == QLatin1String("<null>") ? QVariant() : QVariant(roll));
    // Other sections, classes and sessions keep numbers of their own.
    add(QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("2026-2027"), QStringLiteral("40"));
    add(QStringLiteral("Class 10"), QStringLiteral("B"), QStringLiteral("2026-2027"), QStringLiteral("41"));
    add(QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("2025-2026"), QStringLiteral("42"));

    // The choices are read trimmed, as the combo boxes may show them.
    QCOMPARE(nextRollNumber(fixture.db(), QStringLiteral(" Class 5 "), QStringLiteral("B "), QStringLiteral("2026-2027")),
             expected);
}

// Roll numbers apply only when class and section are both real choices; a placeholder, blanks or
// an empty text on either side turns them off.
void TestStudentNumbering::rollNumberNeedsClassAndSection_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("applies");
    QTest::newRow("both chosen") << QStringLiteral("Class 1") << QStringLiteral("A") << true;
    QTest::newRow("class placeholder") << QStringLiteral("--- Select ---") << QStringLiteral("A") << false;
    QTest::newRow("section placeholder") << QStringLiteral("Class 1") << QStringLiteral("--- Select ---") << false;
    // Blanks count as empty, so the text is trimmed before the check.
    QTest::newRow("blank class") << QStringLiteral("  ") << QStringLiteral("A") << false;
    QTest::newRow("empty section") << QStringLiteral("Class 1") << QString() << false;
}

void TestStudentNumbering::rollNumberNeedsClassAndSection()
{
    QFETCH(QString, className);
    QFETCH(QString, section);
    QFETCH(bool, applies);
    QCOMPARE(rollNumberApplies(className, section), applies);
}

void TestStudentNumbering::admissionNumberSafety_data()
{
    // A number is rejected when it contains a slash or a backslash, or two dots in a row; one dot,
    // spaces and free text are accepted.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("safe");
    QTest::newRow("proposed form") << QStringLiteral("ADM-2026-001") << true;
    QTest::newRow("free text") << QStringLiteral("2026 A 17.b") << true;
    QTest::newRow("one dot") << QStringLiteral("A.1") << true;
    QTest::newRow("slash") << QStringLiteral("ADM/2026/001") << false;
    QTest::newRow("backslash") << QStringLiteral("ADM\\001") << false;
    QTest::newRow("parent folder") << QStringLiteral("..") << false;
    QTest::newRow("dots inside") << QStringLiteral("ADM..001") << false;
    QTest::newRow("climbing out") << QStringLiteral("../../quillmere") << false;
}

void TestStudentNumbering::admissionNumberSafety()
{
    QFETCH(QString, number);
    QFETCH(bool, safe);
    QCOMPARE(isSafeAdmissionNumber(number), safe);
}

QTEST_MAIN(TestStudentNumbering)
#include "tst_studentnumbering.moc"
