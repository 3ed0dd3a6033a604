// Paying one row of the salary sheet: the month record and its balanced payroll voucher in one transaction, the refusals, the notice.
#include "core/documentnumber.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payslip.h"
#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"
#include "payroll/salaryvoucher.h"
#include "payrolltestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/tinyhttpserver.h"

#include <QNetworkAccessManager>
#include <QTextEdit>
#include <QUrlQuery>

#include <utility>

using namespace PayrollTest;

namespace {

// Voucher number expected from every single payment made through the screen here. It equals the
// "March" row of voucherNumberPattern, so the screen's payment moment must give 37845120
// milliseconds in March 2026.
const QString kVoucherNo = QStringLiteral("PRL-MAR26-37845120");

// The cash ledger with 1,00,000 in hand, as the salary's source list offers it.
const QString kCashChoice = QStringLiteral("Cash Account (₹ 100000.00)");

// Adds the Cash Account ledger under the given account type with a Dr opening balance. The default
// of 100000 is what makes the source list read as kCashChoice. A failing QVERIFY here returns from
// this helper only, but the running test is still marked failed.
void addCashAccount(const TestDatabase &fixture, const QString &type, double opening = 100000)
{
    insertAccount(fixture, QStringLiteral("Cash Account"), type);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = ?, opening_type = 'Dr' "
                                        "WHERE account_name = 'Cash Account'"),
                         {opening}));
}

// A profile, its Active staff record and two paying ledgers beside an income one.
void seedAsha(const TestDatabase &fixture, double gross, const QString &mobile = QStringLiteral("9876543210"))
{
    // Profile with the given gross; the staff record carries the mobile number that the WhatsApp
    // notice tests read.
    insertProfile(fixture, QStringLiteral("Asha Rao"), gross);
    insertStaff(fixture, QStringLiteral("Asha Rao"), mobile);
    BooksTest::withoutHeads(fixture);   // ledgers of the ledger accounts table alone
    addCashAccount(fixture, QStringLiteral("Cash-in-Hand / Current Asset"));
    // HDFC Current gets no opening balance, so the source list shows it as "(₹ 0.00)", the text
    // paymentPostsBalancedVoucher answers with.
    insertAccount(fixture, QStringLiteral("HDFC Current"), QStringLiteral("Bank Accounts"));
    // Income ledger that the source list must not offer: paymentSourceChoice deletes every other
    // ledger and then expects "No Accounts".
    insertAccount(fixture, QStringLiteral("Tuition Fee Revenue"), QStringLiteral("Direct Revenue Income"));
}

QTableWidget *sheetOf(generatemonthlysalary &screen)
{
    return child<QTableWidget>(&screen, "tablePayroll");
}

// Fetches March 2026 and makes the named row current.
void fetchAndSelect(generatemonthlysalary &screen, int row = 0)
{
    // Fetch uses whatever month and year the combos hold; on a fresh screen that is March 2026,
    // the period every expected voucher number and record assumes.
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    // The process button acts on the current row; without this step a press gets "No Selection",
    // as rowChecksComeFirst shows.
    sheetOf(screen)->setCurrentCell(row, 0);
}

void press(generatemonthlysalary &screen)
{
    child<QPushButton>(&screen, "btnProcessSalary")->click();
}

// Presses it with the paying operator's answers queued: "Cash Account" as the
// paying ledger, should one be asked for, and Yes to the confirmation.
void pressAnsweringCashAndYes(ScriptedPrompts &prompts, generatemonthlysalary &screen)
{
    // The item answer is used only if the source question is actually asked. A net of 0, or a row
    // refused earlier, leaves it unused and adds no prompt, which is why the refusal tests count
    // exactly one prompt.
    prompts.answerItem(kCashChoice);
    prompts.answerButton(QMessageBox::Yes);
    press(screen);
}

QList<QStringList> voucherLines(const TestDatabase &fixture)
{
    // Ordered by id, so lines come back in insertion order. The voucher number comes first and the
    // clearance date last, so paymentPostsBalancedVoucher can strip both with takeFirst and
    // takeLast.
    return fixture.rows(QStringLiteral("SELECT voucher_no, line_no, account_name, narration, debit_amt, credit_amt, "
                                       "bank_clear_date FROM voucher_details ORDER BY id"));
}

QList<QStringList> monthRecords(const TestDatabase &fixture)
{
    // Figures come back as text, so whole amounts read "500" rather than "500.00"; the expected
    // rows are built with QString::number for that reason.
    return fixture.rows(QStringLiteral("SELECT pay_month, pay_year, staff_name, total_days, present_days, "
                                       "loan_deduction, net_paid, process_date FROM monthly_salary_generation"));
}

int count(const TestDatabase &fixture, const char *table)
{
    // The table name is spliced into the SQL text, so only literal table names from this file are
    // passed in.
    return fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void expectNothingWritten(const TestDatabase &fixture)
{
    // Covers the month record and both voucher tables: a refused or rolled-back payment must leave
    // all three empty.
    QCOMPARE(count(fixture, "monthly_salary_generation"), 0);
    QCOMPARE(count(fixture, "voucher_headers"), 0);
    QCOMPARE(count(fixture, "voucher_details"), 0);
}

// Texts typed into a row's cells: column, text.
using CellEdits = QList<std::pair<int, QString>>;

int managersOf(const QWidget &screen)
{
    // Counts the network managers still held by the screen. Zero means no notice request is left
    // in flight, which the notice tests wait for or check.
    return screen.findChildren<QNetworkAccessManager *>().size();
}

} // namespace

// QtTest runs the private slots in declaration order, each *_data slot feeding rows to its
// namesake. Every test builds its own PayrollDatabase and prompts, so no state carries over
// between them.
class TestSalaryProcessing : public QObject
{
    Q_OBJECT

private slots:
    void voucherNumberPattern_data();
    void voucherNumberPattern();
    void paymentPostsBalancedVoucher_data();
    void paymentPostsBalancedVoucher();
    void storedFiguresFollowTheCells_data();
    void storedFiguresFollowTheCells();
    void lockedRowIsAlreadyPaid();
    void monthPaidMeanwhileIsAlreadyPaidAndWritesNothing();
    void changedPeriodAsksForFetchFirst();
    void invalidFiguresRefused_data();
    void invalidFiguresRefused();
    void wholeDayTextsProcessed_data();
    void wholeDayTextsProcessed();
    void recoveryCappedAtThePayLeavesTheRestOwed();
    void monthClosedWithNothingPaidAsksFirst_data();
    void monthClosedWithNothingPaidAsksFirst();
    void advanceGivenAfterTheMonthNotRecoveredFromIt();
    void recoveryBookedMeanwhileByAnotherDeskRefused_data();
    void recoveryBookedMeanwhileByAnotherDeskRefused();
    void rowChecksComeFirst();
    void paymentSourceChoice_data();
    void paymentSourceChoice();
    void cashSalaryAboveTheCashAsksFirst_data();
    void cashSalaryAboveTheCashAsksFirst();
    void forcedLineFailureLeavesNothing();
    void failedMonthRecordLeavesSheetAsItWas();
    void takenVoucherNumberMovesToTheNextFree();
    void failedCommitRollsRecordAndVoucherBack();
    void noticeIsOneGatewayRequest();
    void noNoticeWithoutTokenOrNumber_data();
    void noNoticeWithoutTokenOrNumber();
};

void TestSalaryProcessing::voucherNumberPattern_data()
{
    // Pure function check, no database or screen: month name, four-digit year and milliseconds in,
    // voucher number out.
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("msecs");
    QTest::addColumn<QString>("number");
    // The month is cut to three capitals and the year to two digits; the milliseconds are appended
    // as they are.
    QTest::newRow("March") << "March" << "2026" << 37845120 << "PRL-MAR26-37845120";
    // Zero milliseconds gives a bare "0" with no padding, so numbers of different lengths can
    // occur within one month.
    QTest::newRow("midnight") << "January" << "2030" << 0 << "PRL-JAN30-0";
    // 86399999 is 24 × 3600 × 1000 − 1, the largest value within a day, and it still comes out
    // unpadded.
    QTest::newRow("last millisecond") << "December" << "1999" << 86399999 << "PRL-DEC99-86399999";
}

