// The transfer certificate document: the institution heading, both styles as printed, escaping and the one-page rule.
#include "support/pdfprobe.h"
#include "students/transfercertificate.h"
#include "students/transfercertificatedocument.h"
#include "studenttestutil.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QFile>
#include <QUrl>

using namespace StudentTest;
using namespace TransferCertificateDocument;

namespace {

void addAsha(const TestDatabase &fixture)
{
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha Kumari Rao")},
                         {QStringLiteral("father_name"), QStringLiteral("Ramesh Rao")},
                         {QStringLiteral("mother_name"), QStringLiteral("Sunita Rao")},
                         {QStringLiteral("dob"), QStringLiteral("2012-04-05")},
                         {QStringLiteral("class"), QStringLiteral("Class 10")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/014")}});
}

// The certificate of Asha in the style, issued on 5 March 2026 and exported
// through the screen; returns the PDF's text.
QString exportedText(const TestDatabase &fixture, int style, const QString &result = QStringLiteral("Passed AISSCE 2026"))
{
    // Answers the save prompt with the path queued below and records the last message box, so the
    // export runs without anyone at the screen.
    ScriptedPrompts prompts;
    transfercertificate screen;
    // The theme index picks the layout the same way render does: 0 is the school style and 1 is
    // the college style.
    combo(&screen, "cmbTheme")->setCurrentIndex(style);
    QComboBox *picker = combo(&screen, "cmbSearchAdmNo");
    // Selects the entry whose item data is the admission number. The date, reason and result are
    // set after the fetch click, so the test's values are the ones exported.
    picker->setCurrentIndex(picker->findData(QStringLiteral("ADM-2026-001")));
    button(&screen, "btnFetchDetails")->click();
    child<QDateEdit>(&screen, "dateIssue")->setDate(QDate(2026, 3, 5));
    edit(&screen, "txtReason")->setText(QStringLiteral("Transfer"));
    edit(&screen, "txtBoardResult")->setText(result);
    // Each style writes its own file, for example "<dir>/style1.pdf" for the college style, so the
    // two rows never read each other's output.
    const QString path = fixture.directory() + QStringLiteral("/style%1.pdf").arg(style);
    // The file answer is queued before the export click because that click is what asks for the
    // path.
    prompts.answerFile(path);
    button(&screen, "btnExportPdf")->click();
    // If the success title is missing, an empty string comes back. Every expected fragment then
    // fails to match, and the failure message shows empty text.
    if (prompts.lastMessage().title != QLatin1String("PDF Generated"))
        return QString();
    // 595 x 842 points is A4. This sentinel text holds none of the expected fragments, so a layout
    // that spills to a second page or uses another size fails every check and shows this phrase.
    if (PdfProbe::pageCount(path) != 1 || !PdfProbe::pageSize(path).contains(QStringLiteral("595 x 842")))
        return QStringLiteral("not one A4 page");
    return PdfProbe::text(path);
}

// The same pupil as addAsha, already in printed form: the birth date is the string 05-04-2012
// rather than an ISO date, and the result is plain "Passed". It is used to render HTML directly,
// without a database or the screen.
CertificateValues sampleValues()
{
    CertificateValues values;
    values.pupilName = QStringLiteral("Asha Kumari Rao");
    values.fatherName = QStringLiteral("Ramesh Rao");
    values.motherName = QStringLiteral("Sunita Rao");
    values.birthDate = QStringLiteral("05-04-2012");
    values.className = QStringLiteral("Class 10");
    values.tcNo = QStringLiteral("TC/2026/014");
    values.issueDate = QDate(2026, 3, 5);
    values.reason = QStringLiteral("Transfer");
    values.conduct = QStringLiteral("Good");
    values.result = QStringLiteral("Passed");
    values.admissionNo = QStringLiteral("ADM-2026-001");
    return values;
}

// Any style other than 0 renders the college layout.
QString render(int style, const InstitutionHeading &heading, const CertificateValues &values)
{
    return style == 0 ? schoolStyleHtml(heading, values) : collegeStyleHtml(heading, values);
}

// pdftotext sets blanks by the glyphs' distances (": -" may come out ":-"),
// so texts are compared without any.
QString squeezed(const QString &text)
{
    QString result;
    // Every whitespace character is dropped, so "T.C. No. : TC" and "T.C. No.:TC" both become
    // "T.C.No.:TC".
    for (const QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// Both sides are squeezed before the substring check. On failure, the whole extracted text is
// printed so the actual layout can be read.
#define VERIFY_PRINTED(text, expected) QVERIFY2(squeezed(text).contains(squeezed(expected)), qPrintable(text))

// Shared data rows for the tests that only vary the style: "school" is 0 and "college" is 1.
void addStyles()
{
    QTest::addColumn<int>("style");
    QTest::newRow("school") << 0;
    QTest::newRow("college") << 1;
}

} // namespace

// QTEST_MAIN runs each private slot in turn; a slot with a matching _data slot runs once per row
// added there.
class TestTransferCertificateDocument : public QObject
{
    Q_OBJECT

private slots:
    void headingFallsBackValueByValue_data();
    void headingFallsBackValueByValue();
    void logoOnlyFromAnExistingFile();
    void schoolStyleAsPrinted();
    void collegeStyleAsPrinted();
    void emptyResultLeavesItsPlaceEmpty_data();
    void emptyResultLeavesItsPlaceEmpty();
    void valuesCannotChangeThePage_data();
    void valuesCannotChangeThePage();
    void longCertificateStaysOnePage_data();
    void longCertificateStaysOnePage();
};

void TestTransferCertificateDocument::headingFallsBackValueByValue_data()
{
    // A row with an empty insert string skips the exec call entirely, so the profile table stays
    // empty.
    QTest::addColumn<QString>("insert"); // how row 1 is stored; empty: no row at all
    QTest::addColumn<QStringList>("expected");
    // The fallbacks are listed in the order name, tagline, affiliation, address, which is the same
    // order the comparison below builds its list in.
    const QStringList fallbacks{QStringLiteral("Institution Name"), QStringLiteral("SENIOR SECONDARY"),
                                QStringLiteral("Institution Affiliation"), QStringLiteral("Institution Address")};
    QTest::newRow("no profile row") << QString() << fallbacks;
    // Empty strings and NULL both count as missing, so every field shows its fallback.
    QTest::newRow("empty and missing values")
        << QStringLiteral("INSERT INTO institution_profile (id, inst_name, tagline, affiliation, address) "
                          "VALUES (1, '', NULL, '', '')")
        << fallbacks;
    // Stored values are kept as they are, including the name's surrounding blanks. Address line
    // breaks, both CRLF and bare LF, are each joined with ", ": "12 Station Road\r\nRampur\nUP
    // 244901" becomes "12 Station Road, Rampur, UP 244901".
    QTest::newRow("stored values, address on one line")
        << QStringLiteral("INSERT INTO institution_profile (id, inst_name, tagline, affiliation, address) VALUES "
                          "(1, ' Green Valley School ', 'SCHOOL OF SCIENCE', 'CBSE 2130456', "
                          "'12 Station Road' || char(13, 10) || 'Rampur' || char(10) || 'UP 244901')")
        << QStringList{QStringLiteral(" Green Valley School "), QStringLiteral("SCHOOL OF SCIENCE"),
                       QStringLiteral("CBSE 2130456"), QStringLiteral("12 Station Road, Rampur, UP 244901")};
}

void TestTransferCertificateDocument::headingFallsBackValueByValue()
{
    QFETCH(QString, insert);
    QFETCH(QStringList, expected);
    // A fresh database for each row, so no row sees an earlier row's insert.
    StudentDatabase fixture;
    if (!insert.isEmpty())
        QVERIFY(fixture.exec(insert));

    const InstitutionHeading heading = loadHeading(fixture.db());
    // The extra parentheses keep the braced list's commas from splitting QCOMPARE's macro
    // arguments.
    QCOMPARE((QStringList{heading.name, heading.tagline, heading.affiliation, heading.address}), expected);
    // No row stores a logo_path, so the logo URL is always empty here.
    QVERIFY(heading.logoUrl.isEmpty());
}

void TestTransferCertificateDocument::logoOnlyFromAnExistingFile()
{
    StudentDatabase fixture;
    const QString logo = fixture.directory() + QStringLiteral("/logo.png");
    // A real image file is written so the second half of the test points at something that exists.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(logo));

    // The first stored path names missing.png, which is never written. A logo path to a missing
    // file must give no logo, and the school style then also drops the two breaks it puts after
    // the image.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, logo_path) VALUES (1, ?)"),
                         {fixture.directory() + QStringLiteral("/missing.png")}));
    InstitutionHeading heading = loadHeading(fixture.db());
    QVERIFY(heading.logoUrl.isEmpty());
    const QString schoolWithout = schoolStyleHtml(heading, sampleValues());
    QVERIFY(!schoolWithout.contains(QStringLiteral("<img")));
    QVERIFY(!schoolWithout.contains(QStringLiteral("<br><br><h1"))); // no blank lines above the name

    QVERIFY(fixture.exec(QStringLiteral("UPDATE institution_profile SET logo_path = ? WHERE id = 1"), {logo}));
    heading = loadHeading(fixture.db());
    // An existing file becomes a file URL of its local path, and that URL is put straight into the
    // img src.
    QCOMPARE(heading.logoUrl, QUrl::fromLocalFile(logo).toString());
    // The school style sizes the logo 100 by 100 and follows it with two breaks before the name
    // heading; the college style uses 90 by 90.
    QVERIFY(schoolStyleHtml(heading, sampleValues())
                .contains(QStringLiteral("<img src=\"%1\" width=\"100\" height=\"100\"><br><br><h1").arg(heading.logoUrl)));
    QVERIFY(collegeStyleHtml(heading, sampleValues())
                .contains(QStringLiteral("<img src=\"%1\" width=\"90\" height=\"90\">").arg(heading.logoUrl)));
}

void TestTransferCertificateDocument::schoolStyleAsPrinted()
{
    StudentDatabase fixture;
    addAsha(fixture);
    // No profile row is stored, so the heading prints the four fallbacks.
    const QString text = exportedText(fixture, 0);

    // Nationality INDIAN, promotion YES, 210 working days and conduct Good are expected even
    // though exportedText never enters them. The school style prints the issue date as 05.03.2026.
    for (const QString &expected : {
             QStringLiteral("Institution Name SENIOR SECONDARY Institution Affiliation Institution Address "
                            "TRANSFER CERTIFICATE T.C. No. : TC/2026/014 Admission No. : ADM-2026-001"),
             QStringLiteral("1. Name of the Pupil : Asha Kumari Rao 2. Mother's Name : Sunita Rao "
                            "3. Father's Name : Ramesh Rao 4. Date of birth according to Register : 05-04-2012 "
                            "5. Nationality : INDIAN 6. Whether the pupil belongs to SC/ST/OBC : - "
                            "7. Class in which the pupil last studied : Class 10 "
                            "8. School/Board Annual examination result : Passed AISSCE 2026 "
                            "9. Whether qualified for promotion : YES 10. Total No. of working days in session : 210 "
                            "11. General Conduct : Good 12. Date of issue of certificate : 05.03.2026 "
                            "13. Reason for leaving the School : Transfer 14. Any other remarks : -"),
             QStringLiteral("SIGN. OF CLASS TEACHER"), QStringLiteral("CHECKED BY:"), QStringLiteral("Seal"),
             QStringLiteral("PRINCIPAL Institution Name")})
        VERIFY_PRINTED(text, expected);
}

void TestTransferCertificateDocument::collegeStyleAsPrinted()
{
    StudentDatabase fixture;
    addAsha(fixture);
    // Style 1 is the college layout; it prints the same issue date as 05/03/2026.
    const QString text = exportedText(fixture, 1);

    for (const QString &expected : {
             // In this layout the affiliation is wrapped in "(Approved by Govt. and ...)" after
             // the tagline.
             QStringLiteral("Institution Name SENIOR SECONDARY (Approved by Govt. and Institution Affiliation) "
                            "Institution Address"),
             QStringLiteral("T.C. No. : TC/2026/014"), QStringLiteral("Date : 05/03/2026"),
             QStringLiteral("Admission No. : ADM-2026-001"), QStringLiteral("Book No. : ...................."),
             // The admission number stands twice.
             QStringLiteral("College Leaving Certificate"), QStringLiteral("This is certify that Mr./Ms."),
             QStringLiteral("Asha Kumari Rao"), QStringLiteral("University Enroll No."),
             QStringLiteral("ADM-2026-001 Father's Name Ramesh Rao Mother's Name Sunita Rao "
                            "was on the roll of this Institute as a student of Class 10 ."),
             QStringLiteral("Last examination passed / failed Passed AISSCE 2026 Division ...................."),
             QStringLiteral("He/she has paid all the dues up to the end of March 2026 ."),
             QStringLiteral("His/her date of birth according to our record is 05-04-2012 ."),
             QStringLiteral("Reason for leaving the Institute Transfer ."),
             QStringLiteral("He/she bears a Good moral character to the best of our knowledge."),
             QStringLiteral("Director / Principal Institution Name")})
        VERIFY_PRINTED(text, expected);
    // The count is taken on the raw text, so the admission number must appear exactly twice: in
    // the header block and after "University Enroll No.".
    QCOMPARE(text.count(QStringLiteral("ADM-2026-001")), 2);
}

void TestTransferCertificateDocument::emptyResultLeavesItsPlaceEmpty_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    // With an empty result, the label runs straight into what follows. After squeezing, the school
    // row reads "examinationresult:9.Whetherqualified", and the college row reads
    // "passed/failedDivision".
    QTest::newRow("school") << 0 << QStringLiteral("examination result : 9. Whether qualified");
    QTest::newRow("college") << 1 << QStringLiteral("passed / failed Division");
}

