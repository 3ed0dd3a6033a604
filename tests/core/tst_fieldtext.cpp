// Every text a screen stores is held to one rule: control characters, half a character and overlong names refused in words, nothing stored; several lines kept where a field has them.
#include "academic/classmaster.h"
#include "academic/sectionmaster.h"
#include "academic/subjectmaster.h"
#include "accounts/accounts.h"
#include "accounts/accountstestutil.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherentry.h"
#include "core/fieldtext.h"
#include "academic/timetabledata.h"
#include "core/csv.h"
#include "core/institutionprofile.h"
#include "exams/examschedules.h"
#include "exams/examschedulesdata.h"
#include "exams/marksimport.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "payroll/payrolltestutil.h"
#include "payroll/staffadvance.h"
#include "services/canteen.h"
#include "services/transport.h"
#include "staff/leavedata.h"
#include "staff/leavemanagement.h"
#include "staff/staffexitdata.h"
#include "staff/staffexitmanager.h"
#include "staff/staffmaster.h"
#include "students/transfercertificate.h"
#include "students/transfercertificatedata.h"
#include "support/scriptedprompts.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace ScreenTest;

namespace {

// Every refusal compared below ends with this text. The two leading line breaks put it in a
// paragraph of its own under the screen's words, so an expected refusal is built as prefix, then
// problem, then this.
const QString kNothingSaved = QStringLiteral("\n\nNothing was saved; correct it and save again.");

// A screen that stores a name, filled with values it takes, the rows it
// writes to, and how it saves.
struct Desk
{
    // The Desk owns the screen it opened, so the screen is deleted when the Desk leaves scope at
    // the end of a test row.
    std::unique_ptr<QWidget> screen;
    // The query must return one value that changes when a save succeeds. Most screens count rows.
    // Some join several values into one string so that an update, which leaves the count as it
    // was, still shows.
    QString storedSql;        // what the save changes, read before and after
    // This is empty for most screens. The ledger heads screen puts its own sentence and a blank
    // line before the refusal, and the expected message is prefix + refusal + kNothingSaved.
    QString refusalPrefix;    // the screen's own first words before the refusal
    // This may click more than one button, or queue an answer to a confirmation question before
    // clicking, depending on how the screen saves.
    std::function<void()> save;
    // This is set only where the text goes somewhere other than a named widget, such as a cell of
    // the exam routine grid. When it is set, the test uses it in place of the field name.
    std::function<void(const QString &)> type; // where the text goes when it is no widget of its own
};

// The screen is created without a parent and handed to desk.screen before it is shown, so the Desk
// deletes it even if a later check ends the test row early.
template<typename Screen>
Screen *opened(Desk &desk)
{
    auto *screen = new Screen(nullptr);
    desk.screen.reset(screen);
    // Shown, as the main window shows it: some screens fill their lists then.
    screen->show();
    return screen;
}

// Finds the button by its object name under the screen and clicks it, running the same slot a
// user's click would.
void click(QWidget *screen, const char *button)
{
    child<QPushButton>(screen, button)->click();
}

// For each screen name this fills every field the save needs with values the screen takes, so the
// text under test is the only thing that can be refused. An unknown name returns a Desk with no
// screen, which the test rejects.
Desk openDesk(const TestDatabase &fixture, ScriptedPrompts &prompts, const QString &name)
{
    Desk desk;
    if (name == QLatin1String("staff register")) {
        QWidget *screen = opened<staffmaster>(desk);
        child<QLineEdit>(screen, "txtStaffName")->setText(QStringLiteral("Asha Rao"));
        child<QLineEdit>(screen, "txtMobile")->setText(QStringLiteral("9000000001"));
        child<QComboBox>(screen, "cmbDesignation")->setCurrentIndex(1);
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM staff_master");
        // The lambda captures the raw screen pointer, which stays valid only while the Desk that
        // owns the screen is alive.
        desk.save = [screen] { click(screen, "btnSaveStaff"); };
    } else if (name == QLatin1String("ledger heads")) {
        QWidget *screen = opened<accounts>(desk);
        child<QLineEdit>(screen, "txtLedgerName")->setText(QStringLiteral("Petty Cash Box"));
        child<QComboBox>(screen, "cmbAccountGroup")->setCurrentIndex(1);
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM account_heads");
        // This screen's refusal carries its own opening sentence, so the expected text has that
        // sentence in front of the shared refusal.
        desk.refusalPrefix = QStringLiteral("Failed to save ledger head.\n\n");
        desk.save = [screen] { click(screen, "btnSaveLedger"); };
    } else if (name == QLatin1String("fee counter")) {
        QWidget *screen = opened<feecollection>(desk);
        // The fee name is typed into the combo's edit field instead of picked from its list, which
        // is how a new fee head is entered.
        child<QComboBox>(screen, "cmbFeeTerm")->setEditText(QStringLiteral("Late Fine"));
        child<QLineEdit>(screen, "txtFeeAmount")->setText(QStringLiteral("200"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM fee_master");
        desk.save = [screen] { click(screen, "btnAddFee"); };
    } else if (name == QLatin1String("fee structure")) {
        // No field is typed here. The text under test is the class name, inserted into classes by
        // the test before this screen opens and picked from the class list at save time.
        QWidget *screen = opened<feestructuremaster>(desk);
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM fee_structure_master");
        desk.save = [screen] {
            auto *classes = child<QComboBox>(screen, "cmbClass");
            // The class inserted by the test is expected as the last entry of the list, so the
            // last index is chosen, then the structure is loaded and saved in that order.
            classes->setCurrentIndex(classes->count() - 1);
            click(screen, "btnLoad");
            click(screen, "btnSave");
        };
    } else if (name == QLatin1String("voucher entry")) {
        // The account heads table is created and a bank head added so that the account combo holds
        // the entry chosen below.
        fixture.exec(LedgerStore::accountHeadsTableStatement());
        AccountsTest::addHead(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 0,
                              QStringLiteral("Asset/Receivable (+)"));
        QWidget *screen = opened<voucherentry>(desk);
        child<QComboBox>(screen, "cmbVoucherType")->setCurrentText(QStringLiteral("Receipt"));
        choose(child<QComboBox>(screen, "cmbAccountHead"), QStringLiteral("SBI Bank Account"));
        child<QLineEdit>(screen, "txtAmount")->setText(QStringLiteral("500"));
        choose(child<QComboBox>(screen, "cmbRemarks"), QStringLiteral("Tuition Fees"));
        child<QLineEdit>(screen, "txtPaidTo")->setText(QStringLiteral("Ravi Kumar"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM voucher_headers");
        // prompts is captured by reference, so it must outlive every call of save. The Yes answer
        // is queued before the click so that the confirmation question the voucher asks gets it.
        desk.save = [screen, &prompts] {
            prompts.answerButton(QMessageBox::Yes);
            click(screen, "btnSaveVoucher");
        };
    } else if (name == QLatin1String("class master")) {
        QWidget *screen = opened<classmaster>(desk);
        child<QLineEdit>(screen, "txtClassName")->setText(QStringLiteral("Class 9"));
        child<QLineEdit>(screen, "txtClassCode")->setText(QStringLiteral("C9"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM classes");
        desk.save = [screen] { click(screen, "btnSaveClass"); };
    } else if (name == QLatin1String("section master")) {
        // A section or subject belongs to a class, so a class row is inserted first for the combo
        // to offer.
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
        QWidget *screen = opened<sectionmaster>(desk);
        choose(child<QComboBox>(screen, "cmbClass"), QStringLiteral("Class 9"));
        child<QLineEdit>(screen, "txtSectionName")->setText(QStringLiteral("A"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM sections_table");
        desk.save = [screen] { click(screen, "btnSaveSection"); };
    } else if (name == QLatin1String("subject master")) {
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
        QWidget *screen = opened<subjectmaster>(desk);
        choose(child<QComboBox>(screen, "cmbClass"), QStringLiteral("Class 9"));
        child<QLineEdit>(screen, "txtSubjectName")->setText(QStringLiteral("Mathematics"));
        child<QLineEdit>(screen, "txtSubjectCode")->setText(QStringLiteral("M9"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM subjects");
        desk.save = [screen] { click(screen, "btnSaveSubject"); };
    } else if (name == QLatin1String("transport")) {
        QWidget *screen = opened<transport>(desk);
        child<QLineEdit>(screen, "txtVehicleNo")->setText(QStringLiteral("KA-01-1234"));
        child<QLineEdit>(screen, "txtDriver")->setText(QStringLiteral("Ravi"));
        child<QLineEdit>(screen, "txtMorning")->setText(QStringLiteral("100"));
        child<QLineEdit>(screen, "txtEvening")->setText(QStringLiteral("120"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM transport_log");
        desk.save = [screen] { click(screen, "btnSave"); };
    } else if (name == QLatin1String("canteen")) {
        QWidget *screen = opened<canteen>(desk);
        child<QLineEdit>(screen, "txtItemName")->setText(QStringLiteral("Tea"));
        child<QLineEdit>(screen, "txtQty")->setText(QStringLiteral("2"));
        child<QLineEdit>(screen, "txtRate")->setText(QStringLiteral("10"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM canteen_transactions");
        // The item is added to the bill first and the transaction saved next. A refused item name
        // may be reported at either click, and the test only counts the messages after both.
        desk.save = [screen] {
            click(screen, "btnAddItem");
            click(screen, "btnSaveTransaction");
        };
    } else if (name == QLatin1String("institution profile")) {
        QWidget *screen = opened<InstitutionProfile>(desk);
        child<QLineEdit>(screen, "txtInstName")->setText(QStringLiteral("Green Valley School"));
        // The profile is a single row with id 1, so a save updates it and a row count would not
        // change. Joining the three columns with IFNULL turns a NULL tagline or address into an
        // empty string, so any change to them shows in the joined value.
        desk.storedSql = QStringLiteral("SELECT inst_name || '|' || IFNULL(tagline, '') || '|' || IFNULL(address, '') "
                                        "FROM institution_profile WHERE id = 1");
        desk.save = [screen] { click(screen, "btnSaveProfile"); };
    } else if (name == QLatin1String("staff advance")) {
        fixture.exec(LedgerStore::accountHeadsTableStatement());
        // A payment account, a matching ledger head and a staff member are set up so that the
        // staff combo and the payment source have entries to choose.
        PayrollTest::insertAccount(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"));
        AccountsTest::addHead(fixture, QStringLiteral("SBI Bank Account"), QStringLiteral("Bank Accounts"), 50000,
                              QStringLiteral("Asset/Receivable (+)"));
        PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
        QWidget *screen = opened<staffadvance>(desk);
        choose(child<QComboBox>(screen, "cmbStaff"), QStringLiteral("Ravi Kumar"));
        child<QComboBox>(screen, "cmbPaymentSource")->setCurrentIndex(1);
        child<QLineEdit>(screen, "txtAmount")->setText(QStringLiteral("1000"));
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM staff_advance");
        desk.save = [screen] { click(screen, "btnSaveAdvance"); };
    } else if (name == QLatin1String("leave")) {
        PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
        QWidget *screen = opened<leavemanagement>(desk);
        choose(child<QComboBox>(screen, "cmbStaff"), QStringLiteral("Ravi Kumar"));
        // Only the staff member is chosen. The leave reason is the text under test, typed into
        // txtReason by the test.
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM staff_leaves");
        desk.save = [screen] { click(screen, "btnSaveLeave"); };
    } else if (name == QLatin1String("staff exit")) {
        PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
        auto *screen = opened<staffexitmanager>(desk);
        // The employee combo is loaded explicitly here, so the inserted staff member is in the
        // list before index 1 is chosen.
        screen->loadEmployeeCombo();
        child<QComboBox>(screen, "cmbStaff")->setCurrentIndex(1);
        // Neither the exit nor the staff member's leaving is recorded.
        desk.storedSql = QStringLiteral("SELECT (SELECT COUNT(*) FROM staff_exit) || '|' || "
                                        "(SELECT group_concat(status) FROM staff_master)");
        // Yes is queued for the confirmation. Row "exit remark with ESC" expects the refusal to
        // come before that question, so the queued answer is left unused there.
        desk.save = [screen, &prompts] {
            prompts.answerButton(QMessageBox::Yes);
            click(screen, "btnProcessExit");
        };
    } else if (name == QLatin1String("transfer certificate")) {
        // The admission row carries a certificate number so that fetching its details fills the
        // form the certificate is saved from.
        fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, tc_number) "
                                    "VALUES ('ADM-2026-001', 'Asha Rao', 'Class 10', 'TC/2026/014')"));
        QWidget *screen = opened<transfercertificate>(desk);
        auto *picker = child<QComboBox>(screen, "cmbSearchAdmNo");
        // The combo's entries are matched by their stored data, the admission number, not by the
        // text they show.
        picker->setCurrentIndex(picker->findData(QStringLiteral("ADM-2026-001")));
        click(screen, "btnFetchDetails");
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM issued_tcs");
        // Refused before the print dialog: nothing recorded, nothing printed.
        desk.save = [screen] { click(screen, "btnSavePrint"); };
    } else if (name == QLatin1String("exam schedule")) {
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
        fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_code, subject_name) "
                                    "VALUES ('Class 9', 'M9', 'Mathematics')"));
        auto *screen = opened<examschedules>(desk);
        // The filter combos are filled explicitly so the inserted class can be chosen. Loading the
        // routine then fills the grid from the class's one subject, Mathematics.
        screen->loadFilterCombos();
        choose(child<QComboBox>(screen, "cmbClass"), QStringLiteral("Class 9"));
        click(screen, "btnLoadRoutine");
        auto *grid = child<QTableWidget>(screen, "tableRoutine");
        // Column 2 gets a valid date, so the only text that can be refused is what desk.type
        // writes into column 4, the room named in the expected refusal.
        grid->item(0, 2)->setText(QStringLiteral("2027-03-01"));
        desk.type = [grid](const QString &text) { grid->item(0, 4)->setText(text); };
        desk.storedSql = QStringLiteral("SELECT COUNT(*) FROM exam_schedules");
        desk.save = [screen] { click(screen, "btnSaveRoutine"); };
    }
    // Returning moves the unique_ptr out, so ownership of the screen passes to the caller's Desk.
    return desk;
}

// Types the text into the field as an operator would paste it.
void typeInto(QWidget *screen, const QByteArray &field, const QString &text)
{
    // A failed QVERIFY2 here leaves only this helper. The failure is still recorded against the
    // running test row.
    QObject *widget = screen->findChild<QObject *>(QString::fromLatin1(field));
    QVERIFY2(widget, field.constData());
    // Each widget kind has its own way of taking text. A widget of any other type is left
    // untouched.
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(widget))
        rich->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setEditText(text);
}

// U+D800 is the first half of a UTF-16 surrogate pair. Standing alone between letters, it is the
// "half a character" the checks refuse.
QString half()
{
    return QStringLiteral("Bad") + QChar(0xD800) + QStringLiteral("Half");
}

} // namespace

// The tests run FieldText's checks directly and run each storing screen and register against them,
// comparing refusal texts word for word.
class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    void oneRuleForEveryKindOfText_data();
    void oneRuleForEveryKindOfText();
    void everyScreenRefusesWhatNoStoredTextHolds_data();
    void everyScreenRefusesWhatNoStoredTextHolds();
    void everyTextRegisterRefusesWhatCannotBePrinted_data();
    void everyTextRegisterRefusesWhatCannotBePrinted();
    void controlCharactersOfBothSetsRefused_data();
    void controlCharactersOfBothSetsRefused();
    void refusalsShowRefusedCharactersByCode_data();
    void refusalsShowRefusedCharactersByCode();
    void registerRefusalShowsANamedValueByCode();
};

void TestFieldText::oneRuleForEveryKindOfText_data()
{
    using FieldText::Kind;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("problem");
    // Each row gives a text, the kind of field it is checked as, and the expected problem phrase.
    // An empty phrase means the text is accepted.
    QTest::newRow("escape") << QStringLiteral("Esc\x1bName") << int(Kind::PersonName)
                            << "holds the control character U+001B";
    QTest::newRow("nothing") << (QStringLiteral("Nul") + QChar(0) + QStringLiteral("Name")) << int(Kind::Name)
                             << "holds the control character U+0000";
    QTest::newRow("delete") << QStringLiteral("Del\x7f") << int(Kind::Code) << "holds the control character U+007F";
    QTest::newRow("half a character") << half() << int(Kind::Line)
                                      << "holds half of a character (U+D800) without its other half";
    QTest::newRow("a low half alone") << (QStringLiteral("x") + QChar(0xDC00)) << int(Kind::Lines)
                                      << "holds half of a character (U+DC00) without its other half";
    // The flower lies outside the Basic Multilingual Plane, so it is stored as a complete
    // surrogate pair. It is accepted next to letters with diacritics.
    QTest::newRow("a pair of halves") << QStringLiteral("Zoë \U0001F338 Dāsgupta") << int(Kind::PersonName) << "";
    QTest::newRow("line break in one line") << QStringLiteral("a\nb") << int(Kind::Line) << "holds a line break";
    QTest::newRow("tab in one line") << QStringLiteral("a\tb") << int(Kind::Name) << "holds a tab";
    // A Lines text keeps CR, LF and tab, but the next row shows it still refuses ESC.
    QTest::newRow("lines keep their breaks and tabs") << QStringLiteral("12 Mall Road\r\n\tShimla") << int(Kind::Lines)
                                                      << "";
    QTest::newRow("but no other control character") << QStringLiteral("12 Mall\x1b Road\nShimla") << int(Kind::Lines)
                                                    << "holds the control character U+001B";
    QTest::newRow("100 letters of name") << QString(100, QLatin1Char('a')) << int(Kind::PersonName) << "";
    // The bound is inclusive: 100 letters pass, and 101 gets a message naming both numbers.
    QTest::newRow("101 letters of name") << QString(101, QLatin1Char('a')) << int(Kind::PersonName)
                                         << "is 101 characters long; it may hold at most 100";
    QTest::newRow("21 letters of section") << QString(21, QLatin1Char('A')) << int(Kind::SectionName)
                                           << "is 21 characters long; it may hold at most 20";
    // Numbers in the message are written with thousands separators: 1001 shows as "1,001" and the
    // bound 1000 as "1,000".
    QTest::newRow("1,001 letters of address") << QString(1001, QLatin1Char('a')) << int(Kind::Lines)
                                              << "is 1,001 characters long; it may hold at most 1,000";
    // What breaks a line on screen and on paper, or prints a name in another
    // order than it was typed ("Asha " + RLO + "oaR" shows "Asha Rao").
    QTest::newRow("line separator in a name") << (QStringLiteral("Asha") + QChar(0x2028) + QStringLiteral("Rao"))
                                              << int(Kind::PersonName) << "holds the control character U+2028";
    QTest::newRow("paragraph separator in a code") << (QStringLiteral("C9") + QChar(0x2029)) << int(Kind::Code)
                                                   << "holds the control character U+2029";
    QTest::newRow("next line in a remark") << (QStringLiteral("Late") + QChar(0x85) + QStringLiteral("again"))
                                           << int(Kind::Line) << "holds the control character U+0085";
    QTest::newRow("right-to-left override in a name")
        << (QStringLiteral("Asha ") + QChar(0x202E) + QStringLiteral("oaR")) << int(Kind::PersonName)
        << "holds the control character U+202E";
    QTest::newRow("left-to-right embedding in a name") << (QChar(0x202A) + QStringLiteral("Tea")) << int(Kind::Name)
                                                       << "holds the control character U+202A";
    QTest::newRow("first strong isolate in a phone") << (QStringLiteral("98") + QChar(0x2068) + QStringLiteral("76"))
                                                     << int(Kind::Phone) << "holds the control character U+2068";
    QTest::newRow("pop directional isolate in a section") << (QStringLiteral("A") + QChar(0x2069))
                                                          << int(Kind::SectionName) << "holds the control character U+2069";
    // The same U+2028 that a PersonName refuses is kept in a Lines text, because it breaks a line
    // like LF does.
    QTest::newRow("lines keep a line separator") << (QStringLiteral("12 Mall Road") + QChar(0x2028) + QStringLiteral("Shimla"))
                                                 << int(Kind::Lines) << "";
}

// The one check: each kind of text has its bound, one-line texts refuse
// line breaks and tabs, texts of several lines keep them, and no text takes
// another control character or half a character.
void TestFieldText::oneRuleForEveryKindOfText()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, problem);
    // The check returns the phrase without a subject or full stop. The screens and registers add
    // "The <field>" in front and "." after it.
    QCOMPARE(FieldText::problem(text, FieldText::Kind(kind)), problem);
}

void TestFieldText::everyScreenRefusesWhatNoStoredTextHolds_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");   // empty: the text is stored
    // This holds ESC before NUL, and the expected refusal names only U+001B, so only the first
    // offending character is reported.
    const QString escNul = QStringLiteral("Esc\x1bName") + QChar(0) + QStringLiteral("Tail");
    QTest::newRow("staff name with ESC and NUL")
        << "staff register" << QByteArray("txtStaffName") << escNul
        << "The staff name holds the control character U+001B.";
    QTest::newRow("staff name of 101 letters")
        << "staff register" << QByteArray("txtStaffName") << QString(101, QLatin1Char('a'))
        << "The staff name is 101 characters long; it may hold at most 100.";
    // An earlier version stored it, and printed it on the card backwards.
    QTest::newRow("staff name with a right-to-left override")
        << "staff register" << QByteArray("txtStaffName") << (QStringLiteral("Asha ") + QChar(0x202E) + QStringLiteral("oaR"))
        << "The staff name holds the control character U+202E.";
    QTest::newRow("staff name with half a character")
        << "staff register" << QByteArray("txtStaffName") << half()
        << "The staff name holds half of a character (U+D800) without its other half.";
    QTest::newRow("staff email with DEL") << "staff register" << QByteArray("txtEmail") << QStringLiteral("a\x7f@x.in")
                                          << "The email holds the control character U+007F.";
    QTest::newRow("staff address with ESC")
        << "staff register" << QByteArray("txtCurrentAddress") << QStringLiteral("12\x1b Mall Road")
        << "The current address holds the control character U+001B.";
    QTest::newRow("ledger head name with ESC") << "ledger heads" << QByteArray("txtLedgerName")
                                               << QStringLiteral("Petty\x1b Cash")
                                               << "The ledger name holds the control character U+001B.";
    QTest::newRow("ledger head remark of 251 letters")
        << "ledger heads" << QByteArray("txtNotes") << QString(251, QLatin1Char('r'))
        << "The remark is 251 characters long; it may hold at most 250.";
    // The field is a combo, so typeInto writes through setEditText.
    QTest::newRow("fee head with ESC") << "fee counter" << QByteArray("cmbFeeTerm") << QStringLiteral("Late\x1b Fine")
                                       << "The fee name holds the control character U+001B.";
    QTest::newRow("fee head of 101 letters") << "fee counter" << QByteArray("cmbFeeTerm")
                                             << QString(101, QLatin1Char('f'))
                                             << "The fee name is 101 characters long; it may hold at most 100.";
    // An empty field name means nothing is typed. The text reaches the screen as the class name
    // inserted before the screen opens.
    QTest::newRow("fee structure of a class named with ESC")
        << "fee structure" << QByteArray() << QStringLiteral("Class\x1b 9")
        << "The class holds the control character U+001B.";
    QTest::newRow("voucher party with ESC") << "voucher entry" << QByteArray("txtPaidTo")
                                            << QStringLiteral("Ravi\x1b Kumar")
                                            << "The party name holds the control character U+001B.";
    QTest::newRow("class name with ESC") << "class master" << QByteArray("txtClassName")
                                         << QStringLiteral("Class\x1b 9")
                                         << "The class name holds the control character U+001B.";
    QTest::newRow("class code of 51 letters") << "class master" << QByteArray("txtClassCode")
                                              << QString(51, QLatin1Char('C'))
                                              << "The class code is 51 characters long; it may hold at most 50.";
    QTest::newRow("section with a bell") << "section master" << QByteArray("txtSectionName") << QStringLiteral("A\x07")
                                         << "The section name holds the control character U+0007.";
    QTest::newRow("section of 21 letters") << "section master" << QByteArray("txtSectionName")
                                           << QString(21, QLatin1Char('A'))
                                           << "The section name is 21 characters long; it may hold at most 20.";
    QTest::newRow("subject with a tab") << "subject master" << QByteArray("txtSubjectName")
                                        << QStringLiteral("Maths\tII") << "The subject name holds a tab.";
    QTest::newRow("driver with ESC") << "transport" << QByteArray("txtDriver") << QStringLiteral("Ravi\x1b")
                                     << "The driver's name holds the control character U+001B.";
    QTest::newRow("transport remark with a bell")
        << "transport" << QByteArray("txtRemarks") << QStringLiteral("Late\x07")
        << "The remark holds the control character U+0007.";
    // An empty refusal means the remark must be stored. Its line break is accepted because the
    // remark is checked as text of several lines.
    QTest::newRow("transport remark of two lines")
        << "transport" << QByteArray("txtRemarks") << QStringLiteral("Tyre changed\nat the depot") << "";
    QTest::newRow("canteen item with ESC") << "canteen" << QByteArray("txtItemName") << QStringLiteral("Tea\x1b")
                                           << "The item name holds the control character U+001B.";
    QTest::newRow("institution name with ESC")
        << "institution profile" << QByteArray("txtInstName") << QStringLiteral("Green\x1b Valley")
        << "The institution name holds the control character U+001B.";
    QTest::newRow("tagline of 251 letters") << "institution profile" << QByteArray("txtTagline")
                                            << QString(251, QLatin1Char('t'))
                                            << "The tagline is 251 characters long; it may hold at most 250.";
    QTest::newRow("address of lines with a tab")
        << "institution profile" << QByteArray("txtAddress") << QStringLiteral("12 Mall Road\n\tShimla") << "";
    QTest::newRow("advance reason with ESC") << "staff advance" << QByteArray("txtReason") << QStringLiteral("Rent\x1b")
                                             << "The reason holds the control character U+001B.";
    // The leave reason is one-line text, so U+2028 is refused here while a Lines field would keep
    // it.
    QTest::newRow("leave reason with a line separator")
        << "leave" << QByteArray("txtReason") << (QStringLiteral("Fever") + QChar(0x2028) + QStringLiteral("Rest"))
        << "The reason holds the control character U+2028.";
    QTest::newRow("leave reason of one line") << "leave" << QByteArray("txtReason") << QStringLiteral("Fever") << "";
    // Refused before the question whether to record the exit.
    QTest::newRow("exit remark with ESC") << "staff exit" << QByteArray("txtReason") << QStringLiteral("Moved\x1b away")
                                          << "The reason holds the control character U+001B.";
    QTest::newRow("certificate reason with an isolate")
        << "transfer certificate" << QByteArray("txtReason") << (QStringLiteral("Transfer") + QChar(0x2066))
        << "The leaving reason holds the control character U+2066.";
    QTest::newRow("certificate result with NUL")
        << "transfer certificate" << QByteArray("txtBoardResult") << (QStringLiteral("Passed") + QChar(0))
        << "The board or exam result holds the control character U+0000.";
    // An empty field name sends the text through desk.type into the grid cell. The message names
    // the subject of that grid row and the 250 bound.
    QTest::newRow("exam room of 3,000 letters") << "exam schedule" << QByteArray() << QString(3000, QLatin1Char('r'))
                                                << "The room of Mathematics is 3,000 characters long; it may hold at "
                                                   "most 250.";
}

// Each screen that stores a name refuses a control character, half a
// character or a name past its kind's bound in a "Validation Error" warning
// naming the field, and stores nothing; the text stays in the field to be
// put right. A field of several lines stores its lines.
void TestFieldText::everyScreenRefusesWhatNoStoredTextHolds()
{
    QFETCH(QString, screen);
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // The fee structure's class comes from the class list: an older file's
    // class name is the text here.
    if (screen == QLatin1String("fee structure"))
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, 'C9')"), {text}));
    Desk desk = openDesk(fixture, prompts, screen);
    QVERIFY(desk.screen);
    // desk.type is used when set. Otherwise the named field gets the text, and with neither, the
    // text has already been placed by the insert above.
    if (desk.type)
        desk.type(text);
    else if (!field.isEmpty())
        typeInto(desk.screen.get(), field, text);
    // The baseline is read after typing and just before saving, and the prompts are cleared, so
    // only messages raised by the save are counted.
    const QVariant before = fixture.scalar(desk.storedSql);
    prompts.clear();
    desk.save();

    if (refusal.isEmpty()) {
        // On success the last message must be titled "Success" and the stored value must differ
        // from the baseline.
        QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));
        QVERIFY(fixture.scalar(desk.storedSql) != before);
        return;
    }
    // A refusal must be the only message: one warning, with no confirmation or success box before
    // or after it.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, desk.refusalPrefix + refusal + kNothingSaved);
    // The stored value equals the baseline, so nothing was written.
    QCOMPARE(fixture.scalar(desk.storedSql), before);
}

void TestFieldText::everyTextRegisterRefusesWhatCannotBePrinted_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    // Each register, the field that takes the text and the most it holds.
    struct Register
    {
        const char *name;
        const char *field;
        int bound;
    };
    const QList<Register> registers = {
        {"leave", "The reason", 250},
        {"staff exit", "The reason", 250},
        {"transfer certificate", "The board or exam result", 250},
        {"exam schedule", "The exam time of Mathematics", 250},
        {"timetable slot", "The subject", 100},
        {"marks file", "Line 2: the student name", 100},
    };
    struct Case
    {
        const char *name;
        QString text;
        QString problem;
    };
    // An empty problem marks the length case. Its phrase depends on each register's bound and is
    // built in the loop below.
    const QList<Case> cases = {
        {"ESC", QStringLiteral("Asha\x1b Rao"), QStringLiteral("holds the control character U+001B")},
        {"NUL", QStringLiteral("Asha") + QChar(0) + QStringLiteral("Rao"), QStringLiteral("holds the control character U+0000")},
        {"line separator", QStringLiteral("Asha") + QChar(0x2028) + QStringLiteral("Rao"),
         QStringLiteral("holds the control character U+2028")},
        {"direction override", QStringLiteral("Asha ") + QChar(0x202E) + QStringLiteral("oaR"),
         QStringLiteral("holds the control character U+202E")},
        {"C1 control", QStringLiteral("Asha") + QChar(0x9B) + QStringLiteral("Rao"),
         QStringLiteral("holds the control character U+009B")},
        {"3,000 letters", QString(3000, QLatin1Char('a')), QString()},
    };
    // Every register is paired with every case, 6 × 6 = 36 rows, with tags such as "leave, ESC".
    for (const Register &r : registers) {
        for (const Case &c : cases) {
            // For the timetable slot and the long case this gives "The subject is 3,000 characters
            // long; it may hold at most 100."
            const QString problem = c.problem.isEmpty()
                ? QStringLiteral("is 3,000 characters long; it may hold at most %1").arg(r.bound)
                : c.problem;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(r.name), QLatin1String(c.name))))
                << QString::fromLatin1(r.name) << c.text
                << QStringLiteral("%1 %2.").arg(QLatin1String(r.field), problem);
        }
    }
}