void TestSalaryProcessing::voucherNumberPattern()
{
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, msecs);
    QFETCH(QString, number);
    QCOMPARE(SalaryVoucher::voucherNumber(month, year, msecs), number);
}

// Each row gives the profile gross, any advance owed, the present-days and recovery texts typed
// into the row, whether a source ledger is asked for, the confirmation text and the expected
// voucher lines without voucher number and clearance date.
void TestSalaryProcessing::paymentPostsBalancedVoucher_data()
{
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("advance"); // owed before the month; 0 for none
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("loan");
    QTest::addColumn<bool>("asksAccount");
    QTest::addColumn<QString>("confirmation");
    // Each expected line is line_no, account, narration, debit, credit; every line here carries
    // line_no 1.
    QTest::addColumn<QList<QStringList>>("lines");

    const QString period = QStringLiteral(" - March 2026");
    // Net 2000 with nothing withheld: the bank is credited 2000 and Staff Salary debited 2000, so
    // the two lines balance.
    QTest::newRow("net 2000, no recovery")
        << 2000.0 << 0.0 << "31" << "0" << true
        << "Pay salary to Asha Rao for March 2026?\n\nNet Pay: ₹ 2000.00\nDeduct from: HDFC Current"
        << QList<QStringList>{{"1", "HDFC Current", "Salary Payment to Asha Rao" + period, "0", "2000"},
                              {"1", "Staff Salary", "Salary Paid to Asha Rao" + period, "2000", "0"}};
    // Gross 2500 less a recovery of 500 gives net 2000. Salary is debited the full 2500 and
    // credited 2000 to the bank plus 500 to Staff Advances, so 2500 = 2000 + 500.
    QTest::newRow("net 2000, recovery 500")
        << 2500.0 << 800.0 << "31" << "500" << true
        << "Pay salary to Asha Rao for March 2026?\n\nNet Pay: ₹ 2000.00\nLoan/Advance Recovery: ₹ 500.00\n"
           "Deduct from: HDFC Current"
        << QList<QStringList>{{"1", "HDFC Current", "Salary Payment to Asha Rao" + period, "0", "2000"},
                              {"1", "Staff Salary", "Salary Paid to Asha Rao" + period, "2500", "0"},
                              {"1", "Staff Advances", "Advance Recovered from Asha Rao" + period, "0", "500"}};
    // The whole 500 gross goes to the recovery, so the net is 0. No source is asked for, the
    // confirmation reads "Deduct from: -", and the voucher has no bank or cash line.
    QTest::newRow("net 0, recovery 500")
        << 500.0 << 500.0 << "31" << "500" << false
        << "Pay salary to Asha Rao for March 2026?\n\nNet Pay: ₹ 0.00\nLoan/Advance Recovery: ₹ 500.00\n"
           "Deduct from: -"
        << QList<QStringList>{{"1", "Staff Salary", "Salary Paid to Asha Rao" + period, "500", "0"},
                              {"1", "Staff Advances", "Advance Recovered from Asha Rao" + period, "0", "500"}};
    // Zero days present earns nothing, so there is no "Nothing Paid" question. The month is
    // recorded, but with nothing to post no voucher is written at all.
    QTest::newRow("net 0, recovery 0")
        << 3100.0 << 0.0 << "0" << "0" << false
        << "Pay salary to Asha Rao for March 2026?\n\nNet Pay: ₹ 0.00\nDeduct from: -" << QList<QStringList>{};
    // Working in paise, 100010 − 20 = 99990 gives exactly 999.90. The SUM check further down
    // rounds to 6 places so that double addition noise cannot fail the balance.
    QTest::newRow("paise kept whole")
        << 1000.1 << 0.2 << "31" << "0.2" << true
        << "Pay salary to Asha Rao for March 2026?\n\nNet Pay: ₹ 999.90\nLoan/Advance Recovery: ₹ 0.20\n"
           "Deduct from: HDFC Current"
        << QList<QStringList>{{"1", "HDFC Current", "Salary Payment to Asha Rao" + period, "0", "999.9"},
                              {"1", "Staff Salary", "Salary Paid to Asha Rao" + period, "1000.1", "0"},
                              {"1", "Staff Advances", "Advance Recovered from Asha Rao" + period, "0", "0.2"}};
}

void TestSalaryProcessing::paymentPostsBalancedVoucher()
{
    QFETCH(double, gross);
    QFETCH(double, advance);
    QFETCH(QString, present);
    QFETCH(QString, loan);
    QFETCH(bool, asksAccount);
    QFETCH(QString, confirmation);
    QFETCH(QList<QStringList>, lines);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, gross);
    // The advance is attached to the only staff record, Asha's, and only when the row asks for
    // one.
    if (advance > 0)
        insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), advance);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    QTableWidget *sheet = sheetOf(screen);
    sheet->item(0, 3)->setText(present);
    sheet->item(0, 4)->setText(loan);
    // The net is read after the edits because the sheet recomputes column 5 from present days and
    // recovery; later checks compare against this live figure.
    const QString net = sheet->item(0, 5)->text();

    // A source is asked for only when a net is actually paid, so the HDFC answer is queued only
    // for those rows.
    if (asksAccount)
        prompts.answerItem(QStringLiteral("HDFC Current (₹ 0.00)"));
    prompts.answerButton(QMessageBox::Yes);
    press(screen);

    QStringList kinds;
    // Each prompt becomes "kind:title", so the order of the source choice, confirmation and
    // success boxes is checked in one comparison.
    for (const RecordedPrompt &prompt : prompts.prompts())
        kinds << prompt.kind + QLatin1Char(':') + prompt.title;
    QStringList expectedKinds;
    if (asksAccount)
        expectedKinds << QStringLiteral("item:Salary Payment Source");
    expectedKinds << QStringLiteral("message:Confirm Individual Salary") << QStringLiteral("message:Success");
    QCOMPARE(kinds, expectedKinds);
    if (asksAccount)
        QCOMPARE(prompts.prompts().first().text,
                 QStringLiteral("Selected Staff: Asha Rao\nSalary Pay: ₹ %1\nSelect account to deduct from:").arg(net));
    QCOMPARE(prompts.messages().first().text, confirmation);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Salary processed for Asha Rao.\nNet Paid: ₹ %1").arg(net));

    QCOMPARE(monthRecords(fixture),
             (QList<QStringList>{{"March", "2026", "Asha Rao", "31", present,
                                  QString::number(loan.toDouble()), QString::number(net.toDouble()), "2026-03-31"}}));
    // With nothing to post, not even a header may exist.
    if (lines.isEmpty()) {
        QCOMPARE(count(fixture, "voucher_headers"), 0);
        QCOMPARE(count(fixture, "voucher_details"), 0);
    } else {
        // The header carries the month-end date, a NULL voucher type, an empty party and a
        // total_amount of 0 whatever the lines add up to.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date, voucher_type IS NULL, party_name, "
                                             "total_amount FROM voucher_headers")),
                 (QList<QStringList>{{kVoucherNo, "2026-03-31", "1", "", "0"}}));
        QList<QStringList> written = voucherLines(fixture);
        for (QStringList &line : written) {
            QCOMPARE(line.takeFirst(), kVoucherNo);
            QCOMPARE(line.takeLast(), QString()); // bank clearance date left empty
        }
        QCOMPARE(written, lines);
        // Debits minus credits across all lines must come to zero once rounded to 6 places.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT ROUND(SUM(debit_amt) - SUM(credit_amt), 6) FROM voucher_details"))
                     .toDouble(),
                 0.0);
    }
    // Reloaded: the row is now locked with the stored figures.
    QCOMPARE(sheet->item(0, 6)->text(), QStringLiteral("✅ Locked"));
    // After the reload the net shows the stored figure in two-decimal form, the same text as
    // before the press.
    QCOMPARE(sheet->item(0, 5)->text(), net);
}