void TestTransferCertificateDocument::emptyResultLeavesItsPlaceEmpty()
{
    QFETCH(int, style);
    QFETCH(QString, expected);
    StudentDatabase fixture;
    addAsha(fixture);
    // An empty QString clears the board result field before export.
    const QString text = exportedText(fixture, style, QString());
    VERIFY_PRINTED(text, expected);
}

void TestTransferCertificateDocument::valuesCannotChangeThePage_data()
{
    addStyles();
}

// Text typed or stored with "<" and "&" prints as it stands.
void TestTransferCertificateDocument::valuesCannotChangeThePage()
{
    QFETCH(int, style);
    StudentDatabase fixture;
    // Only the name is set; the other heading fields keep their defaults.
    InstitutionHeading heading;
    heading.name = QStringLiteral("Smith & Sons <Academy>");
    CertificateValues values = sampleValues();
    values.pupilName = QStringLiteral("<b>Tom</b> & \"Jerry\"");
    values.reason = QStringLiteral("<img src=\"x.png\">Moved");
    values.result = QStringLiteral("A < B");

    const QString html = render(style, heading, values);
    // Raw markup from any value must not reach the HTML. The check below shows each character in
    // its entity form: < as &lt;, > as &gt;, & as &amp;, and " as &quot;.
    QVERIFY(!html.contains(QStringLiteral("<b>Tom</b>")));
    QVERIFY(!html.contains(QStringLiteral("<img src=\"x.png\">")));
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Tom&lt;/b&gt; &amp; &quot;Jerry&quot;")));

    const QString path = fixture.directory() + QStringLiteral("/escaped.pdf");
    QVERIFY(writeCertificatePdf(html, path));
    const QString text = PdfProbe::text(path);
    // Once printed, the PDF text shows the original characters again, so escaping only changes the
    // markup, not what is read on the page.
    for (const QString &expected : {QStringLiteral("Smith & Sons <Academy>"), QStringLiteral("<b>Tom</b> & \"Jerry\""),
                                    QStringLiteral("<img src=\"x.png\">Moved"), QStringLiteral("A < B")})
        VERIFY_PRINTED(text, expected);
}