// The registers whose texts are printed on the certificate, the routine, the
// timetable or read into the marks sheet hold them to the one rule: a
// control character, NUL, a line separator, a direction override or a text
// past its bound is refused in words naming the field, and nothing is
// stored (the marks file's line is rejected and reaches no grid row).
void TestFieldText::everyTextRegisterRefusesWhatCannotBePrinted()
{
    QFETCH(QString, book);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    const QDate day(2026, 6, 15);
    QString said;
    QString stored;            // what the register holds after the refusal
    // Most registers are checked by a row count that must stay "0". The staff exit branch replaces
    // it with its own joined value.
    QString nothing = QStringLiteral("0");
    if (book == QLatin1String("leave")) {
        for (const QString &statement : LeaveData::schemaStatements())
            fixture.exec(statement);
        // The reason, the last field, carries the text under test. The dates and names are valid,
        // so only the reason can be refused.
        LeaveData::LeaveEntry entry{QStringLiteral("Ravi Kumar"), QStringLiteral("Casual Leave (CL)"), day, day, text};
        const LeaveData::LeaveSaveResult saved = LeaveData::saveLeave(db, entry);
        // Stage Refused shows the entry was stopped at the text check and not later.
        QCOMPARE(saved.stage, LeaveData::LeaveSaveStage::Refused);
        said = saved.error;
        stored = QStringLiteral("SELECT COUNT(*) FROM staff_leaves");
    } else if (book == QLatin1String("staff exit")) {
        fixture.exec(StaffExitData::createTableStatement());
        // The exit needs an existing staff member. Its id is passed as a string, and a refused
        // exit must leave that member's status at "Active".
        const int id = PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
        const StaffExitData::ExitResult recorded = StaffExitData::recordExit(
            db, {QString::number(id), QStringLiteral("Ravi Kumar"), QStringLiteral("Resigned"),
                 QStringLiteral("2026-06-15"), QStringLiteral("Full & Final Settled"), text});
        QCOMPARE(recorded.stage, StaffExitData::ExitStage::Refused);
        said = recorded.error;
        stored = QStringLiteral("SELECT (SELECT COUNT(*) FROM staff_exit) || '|' || "
                                "(SELECT group_concat(status) FROM staff_master)");
        nothing = QStringLiteral("0|Active");
    } else if (book == QLatin1String("transfer certificate")) {
        fixture.exec(TransferCertificateData::createTableStatement());
        // The last field of the record, the board or exam result, carries the text under test.
        TransferCertificateData::CertificateRecord record{QStringLiteral("TC/2026/014"), QStringLiteral("ADM-2026-001"),
                                                          QStringLiteral("Asha Rao"), day, QStringLiteral("Transfer"),
                                                          QStringLiteral("Good"), text};
        const TransferCertificateData::RecordResult recorded = TransferCertificateData::recordCertificate(db, record);
        QCOMPARE(recorded.outcome, TransferCertificateData::RecordOutcome::Refused);
        said = recorded.error;
        stored = QStringLiteral("SELECT COUNT(*) FROM issued_tcs");
    } else if (book == QLatin1String("exam schedule")) {
        fixture.exec(ExamSchedulesData::createTableStatement());
        const ExamSchedulesData::SaveResult saved = ExamSchedulesData::saveRoutine(
            db, QStringLiteral("Class 9"), QStringLiteral("Annual Exam"),
            {{QStringLiteral("M9"), QStringLiteral("Mathematics"), QStringLiteral("2027-03-01"), text,
              QStringLiteral("Room 4")}});
        QVERIFY(saved.refused);
        said = saved.error;
        stored = QStringLiteral("SELECT COUNT(*) FROM exam_schedules");
    } else if (book == QLatin1String("timetable slot")) {
        fixture.exec(TimetableData::createClassTimetablesStatement());
        // The text takes the subject's place in the slot, the field the expected refusal names.
        TimetableData::Slot slot{QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("monday"), 0, text,
                                 QStringLiteral("Ravi Kumar")};
        const TimetableData::SaveResult saved = TimetableData::saveSlot(db, slot);
        QVERIFY(saved.refused);
        said = saved.error;
        stored = QStringLiteral("SELECT COUNT(*) FROM class_timetables");
    } else {
        QByteArray file("\"Admission No\",\"Section\",\"Roll No\",\"Student Name\",\"Max Marks\",\"Pass Marks\","
                        "\"Obtained Marks\"\n\"ADM-1\",\"A\",\"1\",\"");
        file += text.toUtf8() + "\",\"100\",\"33\",\"72\"\n";
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        CsvReader reader(&buffer, MarksImport::kLineLimit);
        const MarksImport::ImportResult read =
            MarksImport::checkRecords(reader, {{QStringLiteral("ADM-1"), QStringLiteral("A")}});
        QVERIFY(read.headerOk);
        QVERIFY(read.rows.isEmpty());
        // The marks import reports rejected lines without kNothingSaved, so this branch compares
        // them alone and returns before the shared checks below.
        QCOMPARE(read.rejected.lines(), refusal);
        return;
    }
    QCOMPARE(said, refusal + kNothingSaved);
    // The scalar is compared as a string so that one expected value serves both the counts and the
    // staff exit's joined "0|Active".
    QCOMPARE(fixture.scalar(stored).toString(), nothing);
}

void TestFieldText::controlCharactersOfBothSetsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("oneLine"); // the problem in a name
    QTest::addColumn<QString>("lines");   // the problem in an address
    // Formats a code unit as four uppercase hex digits: 0x9B becomes "U+009b", and toUpper turns
    // it into "U+009B".
    const auto code = [](char16_t u) { return QStringLiteral("U+%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper(); };
    // Four code points below the C1 set plus the whole range 0x80 to 0x9F, 4 + 32 = 36 rows, then
    // four named rows.
    QList<char16_t> controls{0x01, 0x1B, 0x1F, 0x7F};
    for (char16_t u = 0x80; u <= 0x9F; ++u)
        controls << u;
    for (const char16_t u : controls) {
        const QString problem = QStringLiteral("holds the control character ") + code(u);
        // NEL breaks the line: an address keeps it as it keeps its line feeds.
        QTest::newRow(qPrintable(code(u))) << (QStringLiteral("Asha") + QChar(u) + QStringLiteral("Rao")) << problem
                                           << (u == 0x85 ? QString() : problem);
    }
    QTest::newRow("line feed") << QStringLiteral("Asha\nRao") << "holds a line break" << "";
    QTest::newRow("carriage return") << QStringLiteral("Asha\rRao") << "holds a line break" << "";
    QTest::newRow("tab") << QStringLiteral("Asha\tRao") << "holds a tab" << "";
    // U+00A0 and U+00AD lie just past the C1 set and are accepted by all three kinds.
    QTest::newRow("no-break space and soft hyphen") << (QStringLiteral("Asha") + QChar(0xA0) + QStringLiteral("Ra")
                                                        + QChar(0xAD) + QStringLiteral("o"))
                                                    << "" << "";
}

// Every C0 and C1 control character is refused in a one-line text (U+009B
// once went into a certificate number and a student's name); a text of
// several lines keeps only its line breaks and tabs. The first letters past
// the C1 set are letters as ever.
void TestFieldText::controlCharactersOfBothSetsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, oneLine);
    QFETCH(QString, lines);
    // A PersonName and a Code are both one-line kinds, so each row expects the same phrase for
    // both.
    QCOMPARE(FieldText::problem(text, FieldText::Kind::PersonName), oneLine);
    QCOMPARE(FieldText::problem(text, FieldText::Kind::Code), oneLine);
    QCOMPARE(FieldText::problem(text, FieldText::Kind::Lines), lines);
}

