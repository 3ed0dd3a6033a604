// A staff member's name corrected in the staff register takes the salary set-up and the month records along, or is refused in words.
#include "payroll/generatemonthlysalary.h"
#include "core/textformat.h"
#include "payroll/salarysheet.h"
#include "payrolltestutil.h"
#include "staff/staffmaster.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>

using namespace PayrollTest;

namespace {

// Ravi Kumar: paid 20,000 a month, advanced 6,000 and 1,000 of it recovered
// in January. Meera Das has payroll records of her own.
int seedRavi(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                "VALUES ('Ravi Kumar', 'PGT Teacher', '9000000001', 'Active')"));
    const int ravi = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
    insertProfile(fixture, QStringLiteral("Ravi Kumar"), 20000);
    insertAdvance(fixture, ravi, 6000);
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Ravi Kumar"), 31, 31,
                      1000, 19000);
    insertProfile(fixture, QStringLiteral("Meera Das"), 15000);
    insertAdvance(fixture, insertStaff(fixture, QStringLiteral("Meera Das"), QStringLiteral("9000000002")), 500);
    insertMonthRecord(fixture, QStringLiteral("January"), QStringLiteral("2026"), QStringLiteral("Meera Das"), 31, 31,
                      500, 14500);
    return ravi;
}

// A staff record the register can save again as it stands; returns its id.
int insertDriver(const TestDatabase &fixture, const QString &name, const QString &mobile)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                "VALUES (?, 'Bus Driver', ?, 'Active')"),
                 {name, mobile});
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// Corrects the name in the staff register, as the office does.
void correctName(int id, const QString &name)
{
    staffmaster editor;
    editor.loadStaffById(id);
    child<QLineEdit>(&editor, "txtStaffName")->setText(name);
    child<QPushButton>(&editor, "btnSaveStaff")->click();
}

QList<QStringList> payrollNames(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral("SELECT 'profile', staff_name FROM salary_setup UNION ALL SELECT pay_month || ' ' "
                                       "|| pay_year, staff_name FROM monthly_salary_generation ORDER BY 1, 2"));
}

} // namespace

class TestPayrollNames : public QObject
{
    Q_OBJECT

private slots:
    void correctedNameKeepsTheAdvanceProposed();
    void correctionRefusedKeepsEveryName_data();
    void correctionRefusedKeepsEveryName();
    void namesakeCorrectionSplitsByWhatTellsThemApart_data();
    void namesakeCorrectionSplitsByWhatTellsThemApart();
    void namesakeCorrectionRefusedWhereRecoveriesCannotBeToldApart_data();
    void namesakeCorrectionRefusedWhereRecoveriesCannotBeToldApart();
    void sharedNameWithoutPayrollIsCorrected();
};

void TestPayrollNames::correctedNameKeepsTheAdvanceProposed()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int ravi = seedRavi(fixture);
    correctName(ravi, QStringLiteral("  Ravi Kumar Sharma "));

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(payrollNames(fixture), (QList<QStringList>{{"January 2026", "Meera Das"},
                                                        {"January 2026", "Ravi Kumar Sharma"},
                                                        {"profile", "Meera Das"},
                                                        {"profile", "Ravi Kumar Sharma"}}));
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), qint64(0));

    // The next sheet proposes the 5,000 still owed under the corrected name.
    generatemonthlysalary screen;
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    auto *sheet = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(rowTexts(sheet, 0),
             (QStringList{"Ravi Kumar Sharma", "20000.00", "31", "31", "5000.00", "15000.00", "⏳ Pending"}));
    QCOMPARE(rowTexts(sheet, 1), (QStringList{"Meera Das", "15000.00", "31", "31", "0.00", "15000.00", "⏳ Pending"}));
}

void TestPayrollNames::correctionRefusedKeepsEveryName_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the new name has a profile of its own")
        << "INSERT INTO salary_setup (staff_name, gross_pay) VALUES ('Ravi Kumar Sharma', 1)"
        << "The salary set-up already has a profile for \"Ravi Kumar Sharma\" beside the one of \"Ravi Kumar\".";
    QTest::newRow("both names paid for one month")
        << "INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, loan_deduction, net_paid) "
           "VALUES ('January', '2026', 'Ravi Kumar Sharma', 0, 1)"
        << "\"Ravi Kumar Sharma\" already has a salary record for January 2026, and so has \"Ravi Kumar\"";
    QTest::newRow("a payroll write fails")
        << "CREATE TRIGGER refuse_rename BEFORE UPDATE ON monthly_salary_generation "
           "BEGIN SELECT RAISE(ABORT, 'forced rename failure'); END"
        << "forced rename failure";
}