void TestSalaryProcessing::storedFiguresFollowTheCells_data()
{
    // A hand-typed net is stored and paid as typed, not recomputed from the profile. A profile
    // name with blanks around it is stored trimmed.
    QTest::addColumn<QString>("profileName");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stored"); // staff_name, total_days, present_days, net_paid
    QTest::newRow("net typed by hand") << "Asha Rao" << 5 << "1234.5" << QStringList{"Asha Rao", "31", "31", "1234.5"};
    // Typing 31, the figure the row already holds, leaves the net at the full 3100.
    QTest::newRow("profile name trimmed") << "  Asha Rao " << 3 << "31" << QStringList{"Asha Rao", "31", "31", "3100"};
}

void TestSalaryProcessing::storedFiguresFollowTheCells()
{
    QFETCH(QString, profileName);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, stored);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    // No staff record is inserted here, only a profile, so payment has to work without one.
    insertProfile(fixture, profileName, 3100);
    BooksTest::withoutHeads(fixture);   // ledgers of the ledger accounts table alone
    // Account type "Cash" is also offered as a payment source; the cash choice answer depends on
    // it.
    addCashAccount(fixture, QStringLiteral("Cash"));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    sheetOf(screen)->item(0, column)->setText(text);
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name, total_days, present_days, net_paid FROM "
                                         "monthly_salary_generation")),
             QList<QStringList>{stored});
    // The cash line's credit must equal the stored net, e.g. 1234.5 for the hand-typed row.
    if (stored.last() != QLatin1String("0"))
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT credit_amt FROM voucher_details WHERE account_name = "
                                               "'Cash Account'")).toString(),
                 stored.last());
}

void TestSalaryProcessing::lockedRowIsAlreadyPaid()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    // The month is recorded before the fetch, so the row loads as locked.
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 31, 0,
                      31000);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // No answers are queued: the locked row must be refused before any source or confirmation
    // question.
    press(screen);

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Already Paid"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("This salary is already locked for the selected month."));
    QCOMPARE(count(fixture, "voucher_headers"), 0);
}

void TestSalaryProcessing::monthPaidMeanwhileIsAlreadyPaidAndWritesNothing()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // Paid from another window after this sheet was fetched.
    insertMonthRecord(fixture, QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 31, 30, 0,
                      30000);

    pressAnsweringCashAndYes(prompts, screen);

    // The refusal comes after the confirmation, so the screen checks the month again at write time
    // rather than trusting the fetched row.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Already Paid"}));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("This salary is already locked for the selected month."));
    // The other window's record is kept exactly as written, and no voucher is added beside it.
    QCOMPARE(monthRecords(fixture),
             (QList<QStringList>{{"March", "2026", "Asha Rao", "31", "30", "0", "30000", "2026-02-28"}}));
    QCOMPARE(count(fixture, "voucher_headers"), 0);
    QCOMPARE(count(fixture, "voucher_details"), 0);
    // The refusal reloads the sheet, so the row now shows the other window's 30000.00 as locked.
    QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("✅ Locked"));
    QCOMPARE(sheetOf(screen)->item(0, 5)->text(), QStringLiteral("30000.00"));
}

void TestSalaryProcessing::changedPeriodAsksForFetchFirst()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // The month combo is changed without fetching, so the rows on screen still belong to March.
    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), QStringLiteral("April")));
    press(screen);

    // Only the warning is shown and no answers are needed: the period check comes before any
    // question.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Fetch Again"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The sheet on screen was fetched for March 2026.\n"
                            "Press \"Fetch Structure Details\" to load April 2026 before processing."));
    expectNothingWritten(fixture);

    // Fetched for April, the row is paid under April with April's figures.
    fetchAndSelect(screen);
    // After the April fetch, total days become 30 while present days default to the whole month,
    // so the full 31000 is paid.
    pressAnsweringCashAndYes(prompts, screen);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pay_month, total_days, net_paid FROM monthly_salary_generation")),
             (QList<QStringList>{{"April", "30", "31000"}}));
    QVERIFY(fixture.scalar(QStringLiteral("SELECT voucher_no FROM voucher_headers")).toString()
                .startsWith(QStringLiteral("PRL-APR26-")));
}

