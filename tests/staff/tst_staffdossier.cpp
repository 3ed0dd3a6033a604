// The staff profile dossier: the PDF written from the directory, its text, page and file name, and what stops it.
#include "support/pdfprobe.h"
#include "directorytestutil.h"
#include "staff/staffdossier.h"
#include "staff/viewstaff.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DirectoryTest;

namespace {

// The PDF's text line by line as the page shows it, each line's runs of
// blanks folded, the lines joined by one blank: a label and its value read
// side by side whichever font drew them (the plain reading order of
// pdftotext puts a value before its label when the two stand a fraction
// apart in height).
QString pdfText(const QString &path)
{
    // "-" sends pdftotext's output to standard output. NFKC normalisation turns ligature glyphs
    // back into separate letters, and simplified folds every run of blanks and every line break
    // into one blank.
    return PdfProbe::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// The page's lines, each with its blanks folded (and ligatures spelled out);
// empty lines left out.
QStringList pdfLines(const QString &path)
{
    QStringList lines;
    const QString text =
        PdfProbe::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC);
    // Each line is simplified on its own, so a label and its value compare as one string. An empty
    // value leaves the label alone on its line.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

StaffRow ashaRow()
{
    // A row with every field filled. The birth date is a leap day, and the salary has one decimal,
    // which prints as 45250.5. The status is left unset, and this row's dossier reads "Active".
    StaffRow row;
    row.name = QStringLiteral("Asha Devi Rao");
    row.designation = QStringLiteral("PGT Teacher");
    row.mobile = QStringLiteral("9876543210");
    row.email = QStringLiteral("asha@school.in");
    row.gender = QStringLiteral("Female");
    row.dob = QStringLiteral("1988-02-29");
    row.doj = QStringLiteral("2015-07-01");
    row.qualification = QStringLiteral("M.Sc");
    row.currentAddress = QStringLiteral("12 Lake Road, Kota");
    row.permanentAddress = QStringLiteral("Village Rampur");
    row.salary = 45250.5;
    return row;
}

// Bundles the fixture database, the scripted prompts and the directory screen that one check
// needs.
struct Setup
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    viewstaff *screen = nullptr;

    // The clock is frozen before the rows and the screen are made, so the dossier's "Generated on"
    // line reads the fixed moment. The screen is built only after the rows are stored.
    explicit Setup(const QList<StaffRow> &rows)
    {
        freezeClock();
        for (const StaffRow &row : rows)
            insertFullRow(fixture, row);
        screen = new viewstaff(nullptr);
    }
    // Puts the real clock back once the check is done.
    ~Setup() { Clock::reset(); }

    // Places a file name inside the fixture's own directory.
    QString path(const QString &fileName) const { return QDir(fixture.directory()).filePath(fileName); }

    // Picks the member and asks for the dossier, saving it under this name.
    void print(int id, const QString &fileName)
    {
        // If picking the member fails, QVERIFY returns from print only. The file answer is queued
        // before the click, because the save dialog opens during it.
        Directory directory(screen);
        QVERIFY(directory.pick(id));
        prompts.answerFile(fileName);
        directory.print->click();
    }
};

} // namespace

class TestStaffDossier : public QObject
{
    Q_OBJECT

private slots:
    void dossierCarriesTheRecordOnOneA4Page();
    void headingIsTheSchoolsNameFromItsProfile();
    void suggestedNameAndSuccessMessageKeepTheListedName();
    void storedMarkupPrintedAsTyped();
    void emptyValuesKeepTheirRows();
    void addressesOfAnyOrdinaryLengthKeepOnePage_data();
    void addressesOfAnyOrdinaryLengthKeepOnePage();
    void salaryShortestInFixedNotation_data();
    void salaryShortestInFixedNotation();
    void timestampOnTheTwelveHourClock_data();
    void timestampOnTheTwelveHourClock();
    void noCurrentRowAsksForOne();
    void cancelledSaveWritesNothing();
    void vanishedMemberReportedAfterTheChoice();
    void unwritableFileReportedNotSuccess();
};

