// Headings, figures, titles and addresses that once lost letters on a 1600 x 1000 screen show whole.
#include "accounts/accounts.h"
#include "accounts/bankreconciliation.h"
#include "accounts/daybook.h"
#include "accounts/voucher_payments.h"
#include "core/clock.h"
#include "core/screenwindow.h"
#include "app/startup.h"
#include "staff/staffmaster.h"
#include "staff/staffmasterdata.h"
#include "staff/staffprofilecard.h"
#include "statements/balancesheet.h"
#include "support/cuttexts.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/screenofsize.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyleOptionGroupBox>

using namespace ScreenTest;

namespace {

// One day serves both as the clock's today and as the voucher's date in the day book test.
const QDate kDay(2026, 4, 14);

// A screen opened as the main window opens it, at its form's size.
void open(QWidget *screen)
{
    // Geometry and column widths are read only after the screen is exposed and its pending events
    // have run. Before that, layouts may not have settled, and sizes read from an unshown widget
    // would not be the ones the user sees.
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    // Pending events, such as layout requests, run here so that sizes read afterwards are final.
    QCoreApplication::processEvents();
}

} // namespace

// Each slot after initTestCase makes its own TestDatabase and puts one screen on view. It then
// checks that headings, figures, titles or addresses show whole, or that two widgets stand clear
// of each other.
class TestWholeTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void balanceSheetStatusTitleStandsAboveTheTotals();
    void dayBookHeadingsAndBalancesShowWhole();
    void bankReconciliationHeadingsShowWhole();
    void ledgerHeadBalancesKeepToOneLine();
    void staffRegisterShowsEMailAndAddressWhole();
    void staffProfileCardShowsATwoLineAddress();
    void voucherRegisterSearchLabelStandsBeforeItsBox();
};

void TestWholeTexts::initTestCase()
{
    // Every width checked below holds only for this screen size. The test stops at once if the
    // offscreen screen was not made 1600 x 1000.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1600, 1000));
    // The program's own lettering decides how wide texts are.
    initQuillmereResources();
    // The application font is installed before any screen is built, so every screen below measures
    // its texts with it.
    QVERIFY(installApplicationFont(*qApp));
}

void TestWholeTexts::balanceSheetStatusTitleStandsAboveTheTotals()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    balancesheet screen;
    open(&screen);
    // Calculating fills the tally box's title. The exact text is compared next, because a longer
    // or shorter title would change what has to fit.
    child<QPushButton>(&screen, "btnCalculateBS")->click();
    auto *box = child<QGroupBox>(&screen, "auditTallyBox");
    QCOMPARE(box->title(), QStringLiteral("✅ Balance Sheet Tallied Perfectly (Matched)"));

    // The option is filled as for painting the group box, so the style returns the same label
    // rectangle it would draw the title into. That rectangle is in the box's own coordinates.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    QFont bold = box->font();
    bold.setBold(true);
    // A negative top would put the upper part of the title above the box, where it is cut off.
    QVERIFY2(title.top() >= 0, qPrintable(QString::number(title.top())));
    // The label rectangle must be wide enough for the whole title measured in the bold font.
    QVERIFY(title.width() >= QFontMetrics(bold).horizontalAdvance(box->title()));
    // The totals stand below the title, not over its lower half.
    for (const char *name : {"lblTotalLiabilities", "lblTotalAssets"}) {
        const QRect figure = child<QLabel>(&screen, name)->geometry();
        // On failure the message names the label and gives both edges, for example
        // "lblTotalAssets: 12 over 20".
        QVERIFY2(figure.top() > title.bottom(),
                 qPrintable(QStringLiteral("%1: %2 over %3").arg(name).arg(figure.top()).arg(title.bottom())));
    }
}

