// A listed receipt as documents: the A4 receipt PDF from the row's button, and the one-row ".xls" export.
#include "support/pdfprobe.h"
#include "accounts/paymentreportsreprint.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "fees/dailyfeereport.h"
#include "fees/feereceiptdocument.h"
#include "feetestutil.h"
#include "support/formulatexts.h"
#include "core/masterwidgets.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

using namespace FeeTest;

namespace {

// The fixed day the clock is stopped on; the reprint check also passes it as the print date, so a
// printed date never depends on when the tests run.
const QDate kToday(2026, 3, 18);

// A fresh database with the clock stopped on kToday (the plain fixture lets the clock run).
class Fixture : public TestDatabase
{
public:
    // The clock is set in the constructor, before any screen is built, so every receipt saved or
    // listed in a test sees one moment. Tests that call Clock::setNow later replace this value.
    Fixture() { Clock::setNow(QDateTime(kToday, QTime(9, 30))); }
};

// Inserts the single profile row with id 1; the values go in order as name, address, affiliation,
// contact number and e-mail. A failed insert records a QVERIFY failure and returns from this
// helper only.
void seedProfile(const TestDatabase &fixture, const QVariantList &values)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, address, affiliation, "
                                        "contact_no, email) VALUES (1, ?, ?, ?, ?, ?)"),
                         values));
}

// One receipt (id 4711) of a student with a two-word name.
void seedReceipt(const TestDatabase &fixture, const QString &name = QStringLiteral("Asha Rao"))
{
    // The student is in Class 5, section B, session 2025-2026, so the receipt's class column reads
    // "Class 5 - B".
    addStudent(fixture, QStringLiteral("ADM-7"), name, QStringLiteral("Class 5"), QStringLiteral("B"),
               QStringLiteral("2025-2026"));
    // Receipt 4711 keeps balance = grand_total − discount − paid, that is 5000 − 0 − 1234.5 =
    // 3765.5. The paid amount 1234.5 is the value the tests expect to be printed with two
    // decimals, as 1234.50.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) VALUES "
                                        "(4711, 'ADM-7', 5000, 0, 1234.5, 3765.5, 'Online / UPI', '', '2026-03-16', "
                                        "'2025-2026')")));
}

// Finds a row's action button by object name inside the widget placed in column 8 of
// "tableReport". qFatal ends the whole test process rather than failing one test, so a missing
// button stops every later test too.
QPushButton *rowButton(dailyfeereport &screen, int row, const char *name)
{
    QWidget *cell = child<QTableWidget>(&screen, "tableReport")->cellWidget(row, 8);
    QPushButton *button = cell ? cell->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    if (!button)
        qFatal("row %d has no %s button", row, name);
    return button;
}

// Returns an empty string when the file cannot be opened. Without the byte-order mark it returns a
// marker text, so comparisons fail with a readable value instead of passing on raw bytes.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A spreadsheet reads the ".xls" table as UTF-8 only after the byte-order mark.
    const QByteArray bytes = file.readAll();
    // Only the three mark bytes are cut; the rest is decoded as UTF-8, so the "₹" in the export
    // compares as one character.
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QStringLiteral("<no byte-order mark>");
}

} // namespace

// Each private slot runs as one test. A slot ending in "_data" supplies the rows that the slot of
// the same name reads with QFETCH.
class TestFeeReceiptDocument : public QObject
{
    Q_OBJECT

private slots:
    void rowButtonWritesOneA4Receipt();
    void arrearsReceiptNamesItsSessionAndThatYearsClass();
    void everyCopyNamesThePayerTheReceiptWasIssuedTo();
    void headingFallbacks_data();
    void headingFallbacks();
    void markupInNamesPrintsLiterally();
    void watermarkStaysInsideTheReceiptFrame_data();
    void watermarkStaysInsideTheReceiptFrame();
    void escapeHtmlReplacesFiveCharacters();
    void receiptNeedsACurrentRow();
    void cancelledSaveWritesNothing();
    void unwritablePdfIsAnErrorNotSuccess();
    void rowExportWritesOneRowTable();
    void rowExportKeepsFormulaLikeNamesText_data();
    void rowExportKeepsFormulaLikeNamesText();
    void unwritableExportIsAFileError();
};