void TestStaffDossier::dossierCarriesTheRecordOnOneA4Page()
{
    StaffRow left = ashaRow();
    // A second member with status Left shows that the dossier carries only the member who was
    // picked.
    left.name = QStringLiteral("Binu Das");
    left.mobile = QStringLiteral("9000000002");
    left.status = QStringLiteral("Left");
    Setup setup({ashaRow(), left});
    const QString pdf = setup.path(QStringLiteral("asha.pdf"));
    // ID 1 is the first row inserted: Asha.
    setup.print(1, pdf);

    QCOMPARE(setup.prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    // 595 by 842 points is A4 in portrait.
    QCOMPARE(PdfProbe::pageSize(pdf), QStringLiteral("595 x 842 pts (A4)")); // portrait
    const PageSetup page = StaffDossier::pageSetup();
    // The margins come from the dossier's static page setup: 15 mm on every side.
    QCOMPARE(page.margins, QMarginsF(15, 15, 15, 15));
    QCOMPARE(page.marginsUnit, QPageLayout::Millimeter);

    const QString text = pdfText(pdf);
    const QStringList inOrder{
        QStringLiteral("TESSIVAR TECHNOLOGY"), QStringLiteral("OFFICIAL STAFF PROFILE DOSSIER"),
        QStringLiteral("Employee ID 1"), QStringLiteral("Full Name ASHA DEVI RAO"),
        QStringLiteral("Designation / Role PGT Teacher"), QStringLiteral("Current Status Active"),
        QStringLiteral("Gender Female"), QStringLiteral("Date of Birth 1988-02-29"),
        QStringLiteral("Highest Qualification M.Sc"), QStringLiteral("Mobile Number 9876543210"),
        QStringLiteral("Official Email ID asha@school.in"), QStringLiteral("Date of Joining 2015-07-01"),
        QStringLiteral("Basic Salary Rs. 45250.5"), QStringLiteral("Current Address 12 Lake Road, Kota"),
        QStringLiteral("Permanent Address Village Rampur"), QStringLiteral("Employee Signature"),
        QStringLiteral("Authorized Signatory"), QStringLiteral("Document Generated on: 10-Jun-2025 10:00 AM"),
        QStringLiteral("Powered by Tessivar Technology")};
    // Each piece is searched for from the end of the one before, so both presence and order are
    // checked. The name prints in capitals, and the timestamp comes from the frozen clock.
    qsizetype from = 0;
    for (const QString &piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" not found in order in: ") + text));
        from = at + piece.size();
    }
    // No part of the second member's record leaks into the first dossier.
    QVERIFY(!text.contains(QStringLiteral("Binu")));

    // A member who has left gets a dossier like any other.
    const QString leftPdf = setup.path(QStringLiteral("binu.pdf"));
    setup.print(2, leftPdf);
    QVERIFY(pdfText(leftPdf).contains(QStringLiteral("Current Status Left")));
    QVERIFY(pdfText(leftPdf).contains(QStringLiteral("Employee ID 2")));
}

// A school hands the dossier out under its own name; "TESSIVAR TECHNOLOGY"
// (the fixed heading the test above finds with an empty profile) no more.
// A long name still leaves the record on its one page.
void TestStaffDossier::headingIsTheSchoolsNameFromItsProfile()
{
    Setup setup({ashaRow()});
    const QString school = QStringLiteral("Sri Saraswathi Vidya Mandir Higher Secondary School and Junior College of "
                                          "Science, Commerce and Arts, Goa");
    // The heading comes from the institution_profile row with id 1. INSERT OR REPLACE writes that
    // row whether or not it already exists.
    QVERIFY(setup.fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name) VALUES (1, ?)"),
                               {school}));
    const QString pdf = setup.path(QStringLiteral("school.pdf"));
    setup.print(1, pdf);

    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    const QString text = pdfText(pdf);
    // Each upper-cased word is checked on its own, so a long heading can wrap across lines.
    for (const QString &word : school.toUpper().split(QLatin1Char(' ')))
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in ") + text));
    QVERIFY(!text.contains(QStringLiteral("TESSIVAR TECHNOLOGY")));
    QVERIFY(text.contains(QStringLiteral("Authorized Signatory")));
}