void TestFieldText::refusalsShowRefusedCharactersByCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("direction override") << (QStringLiteral("Asha ") + QChar(0x202E) + QStringLiteral("oaR"))
                                        << "Asha <U+202E>oaR";
    QTest::newRow("isolate") << (QChar(0x2067) + QStringLiteral("Rao")) << "<U+2067>Rao";
    QTest::newRow("C1 control") << (QStringLiteral("TC") + QChar(0x9B) + QStringLiteral("1")) << "TC<U+009B>1";
    // A line feed is not a control character that Lines refuses, yet in a quoted value it is still
    // shown by its code, like ESC.
    QTest::newRow("escape and line break") << QStringLiteral("Esc\x1bName\n") << "Esc<U+001B>Name<U+000A>";
    QTest::newRow("half a character") << half() << "Bad<U+D800>Half";
    // A surrogate pair stays whole and is not shown as two codes, and accented letters pass
    // through unchanged.
    QTest::newRow("a pair of halves and letters kept") << QStringLiteral("Zoë \U0001F338 Dāsgupta")
                                                       << QStringLiteral("Zoë \U0001F338 Dāsgupta");
    // Cut by the text's own characters, as every quoted value is: the codes
    // of the kept part stand whole.
    QTest::newRow("cut after 40 characters")
        << (QString(39, QLatin1Char('a')) + QChar(0x202E) + QStringLiteral("tail"))
        << (QString(39, QLatin1Char('a')) + QStringLiteral("<U+202E>…"));
}