void TestFeeReceiptDocument::rowButtonWritesOneA4Receipt()
{
    // Each test builds a fresh Fixture first, then ScriptedPrompts. The prompts object records
    // each save dialog and message the screen raises, and answerFile sets the path the next save
    // dialog returns.
    Fixture fixture;
    ScriptedPrompts prompts;
    // The name is lower case and padded with blanks; the PDF is expected to show it trimmed and
    // upper-cased.
    seedProfile(fixture, {QStringLiteral("  green valley school "), QStringLiteral("12 Mall Road, Shimla"),
                          QStringLiteral("CBSE 530123"), QStringLiteral("0177-2650000"),
                          QStringLiteral("admin@gvs.example")});
    // The double blank in the name checks the file-name rule: each blank becomes one "_", so two
    // blanks give "__".
    seedReceipt(fixture, QStringLiteral("Asha  Devi Rao"));
    dailyfeereport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("receipt.pdf"));
    prompts.answerFile(path);

    // Clicking a row's button also makes that row current, which the next line checks.
    rowButton(screen, 0, "btnRowPdf")->click();
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->currentRow(), 0);
    // The first recorded prompt is the save dialog. Its directory field holds the suggested file
    // path in the documents folder.
    const RecordedPrompt save = prompts.prompts().first();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Save Receipt as PDF"));
    // One "_" per space; the receipt itself keeps the spaces.
    QCOMPARE(save.directory, AppPaths::documentsFilePath(QStringLiteral("Receipt_4711_Asha__Devi_Rao.pdf")));
    QCOMPARE(save.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Receipt Generated"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Receipt saved successfully!\n") + path);

    // When this environment variable is set, the written PDF is copied there so it can be looked
    // at by hand.
    if (!qEnvironmentVariableIsEmpty("QUILLMERE_KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("QUILLMERE_KEEP_PDF"));
    // One page of A4 size; pageSize returns a text that contains "(A4)" when the size matches.
    QCOMPARE(PdfProbe::pageCount(path), 1);
    QVERIFY2(PdfProbe::pageSize(path).contains(QStringLiteral("(A4)")), qPrintable(PdfProbe::pageSize(path)));
    const QString text = PdfProbe::text(path);
    // pdftotext reads the table cells in an order of its own, which changes
    // with the font's widths: each piece is looked for alone, and each label
    // with its value on one line of the page.
    for (const QString &expected :
         {QStringLiteral("GREEN VALLEY SCHOOL"), QStringLiteral("12 Mall Road, Shimla • CBSE 530123"),
          QStringLiteral("Ph: 0177-2650000 | Email: admin@gvs.example"), QStringLiteral("FEE RECEIPT"),
          QStringLiteral("Receipt No:"), QStringLiteral("Date:"), QStringLiteral("Student Name:"),
          QStringLiteral("Admission No:"), QStringLiteral("Class & Sec:"), QStringLiteral("Payment Mode:"),
          QStringLiteral("Session:"),
          QStringLiteral("STUDENT DETAILS"), QStringLiteral("FEE PARTICULARS"), QStringLiteral("Amount (₹)"),
          QStringLiteral("Academic / Semester Fees"), QStringLiteral("(Consolidated payment as per fee structure)"),
          QStringLiteral("GROSS TOTAL PAID"), QStringLiteral("Terms & Conditions:"),
          QStringLiteral("• Please contact the Accounts Department within 7 working days for any discrepancy."),
          QStringLiteral("Student / Parent Signature"), QStringLiteral("INSTITUTION SEAL"),
          QStringLiteral("Authorized Signatory Accounts Department")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from: ") + text));
    // Each line of the page text is split out so that every label can be matched with its value on
    // the same line.
    const QStringList lines = PdfProbe::lines(path);
    const QList<QPair<QString, QString>> rows = {
        {"Receipt No:", "4711"}, {"Date:", "16-Mar-2026"}, {"Student Name:", "Asha Devi Rao"},
        {"Admission No:", "ADM-7"}, {"Class & Sec:", "Class 5 - B"}, {"Payment Mode:", "Online / UPI"},
        {"Session:", "2025-2026"},
        {"Description", "Amount (₹)"}, {"Academic / Semester Fees", "1234.50"},
        {"GROSS TOTAL PAID", "₹ 1234.50"}};
    // Every pair in the list must be found on one line; on failure the message shows all lines of
    // the page.
    for (const auto &[left, right] : rows) {
        QVERIFY2(PdfProbe::onOneLine(lines, left, right),
                 qPrintable(left + QStringLiteral(" ... ") + right + QStringLiteral(" not on one line of:\n")
                            + lines.join(QLatin1Char('\n'))));
    }
    // (pdftotext folds the two blanks of the name into one.)
    QCOMPARE(text.count(QStringLiteral("1234.50")), 2);
}

// On 1 May 2027 Bala, promoted from Class 5 - A to Class 6 - B, pays 1,900
// of last year's fees and 500 of this year's at the counter: two receipts of
// one day, told apart by their session and the class of that session, on
// the report's rows, the receipt PDF and the row's ".xls" file.
void TestFeeReceiptDocument::arrearsReceiptNamesItsSessionAndThatYearsClass()
{
    // The Fixture sets its clock first; the next line moves it back into the 2026-2027 session so
    // the first receipt and the structures belong to that year.
    Fixture fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
    addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Bala Iyer"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2026-2027"));
    // Each class has a structure only for its own session: Class 5 for the earlier year and Class
    // 6 for the later one.
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2026-2027"), {{QStringLiteral("Tuition Fee"), 4100}});
    addStructure(fixture, QStringLiteral("Class 6"), QStringLiteral("2027-2028"), {{QStringLiteral("Tuition Fee"), 4500}});
    // A receipt in the earlier session already exists before the promotion.
    addReceipt(fixture, QStringLiteral("ADM-5"), QStringLiteral("2026-2027"), 2200, 0, 1900);
    // The UPDATE has no WHERE clause and changes every student row; this database holds only this
    // one student. After it, the student's current record says Class 6 - B in 2027-2028.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = '2027-2028', class = 'Class 6', "
                                        "section = 'B'")));
    // The clock moves into the new session, so both counter payments fall on one day.
    Clock::setNow(QDateTime(QDate(2027, 5, 1), QTime(9, 30)));
    {
        // The block ends the Counter's life before the report screen is built.
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-5"));
        // The first payment is booked to the earlier session chosen in the sessions box.
        counter.sessions->setCurrentText(QStringLiteral("2026-2027"));
        counter.paid->setText(QStringLiteral("1900"));
        counter.save();
        // The admission number is entered again before the second payment, and no session is
        // picked. The report later shows this payment under 2027-2028.
        counter.admission->setText(QStringLiteral("ADM-5"));
        counter.paid->setText(QStringLiteral("500"));
        counter.save();
    }
    // Two "Success" messages confirm that both saves went through. clear() empties the record, so
    // lastMessage below reads only the report's prompts.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
    prompts.clear();

    dailyfeereport screen;
    auto *table = child<QTableWidget>(&screen, "tableReport");
    // Row 0 holds the later 2027-2028 payment and row 1 the arrears payment. Column 3 is the name,
    // 4 the class and section, 5 the session and 7 the paid amount.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(cellText(table, 0, 4), QStringLiteral("Class 6 - B"));
    QCOMPARE(cellText(table, 0, 5), QStringLiteral("2027-2028"));
    // The arrears row shows the class the student had in that session, not the current one.
    QCOMPARE(cellText(table, 1, 4), QStringLiteral("Class 5 - A"));
    QCOMPARE(cellText(table, 1, 5), QStringLiteral("2026-2027"));
    QCOMPARE(cellText(table, 1, 7), QStringLiteral("1900.00"));

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("arrears.pdf"));
    prompts.answerFile(pdf);
    // The PDF is taken from row 1, the earlier-session receipt.
    rowButton(screen, 1, "btnRowPdf")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Receipt Generated"));
    const QStringList lines = PdfProbe::lines(pdf);
    for (const auto &[left, right] : QList<QPair<QString, QString>>{
             {"Class & Sec:", "Class 5 - A"}, {"Session:", "2026-2027"}, {"GROSS TOTAL PAID", "₹ 1900.00"}}) {
        QVERIFY2(PdfProbe::onOneLine(lines, left, right),
                 qPrintable(left + QStringLiteral(" ... ") + right + QStringLiteral(" not on one line of:\n")
                            + lines.join(QLatin1Char('\n'))));
    }
    // The current class must not appear anywhere on the arrears receipt.
    QVERIFY(!PdfProbe::text(pdf).contains(QStringLiteral("Class 6")));

    const QString xls = QDir(fixture.directory()).filePath(QStringLiteral("arrears.xls"));
    prompts.answerFile(xls);
    rowButton(screen, 1, "btnRowExcel")->click();
    // htmlCellTexts yields only the data cells: the one-row export gives eight of them. Index 4 is
    // the class and section, and index 5 the session.
    const QStringList cells = FormulaTexts::htmlCellTexts(readAll(xls));
    QCOMPARE(cells.mid(4, 2), (QStringList{QStringLiteral("Class 5 - A"), QStringLiteral("2026-2027")}));
}