// A row that cannot be paid as it stands is refused with its reason, and
// nothing is written: a month once paid is locked for good.
// - Figures below 0: a negative recovery would credit the advance account
//   with money never recovered, a negative net would be paid as 0.
// - The live net counts a day text that is no whole number as 0 days, so the
//   row shows 0.00; present days above the month would pay days that do not
//   exist. A net typed by hand beside the bad days is no way round the check.
// - A recovery above the pay earned, or no amount at all.
// - Only what is owed can be withheld: a recovery typed for someone with no
//   advance, or above what is left of one, pays nobody back and leaves the
//   advance account short of what the others still owe. Another staff
//   member's advance (Binu Das owes 6,000) is no reason to withhold Asha's pay.
void TestSalaryProcessing::invalidFiguresRefused_data()
{
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("advance");         // given to Asha in January; 0 for none
    QTest::addColumn<double>("recoveredBefore"); // recovered in February; 0 for none
    QTest::addColumn<CellEdits>("edits");        // typed into the March row, in order
    QTest::addColumn<QString>("message");

    // Every refusal text ends with the same line naming the row's staff member.
    const auto correct = [](const QString &why) {
        return why + QStringLiteral("\nCorrect the row of Asha Rao before processing.");
    };
    const QString negative = correct(QStringLiteral("Present days, loan deduction and net pay cannot be negative."));
    QTest::newRow("negative: present days") << 31000.0 << 0.0 << 0.0 << CellEdits{{3, "-1"}} << negative;
    QTest::newRow("negative: loan recovery") << 31000.0 << 0.0 << 0.0 << CellEdits{{4, "-500"}} << negative;
    QTest::newRow("negative: net") << 31000.0 << 0.0 << 0.0 << CellEdits{{5, "-500"}} << negative;
    // Even one paisa below zero is refused.
    QTest::newRow("negative: net of a paisa") << 31000.0 << 0.0 << 0.0 << CellEdits{{5, "-0.01"}} << negative;
    QTest::newRow("negative: net typed by hand, grouped") << 31000.0 << 0.0 << 0.0 << CellEdits{{5, "-1,500.00"}}
                                                          << negative;
    // Once paid as "Net Paid: ₹ 0.00", locking the month: a minus is refused
    // whatever it rounds to.
    QTest::newRow("negative: net of minus zero") << 31000.0 << 0.0 << 0.0 << CellEdits{{5, "-0"}} << negative;
    // −0.004 would round to zero paise, yet the minus sign is still refused, so the sign is
    // checked before rounding.
    QTest::newRow("negative: net below half a paisa") << 31000.0 << 0.0 << 0.0 << CellEdits{{5, "-0.004"}}
                                                      << negative;

    const QString monthDays = correct(QStringLiteral("Month days must be a whole number."));
    // The upper bound in the message is the month length the screen uses: the typed month days, or
    // 30 when those are 0.
    const auto presentDays = [&](int upTo) {
        return correct(QStringLiteral("Present days must be a whole number from 0 to %1.").arg(upTo));
    };
    // The net is typed last, as "2000.00", so the live recompute from bad days is overwritten and
    // the hand net cannot hide the bad days.
    const auto days = [](const QString &month, const QString &present) {
        return CellEdits{{2, month}, {3, present}, {5, "2000.00"}};
    };
    QTest::newRow("present: letters") << 3100.0 << 0.0 << 0.0 << days("31", "abc") << presentDays(31);
    QTest::newRow("present: letter O for zero") << 3100.0 << 0.0 << 0.0 << days("31", "2O") << presentDays(31);
    QTest::newRow("present: fraction") << 3100.0 << 0.0 << 0.0 << days("31", "12.5") << presentDays(31);
    QTest::newRow("present: grouped") << 3100.0 << 0.0 << 0.0 << days("31", "1,0") << presentDays(31);
    QTest::newRow("present: exponent") << 3100.0 << 0.0 << 0.0 << days("31", "1e1") << presentDays(31);
    QTest::newRow("present: empty") << 3100.0 << 0.0 << 0.0 << days("31", "") << presentDays(31);
    QTest::newRow("present: blanks") << 3100.0 << 0.0 << 0.0 << days("31", "   ") << presentDays(31);
    // 2147483648 is one past the largest 32-bit int. It must be refused by the range message
    // rather than wrapping to a negative or small value.
    QTest::newRow("present: beyond 32 bits") << 3100.0 << 0.0 << 0.0 << days("31", "2147483648") << presentDays(31);
    QTest::newRow("present: above the month") << 3100.0 << 0.0 << 0.0 << days("31", "32") << presentDays(31);
    QTest::newRow("present: far above the month") << 3100.0 << 0.0 << 0.0 << days("31", "45") << presentDays(31);
    QTest::newRow("present: above typed month days") << 3100.0 << 0.0 << 0.0 << days("30", "31") << presentDays(30);
    // Month days of 0 are read as a 30-day month, as wholeDayTextsProcessed also shows, so 31
    // present is above 30.
    QTest::newRow("present: above a 30-day month for days 0")
        << 3100.0 << 0.0 << 0.0 << days("0", "31") << presentDays(30);
    // A negative present count gets the negative message, not the range message.
    QTest::newRow("present: negative") << 3100.0 << 0.0 << 0.0 << days("31", "-3") << negative;
    QTest::newRow("month: letters") << 3100.0 << 0.0 << 0.0 << days("abc", "20") << monthDays;
    QTest::newRow("month: letter O for zero") << 3100.0 << 0.0 << 0.0 << days("3O", "20") << monthDays;
    QTest::newRow("month: fraction") << 3100.0 << 0.0 << 0.0 << days("30.5", "20") << monthDays;
    QTest::newRow("month: empty") << 3100.0 << 0.0 << 0.0 << days("", "20") << monthDays;
    // When both day texts are bad, the month days are reported first.
    QTest::newRow("both bad: month named first") << 3100.0 << 0.0 << 0.0 << days("x", "y") << monthDays;

    // Gross 1000 with all 31 days present earns 1000, the cap on any recovery in these rows.
    const QString abovePay = correct(QStringLiteral("Loan deduction cannot be more than the pay earned this month "
                                                    "(₹ 1000.00)."));
    const QString notAmount = correct(QStringLiteral("Loan deduction and net pay must be valid amounts."));
    // The advance of 1500 is owed, but the recovery cannot exceed the 1000 earned; see
    // recoveryCappedAtThePayLeavesTheRestOwed for the capped case.
    QTest::newRow("whole advance typed") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "1500"}} << abovePay;
    QTest::newRow("a paisa above the pay") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "1000.01"}} << abovePay;
    // Too large, infinite and NaN inputs are refused as no amount at all, before any comparison
    // with pay or advance.
    QTest::newRow("loan 1e30") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "1e30"}} << notAmount;
    QTest::newRow("loan inf") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "inf"}} << notAmount;
    QTest::newRow("loan nan") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "nan"}} << notAmount;
    QTest::newRow("net 1e11") << 1000.0 << 1500.0 << 0.0 << CellEdits{{5, "100000000000"}} << notAmount;
    // Once rounded to 300.01 and read as 1,000.00.
    QTest::newRow("loan, third decimal") << 1000.0 << 1500.0 << 0.0 << CellEdits{{4, "300.005"}} << notAmount;
    // Exponent notation is refused for amounts as it is for days.
    QTest::newRow("net as an exponent") << 1000.0 << 1500.0 << 0.0 << CellEdits{{5, "1e3"}} << notAmount;
    // Grouped figures are read (the "-1,500.00" row is refused as negative), but one this large
    // fails as an amount, like the 1e11 row.
    QTest::newRow("net above any pay") << 1000.0 << 1500.0 << 0.0 << CellEdits{{5, "1,00,00,00,000"}} << notAmount;

    const auto aboveOwed = [&](const QString &owed) {
        return correct(QStringLiteral("Loan deduction cannot be more than the advance still outstanding (₹ %1).")
                           .arg(owed));
    };
    // Binu's outstanding 6000 is not counted toward Asha, so her outstanding is 0.00.
    QTest::newRow("no advance at all") << 31000.0 << 0.0 << 0.0 << CellEdits{{4, "2500"}} << aboveOwed("0.00");
    // 6000 given and 5000 recovered in February leaves 1000, so 1000.01 is one paisa too many.
    QTest::newRow("a paisa above what is left")
        << 31000.0 << 6000.0 << 5000.0 << CellEdits{{4, "1000.01"}} << aboveOwed("1000.00");
    QTest::newRow("all of it recovered before") << 31000.0 << 6000.0 << 6000.0 << CellEdits{{4, "1"}}
                                                << aboveOwed("0.00");
}

void TestSalaryProcessing::invalidFiguresRefused()
{
    QFETCH(double, gross);
    QFETCH(double, advance);
    QFETCH(double, recoveredBefore);
    QFETCH(CellEdits, edits);
    QFETCH(QString, message);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, gross);
    const int asha = fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt();
    if (advance > 0)
        insertAdvance(fixture, asha, advance);
    // A February record withholding the earlier recovery, with net paid as gross less that
    // recovery.
    if (recoveredBefore > 0)
        insertMonthRecord(fixture, QStringLiteral("February"), QStringLiteral("2026"), QStringLiteral("Asha Rao"), 28,
                          28, recoveredBefore, gross - recoveredBefore);
    // A second staff member with an advance of their own, to prove the outstanding figure is per
    // person.
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Binu Das"), QStringLiteral("9000000009")), 6000);
    // Snapshot that includes any February record, so the refusal must leave even pre-existing rows
    // unchanged.
    const QList<QStringList> recordsBefore = monthRecords(fixture);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    QTableWidget *sheet = sheetOf(screen);
    for (const auto &[column, text] : edits)
        sheet->item(0, column)->setText(text);
    // Cell texts captured before the press, to prove the refusal neither reloads nor rewrites the
    // row.
    const QStringList typedRow = rowTexts(sheet, 0);
    pressAnsweringCashAndYes(prompts, screen);

    // A single prompt: the figure checks run before the source question and the confirmation.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Figures"));
    QCOMPARE(prompts.lastMessage().text, message);
    QCOMPARE(monthRecords(fixture), recordsBefore);
    QCOMPARE(count(fixture, "voucher_headers"), 0);
    QCOMPARE(count(fixture, "voucher_details"), 0);
    // The row stays pending with what was typed, to be put right.
    QCOMPARE(rowTexts(sheet, 0), typedRow);
    // Each typed text is still in its cell, so the live net recompute did not undo a hand-typed
    // net.
    for (const auto &[column, text] : edits)
        QCOMPARE(typedRow.value(column), text);
    QCOMPARE(typedRow.value(0), QStringLiteral("Asha Rao"));
    QCOMPARE(typedRow.value(6), QStringLiteral("⏳ Pending"));
}