void TestWholeTexts::dayBookHeadingsAndBalancesShowWhole()
{
    TestDatabase fixture;
    // Clock::setNow fixes now at 10:00 on kDay, the same day the voucher is dated.
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    ScriptedPrompts prompts;
    // A nine-figure opening balance gives the widest figures the columns must show whole.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('Cash Account', 'Cash in Hand', 30177567.91, 'Dr')"));
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('VCH-202604-0001', ?, 'Receipt')"),
                 {kDay.toString(Qt::ISODate)});
    const QString narration = QStringLiteral(
        "Annual sports day sponsorship received from the Parent Teacher Association towards prizes and refreshments");
    // The voucher has two lines, a debit and a credit of the same 8250000.5, and each carries the
    // long narration.
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                "credit_amt) VALUES ('VCH-202604-0001', 'Cash Account', ?, 8250000.5, 0), "
                                "('VCH-202604-0001', 'Sponsorships and Donations Received', ?, 0, 8250000.5)"),
                 {narration, narration});
    daybook screen;
    open(&screen);
    screen.loadDayBook();
    auto *table = child<QTableWidget>(&screen, "tableDaybookEntries");
    // The voucher's two lines must be among the rows; at least three rows are required.
    QVERIFY(table->rowCount() >= 3);
    QCoreApplication::processEvents();

    // Each CutTexts call returns the texts that do not show whole, so an empty join means nothing
    // is cut. On failure, QCOMPARE prints the cut texts.
    QCOMPARE(CutTexts::headings(table).join(QLatin1String(" | ")), QString());
    // The head and the narration share what the figures leave (and give way
    // beside a narration this long); the figures stand whole in view.
    QCOMPARE(CutTexts::cells(table, {0, 1, 2, 5, 6, 7}).join(QLatin1String(" | ")), QString());
    QCOMPARE(CutTexts::outOfView(table, {0, 1, 2, 5, 6, 7}).join(QLatin1String(" | ")), QString());
}

void TestWholeTexts::bankReconciliationHeadingsShowWhole()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    bankreconciliation screen;
    open(&screen);
    auto *table = child<QTableWidget>(&screen, "tableBrsGrid");
    QCOMPARE(CutTexts::headings(table).join(QLatin1String(" | ")), QString());
}

void TestWholeTexts::ledgerHeadBalancesKeepToOneLine()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The screen is built before the insert, because building it creates the table the insert
    // writes to.
    accounts screen; // makes its schema
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, "
                                "notes, active, created_at, updated_at) VALUES ('Main Cash Till', 'Cash-in-hand', "
                                "26620397.91, 'Asset/Receivable (+)', 'Main till', 1, '', '')"));
    open(&screen);
    screen.loadLedgerList();
    auto *table = child<QTableWidget>(&screen, "tableLedgerList");
    // rowWith searches column 1 for the head's name; a negative result means no row holds it.
    const int row = rowWith(table, 1, QStringLiteral("Main Cash Till"));
    QVERIFY(row >= 0);
    // The head's balance in column 5 carries the " Dr" suffix, and that long text is one whose
    // width is checked below.
    QVERIFY(table->item(row, 5)->text().endsWith(QLatin1String(" Dr")));
    QCOMPARE(CutTexts::headings(table).join(QLatin1String(" | ")), QString());
    QCOMPARE(CutTexts::cells(table, {3, 5}).join(QLatin1String(" | ")), QString());
}