// Nothing is half done: the staff record keeps its name with its payroll.
void TestPayrollNames::correctionRefusedKeepsEveryName()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int ravi = seedRavi(fixture);
    QVERIFY(fixture.exec(setup));
    const QList<QStringList> before = payrollNames(fixture);
    correctName(ravi, QStringLiteral("Ravi Kumar Sharma"));

    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Save failed: ")),
             qPrintable(prompts.lastMessage().text));
    QVERIFY2(prompts.lastMessage().text.contains(reason), qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_master WHERE id = ?"), {ravi}).toString(),
             QStringLiteral("Ravi Kumar"));
    QCOMPARE(payrollNames(fixture), before);
}

// A file of an earlier version holds two staff records named "Ravi Kumar":
// the teacher with the profile, 6,000 advanced and the January record, and
// a driver. The advances, tied to the person by number, follow the
// corrected record; the profile and the January record, kept by name, stay
// with "Ravi Kumar", which the other one keeps. That is sound where the
// January recovery is known to be the other's: the corrected one holds no
// advance, or the name recovered nothing. The question says so first; No
// stores nothing. Afterwards each is proposed what each still owes.
void TestPayrollNames::namesakeCorrectionSplitsByWhatTellsThemApart_data()
{
    QTest::addColumn<bool>("driver");      // the driver's name is corrected, else the teacher's
    QTest::addColumn<double>("driverAdvance");
    QTest::addColumn<double>("recovered"); // in January, under "Ravi Kumar"
    QTest::addColumn<bool>("yes");
    QTest::addColumn<qint64>("ownAdvance");
    QTest::addColumn<qint64>("keptOwed"); // what "Ravi Kumar" owes afterwards
    QTest::newRow("the driver holds no advance") << true << 0.0 << 1000.0 << true << qint64(0) << qint64(500000);
    QTest::newRow("the name recovered nothing") << false << 2000.0 << 0.0 << true << qint64(600000) << qint64(200000);
    QTest::newRow("No stores nothing") << true << 0.0 << 1000.0 << false << qint64(0) << qint64(500000);
}

void TestPayrollNames::namesakeCorrectionSplitsByWhatTellsThemApart()
{
    QFETCH(bool, driver);
    QFETCH(double, driverAdvance);
    QFETCH(double, recovered);
    QFETCH(bool, yes);
    QFETCH(qint64, ownAdvance);
    QFETCH(qint64, keptOwed);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int teacher = seedRavi(fixture);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE monthly_salary_generation SET loan_deduction = ? "
                                        "WHERE staff_name = 'Ravi Kumar'"),
                         {recovered}));
    const int namesake = insertDriver(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000003"));
    if (driverAdvance > 0)
        insertAdvance(fixture, namesake, driverAdvance);
    const QList<QStringList> before = payrollNames(fixture);
    const int renamed = driver ? namesake : teacher;
    const int other = driver ? teacher : namesake;
    prompts.answerButton(yes ? QMessageBox::Yes : QMessageBox::No);
    correctName(renamed, QStringLiteral("Ravi Kumar Sharma"));

    QCOMPARE(prompts.messageTitles().first(), QStringLiteral("Confirm Name Correction"));
    QCOMPARE(prompts.messages().first().defaultButton, QMessageBox::No);
    QCOMPARE(prompts.messages().first().text,
             QStringLiteral("Staff ID %1 is also named \"Ravi Kumar\". Correcting this record's name to \"Ravi Kumar "
                            "Sharma\":\n\n- its advances (₹ %2) go with it to \"Ravi Kumar Sharma\";\n- the salary "
                            "set-up and the salary months kept under \"Ravi Kumar\" stay with that name, which Staff "
                            "ID %1 keeps.\n\nSave the corrected name?")
                 .arg(other)
                 .arg(formatMoney(fromPaise(ownAdvance))));
    // The profile and the month record stay with the name either way.
    QCOMPARE(payrollNames(fixture), before);
    const qint64 owedInAll = toPaise(6000 + driverAdvance - recovered);
    if (!yes) {
        QCOMPARE(prompts.messageTitles(), QStringList{"Confirm Name Correction"});
        QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM staff_master WHERE id IN (?, ?)"),
                              {teacher, namesake}),
                 (QList<QStringList>{{"Ravi Kumar"}, {"Ravi Kumar"}}));
        QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), owedInAll);
        return;
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Name Correction", "Success"}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_master WHERE id = ?"), {renamed}).toString(),
             QStringLiteral("Ravi Kumar Sharma"));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_master WHERE id = ?"), {other}).toString(),
             QStringLiteral("Ravi Kumar"));
    // The advance followed the person; what is owed in all is unchanged.
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar Sharma")), ownAdvance);
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), keptOwed);
    QCOMPARE(ownAdvance + keptOwed, owedInAll);

    // Given a profile of its own, the corrected name is proposed its own
    // recovery on the next sheet, and "Ravi Kumar" the rest.
    insertProfile(fixture, QStringLiteral("Ravi Kumar Sharma"), 18000);
    generatemonthlysalary screen;
    child<QPushButton>(&screen, "btnLoadStaff")->click();
    auto *sheet = child<QTableWidget>(&screen, "tablePayroll");
    QCOMPARE(itemText(sheet, rowWith(sheet, 0, QStringLiteral("Ravi Kumar")), 4), formatMoney(fromPaise(keptOwed)));
    QCOMPARE(itemText(sheet, rowWith(sheet, 0, QStringLiteral("Ravi Kumar Sharma")), 4),
             formatMoney(fromPaise(ownAdvance)));
}