void TestSalaryProcessing::wholeDayTextsProcessed_data()
{
    // Month days and present days typed as text, with the stored total_days, present_days and
    // net_paid.
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QStringList>("stored"); // total_days, present_days, net_paid
    // Typed month days of 30 override March's 31, and 30 of 30 pays the full 3100.
    QTest::newRow("30 of 30") << "30" << "30" << QStringList{"30", "30", "3100"};
    // Blanks are trimmed: 3100 × 28 / 30 = 2893.33 after rounding to paise.
    QTest::newRow("blanks around the figures") << " 30 " << " 28 " << QStringList{"30", "28", "2893.33"};
    QTest::newRow("present equal to the month") << "31" << "31" << QStringList{"31", "31", "3100"};
    // 3100 × 1 / 31 = 100.
    QTest::newRow("one day present") << "31" << "1" << QStringList{"31", "1", "100"};
    // Month days of 0 become 30, so 15 days give 3100 × 15 / 30 = 1550.
    QTest::newRow("month days 0: a 30-day month") << "0" << "15" << QStringList{"30", "15", "1550"};
    // A negative month count is treated like 0: a 30-day month, so 30 present days pay the whole
    // 3100.
    QTest::newRow("month days below 0: a 30-day month") << "-3" << "30" << QStringList{"30", "30", "3100"};
}

void TestSalaryProcessing::wholeDayTextsProcessed()
{
    QFETCH(QString, days);
    QFETCH(QString, present);
    QFETCH(QStringList, stored);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 3100);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    QTableWidget *sheet = sheetOf(screen);
    sheet->item(0, 2)->setText(days);
    sheet->item(0, 3)->setText(present);
    // The live net shown before the press must already equal the figure that will be stored.
    QCOMPARE(sheet->item(0, 5)->text(), QString::number(stored.last().toDouble(), 'f', 2));
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT total_days, present_days, net_paid FROM monthly_salary_generation")),
             QList<QStringList>{stored});
    // With no advance, the voucher has only the cash credit and the salary debit, both equal to
    // the net.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, debit_amt, credit_amt FROM voucher_details ORDER BY id")),
             (QList<QStringList>{{"Cash Account", "0", stored.last()}, {"Staff Salary", stored.last(), "0"}}));
    QCOMPARE(sheet->item(0, 6)->text(), QStringLiteral("✅ Locked"));
}

// Gross 1,000 with 1,500 outstanding: 1,000 is recovered, the net is 0 and
// the 500 still owed stays on the advance (and on the pay slip) instead of
// turning into salary expense.
void TestSalaryProcessing::recoveryCappedAtThePayLeavesTheRestOwed()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 1000);
    insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), 1500);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // The proposed recovery is capped at the 1000 earned, not the 1500 owed, which leaves a net of
    // 0.00.
    QCOMPARE(sheetOf(screen)->item(0, 4)->text(), QStringLiteral("1000.00"));
    QCOMPARE(sheetOf(screen)->item(0, 5)->text(), QStringLiteral("0.00"));

    prompts.answerButton(QMessageBox::Yes); // net 0: no account is asked for
    press(screen);

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT loan_deduction, net_paid FROM monthly_salary_generation")),
             (QList<QStringList>{{"1000", "0"}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, debit_amt, credit_amt FROM voucher_details ORDER BY id")),
             (QList<QStringList>{{"Staff Salary", "1000", "0"}, {"Staff Advances", "0", "1000"}}));
    // Outstanding is 1500 − 1000 = 500 rupees, which is 50000 paise.
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Asha Rao")), qint64(50000));
    QCOMPARE(rowTexts(sheetOf(screen), 0),
             (QStringList{"Asha Rao", "1000.00", "31", "31", "1000.00", "0.00", "✅ Locked"}));

    // A separate pay slip screen reading the same database must report the 500 still owed for
    // March.
    payslip slip;
    QVERIFY(choose(child<QComboBox>(&slip, "cmbStaff"), QStringLiteral("Asha Rao")));
    QVERIFY(choose(child<QComboBox>(&slip, "cmbMonth"), QStringLiteral("March")));
    QVERIFY(choose(child<QComboBox>(&slip, "cmbYear"), QStringLiteral("2026")));
    child<QPushButton>(&slip, "btnGenerateSlip")->click();
    // simplified() collapses line breaks and runs of spaces, so the match does not depend on the
    // slip's layout.
    const QString slipText = child<QTextEdit>(&slip, "txtSlipDocument")->toPlainText().simplified();
    QVERIFY2(slipText.contains(QStringLiteral("Remaining Pending Advance: 500.00")), qPrintable(slipText));
}

// A month once processed is locked for good. Closing it with nothing paid
// while pay was earned beyond the recovery is asked first, No the default:
// a net typed "0", and a PF equal to basic and HRA (a gross of 0.00, the
// whole pay withheld). No stores nothing and the row stays pending; Yes
// goes on to the confirmation and closes the month at 0.00 with no voucher.
void TestSalaryProcessing::monthClosedWithNothingPaidAsksFirst_data()
{
    // The profile gross, then basic, HRA and PF written into the salary set-up.
    QTest::addColumn<QList<double>>("profile"); // gross, basic, HRA, PF
    QTest::addColumn<double>("advance");
    QTest::addColumn<CellEdits>("edits");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");

    // Every question ends with this warning and the closing question.
    const QString closing = QStringLiteral("\nProcessing locks the month as paid with nothing paid.\n\n"
                                           "Close March 2026 for Asha Rao with nothing paid?");
    QTest::newRow("net typed 0, No")
        << QList<double>{31000, 25000, 6000, 0} << 0.0 << CellEdits{{5, "0"}} << false
        << "Asha Rao earned ₹ 31000.00 for March 2026, yet the net pay is ₹ 0.00." + closing;
    QTest::newRow("net typed 0 beside a recovery, No")
        << QList<double>{31000, 25000, 6000, 0} << 800.0 << CellEdits{{4, "500"}, {5, "0.00"}} << false
        << "Asha Rao earned ₹ 31000.00 for March 2026, of which ₹ 500.00 is recovered against the advance, yet the "
           "net pay is ₹ 0.00." + closing;
    // The profile gross is 0 but basic and HRA make 31000 earned, and a PF of 31000 takes it all.
    QTest::newRow("PF equal to basic and HRA, No")
        << QList<double>{0, 25000, 6000, 31000} << 0.0 << CellEdits{} << false
        << "Asha Rao earned ₹ 31000.00 for March 2026 (basic and HRA), and the PF deduction of the salary set-up "
           "takes all of it: the net pay is ₹ 0.00." + closing;
    // Ten of 31 days earn 31000 × 10 / 31 = 10000, and the net still shows 0.00.
    QTest::newRow("PF equal to basic and HRA, 10 days present, Yes")
        << QList<double>{0, 25000, 6000, 31000} << 0.0 << CellEdits{{3, "10"}} << true
        << "Asha Rao earned ₹ 10000.00 for March 2026 (basic and HRA), and the PF deduction of the salary set-up "
           "takes all of it: the net pay is ₹ 0.00." + closing;
    QTest::newRow("net typed 0, Yes")
        << QList<double>{31000, 25000, 6000, 0} << 0.0 << CellEdits{{5, "0"}} << true
        << "Asha Rao earned ₹ 31000.00 for March 2026, yet the net pay is ₹ 0.00." + closing;
}

void TestSalaryProcessing::monthClosedWithNothingPaidAsksFirst()
{
    QFETCH(QList<double>, profile);
    QFETCH(double, advance);
    QFETCH(CellEdits, edits);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, profile.at(0));
    // Overwrites every set-up row; only Asha's exists here.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE salary_setup SET basic_salary = ?, hra_allowance = ?, pf_deduction = ?"),
                         {profile.at(1), profile.at(2), profile.at(3)}));
    if (advance > 0)
        insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), advance);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    for (const auto &[column, text] : edits)
        sheetOf(screen)->item(0, column)->setText(text);
    // Every row must reach the press with a net of 0, which is the condition for the "Nothing
    // Paid" question.
    QCOMPARE(sheetOf(screen)->item(0, 5)->text().toDouble(), 0.0);
    // Two Yes answers: one for "Nothing Paid" and one for the confirmation. No item is queued
    // because a net of 0 asks for no source.
    if (yes) {
        prompts.answerButton(QMessageBox::Yes);   // nothing paid
        prompts.answerButton(QMessageBox::Yes);   // the confirmation
    }
    press(screen);

    QCOMPARE(prompts.messages().first().title, QStringLiteral("Nothing Paid"));
    QCOMPARE(prompts.messages().first().text, question);
    // No is the default button, so accepting the dialog by default stores nothing.
    QCOMPARE(prompts.messages().first().defaultButton, QMessageBox::No);
    if (!yes) {
        // After No, nothing else is asked and nothing is written.
        QCOMPARE(prompts.messageTitles(), QStringList{"Nothing Paid"});
        expectNothingWritten(fixture);
        QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("⏳ Pending"));
        return;
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{"Nothing Paid", "Confirm Individual Salary", "Success"}));
    // Yes closes the month with 0 withheld and 0 paid. With nothing to post, no voucher line is
    // written.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT loan_deduction, net_paid FROM monthly_salary_generation")),
             (QList<QStringList>{{"0", "0"}}));
    QCOMPARE(count(fixture, "voucher_details"), 0);
    QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("✅ Locked"));
}