// A value quoted in a refusal shows each character no one-line text holds by
// its code: a refused name's U+202E once turned the rest of the message
// right to left, and a line break added lines to the box.
void TestFieldText::refusalsShowRefusedCharactersByCode()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(FieldText::quoted(text), shown);
}

// The register's refusal names the field by a stored value (the routine's
// subject, kept by an earlier version with a direction override): the
// words show the override by its code, and nothing is stored.
void TestFieldText::registerRefusalShowsANamedValueByCode()
{
    TestDatabase fixture;
    fixture.exec(ExamSchedulesData::createTableStatement());
    // The subject carries an override and the room a tab. The tab is the problem reported, and the
    // subject only names which row it is in.
    const QString subject = QStringLiteral("Maths ") + QChar(0x202E) + QStringLiteral("II");
    const ExamSchedulesData::SaveResult saved = ExamSchedulesData::saveRoutine(
        fixture.db(), QStringLiteral("Class 9"), QStringLiteral("Annual Exam"),
        {{QStringLiteral("M9"), subject, QStringLiteral("2027-03-01"), QStringLiteral("10:00"),
          QStringLiteral("Room\t4")}});
    QVERIFY(saved.refused);
    // The subject is quoted in the refusal with its override shown as <U+202E>, and the room's
    // problem is the tab it holds.
    QCOMPARE(saved.error, QStringLiteral("The room of Maths <U+202E>II holds a tab.") + kNothingSaved);
    // Confirms the raw override character does not appear anywhere in the message.
    QVERIFY(!saved.error.contains(QChar(0x202E)));
    // No row is written when any row of the routine is refused.
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
}

QTEST_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