void TestWholeTexts::staffRegisterShowsEMailAndAddressWhole()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The e-mail and address are long on purpose, to press on their columns' widths.
    const QString email = QStringLiteral("venkata.lakshmi.narasimha@riversidepublicschool.example");
    const QString address = QStringLiteral(
        "Flat 12, Sunshine Residency, 4th Cross, Near City Hospital, Malleshwaram, Bengaluru 560003");
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, gender, mobile, email, "
                                "current_address, status) VALUES ('Venkata Lakshmi', 'Senior Teacher', 'Female', "
                                "'9876543210', ?, ?, 'Active')"),
                 {email, address});
    // This screen lists staff while it is being built, so the record must be inserted before
    // construction.
    staffmaster screen; // lists the active staff as it is built
    open(&screen);
    QCoreApplication::processEvents();
    auto *table = child<QTableWidget>(&screen, "tableStaff");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(CutTexts::headings(table).join(QLatin1String(" | ")), QString());
    // Columns 0 to 5 must show whole on one line. Column 6, the address, is checked by row height
    // instead.
    QCOMPARE(CutTexts::cells(table, {0, 1, 2, 3, 4, 5}).join(QLatin1String(" | ")), QString());
    // The address wraps within its column and its row is tall enough for it.
    const int width = table->columnWidth(6) - 6;
    // The 10000-pixel height only keeps the rectangle from limiting the measurement; what counts
    // is the height the wrapped address needs.
    const QRect needed = QFontMetrics(table->font()).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, address);
    QVERIFY2(table->rowHeight(0) >= needed.height(),
             qPrintable(QStringLiteral("%1 < %2").arg(table->rowHeight(0)).arg(needed.height())));
}

void TestWholeTexts::staffProfileCardShowsATwoLineAddress()
{
    TestDatabase fixture;
    StaffMasterData::StaffRecord record;
    record.id = 7;
    record.name = QStringLiteral("Venkata Lakshmi");
    record.designation = QStringLiteral("Senior Teacher");
    record.mobile = QStringLiteral("9876543210");
    record.email = QStringLiteral("venkata.lakshmi@riverside.example");
    record.gender = QStringLiteral("Female");
    record.dob = QStringLiteral("1985-06-01");
    record.doj = QStringLiteral("2012-04-01");
    record.qualification = QStringLiteral("M.Sc., B.Ed.");
    record.currentAddress =
        QStringLiteral("Flat 12, Sunshine Residency, 4th Cross, Near City Hospital, Malleshwaram, Bengaluru 560003");
    record.permanentAddress = QStringLiteral("House 221, Temple Street, Gandhi Nagar, Tirupati, Andhra Pradesh 517501");
    record.basicSalary = 45000;
    // With no parent the card shows as a window of its own. Its frame is checked against the
    // screen at the end.
    StaffProfileCard card(record, nullptr);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card, ScreenTest::kNoTimeLimit));
    QCoreApplication::processEvents();

    // Only word-wrapping labels are checked. Each must be at least as tall as its text needs at
    // its width, and that text must take more than one line.
    int wrapped = 0;
    for (QLabel *label : card.findChildren<QLabel *>()) {
        if (!label->wordWrap())
            continue;
        ++wrapped;
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(label->text()).arg(label->height())
                                .arg(label->heightForWidth(label->width()))));
        QVERIFY2(label->heightForWidth(label->width()) > label->fontMetrics().height(), qPrintable(label->text()));
    }
    // Exactly two labels on this card wrap.
    QCOMPARE(wrapped, 2);
    // The whole card, window frame included, must lie within the screen's available area.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(card.frameGeometry()));
}

void TestWholeTexts::voucherRegisterSearchLabelStandsBeforeItsBox()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    voucher_payments screen;
    open(&screen);
    const QRect label = child<QLabel>(&screen, "lblSearch")->geometry();
    const QRect box = child<QLineEdit>(&screen, "txtSearch")->geometry();
    // The label's right edge must lie left of the box's left edge, so the two never overlap.
    QVERIFY2(label.right() < box.left(), qPrintable(QStringLiteral("%1 / %2").arg(label.right()).arg(box.left())));
}

// Runs on an offscreen screen of 1600 x 1000.
int main(int argc, char *argv[])
{
    // The test class runs under ScreenOfSize with "desk" and a 1600 x 1000 screen, the size
    // initTestCase insists on.
    return ScreenOfSize::run<TestWholeTexts>(argc, argv, "desk", 1600, 1000);
}

#include "tst_wholetexts.moc"