// Asha was advanced 2,000 in January and 3,000 on 10 April, before March
// was paid. March recovers the January advance only; April's sheet then
// proposes the 3,000.
void TestSalaryProcessing::advanceGivenAfterTheMonthNotRecoveredFromIt()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    const int asha = fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt();
    insertAdvance(fixture, asha, 2000);
    // The second advance is dated 10 April, after March, so it must not count toward March's
    // outstanding.
    fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (?, "
                                "'2026-04-10', 3000, 'Medical')"),
                 {asha});
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    QTableWidget *sheet = sheetOf(screen);
    // Only the January 2000 is proposed for March.
    QCOMPARE(sheet->item(0, 4)->text(), QStringLiteral("2000.00"));

    // 5000 covers both advances but is refused: only the 2000 owed by March counts.
    sheet->item(0, 4)->setText(QStringLiteral("5000"));
    press(screen);
    QCOMPARE(prompts.messageTitles(), QStringList{"Invalid Figures"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Loan deduction cannot be more than the advance still outstanding (₹ 2000.00).\n"
                            "Correct the row of Asha Rao before processing."));
    expectNothingWritten(fixture);

    sheet->item(0, 4)->setText(QStringLiteral("2000.00"));
    // Clears the recorded prompts so the next titles and last message concern only the second
    // press.
    prompts.clear();
    pressAnsweringCashAndYes(prompts, screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The March record keeps a pending advance of 0: the April advance is left out of March's
    // figures too.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pay_month, loan_deduction, net_paid, pending_advance FROM "
                                         "monthly_salary_generation")),
             (QList<QStringList>{{"March", "2000", "29000", "0"}}));

    QVERIFY(choose(child<QComboBox>(&screen, "cmbMonth"), QStringLiteral("April")));
    fetchAndSelect(screen);
    // April has 30 days; the April advance of 3000 is now proposed, leaving 31000 − 3000 = 28000.
    QCOMPARE(rowTexts(sheet, 0), (QStringList{"Asha Rao", "31000.00", "30", "30", "3000.00", "28000.00", "⏳ Pending"}));
}

namespace {

// Prompts that let the other desk act while this desk's confirmation is open.
class PromptsWithOtherDesk : public ScriptedPrompts
{
public:
    // Runs once, when the first confirmation box is asked for; std::exchange clears it first, so
    // later confirmations do not run it again.
    std::function<void()> whileConfirming;

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The other desk acts before the scripted answer is returned, i.e. while this desk's
        // confirmation is still open.
        if (title == QLatin1String("Confirm Individual Salary") && whileConfirming)
            std::exchange(whileConfirming, nullptr)();
        // The scripted answer is then returned as usual, so queued answers are used in the normal
        // order.
        return ScriptedPrompts::message(icon, parent, title, text, buttons, defaultButton);
    }
};

} // namespace

// Desk A fetched March with 5,000 of Asha's advance to recover; desk B then
// paid February recovering the same 5,000. A's recovery is refused whether
// B paid before A pressed or while A's confirmation was open, and Asha owes
// nothing, not -5,000.
void TestSalaryProcessing::recoveryBookedMeanwhileByAnotherDeskRefused_data()
{
    QTest::addColumn<bool>("whileConfirming");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("message");
    // Paid before the press: the early check refuses with the usual "correct the row" text and no
    // confirmation is shown.
    QTest::newRow("paid before the press")
        << false << QStringList{"Invalid Figures"}
        << "Loan deduction cannot be more than the advance still outstanding (₹ 0.00).\n"
           "Correct the row of Asha Rao before processing.";
    // Paid during the confirmation: the write-time check refuses it and the screen reports that it
    // refetched the sheet.
    QTest::newRow("paid while confirming")
        << true << QStringList{"Confirm Individual Salary", "Invalid Figures"}
        << "Loan deduction cannot be more than the advance still outstanding (₹ 0.00).\n"
           "It was recovered meanwhile; the sheet has been fetched again for Asha Rao.";
}

void TestSalaryProcessing::recoveryBookedMeanwhileByAnotherDeskRefused()
{
    QFETCH(bool, whileConfirming);
    QFETCH(QStringList, titles);
    QFETCH(QString, message);
    PayrollDatabase fixture;
    PromptsWithOtherDesk prompts;
    seedAsha(fixture, 31000);
    insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), 5000);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    QCOMPARE(sheetOf(screen)->item(0, 4)->text(), QStringLiteral("5000.00"));

    // A second connection to the same database file, standing for another desk.
    OtherDesk deskB(fixture.filePath());
    // February paid directly through SalaryProcessing, in paise: gross 3100000 less loan 500000
    // gives net 2600000, recovering the whole 5000 advance. A failing QCOMPARE here leaves only
    // the lambda, but the test is still marked failed.
    const auto payFebruary = [&] {
        SalaryProcessing::SalaryPayment february;
        february.staffName = QStringLiteral("Asha Rao");
        february.month = QStringLiteral("February");
        february.year = QStringLiteral("2026");
        february.totalDays = february.presentDays = 28;
        february.grossPaise = february.earnedPaise = 3100000;
        february.loanPaise = 500000;
        february.netPaise = 2600000;
        february.paymentAccount = QStringLiteral("Cash Account");
        QCOMPARE(SalaryProcessing::processSalaryPayment(deskB.db(), february, testMoment()).outcome,
                 SalaryProcessing::Outcome::Paid);
    };
    // Either runs during this desk's confirmation or runs at once, before the press.
    if (whileConfirming)
        prompts.whileConfirming = payFebruary;
    else
        payFebruary();

    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.messageTitles(), titles);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text, message);
    // Only desk B's February record exists; March was not written.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pay_month, loan_deduction FROM monthly_salary_generation")),
             (QList<QStringList>{{"February", "5000"}}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_headers WHERE voucher_no LIKE 'PRL-MAR%'"))
                 .toInt(),
             0);
    // Advances given minus recoveries booked is 0: Asha owes nothing, rather than −5000 from a
    // double recovery.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT (SELECT SUM(amount) FROM staff_advance) - "
                                           "(SELECT SUM(loan_deduction) FROM monthly_salary_generation)"))
                 .toDouble(),
             0.0);
    // The row is still to be paid, with nothing left to recover.
    fetchAndSelect(screen);
    // After the refetch, the row proposes no recovery and the full 31000 net.
    QCOMPARE(rowTexts(sheetOf(screen), 0),
             (QStringList{"Asha Rao", "31000.00", "31", "31", "0.00", "31000.00", "⏳ Pending"}));
}

void TestSalaryProcessing::rowChecksComeFirst()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    generatemonthlysalary screen;
    // Pressed before any fetch: there is no current row.
    press(screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Selection"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select one staff row first."));

    fetchAndSelect(screen);
    // Removing the status cell makes the row incomplete; the selection itself is still valid.
    delete sheetOf(screen)->takeItem(0, 6);
    press(screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Invalid Row"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Selected row is incomplete."));
    // Only the two refusals were shown, and no question was reached.
    QCOMPARE(prompts.prompts().size(), 2);
    expectNothingWritten(fixture);
}