void TestTransferCertificateDocument::longCertificateStaysOnePage_data()
{
    addStyles();
}

// A certificate is one sheet: long names and reasons shrink it to fit, and
// nothing falls off the end.
void TestTransferCertificateDocument::longCertificateStaysOnePage()
{
    QFETCH(int, style);
    StudentDatabase fixture;
    const QString logo = fixture.directory() + QStringLiteral("/logo.png");
    // The 300 by 300 image is drawn at the style's fixed logo size, as checked in
    // logoOnlyFromAnExistingFile.
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(logo));
    InstitutionHeading heading;
    heading.name = QStringLiteral("St. Xavier's Senior Secondary School of Quillmere");
    heading.address = QStringLiteral("Plot 12, Station Road, Near Clock Tower, Rampur District, Uttar Pradesh 244901");
    heading.logoUrl = QUrl::fromLocalFile(logo).toString();
    CertificateValues values = sampleValues();
    values.pupilName = QStringLiteral("Asha Kumari Venkataraman Rao");
    values.className = QStringLiteral("Class 10 (Science Stream)");
    values.result = QStringLiteral("Passed AISSCE 2026 with Distinction in Mathematics and Science");
    // The sentence is repeated eight times and then "END" is appended. Finding "posting; END"
    // proves the tail of the long reason was not cut off.
    values.reason = QStringLiteral("Family moving abroad for a long posting; ").repeated(8) + QStringLiteral("END");

    const QString path = fixture.directory() + QStringLiteral("/long.pdf");
    QVERIFY(writeCertificatePdf(render(style, heading, values), path));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    QVERIFY(PdfProbe::pageSize(path).contains(QStringLiteral("595 x 842")));
    const QString text = PdfProbe::text(path);
    VERIFY_PRINTED(text, QStringLiteral("posting; END"));
    // The last numbered item of the school style, or the last body sentence of the college style,
    // must still print after the long reason.
    VERIFY_PRINTED(text, style == 0 ? QStringLiteral("14. Any other remarks : -")
                                    : QStringLiteral("moral character to the best of our knowledge."));
    // The signature line's institution name must be the last text on the page, so nothing after it
    // was dropped.
    QVERIFY2(text.endsWith(QStringLiteral("St. Xavier's Senior Secondary School of Quillmere")), qPrintable(text));
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestTransferCertificateDocument)
#include "tst_transfercertificatedocument.moc"