void TestStaffDossier::suggestedNameAndSuccessMessageKeepTheListedName()
{
    StaffRow row = ashaRow();
    // The name has two leading blanks, a double blank inside and a trailing blank.
    row.name = QStringLiteral("  Asha Devi  Rao ");
    Setup setup({row});
    const QString pdf = setup.path(QStringLiteral("chosen.pdf"));
    setup.print(1, pdf);

    const RecordedPrompt save = setup.prompts.prompts().first();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Save Staff Profile as PDF"));
    // The list shows the name trimmed; each inner blank becomes "_".
    QCOMPARE(save.directory, QStringLiteral("Asha_Devi__Rao_Profile.pdf"));
    QCOMPARE(save.filter, QStringLiteral("PDF Documents (*.pdf)"));

    const RecordedPrompt box = setup.prompts.lastMessage();
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QStringLiteral("Success"));
    // Worked through: "  Asha Devi  Rao " trims to "Asha Devi  Rao". The message keeps the inner
    // double blank as it stands, while the suggested name turns each blank into "_".
    QCOMPARE(box.text, QStringLiteral("Asha Devi  Rao's Profile PDF generated successfully!\n\nSaved at: ") + pdf);

    // A slash in a name cannot make the suggestion point into a folder.
    QCOMPARE(StaffDossier::suggestedFileName(QStringLiteral("A/B Roy\\x")), QStringLiteral("A_B_Roy_x_Profile.pdf"));
}

void TestStaffDossier::storedMarkupPrintedAsTyped()
{
    StaffRow row = ashaRow();
    row.name = QStringLiteral("Ravi <b>Kumar</b> & Sons");
    row.currentAddress = QStringLiteral("Flat <2> & \"3\"");
    row.status = QStringLiteral("<i>Active</i>");
    Setup setup({row});

    // The markup is built directly from the stored record, with ID text "1" and the frozen time,
    // so its escaping can be read without going through a PDF.
    const QString html = StaffDossier::html(
        [&] {
            StaffMasterData::StaffRecord record;
            StaffMasterData::loadStaff(setup.fixture.db(), 1, &record);
            return record;
        }(),
        QStringLiteral("1"), Clock::now());
    // The name is upper-cased before it is escaped, so the tag letters become capitals, and &, <
    // and > turn into entities.
    QVERIFY(html.contains(QStringLiteral("RAVI &lt;B&gt;KUMAR&lt;/B&gt; &amp; SONS")));
    QVERIFY(!html.contains(QStringLiteral("<b>Kumar")));

    const QString pdf = setup.path(QStringLiteral("ravi.pdf"));
    setup.print(1, pdf);
    const QString text = pdfText(pdf);
    // The PDF shows the characters literally. The name is in capitals, while the status keeps its
    // case.
    QVERIFY2(text.contains(QStringLiteral("Full Name RAVI <B>KUMAR</B> & SONS")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Current Address Flat <2> & \"3\"")));
    QVERIFY(text.contains(QStringLiteral("Current Status <i>Active</i>")));
}

void TestStaffDossier::emptyValuesKeepTheirRows()
{
    StaffRow row;
    row.name = QStringLiteral("Dev");
    row.designation = QStringLiteral("Clerk");
    row.mobile = QStringLiteral("7000044444");
    Setup setup({row});
    // Email and gender are set to NULL directly, so both NULL and empty values are covered.
    setup.fixture.exec(QStringLiteral("UPDATE staff_master SET email = NULL, gender = NULL WHERE id = 1"));
    const QString pdf = setup.path(QStringLiteral("dev.pdf"));
    setup.print(1, pdf);

    // Each label keeps its line; an empty value leaves it alone there.
    const QStringList lines = pdfLines(pdf);
    // Each entry must be a whole line. A label with no value stands alone, and an unset salary
    // prints "Rs. 0".
    for (const QString &row : {QStringLiteral("Gender"), QStringLiteral("Date of Birth"),
                               QStringLiteral("Highest Qualification"), QStringLiteral("Mobile Number 7000044444"),
                               QStringLiteral("Official Email ID"), QStringLiteral("Date of Joining"),
                               QStringLiteral("Basic Salary Rs. 0"), QStringLiteral("Current Address"),
                               QStringLiteral("Permanent Address")})
        QVERIFY2(lines.contains(row), qPrintable(row + QStringLiteral(" not a line of: ") + lines.join(" | ")));
}