void TestSalaryProcessing::paymentSourceChoice_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("itemChosen");
    QTest::addColumn<QStringList>("titles");
    // Only the income ledger is left, and it is not a payment source, so the list is empty.
    QTest::newRow("no cash or bank ledger") << "DELETE FROM accounts WHERE account_name <> 'Tuition Fee Revenue'"
                                            << true << QStringList{"No Accounts"};
    // With the ledger table gone, the list query fails; SQLite's error text is expected to reach
    // the message.
    QTest::newRow("ledger list unreadable") << "DROP TABLE accounts" << true << QStringList{"Database Error"};
    // Cancelling the source choice ends silently, with no message box.
    QTest::newRow("choice cancelled") << "" << false << QStringList{};
    // The source is chosen, but No to the confirmation stops before any write.
    QTest::newRow("confirmation refused") << "" << true << QStringList{"Confirm Individual Salary"};
}

void TestSalaryProcessing::paymentSourceChoice()
{
    QFETCH(QString, setup);
    QFETCH(bool, itemChosen);
    QFETCH(QStringList, titles);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 31000);
    // The setup runs after seeding and before the screen is built, so the fetch already sees the
    // altered ledgers.
    if (!setup.isEmpty())
        QVERIFY(fixture.exec(setup));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // A second argument of false answers the source question as cancelled, for the "choice
    // cancelled" row.
    prompts.answerItem(kCashChoice, itemChosen);
    // No is queued for the confirmation; rows that stop earlier never use it.
    prompts.answerButton(QMessageBox::No);
    press(screen);

    QCOMPARE(prompts.messageTitles(), titles);
    if (titles == QStringList{QStringLiteral("No Accounts")})
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("No Cash or Bank accounts found. Please create one first."));
    if (titles == QStringList{QStringLiteral("Database Error")})
        QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("no such table")));
    expectNothingWritten(fixture);
    QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("⏳ Pending"));
}

// Two salaries of 30,400 from a cash box holding 4,650: the question names
// what the payment leaves; No stores nothing and the row stays pending. A
// bank may be overdrawn without a question.
void TestSalaryProcessing::cashSalaryAboveTheCashAsksFirst_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("yes"); // to every question
    QTest::addColumn<QStringList>("titles");
    // No to the cash warning stops there, with no confirmation.
    QTest::newRow("cash, No") << "Cash Account (₹ 4650.00)" << false << QStringList{"Not Enough Cash"};
    QTest::newRow("cash, Yes") << "Cash Account (₹ 4650.00)" << true
                               << QStringList{"Not Enough Cash", "Confirm Individual Salary", "Success"};
    // The bank's 0.00 balance raises no warning before the confirmation.
    QTest::newRow("bank overdrawn") << "HDFC Current (₹ 0.00)" << true
                                    << QStringList{"Confirm Individual Salary", "Success"};
}

void TestSalaryProcessing::cashSalaryAboveTheCashAsksFirst()
{
    QFETCH(QString, source);
    QFETCH(bool, yes);
    QFETCH(QStringList, titles);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 30400);
    // Lowers the 100000 opening set by addCashAccount to 4650, the figure the choice texts show.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = 4650 WHERE account_name = 'Cash Account'")));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    prompts.answerItem(source);
    // One answer per possible question: the cash warning and the confirmation. The bank row uses
    // only one of them.
    for (int question = 0; question < 2; ++question)
        prompts.answerButton(yes ? QMessageBox::Yes : QMessageBox::No);
    press(screen);

    QCOMPARE(prompts.messageTitles(), titles);
    if (titles.first() == QLatin1String("Not Enough Cash")) {
        // 4650 − 30400 = −25750, the balance the payment would leave in cash, dated at the month's
        // end.
        QCOMPARE(prompts.messages().first().text,
                 QStringLiteral("Cash Account holds ₹ 4650.00 as on 31-Mar-2026, less than the ₹ 30400.00 to be paid "
                                "out of it.\nThe payment leaves a balance of ₹ -25750.00 in cash.\n\nSave it all the same?"));
        QCOMPARE(prompts.messages().first().defaultButton, QMessageBox::No);
    }
    // Rows that end with a single message stopped at the first question.
    if (titles.size() == 1) {
        expectNothingWritten(fixture);
        QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("⏳ Pending"));
        return;
    }
    // The ledger name is the choice text before " (₹".
    const QString ledger = source.section(QStringLiteral(" (₹"), 0, 0);
    // The only credit is the chosen ledger paying the whole 30400, since there is no recovery.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, credit_amt FROM voucher_details WHERE credit_amt > 0")),
             (QList<QStringList>{{ledger, "30400"}}));
    QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("✅ Locked"));
}

void TestSalaryProcessing::forcedLineFailureLeavesNothing()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 2500);
    insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), 500);
    // Aborts only the Staff Advances line. Everything written before it in the same payment, the
    // month record included, must be undone with it.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_recovery BEFORE INSERT ON voucher_details "
                                        "WHEN NEW.account_name = 'Staff Advances' "
                                        "BEGIN SELECT RAISE(ABORT, 'forced line failure'); END")));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    // A recovery of 500 is needed so that a Staff Advances line is written at all.
    sheetOf(screen)->item(0, 4)->setText(QStringLiteral("500"));
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Error"}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // What refused the voucher follows the screen's own failure words.
    QVERIFY2(prompts.lastMessage().text.startsWith(
                 QStringLiteral("Failed to process individual salary. Changes rolled back.\n")),
             qPrintable(prompts.lastMessage().text));
    // The database's own error text is appended to the screen's message.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("forced line failure")));
    expectNothingWritten(fixture);
    // The sheet was reloaded: the row is pending again at its fetched figures.
    QCOMPARE(sheetOf(screen)->item(0, 4)->text(), QStringLiteral("500.00"));
    QCOMPARE(sheetOf(screen)->item(0, 6)->text(), QStringLiteral("⏳ Pending"));
}

void TestSalaryProcessing::failedMonthRecordLeavesSheetAsItWas()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 3100);
    generatemonthlysalary screen; // creates the month records' table
    // The trigger must be created after the screen exists, since the screen creates this table.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_record BEFORE INSERT ON monthly_salary_generation "
                                        "BEGIN SELECT RAISE(ABORT, 'forced record failure'); END")));
    fetchAndSelect(screen);
    // Present days are changed so that a reload would be visible; the last check proves none
    // happened.
    sheetOf(screen)->item(0, 3)->setText(QStringLiteral("20"));
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    // This failure has its own message, distinct from the rolled-back voucher message.
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save salary record.\n")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("forced record failure")));
    expectNothingWritten(fixture);
    QCOMPARE(sheetOf(screen)->item(0, 3)->text(), QStringLiteral("20")); // not reloaded
}