// Bala Iyer pays at the counter; his name is corrected to Bala Krishnan
// afterwards. Every copy of the receipt names the payer it was issued to:
// the report's row, the receipt PDF and its file name, the row's ".xls" file
// and the reprint of the ledger report. The name now still finds it.
void TestFeeReceiptDocument::everyCopyNamesThePayerTheReceiptWasIssuedTo()
{
    // The fixture stands on its stopped day; no clock change is needed because only one payment is
    // made.
    Fixture fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Bala Iyer"), QStringLiteral("Class 5"),
               QStringLiteral("A"), QStringLiteral("2025-2026"));
    addStructure(fixture, QStringLiteral("Class 5"), QStringLiteral("2025-2026"), {{QStringLiteral("Tuition Fee"), 4100}});
    {
        Counter counter;
        counter.admission->setText(QStringLiteral("ADM-5"));
        counter.paid->setText(QStringLiteral("1000"));
        counter.save();
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success")}));
    prompts.clear();
    // The rename happens after the payment, so the stored receipt predates it.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET student_name = 'Bala Krishnan'")));

    dailyfeereport screen;
    auto *table = child<QTableWidget>(&screen, "tableReport");
    QCOMPARE(table->rowCount(), 1);
    // The row shows the name as it was when the receipt was issued.
    QCOMPARE(cellText(table, 0, 3), QStringLiteral("Bala Iyer"));
    QCOMPARE(cellText(table, 0, 4), QStringLiteral("Class 5 - A"));
    auto *search = child<QLineEdit>(&screen, "txtStudentSearch");
    // A search by the new name still finds the receipt; the row count must stay 1.
    search->setText(QStringLiteral("Krishnan"));
    QCOMPARE(table->rowCount(), 1);
    // Clearing the search brings back the full list, so row 0 exists for the buttons below.
    search->clear();

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("first-print.pdf"));
    prompts.answerFile(pdf);
    rowButton(screen, 0, "btnRowPdf")->click();
    // In a fresh database the counter's receipt gets id 1. The suggested file name uses the issued
    // name.
    QCOMPARE(prompts.prompts().first().directory, AppPaths::documentsFilePath(QStringLiteral("Receipt_1_Bala_Iyer.pdf")));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Receipt Generated"));
    QVERIFY2(PdfProbe::onOneLine(PdfProbe::lines(pdf), QStringLiteral("Student Name:"), QStringLiteral("Bala Iyer")),
             qPrintable(PdfProbe::text(pdf)));
    QVERIFY(!PdfProbe::text(pdf).contains(QStringLiteral("Krishnan")));

    const QString xls = QDir(fixture.directory()).filePath(QStringLiteral("first-print.xls"));
    prompts.answerFile(xls);
    rowButton(screen, 0, "btnRowExcel")->click();
    // value(3) gives an empty string when the list is short, so a missing cell fails the
    // comparison instead of crashing.
    QCOMPARE(FormulaTexts::htmlCellTexts(readAll(xls)).value(3), QStringLiteral("Bala Iyer"));

    // The ledger reprint reads the same receipt by its id, passed as text.
    const std::optional<PaymentReportsReprint::ReceiptCopy> reprint =
        PaymentReportsReprint::readReceiptCopy(fixture.db(), QStringLiteral("1"));
    QVERIFY(reprint.has_value());
    QCOMPARE(reprint->studentName, QStringLiteral("Bala Iyer"));
    QTextDocument page;
    // A default-built Heading is enough here; only the student name in the rendered text is
    // checked.
    page.setHtml(PaymentReportsReprint::receiptHtml(*reprint, PaymentReportsReprint::Heading(), kToday));
    QVERIFY(page.toPlainText().contains(QStringLiteral("Bala Iyer")));
    QVERIFY(!page.toPlainText().contains(QStringLiteral("Krishnan")));
}