// The teacher (6,000 advanced) and the driver (advanced too) share the name,
// and the January record recovers under it: whose advance it paid back is not
// recorded. Correcting either name would leave the recovery with the one who
// keeps the name, so one would be proposed too much and the other too
// little. Refused in words naming both advances and the recoveries, nothing
// asked and nothing moved.
void TestPayrollNames::namesakeCorrectionRefusedWhereRecoveriesCannotBeToldApart_data()
{
    QTest::addColumn<bool>("driver");      // the driver's name is corrected, else the teacher's
    QTest::addColumn<double>("driverAdvance");
    QTest::addColumn<double>("recovered");
    QTest::newRow("the teacher, the recovery within the driver's advance") << false << 5000.0 << 3000.0;
    QTest::newRow("the driver, the recovery within the teacher's advance") << true << 2000.0 << 1000.0;
    QTest::newRow("the teacher, the recovery above the driver's advance") << false << 500.0 << 1000.0;
}

void TestPayrollNames::namesakeCorrectionRefusedWhereRecoveriesCannotBeToldApart()
{
    QFETCH(bool, driver);
    QFETCH(double, driverAdvance);
    QFETCH(double, recovered);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int teacher = seedRavi(fixture);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE monthly_salary_generation SET loan_deduction = ? "
                                        "WHERE staff_name = 'Ravi Kumar'"),
                         {recovered}));
    const int namesake = insertDriver(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000003"));
    insertAdvance(fixture, namesake, driverAdvance);
    const QList<QStringList> before = payrollNames(fixture);
    correctName(driver ? namesake : teacher, QStringLiteral("Ravi Kumar Sharma"));

    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Save failed: Staff ID %1 is also named \"Ravi Kumar\". This record was advanced ₹ %2 and "
                            "Staff ID %1 ₹ %3, and the salary months of \"Ravi Kumar\" recover ₹ %4 of advances "
                            "without saying whose. Those recoveries cannot be told apart between the two, so the name "
                            "was not changed to \"Ravi Kumar Sharma\".")
                 .arg(QString::number(driver ? teacher : namesake),
                      formatMoney(driver ? driverAdvance : 6000), formatMoney(driver ? 6000 : driverAdvance),
                      formatMoney(recovered)));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM staff_master WHERE id IN (?, ?)"), {teacher, namesake}),
             (QList<QStringList>{{"Ravi Kumar"}, {"Ravi Kumar"}}));
    QCOMPARE(payrollNames(fixture), before);
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")),
             toPaise(6000 + driverAdvance - recovered));
}

// Namesakes with nothing on the payroll are told apart by correcting one
// name: the staff record takes its advance along, as it always does.
void TestPayrollNames::sharedNameWithoutPayrollIsCorrected()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedRavi(fixture);
    const int first = insertDriver(fixture, QStringLiteral("Sunil Das"), QStringLiteral("9000000004"));
    const int second = insertDriver(fixture, QStringLiteral("Sunil Das"), QStringLiteral("9000000005"));
    insertAdvance(fixture, second, 1500);
    const QList<QStringList> before = payrollNames(fixture);
    correctName(second, QStringLiteral("Sunil Das Rao"));

    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM staff_master WHERE id IN (?, ?) ORDER BY id"),
                          {first, second}),
             (QList<QStringList>{{"Sunil Das"}, {"Sunil Das Rao"}}));
    QCOMPARE(payrollNames(fixture), before);
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Sunil Das Rao")), qint64(150000));
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Sunil Das")), qint64(0));
}

QTEST_MAIN(TestPayrollNames)
#include "tst_payrollnames.moc"