void TestSalaryProcessing::takenVoucherNumberMovesToTheNextFree()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 3100);
    // Binu gets only a profile, giving the sheet a second row.
    insertProfile(fixture, QStringLiteral("Binu Das"), 2000);
    generatemonthlysalary screen;

    // Both paid within the same millisecond (the clock stands still); the
    // second finds the cash lower by the first.
    const QList<std::pair<int, QString>> payments{{0, kCashChoice},
                                                  {1, QStringLiteral("Cash Account (₹ 96900.00)")}};
    // Each payment fetches again and selects its own row. The second cash text is 100000 − 3100 =
    // 96900, so the balance shown reflects the first payment.
    for (const auto &[row, cash] : payments) {
        fetchAndSelect(screen, row);
        prompts.answerItem(cash);
        prompts.answerButton(QMessageBox::Yes);
        press(screen);
    }
    // The second payment's voucher takes the next millisecond's number; the
    // first voucher keeps its lines, and each voucher balances.
    QCOMPARE(prompts.messageTitles(),
             (QStringList{"Confirm Individual Salary", "Success", "Confirm Individual Salary", "Success"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM monthly_salary_generation ORDER BY id")),
             (QList<QStringList>{{"Asha Rao"}, {"Binu Das"}}));
    const QList<QStringList> headers =
        fixture.rows(QStringLiteral("SELECT voucher_no FROM voucher_headers ORDER BY id"));
    QCOMPARE(headers.size(), 2);
    // The first number is split into prefix and counter; the second must be the same prefix with
    // the counter plus one.
    const DocumentNumber::Parts first = DocumentNumber::split(headers.at(0).at(0));
    QVERIFY(first.ok && first.prefix.startsWith(QStringLiteral("PRL-")));
    QCOMPARE(headers.at(1).at(0), DocumentNumber::withCounter(first, first.counter + 1));
    // Per voucher: 2 lines, balanced, and Binu's narration only in the second, so the second
    // payment added no lines to the first voucher.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, COUNT(*), SUM(debit_amt) - SUM(credit_amt), "
                                         "SUM(narration LIKE '%Binu%') FROM voucher_details GROUP BY voucher_no "
                                         "ORDER BY MIN(id)")),
             (QList<QStringList>{{headers.at(0).at(0), "2", "0", "0"}, {headers.at(1).at(0), "2", "0", "2"}}));
    QCOMPARE(sheetOf(screen)->item(1, 6)->text(), QStringLiteral("✅ Locked"));
}

void TestSalaryProcessing::failedCommitRollsRecordAndVoucherBack()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAsha(fixture, 2500);
    insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), 500);
    // A row that breaks a deferred foreign key is only refused at COMMIT.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE commit_probe (id INTEGER PRIMARY KEY, staff_id INTEGER "
                                        "REFERENCES staff_master(id) DEFERRABLE INITIALLY DEFERRED)")));
    // Inserts a row pointing at a staff id that does not exist. The deferred key lets every
    // statement succeed, so only the COMMIT fails.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER break_commit AFTER INSERT ON voucher_headers "
                                        "BEGIN INSERT INTO commit_probe (staff_id) VALUES (987654); END")));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    sheetOf(screen)->item(0, 4)->setText(QStringLiteral("500"));
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Error"}));
    QVERIFY2(prompts.lastMessage().text.startsWith(
                 QStringLiteral("Failed to process individual salary. Changes rolled back.\n")),
             qPrintable(prompts.lastMessage().text));
    expectNothingWritten(fixture);
    // The probe row is undone with the rest of the transaction.
    QCOMPARE(count(fixture, "commit_probe"), 0);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER break_commit")));
    // A fresh fetch and payment succeed, which needs the failed transaction to have been rolled
    // back in full.
    fetchAndSelect(screen);
    pressAnsweringCashAndYes(prompts, screen);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(count(fixture, "monthly_salary_generation"), 1);
}

void TestSalaryProcessing::noticeIsOneGatewayRequest()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    server.setResponse({500, "{\"success\": false}"}); // whatever the gateway answers, nothing is shown
    // The token is stored with blanks around it; the request must carry it trimmed.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO gateway_settings (id, whatsapp_instance, base_url) VALUES (1, ?, ?)"),
                         {QStringLiteral("  inst-42 "), server.baseUrl()}));
    // An ampersand in the institution name checks that the message survives query encoding.
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name) VALUES (1, ?)"),
                         {QStringLiteral("Harbourview & Co School")}));
    // Outer blanks are trimmed from the mobile number, but its inner spaces are sent as stored.
    seedAsha(fixture, 2500, QStringLiteral(" +91 98765 43210 "));
    insertAdvance(fixture, fixture.scalar(QStringLiteral("SELECT id FROM staff_master")).toInt(), 500);
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    sheetOf(screen)->item(0, 4)->setText(QStringLiteral("500"));
    pressAnsweringCashAndYes(prompts, screen);

    // Waits for the asynchronous notice to arrive after the payment.
    QVERIFY(server.waitForRequests(1));
    const HttpRequest &request = server.requests().first();
    // A GET with a form content type; all parameters travel in the query string.
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/dashboard"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const QUrlQuery query(QString::fromLatin1(request.rawQuery));
    const QString notice = QStringLiteral(
        "[Harbourview & Co School] *SALARY DISBURSED*\n\nDear *Asha Rao*,\nYour salary for the period of "
        "*March 2026* has been processed.\n\n▪ *Month Total Days:* 31 Days\n▪ *Total Attended Days:* 31 Days\n"
        "▪ *Loan/Advance Recovery:* ₹ 500.00\n▪ *Net Deposited Payout:* ₹ 2000.00\n\nAccounts Department");
    // Exact items in order: api_v1, token, recipient and message, each fully decoded for
    // comparison.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded),
             (QList<QPair<QString, QString>>{{"api_v1", "send-whatsapp"},
                                             {"token", "inst-42"},
                                             {"to", "+91 98765 43210"},
                                             {"message", notice}}));
    // The reply is released with its manager; the operator saw only the payment's boxes.
    QTRY_COMPARE_WITH_TIMEOUT(managersOf(screen), 0, ScreenTest::kNoTimeLimit);
    // The gateway's 500 reply adds no box to the payment's two.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Success"}));
    // Exactly one request: the notice is not retried after the failed reply.
    QCOMPARE(server.requests().size(), 1);
}

void TestSalaryProcessing::noNoticeWithoutTokenOrNumber_data()
{
    QTest::addColumn<QVariant>("token");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("status");
    // No token row value at all: QVariant() is stored as SQL NULL.
    QTest::newRow("no token stored") << QVariant() << "9876543210" << "Active";
    // A token of blanks counts as none.
    QTest::newRow("empty token") << QVariant(QStringLiteral("  ")) << "9876543210" << "Active";
    // The literal text NULL is treated as no token, in either case.
    QTest::newRow("token NULL") << QVariant(QStringLiteral("NULL")) << "9876543210" << "Active";
    QTest::newRow("token Null") << QVariant(QStringLiteral("Null")) << "9876543210" << "Active";
    QTest::newRow("no mobile number") << QVariant(QStringLiteral("inst-42")) << "" << "Active";
    // A mobile number of blanks counts as none.
    QTest::newRow("blank mobile number") << QVariant(QStringLiteral("inst-42")) << "   " << "Active";
    // A staff record that is not Active gets no notice even with a token and a number.
    QTest::newRow("staff record not Active") << QVariant(QStringLiteral("inst-42")) << "9876543210" << "Left";
}

void TestSalaryProcessing::noNoticeWithoutTokenOrNumber()
{
    QFETCH(QVariant, token);
    QFETCH(QString, mobile);
    QFETCH(QString, status);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    TinyHttpServer server;
    QVERIFY(server.start());
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO gateway_settings (id, whatsapp_instance, base_url) VALUES (1, ?, ?)"),
                         {token, server.baseUrl()}));
    insertProfile(fixture, QStringLiteral("Asha Rao"), 3100);
    // The status column decides whether the staff record counts as Active.
    insertStaff(fixture, QStringLiteral("Asha Rao"), mobile, QString(), 0, status);
    BooksTest::withoutHeads(fixture);   // ledgers of the ledger accounts table alone
    addCashAccount(fixture, QStringLiteral("Cash"));
    generatemonthlysalary screen;
    fetchAndSelect(screen);
    pressAnsweringCashAndYes(prompts, screen);

    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Individual Salary", "Success"}));
    QCOMPARE(count(fixture, "monthly_salary_generation"), 1);
    // Checked at once: no network manager was created for a notice.
    QCOMPARE(managersOf(screen), 0);
    // Gives any stray request 100 ms to arrive before asserting that none did.
    QTest::qWait(100);
    QVERIFY(server.requests().isEmpty());
}

// Builds the application object that the screens and network requests need, then runs every slot.
QTEST_MAIN(TestSalaryProcessing)
#include "tst_salaryprocessing.moc"