void TestFeeReceiptDocument::headingFallbacks_data()
{
    QTest::addColumn<bool>("profileRow");
    QTest::addColumn<QVariantList>("profile");
    QTest::addColumn<QStringList>("heading");

    // With no profile row, every heading field takes its fallback text.
    QTest::newRow("no profile row") << false << QVariantList{}
                                    << QStringList{"MY INSTITUTION", "City, State", "Affiliated to University",
                                                   "+91-XXXX-XXXXXX", "info@institution.edu"};
    // With a row present: a blank name still falls back, the address is trimmed, a NULL
    // affiliation becomes empty, and an empty e-mail stays empty rather than falling back.
    QTest::newRow("empty name and e-mail")
        << true << QVariantList{"  ", " Shimla ", QVariant(), "0177", ""}
        << QStringList{"MY INSTITUTION", "Shimla", "", "0177", ""};
}

void TestFeeReceiptDocument::headingFallbacks()
{
    QFETCH(bool, profileRow);
    QFETCH(QVariantList, profile);
    QFETCH(QStringList, heading);
    Fixture fixture;
    if (profileRow)
        seedProfile(fixture, profile);

    // The heading is read straight from the database, without a screen; the five fields are
    // compared in profile column order.
    const FeeReceiptDocument::Heading read = FeeReceiptDocument::readHeading(fixture.db());
    QCOMPARE((QStringList{read.name, read.address, read.affiliation, read.contactNo, read.email}), heading);
    // An empty receipt is enough to render the heading. The address line is expected to join its
    // parts with "&bull;", "Ph:" and "Email:" even when the parts are empty.
    const QString html = FeeReceiptDocument::receiptHtml({}, read);
    QVERIFY(html.contains(QStringLiteral("%1 &bull; %2<br>Ph: %3 | Email: %4")
                              .arg(heading.at(1), heading.at(2), heading.at(3), heading.at(4))));
}

