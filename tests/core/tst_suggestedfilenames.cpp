// Suggested file names of every save dialog: stored and typed values never lead the dialog to another folder.
#include "academic/timetablegrid.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstatementexport.h"
#include "accounts/voucherdocuments.h"
#include "core/apppaths.h"
#include "exams/mastermarksheet.h"
#include "exams/reportcarddata.h"
#include "fees/feereceiptdocument.h"
#include "services/transportdocuments.h"
#include "staff/staffdossier.h"
#include "students/transfercertificatedata.h"

#include <QtTest>

// Two data-driven tests. The first pins how one value is cleaned into a file name part. The second
// feeds one hostile value to each document's name builder and checks the whole suggested name.
class TestSuggestedFileNames : public QObject
{
    Q_OBJECT

private slots:
    void valuesLoseSeparatorsAndParentSteps_data();
    void valuesLoseSeparatorsAndParentSteps();
    void everySuggestionStaysAFileName_data();
    void everySuggestionStaysAFileName();
};

// Each row gives a raw value and the text it must become. A pair of dots turns into one underscore
// and a lone dot stays, so "a...b" becomes "a_.b" and "...." becomes "__". Each slash, backslash,
// reserved character and control character becomes one underscore. Spaces, apostrophes and
// Devanagari letters pass unchanged.
void TestSuggestedFileNames::valuesLoseSeparatorsAndParentSteps_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("part");
    QTest::newRow("plain name") << "Asha Verma" << "Asha Verma";
    QTest::newRow("slash") << "A/B Roy" << "A_B Roy";
    QTest::newRow("backslash") << "A\\B" << "A_B";
    // Traced: ".." gives "_", "/" gives "_", ".." gives "_", "/" gives "_", then "etc", "/" gives
    // "_" and "x", which leaves four underscores before "etc".
    QTest::newRow("parent steps") << "../../etc/x" << "____etc_x";
    QTest::newRow("three dots") << "a...b" << "a_.b";
    QTest::newRow("one dot stays") << "St. Mary's" << "St. Mary's";
    QTest::newRow("only dots") << "...." << "__";
    QTest::newRow("characters no file system takes") << "A:B*C?\"D\"<E>|F" << "A_B_C__D__E__F";
    QTest::newRow("control characters") << "Asha\tVerma\n" << "Asha_Verma_";
    QTest::newRow("Devanagari kept") << QStringLiteral("आशा वर्मा") << QStringLiteral("आशा वर्मा");
}

void TestSuggestedFileNames::valuesLoseSeparatorsAndParentSteps()
{
    QFETCH(QString, value);
    QFETCH(QString, part);
    QCOMPARE(AppPaths::fileNamePart(value), part);
}

void TestSuggestedFileNames::everySuggestionStaysAFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Cleaned as the first test cleans values, this becomes "____x_y": the two dot pairs, the
    // backslash and the two slashes each leave one underscore. Each builder's own separator
    // underscore comes before it, which is why the expected names show five underscores in a row.
    const QString hostile = QStringLiteral("../..\\x/y");
    TransportDocuments::ListRow row;
    // Only the fourth cell carries the hostile value. The expected transport names show that cell
    // is the one reaching the file name, whatever extension is passed.
    row.cells = QStringList{"1", "2026-06-15", "Bus", hostile, "10", "20", "10"};
    // Both ends of the ledger period; the expected name writes each as yyyyMMdd.
    const QDate day(2026, 6, 15);

    QTest::newRow("fee receipt PDF") << FeeReceiptDocument::pdfFileName(QStringLiteral("42"), hostile)
                                     << "Receipt_42_____x_y.pdf";
    QTest::newRow("fee receipt row export") << FeeReceiptDocument::xlsFileName(hostile) << "Receipt_____x_y.xls";
    QTest::newRow("transport entry PDF") << TransportDocuments::entryFileName(row, QStringLiteral(".pdf"))
                                         << "Transport_____x_y.pdf";
    QTest::newRow("transport entry xls") << TransportDocuments::entryFileName(row, QStringLiteral(".xls"))
                                         << "Transport_____x_y.xls";
    QTest::newRow("staff dossier") << StaffDossier::suggestedFileName(hostile) << "____x_y_Profile.pdf";
    QTest::newRow("transfer certificate") << TransferCertificateData::suggestedPdfName(hostile, hostile)
                                          << "TC_____x_y_____x_y.pdf";
    QTest::newRow("master marksheet") << MasterMarksheet::suggestedFileName(hostile, hostile, hostile)
                                      << "Master_Marksheet_____x_y_____x_y_____x_y.csv";
    // Only the part after " - " in the label shows in this name, so "ADM-1 - Asha" leaves "Asha".
    QTest::newRow("report card xls")
        << ReportCardData::excelFileName(QStringLiteral("ADM-1 - Asha"), hostile, QStringLiteral("2026-2027"))
        << "Asha_ReportCard_____x_y_2026-2027.xls";
    QTest::newRow("report card PDF")
        << ReportCardData::pdfFileName(QStringLiteral("ADM-1 - ") + hostile, QStringLiteral("Annual Exam"), hostile)
        << "______x_y_GradeReport_Annual_Exam_____x_y.pdf";
    // The pattern's %1 and %2 are filled with the cleaned values; timetable names carry no
    // extension.
    QTest::newRow("class timetable") << TimetableGrid::suggestedName(QStringLiteral("Timetable_%1_%2"), {hostile, hostile})
                                     << "Timetable_____x_y_____x_y";
    QTest::newRow("teacher timetable")
        << TimetableGrid::suggestedName(QStringLiteral("Faculty_Schedule_%1"), {hostile}) << "Faculty_Schedule_____x_y";
    QTest::newRow("ledger statement") << LedgerStatementData::exportFileName(hostile, day, day)
                                      << "Ledger_____x_y_20260615_to_20260615.csv";
    QTest::newRow("cash voucher") << VoucherDocuments::cashVoucherFileName(hostile) << "Cash_Voucher_____x_y.pdf";
    QTest::newRow("voucher xls") << VoucherDocuments::xlsFileName(hostile) << "Voucher_____x_y.xls";
}

// Beyond matching the exact name, each result must hold no slash, backslash or "..". A later
// change to an expected name therefore still cannot let a builder lead the dialog out of its
// folder.
void TestSuggestedFileNames::everySuggestionStaysAFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
    QVERIFY(!name.contains(QLatin1Char('/')));
    QVERIFY(!name.contains(QLatin1Char('\\')));
    QVERIFY(!name.contains(QLatin1String("..")));
}

// Runs without an application object, since these tests only build strings.
QTEST_APPLESS_MAIN(TestSuggestedFileNames)
#include "tst_suggestedfilenames.moc"