void TestStaffDossier::addressesOfAnyOrdinaryLengthKeepOnePage_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("permanent");
    // The addresses range from one line each up to three or four wrapped lines each.
    QTest::newRow("one line each") << "12 Lake Road, Kota" << "Village Rampur";
    QTest::newRow("wrapping once") << "Flat 4B, Shanti Niketan Apartments, 221 Mahatma Gandhi Marg, Civil Lines, Jaipur"
                                   << "House No. 1187, Ward No. 14, Behind the Government Senior Secondary School, Saharanpur";
    QTest::newRow("three or four lines each")
        << "Flat 4B, Shanti Niketan Apartments, 221 Mahatma Gandhi Marg, Civil Lines, Near District Court, Jaipur, "
           "Rajasthan 302006, Landmark: opposite the old water tank"
        << "House No. 1187, Ward No. 14, Behind Government Senior Secondary School, Village and Post Office Rampur "
           "Maniharan, Tehsil Nakur, District Saharanpur, Uttar Pradesh 247451";
}

void TestStaffDossier::addressesOfAnyOrdinaryLengthKeepOnePage()
{
    QFETCH(QString, current);
    QFETCH(QString, permanent);
    StaffRow row = ashaRow();
    row.currentAddress = current;
    row.permanentAddress = permanent;
    Setup setup({row});
    const QString pdf = setup.path(QStringLiteral("asha.pdf"));
    setup.print(1, pdf);

    // The signatures and the footer stay on the record's one page.
    QCOMPARE(PdfProbe::pageCount(pdf), 1);
    const QString text = pdfText(pdf);
    const QStringList inOrder{QStringLiteral("Full Name ASHA DEVI RAO"), QStringLiteral("Current Address"),
                              QStringLiteral("Permanent Address"), QStringLiteral("Employee Signature"),
                              QStringLiteral("Authorized Signatory"), QStringLiteral("Powered by Tessivar Technology")};
    // The signatures and the footer must follow both addresses, in order.
    qsizetype from = 0;
    for (const QString &piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" not found in order in: ") + text));
        from = at + piece.size();
    }
    // Every word of both addresses is printed.
    for (const QString &word : (current + QLatin1Char(' ') + permanent).split(QLatin1Char(' ')))
        QVERIFY2(text.contains(word), qPrintable(word));
}

void TestStaffDossier::salaryShortestInFixedNotation_data()
{
    QTest::addColumn<double>("salary");
    QTest::addColumn<QString>("printed");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("whole") << 750.0 << QStringLiteral("750");
    QTest::newRow("one decimal") << 750.5 << QStringLiteral("750.5");
    QTest::newRow("two decimals") << 1234.75 << QStringLiteral("1234.75");
    // A million prints in full with no exponent, as does the largest value the register takes.
    QTest::newRow("one million, no exponent") << 1000000.0 << QStringLiteral("1000000");
    QTest::newRow("largest the register takes") << 99999999.99 << QStringLiteral("99999999.99");
}

void TestStaffDossier::salaryShortestInFixedNotation()
{
    QFETCH(double, salary);
    QFETCH(QString, printed);
    // The salary text is tested on its own, without building a PDF.
    QCOMPARE(StaffDossier::salaryText(salary), printed);
}