void TestFeeReceiptDocument::markupInNamesPrintsLiterally()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // Every markup character (<, >, &, " and ') appears in the name and the student, so escaping
    // shows in the printed text.
    seedProfile(fixture, {QStringLiteral("St. <Mary> & \"Joseph's\""), QStringLiteral("A&B Road"), QString(),
                          QString(), QString()});
    seedReceipt(fixture, QStringLiteral("Ravi <b>Kumar</b> & 'Co'"));
    dailyfeereport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("marked.pdf"));
    prompts.answerFile(path);

    rowButton(screen, 0, "btnRowPdf")->click();
    const QString text = PdfProbe::text(path);
    // Upper-casing leaves the escaped characters as they are; the PDF shows them literally, not as
    // tags or entities.
    QVERIFY2(text.contains(QStringLiteral("ST. <MARY> & \"JOSEPH'S\"")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("A&B Road")));
    QVERIFY(text.contains(QStringLiteral("Ravi <b>Kumar</b> & 'Co'")));
}

void TestFeeReceiptDocument::watermarkStaysInsideTheReceiptFrame_data()
{
    QTest::addColumn<QString>("name");
    // The long name tests that scaling keeps a wide watermark inside the frame, not just a short
    // one.
    QTest::newRow("short name") << QStringLiteral("Green Valley School");
    QTest::newRow("long name") << QStringLiteral(
        "Shree Venkateshwara Memorial Higher Secondary School and Junior College of Arts, Science & Commerce");
}

