// The register's row documents: the cash voucher PDF (A4 landscape) and the one-voucher ".xls", escaped and checked.
#include "support/pdfprobe.h"
#include "accounts/voucher_payments.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "support/formulatexts.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace AccountsTest;

namespace {

// Each test sets the clock to this fixed moment, so anything the screen derives from "now" is the
// same on every run; every voucher posted here is dated before it.
const QDateTime kNow(QDate(2026, 4, 30), QTime(17, 0));

// Posts one voucher dated 2026-04-05 against Cash Account, with the caller's type, party, category
// and amount. If posting fails, QVERIFY fails the test but only returns from this helper, so the
// caller carries on.
void postEntry(const TestDatabase &fixture, const QString &number, const QString &type, const QString &party,
               const QString &category, double amount)
{
    // Voucher entry posts only to a ledger head: the head master's seeded ones.
    LedgerStore::ensureLedgerSchema(fixture.db());
    QVERIFY(VoucherBook::postVoucher(fixture.db(),
                                     VoucherBook::entryVoucher(number, QStringLiteral("2026-04-05"), type,
                                                               QStringLiteral("Cash Account"), party, category, amount,
                                                               QStringLiteral("2026-04-05 10:00:00")),
                                     VoucherBook::SameNumber::NextByHighestId)
                .ok);
}

// The row's document button, on the window as a person sees it.
QPushButton *rowButton(voucher_payments *screen, int row, const char *name)
{
    // The window is resized and shown only once, and the cell widgets are looked up after that, so
    // the buttons belong to a laid-out table. If the window never gets exposed, the helper returns
    // nullptr.
    if (!screen->isVisible()) {
        screen->resize(1280, 900);
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit))
            return nullptr;
    }
    // Column 7 of tableReport holds each row's document buttons. A row with no cell widget gives
    // nullptr rather than a button.
    QWidget *cell = child<QTableWidget>(screen, "tableReport")->cellWidget(row, 7);
    return cell ? cell->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Returns an empty string when the file cannot be opened, so the callers' contains() checks then
// fail instead of reading stale data.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Builds the full path the save dialog is expected to suggest: the platform's writable Documents
// folder joined with '/' to the suggested file name.
QString documents(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + name;
}

} // namespace

// Each slot builds its own TestDatabase, fixes the clock and scripts the prompts before it creates
// the screen. Because the screen reads the vouchers when it is built, every row has to be posted
// first.
class TestVoucherDocuments : public QObject
{
    Q_OBJECT

private slots:
    void cashVoucherIsALandscapePageOfTheRow();
    void systemVoucherRowPrintsZeroAndItsLedger();
    void xlsIsTheRowAsATable();
    void markupInValuesIsPrintedAsTyped();
    void xlsKeepsTypedTextTextAndTheAmountANumber_data();
    void xlsKeepsTypedTextTextAndTheAmountANumber();
    void cancelledOrUnwritableFilesReportNoSuccess();
    void rowOutsideTheListDoesNothing();
};

void TestVoucherDocuments::cashVoucherIsALandscapePageOfTheRow()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    postEntry(fixture, "VCH-202604-0001", "Receipt", "Asha Parent", "Tuition Fees", 1500.5);
    voucher_payments screen;

    // The chosen path has no extension, and the later QFile::exists check uses this exact path.
    // That proves the PDF is written under the name as chosen, with no ".pdf" appended.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("voucher-copy"));   // no extension added
    prompts.answerFile(path);
    rowButton(&screen, 0, "btnCashVoucherPdf")->click();

    // The first recorded prompt is the save dialog. Its directory field carries the whole
    // suggested file path, Cash_Voucher_ plus the voucher number plus ".pdf".
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Save Cash Voucher PDF"));
    QCOMPARE(dialog.directory, documents(QStringLiteral("Cash_Voucher_VCH-202604-0001.pdf")));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cash Voucher PDF saved successfully!"));

    QVERIFY(QFile::exists(path));
    QCOMPARE(PdfProbe::pageCount(path), 1);
    // 842 x 595 points is A4 with the width larger than the height, which is the landscape
    // orientation.
    QCOMPARE(PdfProbe::pageSize(path), QStringLiteral("842 x 595 pts (A4)"));   // landscape
    // The stored amount 1500.5 has to appear with two decimals as 1500.50, and the date 2026-04-05
    // as 05-Apr-2026.
    const QString text = PdfProbe::text(path);
    // A receipt prints the same title and party label as a payment.
    for (const char *expected : {"Voucher No: VCH-202604-0001", "CASH VOUCHER", "Transaction Type: Receipt",
                                 "Date:", "05-Apr-2026", "Amount: ₹ 1500.50", "To (Party Name): Asha Parent",
                                 "Account Head: Cash Account", "Remarks / Narration: Tuition Fees", "Approved By",
                                 "Manager", "Signature", "______________________"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void TestVoucherDocuments::systemVoucherRowPrintsZeroAndItsLedger()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // The header is inserted directly, with no party or total. Its only line, added by addLine,
    // carries 5000 and 0 on Staff Advances. The print shows the header's amount as 0.00, not the
    // line's 5000, and takes the account head from that line.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('ADV-20260415-300', '2026-04-15', 'Payment')"));
    addLine(fixture, QStringLiteral("ADV-20260415-300"), QStringLiteral("Staff Advances"), 5000, 0);
    voucher_payments screen;

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("advance.pdf"));
    prompts.answerFile(pdf);
    rowButton(&screen, 0, "btnCashVoucherPdf")->click();
    const QString text = PdfProbe::text(pdf);
    QVERIFY(text.contains(QStringLiteral("Amount: ₹ 0.00")));
    QVERIFY(text.contains(QStringLiteral("Account Head: Staff Advances")));
    // With an empty party, the extracted text runs straight from the party label into the next
    // label.
    QVERIFY(text.contains(QStringLiteral("To (Party Name): Account Head:")));   // the party is empty
    QVERIFY(text.contains(QStringLiteral("15-Apr-2026")));
}