void TestStaffDossier::timestampOnTheTwelveHourClock_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("printed");
    QTest::newRow("morning") << QDateTime(QDate(2025, 6, 10), QTime(9, 5)) << QStringLiteral("10-Jun-2025 09:05 AM");
    QTest::newRow("afternoon") << QDateTime(QDate(2025, 12, 1), QTime(15, 7)) << QStringLiteral("01-Dec-2025 03:07 PM");
    // Hour 0 prints as 12 AM.
    QTest::newRow("just after midnight") << QDateTime(QDate(2026, 1, 31), QTime(0, 30))
                                         << QStringLiteral("31-Jan-2026 12:30 AM");
    // Noon prints as 12 PM, and days below 10 keep a leading zero.
    QTest::newRow("noon") << QDateTime(QDate(2026, 3, 2), QTime(12, 0)) << QStringLiteral("02-Mar-2026 12:00 PM");
}

void TestStaffDossier::timestampOnTheTwelveHourClock()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, printed);
    QCOMPARE(StaffDossier::timestamp(moment), printed);
}

void TestStaffDossier::noCurrentRowAsksForOne()
{
    Setup setup({ashaRow()});
    // With no row picked, the print button raises only a warning, and no save dialog opens.
    child<QPushButton>(setup.screen, "btnPrintList")->click();
    QCOMPARE(setup.prompts.prompts().size(), 1);
    const RecordedPrompt box = setup.prompts.lastMessage();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Selection Required"));
    QCOMPARE(box.text,
             QStringLiteral("Please click on a specific staff member in the table first to print their profile."));
}

void TestStaffDossier::cancelledSaveWritesNothing()
{
    Setup setup({ashaRow()});
    // An empty answer stands for a cancelled dialog. No message follows, and no .pdf file appears
    // in the directory.
    setup.print(1, QString());
    QCOMPARE(setup.prompts.prompts().size(), 1);
    QCOMPARE(setup.prompts.prompts().first().kind, QStringLiteral("save"));
    QVERIFY(setup.prompts.messages().isEmpty());
    QCOMPARE(QDir(setup.fixture.directory()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList{});
}

void TestStaffDossier::vanishedMemberReportedAfterTheChoice()
{
    Setup setup({ashaRow()});
    Directory directory(setup.screen);
    QVERIFY(directory.pick(1));
    // The member is deleted after being picked, and only then is print clicked.
    QVERIFY(setup.fixture.exec(QStringLiteral("DELETE FROM staff_master WHERE id = 1")));
    const QString pdf = setup.path(QStringLiteral("gone.pdf"));
    setup.prompts.answerFile(pdf);
    directory.print->click();

    // The save dialog still comes first. The record is read again only after a file has been
    // chosen, and that read fails.
    QCOMPARE(setup.prompts.prompts().first().kind, QStringLiteral("save"));
    QCOMPARE(setup.prompts.messages().size(), 1);
    QCOMPARE(setup.prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(setup.prompts.lastMessage().title, QStringLiteral("Database Error"));
    QCOMPARE(setup.prompts.lastMessage().text, QStringLiteral("Could not fetch the profile details from the database."));
    // The failed read leaves no file behind.
    QVERIFY(!QFile::exists(pdf));
}

void TestStaffDossier::unwritableFileReportedNotSuccess()
{
    Setup setup({ashaRow()});
    // The folder does not exist, so the PDF cannot be written.
    const QString pdf = setup.path(QStringLiteral("no/such/folder/asha.pdf"));
    setup.print(1, pdf);

    QCOMPARE(setup.prompts.messages().size(), 1);
    QCOMPARE(setup.prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(setup.prompts.lastMessage().title, QStringLiteral("File Error"));
    // The error names the path, and no success box follows it.
    QVERIFY(setup.prompts.lastMessage().text.contains(pdf));
    QVERIFY(!QFile::exists(pdf));
}

// QTEST_MAIN runs each private slot in order. The moc include serves the Q_OBJECT class declared
// in this file.
QTEST_MAIN(TestStaffDossier)
#include "tst_staffdossier.moc"