// The faint diagonal name lies behind the receipt: no ink in the page's
// 12 pt margins, none below the receipt's frame.
void TestFeeReceiptDocument::watermarkStaysInsideTheReceiptFrame()
{
    QFETCH(QString, name);
    Fixture fixture;
    ScriptedPrompts prompts;
    seedProfile(fixture, {name, QStringLiteral("12 Mall Road"), QStringLiteral("CBSE"), QStringLiteral("0177"),
                          QStringLiteral("a@b.example")});
    seedReceipt(fixture);
    dailyfeereport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("watermark.pdf"));
    prompts.answerFile(path);
    rowButton(screen, 0, "btnRowPdf")->click();
    QCOMPARE(PdfProbe::pageCount(path), 1);

    // A4 is 595 × 842 pt, so the page image has one pixel per point and rectangles below are in
    // points.
    const QImage page = PdfProbe::pageImage(path);
    QCOMPARE(page.size(), QSize(595, 842));
    // The frame closes about 20 pt under its last line, "Accounts Department".
    double lastLine = 0;
    for (const PdfProbe::Word &word : PdfProbe::words(path)) {
        if (word.text == QLatin1String("Department"))
            lastLine = std::max(lastLine, word.box.bottom());
    }
    // The check over 400 makes sure the signature line was found low on the page; a value of 0
    // would mean no such word.
    QVERIFY(lastLine > 400);
    // 40 pt covers the roughly 20 pt gap to the frame's edge with room to spare. For example, a
    // bottom at 700.6 gives int 700, belowFrame 740, and a checked strip 102 pt high.
    const int belowFrame = int(lastLine) + 40;
    QCOMPARE(PdfProbe::inkIn(page, QRect(0, belowFrame, 595, 842 - belowFrame)), 0);
    // The 10 pt strips lie inside the 12 pt page margins, so a stroke on the margin line itself
    // does not count.
    QCOMPARE(PdfProbe::inkIn(page, QRect(0, 0, 595, 10)), 0);   // top margin
    QCOMPARE(PdfProbe::inkIn(page, QRect(0, 0, 10, 842)), 0);   // left margin
    QCOMPARE(PdfProbe::inkIn(page, QRect(585, 0, 10, 842)), 0); // right margin
    // ... and it is there, behind the receipt's middle.
    QVERIFY(PdfProbe::inkIn(page, QRect(12, 12, 571, belowFrame - 12)) > 0);
}

void TestFeeReceiptDocument::escapeHtmlReplacesFiveCharacters()
{
    // An existing "&amp;" is escaped again into "&amp;amp;". Escaping is not idempotent, so text
    // must be escaped exactly once.
    QCOMPARE(FeeReceiptDocument::escapeHtml(QStringLiteral("a&b <c> \"d\" 'e' &amp;")),
             QStringLiteral("a&amp;b &lt;c&gt; &quot;d&quot; &#39;e&#39; &amp;amp;"));
}

void TestFeeReceiptDocument::receiptNeedsACurrentRow()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipt(fixture);
    dailyfeereport screen;
    // After construction no row is current; only a row button click sets one.
    QCOMPARE(child<QTableWidget>(&screen, "tableReport")->currentRow(), -1);

    // The slot is called directly. With no current row it raises only a warning, and no save
    // dialog opens.
    screen.on_btnDownloadReceipt_clicked();
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Selection Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select a payment record from the table first."));
}

void TestFeeReceiptDocument::cancelledSaveWritesNothing()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipt(fixture);
    dailyfeereport screen;

    // No answerFile was queued, so each save dialog returns no path.
    rowButton(screen, 0, "btnRowPdf")->click();    // no file chosen
    rowButton(screen, 0, "btnRowExcel")->click();  // no file chosen
    // Both dialogs were shown, but no message follows a cancelled save.
    QCOMPARE(prompts.prompts().size(), 2);
    QVERIFY(prompts.messages().isEmpty());
}