void TestVoucherDocuments::xlsIsTheRowAsATable()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    postEntry(fixture, "VCH-202604-0001", "Payment", "Sharma Stationers", "Stationery", 250);
    voucher_payments screen;

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("voucher.xls"));
    prompts.answerFile(path);
    rowButton(&screen, 0, "btnVoucherExcel")->click();

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export Voucher to Excel"));
    QCOMPARE(dialog.directory, documents(QStringLiteral("Voucher_VCH-202604-0001.xls")));
    QCOMPARE(dialog.filter, QStringLiteral("Excel Files (*.xls)"));
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Voucher exported to Excel successfully!"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The spreadsheet that opens the table reads it as UTF-8 by this mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The three-byte mark is removed so that only the HTML is compared. The next check requires
    // the whole document to sit on one line.
    bytes.remove(0, 3);
    QVERIFY(!bytes.contains('\n'));
    // The exact markup is compared. The amount 250 is written as 250.00 in a right-aligned cell,
    // and the date 2026-04-05 as 05-Apr-2026.
    QCOMPARE(QString::fromUtf8(bytes),
             QStringLiteral(
                 "<html><head><style>table { border-collapse: collapse; width: 100%; font-family: Arial; }"
                 "th, td { border: 1px solid #64748B; padding: 8px; text-align: left; }"
                 "th { background-color: #1E3A8A; color: white; }td.right { text-align: right; }</style></head><body>"
                 "<h2 style='color:#1E3A8A;'>Voucher Details - VCH-202604-0001</h2>"
                 "<table><tr><th>Voucher No</th><th>Date</th><th>Type</th><th>Account Head</th><th>Party Name</th>"
                 "<th>Amount (₹)</th><th>Remarks</th></tr>"
                 "<tr><td>VCH-202604-0001</td><td>05-Apr-2026</td><td>Payment</td><td>Cash Account</td>"
                 "<td>Sharma Stationers</td><td class='right'>250.00</td><td>Stationery</td></tr></table>"
                 "<p style='margin-top:20px; color:#64748B; font-size:10pt;'>Exported from Quillmere</p>"
                 "</body></html>"));
}

