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
// the teacher with the profile, the January recovery of 1,000 and 6,000
// advanced, and a driver advanced 2,000. Either name may be corrected: the
// advances, tied to the person by number, follow the corrected record; the
// profile and the January record, kept by name, stay with "Ravi Kumar",
// which the other one keeps. The question says so first; No stores nothing.
void TestPayrollNames::namesakeCorrectionSplitsByWhatTellsThemApart_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<qint64>("ownAdvance");
    QTest::addColumn<qint64>("keptOwed"); // what "Ravi Kumar" owes afterwards
    QTest::newRow("the driver's name") << true << true << qint64(200000) << qint64(500000);
    QTest::newRow("the teacher's name") << false << true << qint64(600000) << qint64(100000);
    QTest::newRow("No stores nothing") << true << false << qint64(200000) << qint64(700000);
}

void TestPayrollNames::namesakeCorrectionSplitsByWhatTellsThemApart()
{
    QFETCH(bool, driver);
    QFETCH(bool, yes);
    QFETCH(qint64, ownAdvance);
    QFETCH(qint64, keptOwed);
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int teacher = seedRavi(fixture);
    const int namesake = insertDriver(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000003"));
    insertAdvance(fixture, namesake, 2000);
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
    if (!yes) {
        QCOMPARE(prompts.messageTitles(), QStringList{"Confirm Name Correction"});
        QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM staff_master WHERE id IN (?, ?)"),
                              {teacher, namesake}),
                 (QList<QStringList>{{"Ravi Kumar"}, {"Ravi Kumar"}}));
        QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), keptOwed);
        return;
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Name Correction", "Success"}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_master WHERE id = ?"), {renamed}).toString(),
             QStringLiteral("Ravi Kumar Sharma"));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT staff_name FROM staff_master WHERE id = ?"), {other}).toString(),
             QStringLiteral("Ravi Kumar"));
    // The advance followed the person; the 7,000 owed in all is still 7,000.
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar Sharma")), ownAdvance);
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), keptOwed);
    QCOMPARE(ownAdvance + keptOwed, qint64(700000));
}

// The January recovery of 1,000 is more than the 500 advanced to the driver,
// who would keep the name: left with it, the recovery would recover nothing
// while the teacher's 6,000 showed as owed in full. Refused in words, nothing
// asked and nothing moved.
void TestPayrollNames::namesakeCorrectionRefusedWhereRecoveriesCannotBeToldApart()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    const int teacher = seedRavi(fixture);
    const int namesake = insertDriver(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000003"));
    insertAdvance(fixture, namesake, 500);
    const QList<QStringList> before = payrollNames(fixture);
    correctName(teacher, QStringLiteral("Ravi Kumar Sharma"));

    QCOMPARE(prompts.messageTitles(), QStringList{"Database Error"});
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Save failed: Staff ID %1 is also named \"Ravi Kumar\", and the salary months of \"Ravi "
                            "Kumar\" recover ₹ 1000.00 of advances, more than the ₹ 500.00 advanced to Staff ID %1, "
                            "who keeps the name. Those recoveries cannot be told apart between the two, so the name "
                            "was not changed to \"Ravi Kumar Sharma\".")
                 .arg(namesake));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT staff_name FROM staff_master WHERE id IN (?, ?)"), {teacher, namesake}),
             (QList<QStringList>{{"Ravi Kumar"}, {"Ravi Kumar"}}));
    QCOMPARE(payrollNames(fixture), before);
    QCOMPARE(SalarySheet::outstandingAdvancePaise(fixture.db(), QStringLiteral("Ravi Kumar")), qint64(550000));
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