void TestFeeReceiptDocument::unwritablePdfIsAnErrorNotSuccess()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipt(fixture);
    dailyfeereport screen;
    // The folder does not exist, and the save does not create it.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("no-such-folder/receipt.pdf"));
    prompts.answerFile(path);

    rowButton(screen, 0, "btnRowPdf")->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Error"));
    // The error text contains the chosen path, and no partial file is left behind.
    QVERIFY(prompts.lastMessage().text.contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestFeeReceiptDocument::rowExportWritesOneRowTable()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    // The markup in the name must come out as entities in its cell.
    seedReceipt(fixture, QStringLiteral("Ravi <Kumar> & \"Sons\""));
    dailyfeereport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("record.xls"));
    prompts.answerFile(path);

    rowButton(screen, 0, "btnRowExcel")->click();
    const RecordedPrompt save = prompts.prompts().first();
    QCOMPARE(save.title, QStringLiteral("Export Record to Excel"));
    // Unlike the PDF, the suggested export name carries only the receipt id, not the student name.
    QCOMPARE(save.directory, AppPaths::documentsFilePath(QStringLiteral("Receipt_4711.xls")));
    QCOMPARE(save.filter, QStringLiteral("Excel Files (*.xls);;All Files (*)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Exported"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record exported successfully!\n") + path);

    // The whole file is compared byte for byte after the mark. The header's "&" is escaped too,
    // and the amount cell is right-aligned with two decimals.
    QCOMPARE(readAll(path),
             QStringLiteral(
                 "<html><head><meta charset='UTF-8'></head><body>"
                 "<h2 style='color:#1e3a8a;'>Fee Receipt Record</h2>"
                 "<table border='1' cellpadding='8' style='border-collapse:collapse; font-family:Arial;'>"
                 "<tr style='background-color:#166534; color:white; font-weight:bold;'>"
                 "<th>Receipt No</th><th>Date</th><th>Admission No</th><th>Student Name</th><th>Class &amp; Sec</th>"
                 "<th>Session</th><th>Payment Mode</th><th>Paid Amount (₹)</th></tr>"
                 "<tr><td>4711</td><td>16-Mar-2026</td><td>ADM-7</td><td>Ravi &lt;Kumar&gt; &amp; &quot;Sons&quot;</td>"
                 "<td>Class 5 - B</td><td>2025-2026</td><td>Online / UPI</td>"
                 "<td align='right' style='font-weight:bold; color:#1e40af;'>1234.50</td></tr></table>"
                 "<p style='color:#64748b; font-size:11px; margin-top:15px;'>Exported from Quillmere</p>"
                 "</body></html>"));
}

void TestFeeReceiptDocument::rowExportKeepsFormulaLikeNamesText_data()
{
    // The rows come from the shared FormulaTexts helper, which fills a QString column named
    // "name".
    FormulaTexts::addRows("name");
}

// A student named " =HYPERLINK(...)" (a blank first) was written as a live
// link: the spreadsheet drops the blank and runs the rest. Each such name
// goes out as text; the paid amount stays a number.
void TestFeeReceiptDocument::rowExportKeepsFormulaLikeNamesText()
{
    QFETCH(QString, name);
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipt(fixture, name);
    dailyfeereport screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("record.xls"));
    prompts.answerFile(path);

    rowButton(screen, 0, "btnRowExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("✅ Exported"));
    const QStringList cells = FormulaTexts::htmlCellTexts(readAll(path));
    // Exactly one data row of eight cells, so an extra cell added for escaping would fail here.
    QCOMPARE(cells.size(), 8);
    QVERIFY2(FormulaTexts::keptAsText(cells.at(3), name), qPrintable(cells.at(3)));
    // The amount is left as a plain number; only text cells are guarded.
    QCOMPARE(cells.at(7), QStringLiteral("1234.50"));
}

void TestFeeReceiptDocument::unwritableExportIsAFileError()
{
    Fixture fixture;
    ScriptedPrompts prompts;
    seedReceipt(fixture);
    dailyfeereport screen;
    // The failure message here is a fixed text without the path, unlike the PDF error, which
    // includes it.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("no-such-folder/Receipt_4711.xls"));
    prompts.answerFile(path);

    rowButton(screen, 0, "btnRowExcel")->click();
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cannot create the file."));
    QVERIFY(!QFile::exists(path));
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFeeReceiptDocument)
#include "tst_feereceiptdocument.moc"