void TestVoucherDocuments::markupInValuesIsPrintedAsTyped()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // The party mixes an ampersand, tags and %2, to show that each value is kept as literal
    // characters and not read as markup or as a placeholder.
    postEntry(fixture, "VCH-202604-0001", "Receipt", "Tom & <i>Jerry</i> %2", "<b>Bold</b> Remarks", 10);
    // The header's remarks are set to the same markup, so the narration column carries the tags
    // whatever postEntry stored there.
    fixture.exec(QStringLiteral("UPDATE voucher_headers SET remarks = '<b>Bold</b> Remarks'"));
    voucher_payments screen;

    const QString pdf = QDir(fixture.directory()).filePath(QStringLiteral("escaped.pdf"));
    prompts.answerFile(pdf);
    rowButton(&screen, 0, "btnCashVoucherPdf")->click();
    const QString text = PdfProbe::text(pdf);
    // In the PDF the typed characters appear as typed. In the .xls file, &, < and > are escaped so
    // the spreadsheet shows them as text.
    QVERIFY2(text.contains(QStringLiteral("To (Party Name): Tom & <i>Jerry</i> %2")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Remarks / Narration: <b>Bold</b> Remarks")));

    const QString xls = QDir(fixture.directory()).filePath(QStringLiteral("escaped.xls"));
    prompts.answerFile(xls);
    rowButton(&screen, 0, "btnVoucherExcel")->click();
    const QString html = readAll(xls);
    QVERIFY(html.contains(QStringLiteral("<td>Tom &amp; &lt;i&gt;Jerry&lt;/i&gt; %2</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;Bold&lt;/b&gt; Remarks</td>")));
    // No raw <b> may remain anywhere in the file, since that would be rendered as bold instead of
    // shown.
    QVERIFY(!html.contains(QStringLiteral("<b>")));
}

void TestVoucherDocuments::xlsKeepsTypedTextTextAndTheAmountANumber_data()
{
    // Adds the shared formula-like inputs as data rows under the column "typed".
    FormulaTexts::addRows("typed");
}

// A party, head or remark a spreadsheet would run as a formula is written as
// text; the amount, negative on an older file's reversal, stays a number.
void TestVoucherDocuments::xlsKeepsTypedTextTextAndTheAmountANumber()
{
    QFETCH(QString, typed);
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    // The typed value is bound as both party and remarks, and the header total is -20. The detail
    // line puts the same value in the account name, with a credit of -20.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, "
                                "remarks, total_amount) VALUES ('VCH-202604-0009', '2026-04-05', 'Payment', ?, ?, -20)"),
                 {typed, typed});
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, "
                                "credit_amt) VALUES ('VCH-202604-0009', 1, ?, 'reversal', 0, -20)"),
                 {typed});
    voucher_payments screen;
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("voucher.xls"));
    prompts.answerFile(path);
    rowButton(&screen, 0, "btnVoucherExcel")->click();
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});

    // As a spreadsheet reads the cell: the apostrophe first, blanks after it
    // made one space.
    const QString asText = QTextDocumentFragment::fromHtml(htmlEscape(FormulaTexts::asText(typed))).toPlainText();
    // Seven cells in the header order are expected. The amount keeps its sign and two decimals,
    // -20.00, so it stays a number, while the typed party, head and remarks become the text form.
    QCOMPARE(FormulaTexts::htmlCellTexts(readAll(path)),
             (QStringList{"VCH-202604-0009", "05-Apr-2026", "Payment", asText, asText, "-20.00", asText}));
}

void TestVoucherDocuments::cancelledOrUnwritableFilesReportNoSuccess()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    postEntry(fixture, "VCH-202604-0001", "Receipt", "Parent", "Tuition Fees", 10);
    voucher_payments screen;

    // Cancelled dialogs: nothing, no message.
    rowButton(&screen, 0, "btnCashVoucherPdf")->click();
    rowButton(&screen, 0, "btnVoucherExcel")->click();
    QVERIFY(prompts.messages().isEmpty());

    // A folder that does not exist: an error, never "Success".
    const QString missing = QDir(fixture.directory()).filePath(QStringLiteral("no/such/folder/"));
    prompts.answerFile(missing + QStringLiteral("voucher.pdf"));
    rowButton(&screen, 0, "btnCashVoucherPdf")->click();
    prompts.answerFile(missing + QStringLiteral("voucher.xls"));
    rowButton(&screen, 0, "btnVoucherExcel")->click();
    // Exactly two errors are shown, PDF first and then Excel. Only the Excel message is also
    // checked for a warning icon.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Error", "Error"}));
    QCOMPARE(prompts.messages().at(0).text, QStringLiteral("Could not create PDF file."));
    QCOMPARE(prompts.messages().at(1).text, QStringLiteral("Could not create Excel file."));
    QCOMPARE(prompts.messages().at(1).icon, QMessageBox::Warning);
    // The failed PDF export leaves no file behind at the chosen path.
    QVERIFY(!QFile::exists(missing + QStringLiteral("voucher.pdf")));
}

void TestVoucherDocuments::rowOutsideTheListDoesNothing()
{
    TestDatabase fixture;
    Clock::setNow(kNow);
    ScriptedPrompts prompts;
    postEntry(fixture, "VCH-202604-0001", "Receipt", "Parent", "Tuition Fees", 10);
    voucher_payments screen;
    // The rows are -1 (before the first row), 1 (just past the only row) and 99 (far past it). The
    // export methods are called directly, not through the buttons, and no save dialog may open for
    // any of them.
    for (int row : {-1, 1, 99}) {
        screen.exportCashVoucherPdf(row);
        screen.exportRowToExcel(row);
    }
    QVERIFY(prompts.prompts().isEmpty());
}

QTEST_MAIN(TestVoucherDocuments)
#include "tst_voucherdocuments.moc"
